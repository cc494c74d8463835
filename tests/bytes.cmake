# CMake turns CR LF into LF when it reads a file or a command's output into a string, so exact
# bytes are compared as hexadecimal, and shown through visible().

# Sets result to the bytes of file, in hexadecimal.
function(read_hex file result)
    file(READ "${file}" hex HEX)
    set(${result} "${hex}" PARENT_SCOPE)
endfunction()

# Sets result to the bytes given in hexadecimal, written as in a session file: "$" then a new
# line for each line end (LF, or CR LF when eol is CRLF). Any other carriage return shows as
# <CR>, and a bare line feed where CR LF is expected as <LF>, so that a wrong line end never
# looks right.
function(visible hex eol result)
    string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
    set(text "")
    foreach(byte IN LISTS bytes)
        if(byte STREQUAL "0a")
            string(APPEND text "<LF>\n")
        elseif(byte STREQUAL "0d")
            string(APPEND text "<CR>")
        else()
            math(EXPR code "0x${byte}")
            string(ASCII ${code} character)
            string(APPEND text "${character}")
        endif()
    endforeach()
    if(eol STREQUAL "CRLF")
        string(REPLACE "<CR><LF>\n" "$\n" text "${text}")
    else()
        string(REPLACE "<LF>\n" "$\n" text "${text}")
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()
