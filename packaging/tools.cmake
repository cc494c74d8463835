# The programs that the generators of CPACK_GENERATOR run beside CPack, found for
# packaging/generator.cmake and packaging/made.cmake: a missing one stops the packaging with the
# Debian package that brings it. A release tree reads this when it is configured, before it
# builds anything; cpack reads it again before each generator.

set(missing "")
if(CPACK_GENERATOR MATCHES "DEB|ZIP")
    # A .deb or a .zip records its builder's umask, user or time, which it takes out.
    find_program(STRIP_NONDETERMINISM_PROGRAM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM_PROGRAM)
        list(APPEND missing strip-nondeterminism)
    endif()
endif()
if(CPACK_GENERATOR MATCHES "DEB")
    # The .deb's Depends come from dpkg-shlibdeps, which reads the libraries of the architecture
    # the program is built for as that architecture's packages record them. On a processor the
    # project names no architecture for, CPack asks dpkg, and the libraries are the machine's.
    find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
    if(NOT DPKG_SHLIBDEPS_PROGRAM)
        list(APPEND missing dpkg-dev)
    elseif(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        set(libraries libc6:${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}
            libstdc++6:${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
        execute_process(COMMAND dpkg-query --show --showformat [=[${db:Status-Status};]=]
            ${libraries} OUTPUT_VARIABLE status ERROR_QUIET)
        if(NOT status STREQUAL "installed;installed;")
            list(APPEND missing ${libraries})
        endif()
    endif()
endif()
if(CPACK_GENERATOR MATCHES "RPM")
    find_program(RPMBUILD_PROGRAM rpmbuild)
    if(NOT RPMBUILD_PROGRAM)
        list(APPEND missing rpm)
    endif()
endif()
if(CPACK_GENERATOR MATCHES "TGZ")
    # The .tar.gz is made again with GNU tar, whose options put its entries in name order and
    # make root their owner.
    find_program(TAR_PROGRAM NAMES gtar tar)
    find_program(GZIP_PROGRAM gzip)
    execute_process(COMMAND ${TAR_PROGRAM} --version OUTPUT_VARIABLE tar_version ERROR_QUIET)
    if(NOT tar_version MATCHES "GNU tar")
        list(APPEND missing tar)
    endif()
    if(NOT GZIP_PROGRAM)
        list(APPEND missing gzip)
    endif()
endif()
if(CPACK_GENERATOR MATCHES "NSIS")
    # The Windows installer: Debian's makensis, with NSIS's own plugins and headers.
    find_program(MAKENSIS_PROGRAM makensis)
    if(NOT MAKENSIS_PROGRAM)
        list(APPEND missing nsis)
    endif()
endif()
if(CPACK_CALCULATRICE_FLOOR AND NOT CPACK_CALCULATRICE_READELF)
    # packaging/laid-out.cmake reads the symbol versions the Linux program needs.
    list(APPEND missing binutils)
endif()
if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing " " missing)
    set(add_architecture "")
    if(missing MATCHES ":")
        set(add_architecture
            " (dpkg --add-architecture ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} first)")
    endif()
    list(JOIN CPACK_GENERATOR " " generators)
    message(FATAL_ERROR "packaging (${generators}) needs what this system lacks: install "
        "the Debian packages ${missing}${add_architecture}")
endif()
