# Cross-builds the program for Linux on 64-bit ARM with GCC's aarch64-linux-gnu toolchain
# (Debian package g++-aarch64-linux-gnu). Where qemu's user-mode emulator is installed (Debian
# package qemu-user), the tests run the program under it.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(target_triplet aarch64-linux-gnu)
# A tree that tests a program built elsewhere (CALCULATRICE_TEST_PROGRAM) compiles nothing.
if(NOT CALCULATRICE_TEST_PROGRAM)
    find_program(CMAKE_CXX_COMPILER NAMES ${target_triplet}-g++ REQUIRED)
endif()

# Debian puts the target's libraries in /usr/<triplet>; other systems in a sysroot of their own.
foreach(root /usr/${target_triplet} /usr/${target_triplet}/sys-root)
    if(EXISTS ${root}/lib)
        set(CMAKE_FIND_ROOT_PATH ${root})
        break()
    endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_AARCH64_PROGRAM NAMES qemu-aarch64 qemu-aarch64-static)
if(QEMU_AARCH64_PROGRAM AND CMAKE_FIND_ROOT_PATH)
    # The program is linked against the target's C and C++ libraries, which qemu finds here.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64_PROGRAM} -L ${CMAKE_FIND_ROOT_PATH})
endif()
set(CALCULATRICE_EMULATOR_PACKAGE qemu-user)
