# Run by cpack once a generator has made its package (CPACK_PACKAGE_FILES), before cpack copies
# it to the packages' folder (CPACK_OUTPUT_FILE_PREFIX): what depends on who built the package
# is taken out of it, and the folder holds what ships. cpack copies the package even when this
# script fails, so the package is set aside while it is worked on, and put back last.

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

set(folder "${CPACK_OUTPUT_FILE_PREFIX}")
file(MAKE_DIRECTORY "${folder}")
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
        OUTPUT_FILE ${CPACK_TOPLEVEL_DIRECTORY}/${sources}.tar.gz
        COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${CPACK_TOPLEVEL_DIRECTORY}/${sources}.tar.gz" "${folder}/${sources}.tar.gz")
endif()
file(RENAME "${unfinished}" "${package}")

# The folder holds this version's packages and SHA256SUMS, which lists them, the one about to
# arrive included: another version's packages, and the scratch folder that older packagings
# left there, go.
file(REMOVE_RECURSE "${folder}/_CPack_Packages")
file(GLOB present LIST_DIRECTORIES false "${folder}/${CPACK_PACKAGE_NAME}[-_]*")
set(names "")
foreach(file IN LISTS present package)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "^[^-_]+[-_]([0-9.]*[0-9])([-_].*)?\\.(deb|rpm|tar\\.gz|zip)$" "\\1"
        version "${name}")
    if(version STREQUAL CPACK_PACKAGE_VERSION)
        list(APPEND names "${name}")
        set(path_${name} "${file}")
    elseif(NOT version STREQUAL name)
        file(REMOVE "${file}")
    endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
    file(SHA256 "${path_${name}}" sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${folder}/SHA256SUMS" "${sums}")
