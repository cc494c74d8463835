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
