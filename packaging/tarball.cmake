# Run by cpack once it has made a .tar.gz, before it copies it to the package folder: makes the
# archive again with GNU tar, so that its entries belong to root, come in name order, carry the
# commit's date and are writable by their owner only. CPack's own archive records whoever built
# it and their umask, so that a rebuild by another user would give other bytes.

if(NOT CPACK_GENERATOR STREQUAL "TGZ")
    return()
endif()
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
