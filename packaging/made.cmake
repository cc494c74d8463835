# Run by cpack once a generator has made its package (CPACK_PACKAGE_FILES), before cpack copies
# it to the packages' folder (CPACK_OUTPUT_FILE_PREFIX): what depends on who built the package
# is taken out of it. cpack copies the package even when this script fails, so the package is set
# aside while it is worked on, and put back last.

set(package "${CPACK_PACKAGE_FILES}")
set(unfinished "${package}.unfinished")
file(RENAME "${package}" "${unfinished}")
if(CPACK_GENERATOR STREQUAL "TGZ")
    # CPack records the builder's user and group: the archive is made again with GNU tar,
    # entries owned by root and in name order. The files are laid out in a folder named as the
    # top one.
    get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    get_filename_component(parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    execute_process(
        COMMAND ${TAR_PROGRAM} --create --format=gnu --sort=name --owner=0 --group=0
            --numeric-owner --directory=${parent} ${top}
        COMMAND ${GZIP_PROGRAM} -9 --no-name
        OUTPUT_FILE ${unfinished}
        COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR MATCHES "^(DEB|ZIP)$")
    # CPack records the builder's umask in the modes of a .deb's three members, and the
    # builder's user and group in a .zip: owners out, modes 644, every entry dated with the
    # commit (1 January 1980 in a .zip without --timestamp).
    set(type zip)
    if(CPACK_GENERATOR STREQUAL "DEB")
        set(type ar --normalizers=+ar)
    endif()
    set(timestamp "")
    if(CPACK_SOURCE_DATE_EPOCH)
        set(timestamp --timestamp ${CPACK_SOURCE_DATE_EPOCH})
    endif()
    execute_process(COMMAND ${STRIP_NONDETERMINISM_PROGRAM} --type ${type} ${timestamp}
        ${unfinished} COMMAND_ERROR_IS_FATAL ANY)
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    # Without dpkg-shlibdeps, or when it finds no library, CPack only says so in its log.
    file(STRINGS "${CPACK_TEMPORARY_DIRECTORY}/control" depends REGEX "^Depends: .")
    if(NOT depends)
        message(FATAL_ERROR "the .deb has no Depends: dpkg-shlibdeps (package dpkg-dev) must find "
            "the ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} libraries the program uses")
    endif()
    message(STATUS "${depends}")
endif()

file(MAKE_DIRECTORY "${CPACK_OUTPUT_FILE_PREFIX}")
file(RENAME "${unfinished}" "${package}")
