# What ships, tested from the native build: the Windows program, the Debian package and the
# manual page. Each needs tools that a machine may lack; its test then says which package to
# install and counts as skipped.

# The Windows program is built in a tree of its own, and that tree's tests (the same sessions,
# under Wine) are run there.
find_program(MINGW_CXX_PROGRAM x86_64-w64-mingw32-g++-posix)
find_program(WINE_PROGRAM wine)
if(NOT MINGW_CXX_PROGRAM)
    add_skipped_test(windows-suite g++-mingw-w64-x86-64-posix)
elseif(NOT WINE_PROGRAM)
    add_skipped_test(windows-suite wine64)
else()
    add_test(NAME windows-suite
        COMMAND ${CMAKE_COMMAND}
            -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -D BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/windows
            -P ${CMAKE_CURRENT_SOURCE_DIR}/windows_suite.cmake)
    set_tests_properties(windows-suite PROPERTIES
        TIMEOUT 1200
        SKIP_REGULAR_EXPRESSION "the Windows suite skipped tests")
endif()

# The Debian package, unpacked into a scratch root: the installed program holds a session.
find_program(DPKG_DEB_PROGRAM dpkg-deb)
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(NOT DPKG_DEB_PROGRAM OR NOT DPKG_SHLIBDEPS_PROGRAM)
    add_skipped_test(debian-package dpkg-dev)
else()
    add_test(NAME debian-package
        COMMAND ${CMAKE_COMMAND}
            -D BINARY_DIR=${PROJECT_BINARY_DIR}
            -D DPKG_DEB=${DPKG_DEB_PROGRAM}
            -D WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/debian-package
            -D SESSION=${CMAKE_CURRENT_SOURCE_DIR}/sessions/road-of-one-calculation.session
            -D RUN_SESSION=${CMAKE_CURRENT_SOURCE_DIR}/run_session.cmake
            -P ${CMAKE_CURRENT_SOURCE_DIR}/debian_package.cmake)
endif()

# The manual page, checked by the formatter with every warning on.
find_program(GROFF_PROGRAM groff)
if(NOT GROFF_PROGRAM)
    add_skipped_test(manual-page groff-base)
else()
    add_test(NAME manual-page
        COMMAND ${CMAKE_COMMAND}
            -D GROFF=${GROFF_PROGRAM}
            -D PAGE=${PROJECT_SOURCE_DIR}/doc/calculatrice.1
            -P ${CMAKE_CURRENT_SOURCE_DIR}/manual_page.cmake)
endif()
