# The source, checked by the formatter and the static analyser with the project's settings
# (.clang-format, .clang-tidy): a finding fails the test.

set(source ${PROJECT_SOURCE_DIR}/src/main.cpp)

# Each clang-format version lays code out a little differently, so the layout is checked with
# the version that the code follows; another one would fail a contributor for nothing.
set(clang_format_major 14)
find_program(CLANG_FORMAT_PROGRAM NAMES clang-format-${clang_format_major} clang-format)
if(CLANG_FORMAT_PROGRAM)
    execute_process(COMMAND ${CLANG_FORMAT_PROGRAM} --version OUTPUT_VARIABLE format_version)
endif()
if(NOT CLANG_FORMAT_PROGRAM)
    add_skipped_test(format "install the clang-format package to run it")
elseif(NOT format_version MATCHES "version ${clang_format_major}\\.")
    add_skipped_test(format "the layout follows clang-format ${clang_format_major}, not this one")
else()
    add_test(NAME format COMMAND ${CLANG_FORMAT_PROGRAM} --dry-run --Werror ${source})
endif()

# clang-tidy reads how the program is compiled from the compile database, which only the
# Makefile and Ninja generators write. A preset may name the versions it prefers.
find_program(CLANG_TIDY_PROGRAM NAMES ${CALCULATRICE_CLANG_TIDY_NAMES} clang-tidy)
if(NOT CLANG_TIDY_PROGRAM)
    add_skipped_test(static-analysis "install the clang-tidy package to run it")
elseif(NOT CMAKE_GENERATOR MATCHES "Makefiles|Ninja")
    add_skipped_test(static-analysis "the ${CMAKE_GENERATOR} generator writes no compile database")
else()
    # The GCC-only warning options in the database are unknown to Clang and not findings.
    add_test(NAME static-analysis
        COMMAND ${CLANG_TIDY_PROGRAM} -p ${PROJECT_BINARY_DIR} --quiet
            --extra-arg=-Wno-unknown-warning-option ${source})
endif()
# A glob that matches no check (a missing comma fuses two names) leaves checks off unseen;
# clang-tidy 15 and later can tell. The settings are the same whatever compiles the program, so a
# version that can check them does, where one is installed, even where an older one analyses the
# code (Debian 12's clang-tidy is 14).
find_program(CLANG_TIDY_SETTINGS_PROGRAM
    NAMES ${CALCULATRICE_CLANG_TIDY_NAMES} clang-tidy-19 clang-tidy)
if(CLANG_TIDY_SETTINGS_PROGRAM)
    execute_process(COMMAND ${CLANG_TIDY_SETTINGS_PROGRAM} --help OUTPUT_VARIABLE tidy_help)
endif()
if(NOT CLANG_TIDY_SETTINGS_PROGRAM OR NOT tidy_help MATCHES "--verify-config")
    add_skipped_test(static-analysis-settings
        "install clang-tidy 15 or later (the clang-tidy-19 package) to run it")
else()
    add_test(NAME static-analysis-settings
        COMMAND ${CLANG_TIDY_SETTINGS_PROGRAM} --verify-config
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()
