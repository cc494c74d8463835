# Formats the manual page as man shows it, in UTF-8, with every groff warning on: at 80 columns,
# where man sets its lines 78 characters long, and at a narrow and a wide terminal's width. A
# warning, a word broken across two lines or two spaces after the end of a sentence is a fault,
# and so is a line longer than 78 characters at 80 columns, literal blocks included. In running text, the blank that French sets before : ; ! and
# ? must be the fixed one ("\ "), which neither stretches nor lets the sign start a line.
#
#   cmake -D GROFF=<groff> -D PAGE=<page> -P manual_page.cmake

cmake_minimum_required(VERSION 3.25)

# In UTF-8 output, groff writes a hyphen, its own or one of the text, as U+2010.
set(hyphen "‐")
# A line's width is its characters: its bytes less UTF-8's continuation bytes.
string(ASCII 128 continuation_first)
string(ASCII 191 continuation_last)
set(faults "")
foreach(width 60 78 120)
    execute_process(COMMAND ${GROFF} -man -k -Tutf8 -ww -rLL=${width}n -rLT=${width}n -P-cbou
        ${PAGE}
        OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        string(APPEND faults "at ${width} columns, groff says:\n${warnings}")
    endif()
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[${continuation_first}-${continuation_last}]" "" characters "${line}")
        string(LENGTH "${characters}" length)
        if(width EQUAL 78 AND length GREATER width)
            string(APPEND faults "at ${width} columns, a line is ${length} wide: ${line}\n")
        endif()
        if(line MATCHES "[^ ]${hyphen}$")
            string(APPEND faults "at ${width} columns, a word is broken: ${line}\n")
        endif()
        if(line MATCHES "[.!?]  +[A-Z]")
            string(APPEND faults "at ${width} columns, two spaces after a sentence: ${line}\n")
        endif()
    endforeach()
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
    message(FATAL_ERROR "faults in the manual page:\n  ${PAGE}\n${faults}")
endif()
