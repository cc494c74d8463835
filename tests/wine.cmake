# Every Windows test runs under one Wine server, started once for the whole run: a cold start of
# Wine costs seconds, a warm one a tenth of a second. Its prefix, the folder of its server and its
# log live in the build tree (wine_server.py says how the server's folder gets there).

set(wine_prefix ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all WINEARCH=win64)
# Debian 13's wineserver frees the string that TMPDIR's value is, and dies ("free(): invalid
# pointer") whenever TMPDIR is set: no Wine program of the suite gets it.
set(wine_without_tmpdir TMPDIR=unset:)
# The server must be the one of the Wine that runs the tests: looked for first beside the wine
# program, and beside the file it leads to where it is a link (as to a Wine installed in a folder
# of its own). Debian 12 and 13 also have it as the command wineserver; Debian's Wine
# 10.0~repack-12 and later keep it only in /usr/lib/<triplet>/wine, other systems in
# /usr/lib/wine, /usr/lib64/wine or /usr/libexec/wine.
get_filename_component(wine_directory ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
file(REAL_PATH ${CMAKE_CROSSCOMPILING_EMULATOR} wine_file)
get_filename_component(wine_file_directory ${wine_file} DIRECTORY)
file(GLOB wine_triplet_directories LIST_DIRECTORIES true /usr/lib/*-linux-gnu*/wine)
find_program(WINESERVER_PROGRAM NAMES wineserver wineserver64
    HINTS ${wine_directory} ${wine_file_directory}
    PATHS ${wine_triplet_directories} /usr/lib/wine /usr/lib64/wine /usr/libexec/wine)
if(NOT WINESERVER_PROGRAM)
    message(FATAL_ERROR "no Wine server (wineserver) beside ${CMAKE_CROSSCOMPILING_EMULATOR}, "
        "on the PATH, in /usr/lib/<triplet>/wine, /usr/lib/wine, /usr/lib64/wine or "
        "/usr/libexec/wine: set WINESERVER_PROGRAM to the one of this Wine")
endif()

foreach(action start stop)
    if(PYTHON_PROGRAM)
        add_test(NAME wine.${action}
            COMMAND ${python} ${CMAKE_CURRENT_SOURCE_DIR}/wine_server.py ${action}
                ${CMAKE_CROSSCOMPILING_EMULATOR} ${WINESERVER_PROGRAM} ${wine_prefix}
                ${CMAKE_CURRENT_BINARY_DIR}/wine-server ${CMAKE_CURRENT_BINARY_DIR}/wine-server.log)
    else()
        add_skipped_test(wine.${action} "${no_python}")
    endif()
endforeach()
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
set_tests_properties(wine.start wine.stop ${tests} PROPERTIES
    ENVIRONMENT "${wine_environment}" ENVIRONMENT_MODIFICATION "${wine_without_tmpdir}")
if(tests)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine)
endif()

# The same program in a Windows console at a keyboard rather than over pipes.
if(NOT no_terminal)
    add_test(NAME windows-console
        COMMAND ${python} ${CMAKE_CURRENT_SOURCE_DIR}/windows_console.py 10
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:calculatrice>)
    # First, while the desktop process that Wine started with the prefix is still there: it
    # leaves after a few idle seconds, and a console opened as it leaves gets no keys.
    set_tests_properties(windows-console PROPERTIES FIXTURES_REQUIRED wine
        ENVIRONMENT "${wine_environment}" ENVIRONMENT_MODIFICATION "${wine_without_tmpdir}")
    set_tests_properties(${tests} PROPERTIES DEPENDS windows-console)
else()
    add_skipped_test(windows-console "${no_terminal}")
endif()
