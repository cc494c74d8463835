# Cross-builds the 64-bit Windows program with MinGW-w64: Debian's g++-mingw-w64-x86-64-posix,
# or the same compiler as other systems name it. Where Wine is installed, the tests run the
# program under it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
# Debian's -posix compiler has the threads model the C++ library needs; elsewhere the plain
# name is that compiler.
# A tree that tests a program built elsewhere (CALCULATRICE_TEST_PROGRAM) compiles nothing, but
# reads the program's imports with objdump.
if(NOT CALCULATRICE_TEST_PROGRAM)
    find_program(CMAKE_CXX_COMPILER NAMES ${mingw_prefix}-g++-posix ${mingw_prefix}-g++ REQUIRED)
    find_program(CMAKE_RC_COMPILER NAMES ${mingw_prefix}-windres windres REQUIRED)
endif()
find_program(CMAKE_OBJDUMP NAMES ${mingw_prefix}-objdump)

# Debian and Arch put MinGW's files in /usr/<prefix>, Fedora in /usr/<prefix>/sys-root/mingw.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix} /usr/${mingw_prefix}/sys-root/mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine is the command on every system; some also have wine64, which Debian 12 keeps out of the
# PATH. Debian's wine package brings the 64-bit Wine (wine64) on a 64-bit PC.
find_program(WINE_PROGRAM NAMES wine wine64)
if(WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
set(CALCULATRICE_EMULATOR_PACKAGE wine)
