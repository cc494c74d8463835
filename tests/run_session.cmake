# Runs the calculator on the input of one session file and checks the exact bytes it writes on
# standard output, that it writes nothing on standard error, and its exit status.
#
#   cmake -D PROGRAM=<command that starts the calculator> -D SESSION=<file.session>
#         -D WORK_DIR=<scratch dir>
#         [-D LINE_END=CRLF] -P run_session.cmake
#
# A session file is a comment, "status: N", then "input:" and "output:", each followed by its
# lines. Every line ends with "$", which stands for the line end (so that blanks at the end of a
# line stay visible); only a last line without "$" has no line end at all. LINE_END=CRLF gives
# the Windows program and its input CR LF line ends, and expects them back.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/bytes.cmake)

if(LINE_END STREQUAL "CRLF")
    set(eol "\r\n")
else()
    set(eol "\n")
endif()

file(READ "${SESSION}" text)

function(fail message)
    message(FATAL_ERROR "${SESSION}: ${message}")
endfunction()

if(NOT text MATCHES "(^|\n)status: ([0-9]+)\n")
    fail("no \"status: N\" line")
endif()
set(expected_status "${CMAKE_MATCH_2}")

string(FIND "${text}" "\ninput:\n" input_mark)
string(FIND "${text}" "\noutput:\n" output_mark)
if(input_mark EQUAL -1 OR output_mark LESS input_mark)
    fail("needs an \"input:\" line, then an \"output:\" line")
endif()
math(EXPR input_start "${input_mark} + 8")
math(EXPR input_length "${output_mark} + 1 - ${input_start}")
math(EXPR output_start "${output_mark} + 9")
string(SUBSTRING "${text}" ${input_start} ${input_length} input_lines)
string(SUBSTRING "${text}" ${output_start} -1 output_lines)

# Turns the marked lines into the bytes they stand for.
function(decode lines result)
    string(REPLACE "$\n" "<line end>" bytes "${lines}")
    string(REGEX REPLACE "\n$" "" bytes "${bytes}")
    if(bytes MATCHES "\n")
        fail("only the last line of a block may go without \"$\"")
    endif()
    string(REPLACE "<line end>" "${eol}" bytes "${bytes}")
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

decode("${input_lines}" input)
decode("${output_lines}" expected)

get_filename_component(name "${SESSION}" NAME_WE)
set(input_file "${WORK_DIR}/${name}.input")
set(expected_file "${WORK_DIR}/${name}.expected")
set(output_file "${WORK_DIR}/${name}.output")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${input_file}" "${input}")
file(WRITE "${expected_file}" "${expected}")

execute_process(
    COMMAND ${PROGRAM}
    INPUT_FILE "${input_file}"
    OUTPUT_FILE "${output_file}"
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)

set(faults "")
read_hex("${expected_file}" expected_hex)
read_hex("${output_file}" actual_hex)
if(NOT actual_hex STREQUAL expected_hex)
    # Shown as a diff of the marked lines, so that a missing blank or line end stands out.
    visible("${expected_hex}" "${LINE_END}" expected_lines)
    visible("${actual_hex}" "${LINE_END}" actual_lines)
    file(WRITE "${expected_file}.txt" "${expected_lines}\n")
    file(WRITE "${output_file}.txt" "${actual_lines}\n")
    find_program(DIFF diff)
    if(DIFF)
        execute_process(
            COMMAND ${DIFF} -u --label expected --label actual
                "${expected_file}.txt" "${output_file}.txt"
            OUTPUT_VARIABLE difference)
    else()
        set(difference "expected:\n${expected_lines}\nactual:\n${actual_lines}\n")
    endif()
    string(APPEND faults "standard output differs:\n${difference}")
endif()
if(NOT status STREQUAL expected_status)
    string(APPEND faults "exit status ${status}, expected ${expected_status}\n")
endif()
if(NOT errors STREQUAL "")
    string(APPEND faults "standard error was not empty:\n${errors}\n")
endif()
if(NOT faults STREQUAL "")
    message(NOTICE "${faults}")
    fail("the session did not go as written")
endif()
