# Formats the manual page as man shows it, in UTF-8, with one formatter: groff, every warning
# on, reading the page through preconv as man-db has it do; or mandoc, which reads UTF-8 itself,
# and whose lint must find nothing at warning level. The page is laid out at 80 columns, where
# man sets lines 78 characters long (man-db 2.13, 79: the narrower one is checked), and at a
# narrow and a wide terminal's width.
#
# A fault is a warning; a word broken across two lines; a line longer than 78 characters at 80
# columns, literal blocks included; two spaces between words in running text, as after a
# sentence or in the gaps of a justified line (literal blocks aside, and the blanks that take a
# tagged paragraph's text to its column). In running text, the blank that French sets before
# : ; ! and ? must be the fixed one ("\ "), which neither stretches nor lets the sign start a line.
# A text of the program or a command, which a reader may copy (quoted between guillemets, in a
# literal block, or in bold), must show no no-break space but those right inside the guillemets:
# mandoc writes "\ " and \~ as U+00A0, which a shell or a search takes for another character.
#
#   cmake -D FORMATTER=groff|mandoc -D PROGRAM=<groff or mandoc> -D PAGE=<page>
#         -P manual_page.cmake

cmake_minimum_required(VERSION 3.25)

set(faults "")

# Reads the page's source, one list item per line, its semicolons spelt out: the fixed blanks
# are checked there, and the literal blocks' lines and the tags are kept as the text they show.
file(READ ${PAGE} source)
set(no_break "\\\\[ ~0]")
string(ASCII 2 open)
string(ASCII 3 close)
string(REPLACE ";" "<semicolon>" quoted "${source}")
string(REPLACE "«" "${open}" quoted "${quoted}")
string(REPLACE "»" "${close}" quoted "${quoted}")
string(REGEX MATCHALL "${open}\\\\ [^${open}${close}]*\\\\ ${close}" quoted "${quoted}")
foreach(text IN LISTS quoted)
    string(REGEX REPLACE "^${open}\\\\ (.*)\\\\ ${close}$" "\\1" text "${text}")
    if(text MATCHES "${no_break}")
        string(APPEND faults "a no-break space inside a quoted text: «\\ ${text}\\ »\n")
    endif()
endforeach()
string(REPLACE ";" "<semicolon>" source "${source}")
string(REPLACE "\n" ";" source "${source}")
set(shown_literally "")
set(tags "")
set(title "")
set(literal OFF)
set(tag_follows OFF)
foreach(line IN LISTS source)
    if(line MATCHES "^\\.TH ([^ ]+) ([^ ]+)")
        # The header and the footer, spread over the line's width, begin and end with it.
        set(title "${CMAKE_MATCH_1}(${CMAKE_MATCH_2})")
        continue()
    elseif(line MATCHES "^\\.nf")
        set(literal ON)
        continue()
    elseif(line MATCHES "^\\.fi")
        set(literal OFF)
        continue()
    elseif(line MATCHES "^\\.TP")
        set(tag_follows ON)
        continue()
    elseif(NOT literal AND line MATCHES "([^\\\\] |\\\\~)([:!?]|<semicolon>)")
        string(REPLACE "<semicolon>" ";" line "${line}")
        string(APPEND faults "a blank before a sign that is not the fixed \"\\ \": ${line}\n")
    endif()
    set(bold "^\\.(B|BR|RB) .*${no_break}|\\\\fB([^\\\\]|\\\\[^f])*${no_break}")
    if((literal AND line MATCHES "${no_break}") OR line MATCHES "${bold}")
        string(REPLACE "<semicolon>" ";" line "${line}")
        string(APPEND faults "a no-break space in a literal block or a bold text: ${line}\n")
    endif()
    if(literal OR tag_follows)
        string(REGEX REPLACE "^\\.[BIR]+ " "" text "${line}")
        string(REGEX REPLACE "\\\\f[BIRP]|\\\\&|\"" "" text "${text}")
        string(REPLACE "\\(aq" "'" text "${text}")
        string(REPLACE "\\e" "\\" text "${text}")
        string(REPLACE "\\-" "-" text "${text}")
        string(REPLACE "\\ " " " text "${text}")
        string(REGEX REPLACE "\\\\h'[^']*'" " " text "${text}")
        string(REGEX REPLACE "^ +" "" text "${text}")
        string(REPLACE "<semicolon>" "," text "${text}")
        if(literal)
            list(APPEND shown_literally "${text}")
        else()
            list(APPEND tags "${text}")
        endif()
    endif()
    if(NOT line MATCHES "^\\.PD")
        set(tag_follows OFF)
    endif()
endforeach()
if(title STREQUAL "")
    message(FATAL_ERROR "${PAGE}: no .TH line, which names the page")
endif()

if(FORMATTER STREQUAL "mandoc")
    execute_process(COMMAND ${PROGRAM} -T lint -W warning ${PAGE}
        OUTPUT_VARIABLE lint ERROR_VARIABLE lint RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT lint STREQUAL "")
        string(APPEND faults "mandoc's lint says:\n${lint}")
    endif()
endif()

# In UTF-8, groff writes a hyphen as U+2010 and \- as a minus sign, U+2212; mandoc writes both as
# "-", and a fixed blank as U+00A0. Compared with the source, all three read as what is typed.
set(hyphen "‐")
set(minus "−")
# U+00A0 in bytes: an editor would take the character itself for a plain space.
string(ASCII 194 160 fixed_blank)
string(ASCII 8 backspace)
# A line's width is its characters: its bytes less UTF-8's continuation bytes.
string(ASCII 128 continuation_first)
string(ASCII 191 continuation_last)
set(continuation "[${continuation_first}-${continuation_last}]")
foreach(width 60 78 120)
    if(FORMATTER STREQUAL "mandoc")
        execute_process(COMMAND ${PROGRAM} -T utf8 -O width=${width} ${PAGE}
            OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
        # mandoc sets bold and underlined characters by overstriking them: the first of the
        # two goes.
        string(REGEX REPLACE "(_|[^${continuation_first}-${continuation_last}]${continuation}*)${backspace}"
            "" text "${text}")
    else()
        execute_process(COMMAND ${PROGRAM} -man -k -Tutf8 -ww -rLL=${width}n -rLT=${width}n -P-cbou
            ${PAGE}
            OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
    endif()
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        string(APPEND faults "at ${width} columns, ${FORMATTER} says:\n${warnings}")
    endif()
    string(REPLACE ";" "," text "${text}")
    # CMake's regular expressions read bytes, so U+00A0 is replaced before any of them runs.
    string(REPLACE "${fixed_blank}" "<no-break>" shown "${text}")
    string(REGEX REPLACE "«(<no-break>| )" "${open}" shown "${shown}")
    string(REGEX REPLACE "(<no-break>| )»" "${close}" shown "${shown}")
    string(REGEX MATCHALL "${open}[^${open}${close}]*${close}" quoted "${shown}")
    foreach(quote IN LISTS quoted)
        if(quote MATCHES "<no-break>")
            string(REGEX REPLACE "^${open}(.*)${close}$" "«\\1»" quote "${quote}")
            string(APPEND faults "at ${width} columns, a no-break space inside ${quote}\n")
        endif()
    endforeach()
    string(REPLACE "\n" ";" lines "${text}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "${continuation}" "" characters "${line}")
        string(LENGTH "${characters}" length)
        if(width EQUAL 78 AND length GREATER width)
            string(APPEND faults "at ${width} columns, a line is ${length} wide: ${line}\n")
        endif()
        if(line MATCHES "[^ ](${hyphen}|-)$")
            string(APPEND faults "at ${width} columns, a word is broken: ${line}\n")
        endif()
        string(REPLACE "${fixed_blank}" " " prose "${line}")
        string(REPLACE "${minus}" "-" prose "${prose}")
        string(REPLACE "${hyphen}" "-" prose "${prose}")
        string(REGEX REPLACE "^ +" "" prose "${prose}")
        list(FIND shown_literally "${prose}" literal_line)
        string(FIND "${prose}" "${title}" title_at)
        string(FIND "${prose}" "${title}" title_last_at REVERSE)
        string(LENGTH "${prose}" prose_length)
        string(LENGTH "${title}" title_length)
        math(EXPR title_end "${title_last_at} + ${title_length}")
        string(FIND "${line}" "${fixed_blank}" no_break_at)
        if(NOT literal_line EQUAL -1 AND NOT no_break_at EQUAL -1)
            string(APPEND faults "at ${width} columns, a no-break space in a literal line: ${line}\n")
        endif()
        if(NOT literal_line EQUAL -1 OR title_at EQUAL 0
                OR (title_last_at GREATER_EQUAL 0 AND title_end EQUAL prose_length))
            continue()
        endif()
        foreach(tag IN LISTS tags)
            string(FIND "${prose}" "${tag}  " at)
            if(at EQUAL 0)
                string(LENGTH "${tag}" tag_length)
                string(SUBSTRING "${prose}" ${tag_length} -1 prose)
                string(REGEX REPLACE "^ +" "" prose "${prose}")
                break()
            endif()
        endforeach()
        if(prose MATCHES "[.!?]  +[^ ]")
            string(APPEND faults "at ${width} columns, two spaces after a sentence: ${line}\n")
        elseif(prose MATCHES "[^ ]  +[^ ]")
            string(APPEND faults "at ${width} columns, two spaces between words: ${line}\n")
        endif()
    endforeach()
endforeach()

if(NOT faults STREQUAL "")
    message(FATAL_ERROR "faults in the manual page under ${FORMATTER}:\n  ${PAGE}\n${faults}")
endif()
