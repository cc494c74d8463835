# Run by cpack once it has made an archive, before it copies it to the package folder: takes out
# of it what depends on who built it. CPack records the builder's user, group and umask in a
# .tar.gz, and the builder's user and group in a .zip, so that a rebuild by another user would
# give other bytes.

if(CPACK_GENERATOR STREQUAL "TGZ")
    # Made again with GNU tar: entries owned by root, in name order, carrying the commit's date
    # and writable by their owner only.
    find_program(TAR_PROGRAM NAMES gtar tar REQUIRED)
    find_program(GZIP_PROGRAM gzip REQUIRED)
    set(dated "")
    if(CPACK_SOURCE_DATE_EPOCH)
        set(dated --mtime=@${CPACK_SOURCE_DATE_EPOCH})
    endif()
    # The files to pack are laid out in a folder named as the archive's top folder.
    get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    get_filename_component(parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    foreach(package IN LISTS CPACK_PACKAGE_FILES)
        execute_process(
            COMMAND ${TAR_PROGRAM} --create --format=gnu --sort=name --owner=0 --group=0
                --numeric-owner --mode=go-w ${dated} --directory=${parent} ${top}
            COMMAND ${GZIP_PROGRAM} -9 --no-name
            OUTPUT_FILE ${package}
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    # Debian's strip-nondeterminism takes the owners out of the entries and dates them with
    # SOURCE_DATE_EPOCH, which packaging/cpack_options.cmake has set.
    find_program(STRIP_NONDETERMINISM_PROGRAM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM_PROGRAM)
        message(FATAL_ERROR "the .zip needs strip-nondeterminism to be the same whoever makes it: "
            "install the strip-nondeterminism package")
    endif()
    execute_process(COMMAND ${STRIP_NONDETERMINISM_PROGRAM} --type zip ${CPACK_PACKAGE_FILES}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
