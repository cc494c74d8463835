# The source, checked by the formatter and the static analyser with the project's settings
# (.clang-format, .clang-tidy): a finding fails the test.

set(source ${PROJECT_SOURCE_DIR}/src/main.cpp)

# clang-format's layout changes from one version to another, so the layout is checked only with
# the versions seen to lay this code out alike with .clang-format; another one could fail a
# contributor for nothing. A version joins the range once it has been tried on the code.
set(clang_format_oldest 14)
set(clang_format_newest 21)
# The system's own clang-format first, then the versioned names that Debian and others install
# side by side, newest first. A clang-format named in the cache is taken as it is.
set(clang_format_names clang-format)
foreach(major RANGE ${clang_format_newest} ${clang_format_oldest} -1)
    list(APPEND clang_format_names clang-format-${major})
endforeach()
# Sets <result> to the program that the cache names, or else to every one of <names> found, in
# their order: the caller takes the first that serves.
function(find_candidates result cached)
    if(cached)
        set(${result} "${cached}" PARENT_SCOPE)
        return()
    endif()
    set(candidates "")
    foreach(name IN LISTS ARGN)
        unset(found)
        find_program(found ${name} NO_CACHE)
        if(found)
            list(APPEND candidates "${found}")
        endif()
    endforeach()
    set(${result} "${candidates}" PARENT_SCOPE)
endfunction()

set(clang_format_outside "")
find_candidates(clang_format_candidates "${CLANG_FORMAT_PROGRAM}" ${clang_format_names})
set(clang_format "")
foreach(candidate IN LISTS clang_format_candidates)
    execute_process(COMMAND ${candidate} --version
        OUTPUT_VARIABLE format_version ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND format_version MATCHES "version ([0-9]+)\\.")
        set(major ${CMAKE_MATCH_1})
        if(major GREATER_EQUAL clang_format_oldest AND major LESS_EQUAL clang_format_newest)
            set(clang_format "${candidate}")
            break()
        endif()
        list(APPEND clang_format_outside "${candidate} is clang-format ${major}")
    else()
        list(APPEND clang_format_outside "${candidate} tells no clang-format version")
    endif()
endforeach()
if(NOT clang_format STREQUAL "")
    add_test(NAME format COMMAND ${clang_format} --dry-run --Werror ${source})
elseif(clang_format_outside STREQUAL "")
    add_skipped_test(format "install the clang-format package to run it")
else()
    list(JOIN clang_format_outside ", " clang_format_outside)
    add_skipped_test(format "${clang_format_outside}: the layout is checked with clang-format \
${clang_format_oldest} to ${clang_format_newest}, the versions seen to lay the code out alike")
endif()

# A newer clang-tidy than a system's own, where the system installs it beside that one: Debian
# 12's clang-tidy is 14, and its clang-tidy-19 package is 19 (apt/ci installs it for CI).
set(clang_tidy_newer clang-tidy-19)
# clang-tidy reads how the program is compiled from the compile database, which only the
# Makefile and Ninja generators write. A preset may ask for the newer clang-tidy, where it is
# installed (CALCULATRICE_CLANG_TIDY_NEWER), so that CI runs two versions.
set(clang_tidy_names clang-tidy)
if(CALCULATRICE_CLANG_TIDY_NEWER)
    list(PREPEND clang_tidy_names ${clang_tidy_newer})
endif()
find_program(CLANG_TIDY_PROGRAM NAMES ${clang_tidy_names})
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
# code. The first of the names that can check them does.
find_candidates(tidy_candidates "${CLANG_TIDY_SETTINGS_PROGRAM}" ${clang_tidy_newer} clang-tidy)
set(tidy_settings_program "")
foreach(candidate IN LISTS tidy_candidates)
    execute_process(COMMAND ${candidate} --help OUTPUT_VARIABLE tidy_help ERROR_QUIET)
    if(tidy_help MATCHES "--verify-config")
        set(tidy_settings_program "${candidate}")
        break()
    endif()
endforeach()
if(tidy_settings_program STREQUAL "")
    set(reason "install clang-tidy 15 or later to run it: the clang-tidy package, or \
${clang_tidy_newer} where that one is older")
    if(NOT tidy_candidates STREQUAL "")
        list(JOIN tidy_candidates ", " tidy_candidates)
        string(APPEND reason " (${tidy_candidates}: too old to check them)")
    endif()
    add_skipped_test(static-analysis-settings "${reason}")
else()
    add_test(NAME static-analysis-settings
        COMMAND ${tidy_settings_program} --verify-config
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()
