# Reads session files; CONTRIBUTING.md describes their form. A file holds one case, or several
# separated by an empty line; a case is its comment lines, "status: N" and the other header
# lines, then "input:", "output:" and, where the program writes on standard error, "errors:",
# each followed by its lines. Every line of a block ends with "$", which stands for the line end;
# only a block's last line may go without it, and then it has no line end at all. In a block,
# <CR>, <VT> and <FF> stand for a carriage return, a vertical tab and a form feed, and <xHH> for
# the byte of hexadecimal value HH, upper case, NUL excepted (<xEF><xBB><xBF>: a UTF-8 byte
# order mark). In a Markdown document, the cases are the fenced blocks.

include(${CMAKE_CURRENT_LIST_DIR}/document_blocks.cmake)

# Stops on a malformed file as a compiler does: its path and line number, what is wrong there,
# then the line itself. Written as it is, not in CMake's reflowed message, so that a path with a
# blank stays whole.
function(session_error file line problem)
    set(shown "")
    if(ARGC GREATER 3)
        set(shown "\n  ${ARGV3}")
    endif()
    message(NOTICE "${file}:${line}: ${problem}${shown}")
    message(FATAL_ERROR "malformed session file")
endfunction()

# Takes the first line, without its line end, off the text in the variable <text>, into <line>.
macro(session_next_line text line)
    string(FIND "${${text}}" "\n" end)
    string(SUBSTRING "${${text}}" 0 ${end} ${line})
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${${text}}" ${end} -1 ${text})
endmacro()

# Sets <result> to the number of cases in file, <result>_<i> to the text of each, from 0, and
# <result>_<i>_LINE to the number of the line it starts on.
function(session_cases file result)
    if(file MATCHES "\\.md$")
        document_blocks("${file}" text)
    else()
        file(READ "${file}" text)
    endif()
    string(APPEND text "\n\n")
    set(line 1)
    set(count 0)
    while(TRUE)
        string(LENGTH "${text}" before)
        string(REGEX REPLACE "^\n+" "" text "${text}")
        string(LENGTH "${text}" after)
        math(EXPR line "${line} + ${before} - ${after}")
        if(text STREQUAL "")
            break()
        endif()
        string(FIND "${text}" "\n\n" end)
        math(EXPR length "${end} + 1")
        string(SUBSTRING "${text}" 0 ${length} case)
        set(${result}_${count} "${case}" PARENT_SCOPE)
        set(${result}_${count}_LINE ${line} PARENT_SCOPE)
        string(REGEX REPLACE "[^\n]" "" line_ends "${case}")
        string(LENGTH "${line_ends}" lines)
        math(EXPR line "${line} + ${lines}")
        string(SUBSTRING "${text}" ${length} -1 text)
        math(EXPR count "${count} + 1")
    endwhile()
    if(count EQUAL 0)
        session_error("${file}" 1 "no case in the file")
    endif()
    set(${result} ${count} PARENT_SCOPE)
endfunction()

# Reads one case of file: its text, as session_cases gives it, and the number of its first line.
# Sets <prefix>_STATUS to its exit status, <prefix>_STDIN to how standard input is given ("file",
# or a kind of broken_input.pl), <prefix>_FULL to whether standard output is a full device,
# <prefix>_MERGED to whether standard error goes with standard output, <prefix>_TITLE to its
# first comment line, and <prefix>_INPUT, <prefix>_OUTPUT and <prefix>_ERRORS to the bytes of its
# blocks, with LF or CRLF (line_end) line ends.
function(read_session file text first line_end prefix)
    if(line_end STREQUAL "CRLF")
        set(eol "\r\n")
    else()
        set(eol "\n")
    endif()
    string(ASCII 11 vertical_tab)
    string(ASCII 12 form_feed)
    set(title "")
    set(status "")
    set(stdin file)
    set(full FALSE)
    set(merged FALSE)
    set(block "") # the block whose lines come: input, output, errors, or none yet
    set(bytes_input "")
    set(bytes_output "")
    set(bytes_errors "")
    set(open "") # the number of the block's line without "$", which must be its last
    set(line ${first})
    string(REGEX MATCH "^[^\n]*" first_text "${text}")
    while(NOT text STREQUAL "")
        session_next_line(text current)
        if(block STREQUAL "")
            if(current MATCHES "^#")
                if(line EQUAL first AND current MATCHES "^# (.*)$")
                    set(title "${CMAKE_MATCH_1}")
                endif()
            elseif(current MATCHES "^status: ([0-9]+)$")
                set(status ${CMAKE_MATCH_1})
            elseif(current MATCHES
                    "^standard input: (closed|directory|fails-after-input|non-blocking)$")
                set(stdin ${CMAKE_MATCH_1})
            elseif(current STREQUAL "standard output: full")
                set(full TRUE)
            elseif(current STREQUAL "standard error: merged")
                set(merged TRUE)
            elseif(current STREQUAL "input:")
                set(block input)
            else()
                set(expected "\"# comment\", \"status: N\", \"standard input: KIND\",")
                string(APPEND expected " \"standard output: full\"")
                string(APPEND expected " or \"standard error: merged\"")
                session_error("${file}" ${line} "before \"input:\", a line that is not ${expected}"
                    "${current}")
            endif()
        elseif(block STREQUAL "input" AND current STREQUAL "output:")
            set(block output)
            set(open "")
        elseif(block STREQUAL "input" AND current STREQUAL "errors:")
            session_error("${file}" ${line} "\"errors:\" comes before \"output:\"" "${current}")
        elseif(block STREQUAL "output" AND current STREQUAL "errors:")
            if(merged)
                set(problem "with \"standard error: merged\", the messages are in \"output:\"")
                session_error("${file}" ${line} "${problem}: no \"errors:\" block" "${current}")
            endif()
            set(block errors)
            set(open "")
        elseif(NOT open STREQUAL "")
            # A header line that goes on to an "input:" line is the next case, run into this one.
            if(open_text MATCHES "^(#|status: |standard (input|output|error): |input:$)"
                    AND "\n${current}\n${text}" MATCHES "\ninput:\n")
                session_error("${file}" ${open}
                    "a new case starts here, without the empty line that must come before it"
                    "${open_text}")
            endif()
            session_error("${file}" ${open} "only the last line of a block may go without \"$\""
                "${open_text}")
        else()
            if(current MATCHES "^(.*)\\$$")
                set(bytes "${CMAKE_MATCH_1}${eol}")
            else()
                set(bytes "${current}")
                set(open ${line})
                set(open_text "${current}")
            endif()
            string(REPLACE "<CR>" "\r" bytes "${bytes}")
            string(REPLACE "<VT>" "${vertical_tab}" bytes "${bytes}")
            string(REPLACE "<FF>" "${form_feed}" bytes "${bytes}")
            while(bytes MATCHES "<x([0-9A-F][0-9A-F])>")
                if(CMAKE_MATCH_1 STREQUAL "00")
                    session_error("${file}" ${line} "a CMake string cannot hold <x00>" "${current}")
                endif()
                math(EXPR code "0x${CMAKE_MATCH_1}")
                string(ASCII ${code} byte)
                string(REPLACE "<x${CMAKE_MATCH_1}>" "${byte}" bytes "${bytes}")
            endwhile()
            string(APPEND bytes_${block} "${bytes}")
        endif()
        math(EXPR line "${line} + 1")
    endwhile()
    if(block STREQUAL "" OR block STREQUAL "input")
        session_error("${file}" ${first} "a case needs an \"input:\" line, then an \"output:\" line"
            "${first_text}")
    endif()
    if(status STREQUAL "")
        session_error("${file}" ${first} "a case without a \"status: N\" line"
            "${first_text}")
    endif()
    if(full AND (merged OR NOT bytes_output STREQUAL ""))
        set(problem "with \"standard output: full\", nothing reaches the output")
        session_error("${file}" ${first}
            "${problem}: an empty \"output:\" block, and no \"standard error: merged\""
            "${first_text}")
    endif()
    set(${prefix}_TITLE "${title}" PARENT_SCOPE)
    set(${prefix}_STATUS ${status} PARENT_SCOPE)
    set(${prefix}_STDIN ${stdin} PARENT_SCOPE)
    set(${prefix}_FULL ${full} PARENT_SCOPE)
    set(${prefix}_MERGED ${merged} PARENT_SCOPE)
    set(${prefix}_INPUT "${bytes_input}" PARENT_SCOPE)
    set(${prefix}_OUTPUT "${bytes_output}" PARENT_SCOPE)
    set(${prefix}_ERRORS "${bytes_errors}" PARENT_SCOPE)
endfunction()
