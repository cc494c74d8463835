# Formats the manual page with every groff warning on, at every width from 60 to 120 columns:
# a warning, or a word broken across two lines, is a fault in the page.
#
#   cmake -D GROFF=<groff> -D PAGE=<page> -P manual_page.cmake

cmake_minimum_required(VERSION 3.25)

# In UTF-8 output, groff writes a hyphen, its own or one of the text, as U+2010.
set(hyphen "‐")
set(faults "")
foreach(width RANGE 60 120)
    execute_process(COMMAND ${GROFF} -man -k -Tutf8 -ww -rLL=${width}n -rLT=${width}n -P-cbou
        ${PAGE}
        OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        string(APPEND faults "at ${width} columns, groff says:\n${warnings}")
    endif()
    string(REGEX MATCHALL "[^\n]*[^ \n]${hyphen}\n" broken "${text}")
    foreach(line IN LISTS broken)
        string(APPEND faults "at ${width} columns, a word is broken: ${line}")
    endforeach()
endforeach()
if(NOT faults STREQUAL "")
    message(FATAL_ERROR "faults in ${PAGE}:\n${faults}")
endif()
