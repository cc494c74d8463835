# Builds the program as a WebAssembly module for WASI (wasm32-wasi), the program of the web page
# (packaging/page.cmake), with Debian 12's clang 14, lld 14, wasi-libc, libc++-dev-wasm32 and
# libclang-rt-14-dev-wasm32 (apt/web). Where Node.js is installed (apt/web-tests), the tests run
# the module under its WASI (web/wasi-run.mjs), as Wine and qemu run the other platforms'
# programs.
#
# The module has no C++ exceptions (libc++'s wasm32 build has none): nothing that the program
# reaches throws, and memory running out ends the module as a trap, which the native program's
# message does not follow.

# CMake 3.25 knows no WASI system: its generic one serves (cmake/program.cmake names the module
# calculatrice.wasm).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(target_triplet wasm32-wasi)
# A tree that tests a program built elsewhere (CALCULATRICE_TEST_PROGRAM) compiles nothing.
if(NOT CALCULATRICE_TEST_PROGRAM)
    find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
    set(CMAKE_CXX_COMPILER_TARGET ${target_triplet})
    # With --sysroot=/usr, clang reads the host's own libc++ headers before the target's, which
    # fail ("use of undeclared identifier 'wcschr'"): the sysroot holds the target's include and
    # lib folders alone, as links to where Debian's packages put them.
    set(sysroot ${CMAKE_BINARY_DIR}/wasi-sysroot)
    foreach(folder include lib)
        if(NOT EXISTS /usr/${folder}/${target_triplet})
            message(FATAL_ERROR "there is no /usr/${folder}/${target_triplet}: install the "
                "Debian packages wasi-libc, libc++-dev-wasm32 and libclang-rt-14-dev-wasm32")
        endif()
        file(MAKE_DIRECTORY ${sysroot}/${folder})
        file(CREATE_LINK /usr/${folder}/${target_triplet} ${sysroot}/${folder}/${target_triplet}
            SYMBOLIC)
    endforeach()
    set(CMAKE_SYSROOT ${sysroot})
    # clang links with the wasm-ld beside it, which lld-14 brings: a missing one is named here,
    # before the link's own message, which names no package.
    find_program(WASM_LD_PROGRAM NAMES wasm-ld-14 wasm-ld)
    if(NOT WASM_LD_PROGRAM)
        message(FATAL_ERROR "there is no wasm-ld: install the Debian package lld-14")
    endif()
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Node.js 18 and later run a WASI module; Debian names its package nodejs.
find_program(NODE_PROGRAM NAMES node nodejs)
if(NODE_PROGRAM)
    # Node marks its WASI experimental, with a warning on every run that is no part of the
    # program's output.
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source_dir)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_PROGRAM} --no-warnings ${source_dir}/web/wasi-run.mjs)
endif()
set(CALCULATRICE_EMULATOR_PACKAGE nodejs)
