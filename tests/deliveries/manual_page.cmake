# Formats the manual page with every groff warning on, at every width from 60 to 120 columns:
# a warning, or a word broken across two lines, is a fault in the page. At 80 columns, where man
# sets its lines 78 long, no line may be longer, literal blocks included. In running text, the
# blank that French sets before : ; ! and ? must be the fixed one ("\ "), which neither
# stretches nor lets the sign start a line; "\~" stretches.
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

# In ASCII output every character takes one byte, so a line's length is its width.
execute_process(COMMAND ${GROFF} -man -k -Tascii -rLL=78n -rLT=78n -P-cbou ${PAGE}
    OUTPUT_VARIABLE text ERROR_QUIET)
string(REPLACE ";" "," text "${text}")
string(REPLACE "\n" ";" lines "${text}")
foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(length GREATER 78)
        string(APPEND faults "at 80 columns, a line is ${length} wide: ${line}\n")
    endif()
endforeach()

# A list holds one line of the page per item, with its semicolons spelt out.
file(READ ${PAGE} source)
string(REPLACE ";" "<semicolon>" source "${source}")
string(REPLACE "\n" ";" source "${source}")
set(literal OFF)
foreach(line IN LISTS source)
    if(line MATCHES "^\\.nf")
        set(literal ON)
    elseif(line MATCHES "^\\.fi")
        set(literal OFF)
    elseif(NOT literal AND line MATCHES "([^\\\\] |\\\\~)([:!?]|<semicolon>)")
        string(REPLACE "<semicolon>" ";" line "${line}")
        string(APPEND faults "a blank before a sign that is not the fixed \"\\ \": ${line}\n")
    endif()
endforeach()
if(NOT faults STREQUAL "")
    message(FATAL_ERROR "faults in ${PAGE}:\n${faults}")
endif()
