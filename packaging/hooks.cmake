# Read by cpack before each generator; run again once the files to pack are laid out in
# CPACK_TEMPORARY_DIRECTORY, and once more when the generator has made its packages, before they
# are copied to the package folder (CPACK_PACKAGE_FILES then names them). The tools found before
# are still known after.

if(NOT CPACK_TEMPORARY_DIRECTORY)
    # Before: what goes in each kind of package, the date everything in it carries, and what the
    # generator needs from this system.
    if(CPACK_SOURCE_DATE_EPOCH)
        set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SOURCE_DATE_EPOCH}")
    endif()
    # The program and its manual page go everywhere; each Linux package adds its own files.
    set(own_DEB debian)
    set(own_RPM rpm)
    set(own_TGZ archive)
    if(DEFINED own_${CPACK_GENERATOR})
        list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_tree)
        set(CPACK_INSTALL_CMAKE_PROJECTS "${build_tree};${CPACK_PACKAGE_NAME};programme;/"
            "${build_tree};${CPACK_PACKAGE_NAME};${own_${CPACK_GENERATOR}};/")
    endif()
    if(CPACK_GENERATOR STREQUAL "DEB")
        find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
        if(NOT DPKG_SHLIBDEPS_PROGRAM)
            message(FATAL_ERROR "the .deb's Depends come from dpkg-shlibdeps: install dpkg-dev")
        endif()
        # dpkg-shlibdeps reads the libraries of the architecture the program is built for,
        # installed as that architecture's packages (libc6:arm64 and so on).
        set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
    elseif(CPACK_GENERATOR STREQUAL "RPM" AND CPACK_PACKAGE_DIRECTORY MATCHES " ")
        # rpmbuild cannot work under a path with a blank, and CPack refuses to try: it works
        # through a link without one, made again for each package and left for the next.
        string(SHA256 link_name "${CPACK_PACKAGE_DIRECTORY}")
        string(SUBSTRING "${link_name}" 0 16 link_name)
        set(link "/tmp/calculatrice-rpm-${link_name}")
        if(IS_SYMLINK "${link}")
            file(REMOVE "${link}")
        endif()
        file(MAKE_DIRECTORY "${CPACK_PACKAGE_DIRECTORY}")
        file(CREATE_LINK "${CPACK_PACKAGE_DIRECTORY}" "${link}" SYMBOLIC)
        set(CPACK_PACKAGE_DIRECTORY "${link}")
    elseif(CPACK_GENERATOR STREQUAL "ZIP")
        find_program(STRIP_NONDETERMINISM_PROGRAM strip-nondeterminism)
        if(NOT STRIP_NONDETERMINISM_PROGRAM)
            message(FATAL_ERROR "the .zip needs strip-nondeterminism to be the same whoever makes"
                " it: install the strip-nondeterminism package")
        endif()
    elseif(CPACK_GENERATOR STREQUAL "TGZ")
        find_program(GZIP_PROGRAM gzip REQUIRED)
        find_program(TAR_PROGRAM NAMES gtar tar)
        execute_process(COMMAND ${TAR_PROGRAM} --version OUTPUT_VARIABLE tar_version ERROR_QUIET)
        if(NOT tar_version MATCHES "GNU tar")
            message(FATAL_ERROR "the .tar.gz is made again with GNU tar: install it (gtar)")
        endif()
    endif()
    return()
elseif(NOT CPACK_PACKAGE_FILES)
    # Laid out: every file is dated with the commit. Each keeps the time the build gave it, and a
    # file built before the last commit would keep it in an .rpm, which only dates newer ones.
    # touch reads the date in UTC, as given.
    string(TIMESTAMP commit_time "%Y%m%d%H%M.%S" UTC)
    set(time_zone "$ENV{TZ}")
    set(ENV{TZ} UTC)
    execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -t ${commit_time} {} +
        COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{TZ} "${time_zone}")
    return()
endif()

# After: what depends on who built the package is taken out of it. CPack records the builder's
# user, group and umask in a .tar.gz, and the builder's user and group in a .zip.
if(CPACK_GENERATOR STREQUAL "TGZ")
    # Made again with GNU tar: entries owned by root, in name order and writable by their owner
    # only. The files are laid out in a folder named as the top one.
    get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    get_filename_component(parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    execute_process(
        COMMAND ${TAR_PROGRAM} --create --format=gnu --sort=name --owner=0 --group=0
            --numeric-owner --mode=go-w --directory=${parent} ${top}
        COMMAND ${GZIP_PROGRAM} -9 --no-name
        OUTPUT_FILE ${CPACK_PACKAGE_FILES}
        COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    # Owners out, every entry dated with the commit (without --timestamp, 1 January 1980).
    execute_process(COMMAND ${STRIP_NONDETERMINISM_PROGRAM} --type zip
        --timestamp ${CPACK_SOURCE_DATE_EPOCH} ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # Without dpkg-shlibdeps, or when it finds no library, CPack only says so in its log.
    file(STRINGS "${CPACK_TEMPORARY_DIRECTORY}/control" depends REGEX "^Depends: .")
    if(NOT depends)
        file(REMOVE ${CPACK_PACKAGE_FILES})
        message(FATAL_ERROR "the .deb has no Depends: dpkg-shlibdeps (package dpkg-dev) must find "
            "the ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} libraries the program uses")
    endif()
    message(STATUS "${depends}")
endif()

if(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_CALCULATRICE_SOURCE_DIR)
    # The sources as distributions build from them: the commit's tracked files, and the commit's
    # date, which a build reads from git where there is one.
    set(sources ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION})
    set(stamp "${CPACK_TOPLEVEL_DIRECTORY}/.source-date-epoch")
    file(WRITE "${stamp}" "${CPACK_SOURCE_DATE_EPOCH}\n")
    execute_process(
        COMMAND ${CPACK_CALCULATRICE_GIT} -c tar.umask=022 archive --format=tar --prefix=${sources}/
            --add-file=${stamp} HEAD
        COMMAND ${GZIP_PROGRAM} -9 --no-name
        WORKING_DIRECTORY ${CPACK_CALCULATRICE_SOURCE_DIR}
        OUTPUT_FILE ${CPACK_PACKAGE_DIRECTORY}/${sources}.tar.gz
        COMMAND_ERROR_IS_FATAL ANY)
endif()

# SHA256SUMS lists every package of the folder, those about to arrive included.
file(GLOB present LIST_DIRECTORIES false "${CPACK_PACKAGE_DIRECTORY}/*")
set(names "")
foreach(package IN LISTS present CPACK_PACKAGE_FILES)
    get_filename_component(name "${package}" NAME)
    if(name MATCHES "\\.(deb|rpm|tar\\.gz|zip)$")
        list(APPEND names "${name}")
        set(path_${name} "${package}")
    endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
    file(SHA256 "${path_${name}}" sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
