# Runs the calculator on the input of each case of one session file and checks the exact bytes
# it writes on standard output and standard error, and its exit status.
#
#   cmake -D PROGRAM=<command that starts the calculator> -D SESSION=<file.session>
#         -D WORK_DIR=<scratch dir> [-D PERL=<perl>]
#         [-D LINE_END=CRLF] -P run_session.cmake
#
# The session file's form is described in session_file.cmake and CONTRIBUTING.md; a Markdown
# document's fenced blocks are read as cases too. LINE_END=CRLF gives the Windows program and its
# input CR LF line ends, and expects them back.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/bytes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/session_file.cmake)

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

# Runs one case, given as its text and the number of its first line; says what went otherwise
# than written, if anything.
function(run_case text first base)
    read_session("${SESSION}" "${text}" ${first} "${LINE_END}" session)
    file(WRITE "${base}.input" "${session_INPUT}")
    file(WRITE "${base}.expected" "${session_OUTPUT}")
    file(WRITE "${base}.expected-errors" "${session_ERRORS}")
    set(command ${PROGRAM})
    if(NOT session_STDIN STREQUAL "file")
        if(NOT PERL)
            message(FATAL_ERROR "perl is needed to give the program a standard input that cannot be read")
        endif()
        set(command ${PERL} ${CMAKE_CURRENT_LIST_DIR}/broken_input.pl ${session_STDIN}
            "${base}.input" ${PROGRAM})
    endif()
    # Merged, the two streams go to one file, as with 2>&1, where their bytes land in the order
    # the program gets them out.
    set(errors_file "${base}.errors")
    set(output_file "${base}.output")
    set(output_name "standard output")
    if(session_FULL)
        # Nothing can be written there, and nothing is read back.
        set(output_file /dev/full)
        file(WRITE "${base}.output" "")
    elseif(session_MERGED)
        set(errors_file "${base}.output")
        set(output_name "standard output, standard error merged in,")
    endif()
    execute_process(
        COMMAND ${command}
        INPUT_FILE "${base}.input"
        OUTPUT_FILE "${output_file}"
        ERROR_FILE "${errors_file}"
        RESULT_VARIABLE status
        TIMEOUT 60)
    set(faults "")
    compare("${output_name}" "${base}.expected" "${base}.output")
    if(NOT session_MERGED)
        compare("standard error" "${base}.expected-errors" "${base}.errors")
    endif()
    if(NOT status STREQUAL session_STATUS)
        string(APPEND faults "exit status ${status}, expected ${session_STATUS}\n")
    endif()
    if(NOT faults STREQUAL "")
        message(NOTICE "${SESSION}:${first}: ${session_TITLE}\n${faults}")
    endif()
    set(faults "${faults}" PARENT_SCOPE)
endfunction()

get_filename_component(name "${SESSION}" NAME_WE)
file(MAKE_DIRECTORY "${WORK_DIR}")
session_cases("${SESSION}" cases)
set(failed "")
math(EXPR last "${cases} - 1")
foreach(i RANGE ${last})
    run_case("${cases_${i}}" ${cases_${i}_LINE} "${WORK_DIR}/${name}.${i}")
    if(NOT faults STREQUAL "")
        math(EXPR number "${i} + 1")
        list(APPEND failed ${number})
    endif()
endforeach()
if(failed)
    list(JOIN failed ", " failed)
    message(FATAL_ERROR "case ${failed} of ${cases} did not go as written in\n  ${SESSION}")
endif()
