# Runs the calculator on the input of one session file and checks the exact bytes it writes on
# standard output, that it writes nothing on standard error, and its exit status.
#
#   cmake -D PROGRAM=<command that starts the calculator> -D SESSION=<file.session>
#         -D WORK_DIR=<scratch dir>
#         [-D LINE_END=CRLF] -P run_session.cmake
#
# The session file's form is described in session_file.cmake. LINE_END=CRLF gives the Windows
# program and its input CR LF line ends, and expects them back.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/bytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/session_file.cmake)

function(fail message)
    message(FATAL_ERROR "${SESSION}: ${message}")
endfunction()

read_session("${SESSION}" "${LINE_END}" session)

get_filename_component(name "${SESSION}" NAME_WE)
set(input_file "${WORK_DIR}/${name}.input")
set(expected_file "${WORK_DIR}/${name}.expected")
set(output_file "${WORK_DIR}/${name}.output")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${input_file}" "${session_INPUT}")
file(WRITE "${expected_file}" "${session_OUTPUT}")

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
if(NOT status STREQUAL session_STATUS)
    string(APPEND faults "exit status ${status}, expected ${session_STATUS}\n")
endif()
if(NOT errors STREQUAL "")
    string(APPEND faults "standard error was not empty:\n${errors}\n")
endif()
if(NOT faults STREQUAL "")
    message(NOTICE "${faults}")
    fail("the session did not go as written")
endif()
