# Run by cpack once the files to pack are laid out in CPACK_TEMPORARY_DIRECTORY: each gets the
# permissions and the date that the package must record, whoever builds it, with whatever umask,
# and whenever. A file keeps the time the build gave it otherwise, and one built before the
# last commit would keep it in an .rpm, which only dates newer ones.

execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)
if(CPACK_SOURCE_DATE_EPOCH)
    execute_process(
        COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -d @${CPACK_SOURCE_DATE_EPOCH} {} +
        COMMAND_ERROR_IS_FATAL ANY)
endif()

# A released Linux program runs on every system README.md names: it needs no symbol version newer
# than the floor that packaging/packaging.cmake sets for its library. A newer system's compilers
# and libraries give a program that needs newer ones, and only the release command, which builds
# in a Debian 12 system, makes the release there.
if(CPACK_CALCULATRICE_FLOOR)
    file(GLOB_RECURSE laid_out LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
    list(FILTER laid_out INCLUDE REGEX "/bin/${CPACK_PACKAGE_NAME}$")
    if(NOT laid_out)
        message(FATAL_ERROR "no bin/${CPACK_PACKAGE_NAME} in ${CPACK_TEMPORARY_DIRECTORY}")
    endif()
    execute_process(COMMAND ${CPACK_CALCULATRICE_READELF} --version-info --wide ${laid_out}
        OUTPUT_VARIABLE version_info COMMAND_ERROR_IS_FATAL ANY)
    # The versions it needs, and the library of each: "File: libc.so.6", then its "Name: GLIBC_2.34".
    string(REGEX MATCHALL "(File: [^ \n]+|Name: [A-Za-z_]+_[0-9][0-9.]*)" needs "${version_info}")
    set(too_new "")
    foreach(need IN LISTS needs)
        if(need MATCHES "^File: (.*)")
            set(library ${CMAKE_MATCH_1})
            continue()
        endif()
        string(REGEX MATCH "^Name: (([A-Za-z_]+)_([0-9.]+))$" need "${need}")
        set(symbol_version ${CMAKE_MATCH_1})
        set(prefix ${CMAKE_MATCH_2})
        set(version ${CMAKE_MATCH_3})
        set(floor "")
        foreach(allowed IN LISTS CPACK_CALCULATRICE_FLOOR)
            if(allowed MATCHES "^${prefix}_([0-9.]+)$")
                set(floor ${allowed})
                set(floor_version ${CMAKE_MATCH_1})
            endif()
        endforeach()
        if(floor STREQUAL "")
            string(APPEND too_new "\n  ${symbol_version} (${library}), of a library the floor "
                "does not name")
        elseif(version VERSION_GREATER floor_version)
            string(APPEND too_new "\n  ${symbol_version} (${library}), newer than ${floor}")
        endif()
    endforeach()
    if(NOT too_new STREQUAL "")
        message(FATAL_ERROR "the program would not run on every system README.md names "
            "(Debian 12, Ubuntu 22.04, RHEL 9): it needs${too_new}\n"
            "This system's compilers or libraries are newer than a release's: make the release "
            "with packaging/release, which builds it in a Debian 12 system (RELEASING.md).")
    endif()
endif()

# The Windows installer names the laid-out files one by one, for File and for Delete, in the order
# of their names (file(GLOB) sorts them): in the order the file system lists them, two builds could
# store them differently. They lie side by side, as in the .zip, and the uninstaller deletes files
# only.
if(CPACK_GENERATOR MATCHES "^NSIS")
    file(GLOB laid_out RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
    set(CPACK_CALCULATRICE_INSTALLED_FILES "")
    foreach(file IN LISTS laid_out)
        if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${file}")
            message(FATAL_ERROR "the installer holds files only, and ${file} is a folder")
        endif()
        string(APPEND CPACK_CALCULATRICE_INSTALLED_FILES "    \${COMMAND} \"\${FOLDER}${file}\"\n")
    endforeach()
endif()
