# Checks that the Windows program imports no DLL beyond the operating system's own, so that it
# runs on a fresh Windows with nothing beside it.
#
#   cmake -D OBJDUMP=<x86_64-w64-mingw32-objdump> -D PROGRAM=<calculatrice.exe> -P check_imports.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE headers
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no import table found in ${PROGRAM}")
endif()

set(foreign "")
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll_lower)
    message(STATUS "imports ${dll}")
    if(NOT dll_lower MATCHES "^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\\.dll$")
        list(APPEND foreign "${dll}")
    endif()
endforeach()
if(foreign)
    message(FATAL_ERROR "imports DLLs that a fresh Windows lacks: ${foreign}")
endif()
