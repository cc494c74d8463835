# Runs the calculator on the input of one session file and checks the exact bytes it writes on
# standard output and standard error, and its exit status.
#
#   cmake -D PROGRAM=<command that starts the calculator> -D SESSION=<file.session>
#         -D WORK_DIR=<scratch dir> [-D PERL=<perl>]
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
set(expected_errors_file "${WORK_DIR}/${name}.expected-errors")
set(errors_file "${WORK_DIR}/${name}.errors")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${input_file}" "${session_INPUT}")
file(WRITE "${expected_file}" "${session_OUTPUT}")
file(WRITE "${expected_errors_file}" "${session_ERRORS}")

set(command ${PROGRAM})
if(NOT session_STDIN STREQUAL "file")
    if(NOT PERL)
        fail("needs perl to give the program a standard input that cannot be read")
    endif()
    set(command ${PERL} ${CMAKE_CURRENT_LIST_DIR}/broken_input.pl ${session_STDIN} ${input_file}
        ${PROGRAM})
endif()
execute_process(
    COMMAND ${command}
    INPUT_FILE "${input_file}"
    OUTPUT_FILE "${output_file}"
    ERROR_FILE "${errors_file}"
    RESULT_VARIABLE status
    TIMEOUT 60)

find_program(DIFF diff)

# Appends to faults the difference between the bytes two files hold, shown as a diff of the
# marked lines, so that a missing blank or line end stands out.
function(compare stream expected_file actual_file)
    read_hex("${expected_file}" expected_hex)
    read_hex("${actual_file}" actual_hex)
    if(actual_hex STREQUAL expected_hex)
        return()
    endif()
    visible("${expected_hex}" "${LINE_END}" expected_lines)
    visible("${actual_hex}" "${LINE_END}" actual_lines)
    file(WRITE "${expected_file}.txt" "${expected_lines}\n")
    file(WRITE "${actual_file}.txt" "${actual_lines}\n")
    if(DIFF)
        execute_process(
            COMMAND ${DIFF} -u --label expected --label actual
                "${expected_file}.txt" "${actual_file}.txt"
            OUTPUT_VARIABLE difference)
    else()
        set(difference "expected:\n${expected_lines}\nactual:\n${actual_lines}\n")
    endif()
    set(faults "${faults}${stream} differs:\n${difference}" PARENT_SCOPE)
endfunction()

set(faults "")
compare("standard output" "${expected_file}" "${output_file}")
compare("standard error" "${expected_errors_file}" "${errors_file}")
if(NOT status STREQUAL session_STATUS)
    string(APPEND faults "exit status ${status}, expected ${session_STATUS}\n")
endif()
if(NOT faults STREQUAL "")
    message(NOTICE "${faults}")
    fail("the session did not go as written")
endif()
