# The source archive, one step of a release (packaging/packages): the commit's tracked files, as
# distributions build from them, and the commit's date in .source-date-epoch, which a build reads
# from git where there is one.
#
#   cmake -D GIT=<git> -D GZIP=<gzip> -D SOURCE_DIR=<checkout> -D NAME=<name-version>
#         -D SOURCE_DATE_EPOCH=<seconds> -D FOLDER=<packages> -P source-archive.cmake

cmake_minimum_required(VERSION 3.25)

set(scratch "${FOLDER}/${NAME}.tar.gz.unfinished")
file(MAKE_DIRECTORY "${scratch}")
file(WRITE "${scratch}/.source-date-epoch" "${SOURCE_DATE_EPOCH}\n")
execute_process(
    COMMAND ${GIT} -c tar.umask=022 archive --format=tar --prefix=${NAME}/
        --add-file=${scratch}/.source-date-epoch HEAD
    COMMAND ${GZIP} -9 --no-name
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_FILE ${scratch}/${NAME}.tar.gz
    COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${scratch}/${NAME}.tar.gz" "${FOLDER}/${NAME}.tar.gz")
file(REMOVE_RECURSE "${scratch}")
message(STATUS "source archive: ${FOLDER}/${NAME}.tar.gz")
