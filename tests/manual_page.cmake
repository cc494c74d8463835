# Formats the manual page with every groff warning on: a warning is a fault in the page.
#
#   cmake -D GROFF=<groff> -D PAGE=<page> -P manual_page.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GROFF} -man -k -Tutf8 -ww -z ${PAGE}
    ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff found faults in ${PAGE}:\n${warnings}")
endif()
