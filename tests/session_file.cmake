# A session file is a comment, "status: N", then "input:", "output:" and, where the program
# writes on standard error, "errors:", each followed by its lines. Every line ends with "$",
# which stands for the line end (so that blanks at the end of a line stay visible); only a last
# line without "$" has no line end at all.
#
# A line "standard input: closed", "standard input: directory" or
# "standard input: fails-after-input" before "input:" gives the program a standard input that
# cannot be read (see broken_input.pl); the input lines are then what it reads before the failure.

# Turns the marked lines of a block into the bytes they stand for, with eol as the line end.
function(session_decode file lines eol result)
    string(REPLACE "$\n" "<line end>" bytes "${lines}")
    string(REGEX REPLACE "\n$" "" bytes "${bytes}")
    if(bytes MATCHES "\n")
        message(FATAL_ERROR "${file}: only the last line of a block may go without \"$\"")
    endif()
    string(REPLACE "<line end>" "${eol}" bytes "${bytes}")
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

# Reads a session file. Sets <prefix>_STATUS to its exit status, <prefix>_STDIN to how standard
# input is given ("file", or a kind of broken_input.pl), <prefix>_INPUT, <prefix>_OUTPUT and
# <prefix>_ERRORS to the bytes of its blocks, with LF or CRLF line ends.
function(read_session file line_end prefix)
    if(line_end STREQUAL "CRLF")
        set(eol "\r\n")
    else()
        set(eol "\n")
    endif()
    file(READ "${file}" text)

    if(NOT text MATCHES "(^|\n)status: ([0-9]+)\n")
        message(FATAL_ERROR "${file}: no \"status: N\" line")
    endif()
    set(${prefix}_STATUS "${CMAKE_MATCH_2}" PARENT_SCOPE)
    set(${prefix}_STDIN file PARENT_SCOPE)
    if(text MATCHES "\nstandard input: ([a-z-]+)\n")
        set(${prefix}_STDIN "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()

    string(FIND "${text}" "\ninput:\n" input_mark)
    string(FIND "${text}" "\noutput:\n" output_mark)
    string(FIND "${text}" "\nerrors:\n" errors_mark)
    if(input_mark EQUAL -1 OR output_mark LESS input_mark)
        message(FATAL_ERROR "${file}: needs an \"input:\" line, then an \"output:\" line")
    endif()
    string(LENGTH "${text}" end)
    if(errors_mark EQUAL -1)
        set(errors_mark ${end})
    elseif(errors_mark LESS output_mark)
        message(FATAL_ERROR "${file}: \"errors:\" comes after \"output:\"")
    endif()
    math(EXPR input_start "${input_mark} + 8")
    math(EXPR input_length "${output_mark} + 1 - ${input_start}")
    math(EXPR output_start "${output_mark} + 9")
    math(EXPR output_length "${errors_mark} + 1 - ${output_start}")
    math(EXPR errors_start "${errors_mark} + 9")
    string(SUBSTRING "${text}" ${input_start} ${input_length} input_lines)
    string(SUBSTRING "${text}" ${output_start} ${output_length} output_lines)
    set(errors_lines "")
    if(errors_start LESS end)
        string(SUBSTRING "${text}" ${errors_start} -1 errors_lines)
    endif()

    foreach(block input output errors)
        session_decode("${file}" "${${block}_lines}" "${eol}" bytes)
        string(TOUPPER ${block} name)
        set(${prefix}_${name} "${bytes}" PARENT_SCOPE)
    endforeach()
endfunction()
