# Sets SOURCE_DATE_EPOCH, for this configure step and for CPack, to the time of the last commit,
# unless the environment already gives it; and CALCULATRICE_DATE to that day (YYYY-MM-DD), for
# the documents that show a date. Outside a git checkout and without SOURCE_DATE_EPOCH, the
# packages carry the time they were made.

set(CALCULATRICE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(CALCULATRICE_SOURCE_DATE_EPOCH STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(
            COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE CALCULATRICE_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_status
            ERROR_QUIET)
        if(NOT git_status EQUAL 0)
            set(CALCULATRICE_SOURCE_DATE_EPOCH "")
        endif()
    endif()
endif()
if(NOT CALCULATRICE_SOURCE_DATE_EPOCH STREQUAL "")
    # string(TIMESTAMP) reads it from the environment.
    set(ENV{SOURCE_DATE_EPOCH} "${CALCULATRICE_SOURCE_DATE_EPOCH}")
endif()
string(TIMESTAMP CALCULATRICE_DATE "%Y-%m-%d" UTC)
