# The source, checked by the formatter and the static analyser with the project's settings
# (.clang-format, .clang-tidy): a finding fails the test.

set(source ${PROJECT_SOURCE_DIR}/src/main.cpp)

find_program(CLANG_FORMAT_PROGRAM clang-format)
if(CLANG_FORMAT_PROGRAM)
    add_test(NAME format COMMAND ${CLANG_FORMAT_PROGRAM} --dry-run --Werror ${source})
else()
    add_skipped_test(format clang-format)
endif()

find_program(CLANG_TIDY_PROGRAM clang-tidy)
if(CLANG_TIDY_PROGRAM)
    # clang-tidy reads the build's compile commands; the GCC-only warning options in them are
    # unknown to Clang and not findings.
    add_test(NAME static-analysis
        COMMAND ${CLANG_TIDY_PROGRAM} -p ${PROJECT_BINARY_DIR} --quiet
            --extra-arg=-Wno-unknown-warning-option ${source})
else()
    add_skipped_test(static-analysis clang-tidy)
endif()
