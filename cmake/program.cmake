# How the program is built: with C++20, strict warnings, and the platform's own additions.

enable_language(CXX)
add_executable(calculatrice src/main.cpp)
target_compile_features(calculatrice PRIVATE cxx_std_20)
set_target_properties(calculatrice PROPERTIES
    CXX_EXTENSIONS OFF
    # clang-tidy reads how the program is compiled from here, whatever the preset.
    EXPORT_COMPILE_COMMANDS ON
    # The Windows program carries its C++ runtime, so that it runs with nothing beside it.
    MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>"
    # The program lands at the top of the build tree with multi-configuration generators too.
    RUNTIME_OUTPUT_DIRECTORY "$<1:${PROJECT_BINARY_DIR}>")

# Warnings are strict; whether they stop the build is the builder's choice
# (CMAKE_COMPILE_WARNING_AS_ERROR, set by CI and the developers' presets).
if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC" OR CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    target_compile_options(calculatrice PRIVATE /W4 /permissive- /utf-8)
    # MSVC's linker takes no sanitizer option: the compiler brings the runtime in.
    set(sanitizers /fsanitize=address)
    set(sanitizers_link "")
else()
    # Where the sources and the build tree were is no part of the program: both read as ".", as
    # Debian maps them, so that a debugger finds the source from the checkout. A path that the
    # builder's flags map already (dpkg-buildflags maps the sources) keeps the builder's map alone.
    set(directories ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    list(REMOVE_DUPLICATES directories)
    set(prefix_maps "")
    foreach(directory IN LISTS directories)
        string(FIND " ${CMAKE_CXX_FLAGS} " "-prefix-map=${directory}=" builders_map)
        if(builders_map EQUAL -1)
            list(APPEND prefix_maps -ffile-prefix-map=${directory}=.)
        endif()
    endforeach()
    target_compile_options(calculatrice PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wold-style-cast -Wcast-qual -Wformat=2 -Wnull-dereference -Wimplicit-fallthrough
        -Wmissing-declarations
        $<$<CXX_COMPILER_ID:GNU>:
            -Wuseless-cast -Wduplicated-cond -Wduplicated-branches -Wlogical-op>
        ${prefix_maps})
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    set(sanitizers_link ${sanitizers})
endif()

if(CALCULATRICE_SANITIZE)
    target_compile_options(calculatrice PRIVATE ${sanitizers})
    target_link_options(calculatrice PRIVATE ${sanitizers_link})
endif()

if(WIN32)
    # The resources: the icon, and the version that Explorer shows under Properties > Details.
    enable_language(RC)
    configure_file(src/calculatrice.rc.in calculatrice.rc @ONLY)
    target_sources(calculatrice PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/calculatrice.rc)
    # The resource compiler reads the icon, which no generator's scan of the resources finds.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/calculatrice.rc
        PROPERTIES OBJECT_DEPENDS ${CALCULATRICE_ICON})
endif()
if(MINGW)
    # The program must run on a fresh Windows with nothing beside it: the C++ runtime, libgcc and
    # winpthread are linked in, so that only the system's own DLLs are imported. The header's
    # link time is left out, so that two builds of one commit are the same file.
    target_link_options(calculatrice PRIVATE -static LINKER:--no-insert-timestamp)
endif()
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
    # CMake's generic system, which the web tree's toolchain names, gives executables no suffix.
    set_target_properties(calculatrice PROPERTIES SUFFIX .wasm)
    # The web page carries the module as text: the shipped configurations' go without their
    # names and debugging sections, as the other platforms' packages strip theirs.
    target_link_options(calculatrice PRIVATE "$<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>")
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CALCULATRICE_SANITIZE)
    include(cmake/hardening.cmake)
endif()
