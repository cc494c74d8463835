# A session file is a comment, "status: N", then "input:" and "output:", each followed by its
# lines. Every line ends with "$", which stands for the line end (so that blanks at the end of a
# line stay visible); only a last line without "$" has no line end at all.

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

# Reads a session file. Sets <prefix>_STATUS to its exit status, <prefix>_INPUT and
# <prefix>_OUTPUT to the bytes of its input and output, with LF or CRLF line ends.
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

    string(FIND "${text}" "\ninput:\n" input_mark)
    string(FIND "${text}" "\noutput:\n" output_mark)
    if(input_mark EQUAL -1 OR output_mark LESS input_mark)
        message(FATAL_ERROR "${file}: needs an \"input:\" line, then an \"output:\" line")
    endif()
    math(EXPR input_start "${input_mark} + 8")
    math(EXPR input_length "${output_mark} + 1 - ${input_start}")
    math(EXPR output_start "${output_mark} + 9")
    string(SUBSTRING "${text}" ${input_start} ${input_length} input_lines)
    string(SUBSTRING "${text}" ${output_start} -1 output_lines)

    session_decode("${file}" "${input_lines}" "${eol}" input)
    session_decode("${file}" "${output_lines}" "${eol}" output)
    set(${prefix}_INPUT "${input}" PARENT_SCOPE)
    set(${prefix}_OUTPUT "${output}" PARENT_SCOPE)
endfunction()
