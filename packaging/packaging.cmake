# What is installed, and how CPack packs it: a .zip for Windows; a .deb, an .rpm and a .tar.gz
# for Linux (a .tar.gz elsewhere). Each package carries the program, its documentation and the
# licence in the place and form its own world expects; the files of one kind of package are in a
# component of their own, which packaging/generator.cmake picks for each generator.

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(licence ${PROJECT_SOURCE_DIR}/LICENSE)

# Writes a file made here only when its content changes, so that what is built from it is not
# built again at each configuration.
function(write_if_changed path content)
    if(EXISTS ${path})
        file(READ ${path} written)
        if(written STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE ${path} "${content}")
endfunction()

# Everything dated (packages, archive entries, the manual page) carries the date of the last
# commit rather than of the build, so that two builds of one commit give the same bytes; a new
# commit configures the tree again. A source archive carries that date in .source-date-epoch. A
# SOURCE_DATE_EPOCH set by a distribution's builder wins.
set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
find_package(Git QUIET)
if(GIT_FOUND)
    # Sources unpacked inside some other repository are no checkout of this project: here, the
    # path from the sources up to the checkout's top is empty.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-cdup --absolute-git-dir
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE git_status
        OUTPUT_VARIABLE git_places OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_status EQUAL 0 AND git_places MATCHES "^\n([^\n]+)$")
        set(git_dir "${CMAKE_MATCH_1}")
    endif()
endif()
if(git_dir)
    if(source_date_epoch STREQUAL "")
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(EXISTS ${git_dir}/logs/HEAD)
        # Every commit and checkout writes a line there.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
    endif()
elseif(source_date_epoch STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/.source-date-epoch)
    file(STRINGS ${PROJECT_SOURCE_DIR}/.source-date-epoch source_date_epoch LIMIT_COUNT 1)
endif()
if(CALCULATRICE_RELEASE)
    # A release is the commit, built afresh: a tree's cache keeps what its earlier configurations
    # were given, the builder's flags among them, and lies on disk until this one ends.
    if(EXISTS ${CMAKE_BINARY_DIR}/CMakeCache.txt)
        message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured before, and a release is "
            "configured afresh: configure it with --fresh, as packaging/packages does")
    endif()
    if(git_dir)
        # Without optional locks, git leaves the checkout's index as it is.
        execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks status --porcelain
                --untracked-files=no
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE changes
            COMMAND_ERROR_IS_FATAL ANY)
        if(NOT changes STREQUAL "")
            message(FATAL_ERROR "a release is made from a commit, and these files differ from "
                "it:\n${changes}Commit the changes, or set them aside (git stash), and package "
                "again.")
        endif()
    elseif(EXISTS ${PROJECT_SOURCE_DIR}/.git)
        message(FATAL_ERROR "a release from a git checkout is checked against its commit and "
            "carries the commit's sources, but git cannot read ${PROJECT_SOURCE_DIR}: install git, "
            "or see why git rev-parse fails there")
    endif()
endif()
if(NOT source_date_epoch STREQUAL "")
    # string(TIMESTAMP) reads it from the environment.
    set(ENV{SOURCE_DATE_EPOCH} "${source_date_epoch}")
endif()
string(TIMESTAMP CALCULATRICE_DATE "%Y-%m-%d" UTC)
if(NOT WIN32)
    configure_file(doc/calculatrice.1.in calculatrice.1 @ONLY)
endif()
# A tree that tests a program built elsewhere (CALCULATRICE_TEST_PROGRAM) installs and packages
# nothing: the manual page is all that its tests read of this file's work.
get_target_property(program_imported calculatrice IMPORTED)
if(program_imported)
    return()
endif()

set(CPACK_PACKAGE_VENDOR "the calculatrice authors")
set(CPACK_PACKAGE_CONTACT "calculatrice maintainers <maintainers@users.noreply.c-seed-9abfe2f0.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "add and subtract complex numbers at the console, in French")
set(CPACK_PACKAGE_DESCRIPTION [=[
An interactive console calculator for complex numbers whose real and
imaginary parts are 32-bit integers. The user picks the addition or the
subtraction from a menu, types the real and imaginary parts of two numbers,
and reads the result on one line; the menu comes back until the user leaves.
The dialogue is in French.]=])

include(GNUInstallDirs)
if(WIN32)
    # The program, a short French guide and the licence, side by side, as Windows text files.
    install(TARGETS calculatrice RUNTIME DESTINATION . COMPONENT programme)
    configure_file(doc/LISEZMOI.txt LISEZMOI.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(${licence} LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LISEZMOI.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
        DESTINATION . COMPONENT programme)
    # The same files in a .zip and in an installer, which makensis makes from the project's own
    # script, packaging/windows/calculatrice.nsi, through NSIS.template.in beside it, the
    # template that CPack's NSIS generator looks for in CMAKE_MODULE_PATH.
    set(CPACK_GENERATOR ZIP NSIS64)
    # "Extract all" makes a folder named as the .zip: the files go straight into it.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    list(APPEND CMAKE_MODULE_PATH ${packaging_dir}/windows)
    set(CPACK_CALCULATRICE_NSIS_SCRIPT ${packaging_dir}/windows/calculatrice.nsi)
    set(CPACK_CALCULATRICE_ICON ${CALCULATRICE_ICON})
    set(CPACK_CALCULATRICE_COPYRIGHT "${CALCULATRICE_COPYRIGHT_FRENCH}")
    # A warning of makensis stops the packaging where the compiler's warnings stop the build.
    if(CMAKE_COMPILE_WARNING_AS_ERROR)
        set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -WX)
    endif()
else()
    install(TARGETS calculatrice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programme)
    # Stripped as Debian strips: the compilers' notes go too.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/calculatrice\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT programme)
    # The program speaks only French, so its one manual page is French and sits in the default
    # section, where "man calculatrice" finds it whatever the locale.
    # Documents are compressed as Debian asks: best compression, no name or time in the header.
    find_program(GZIP_PROGRAM gzip REQUIRED)
    foreach(document calculatrice.1 changelog)
        add_custom_command(OUTPUT ${document}.gz
            COMMAND ${GZIP_PROGRAM} -9 --no-name --keep --force ${document}
            DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${document} VERBATIM)
    endforeach()
    add_custom_target(documentation ALL DEPENDS calculatrice.1.gz changelog.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/calculatrice.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programme)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # The entry through which a Linux desktop's applications menu and search show the
        # program, run in a terminal; menus read share/applications in each folder of
        # XDG_DATA_DIRS and in the user's own data folder.
        install(FILES ${packaging_dir}/calculatrice.desktop
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT programme)
        # The icon that the entry names, in the theme where every desktop looks last, hicolor, as
        # the drawing itself: the desktops draw it at each size they show.
        install(FILES ${packaging_dir}/icon/calculatrice.svg
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps COMPONENT programme)
    endif()

    # Debian: the licence as a machine-readable copyright file, and the changelog.
    string(REPLACE "Copyright (c) " "" holders "${CALCULATRICE_COPYRIGHT}")
    file(READ ${licence} licence_text)
    string(REPLACE "${CALCULATRICE_COPYRIGHT}\n" "" licence_text "${licence_text}")
    string(STRIP "${licence_text}" licence_text)
    # Each run of empty lines is one paragraph break, a line of only ".".
    string(REGEX REPLACE "\n\n+" "\n.\n" licence_text "${licence_text}")
    string(REPLACE "\n" "\n " licence_text " ${licence_text}")
    write_if_changed(${CMAKE_CURRENT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${holders}
License: Expat

License: Expat
${licence_text}
")
    set(debian_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${debian_doc} COMPONENT debian EXCLUDE_FROM_ALL)
    # RPM: the licence where %license puts it. The .tar.gz: the licence beside bin/ and share/.
    set(rpm_license ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME})
    install(FILES ${licence} DESTINATION ${rpm_license} COMPONENT rpm EXCLUDE_FROM_ALL)
    install(FILES ${licence} DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # The .rpm first: the generator after it removes what stood in for a path that
        # rpmbuild cannot use (packaging/generator.cmake).
        set(CPACK_GENERATOR RPM DEB TGZ)
    else()
        set(CPACK_GENERATOR TGZ)
    endif()
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()

# The release notes, CHANGELOG.md, are kept once; the Debian and RPM changelogs are made from
# them. Each release is "## <version> - <YYYY-MM-DD>" and its items "- ", continued by "  ".
# Above the newest release, "## Unreleased" gathers what the commits since then have changed: it
# is no release, and the Debian and RPM changelogs leave it out. Only a release needs its
# version's entry, the newest, which its maker writes in place of "## Unreleased" (a release
# tree of CI's, CALCULATRICE_ACCEPT_UNRELEASED, lets that entry be, and needs the newest release
# below it to be the version's).
set(notes ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notes} ${licence})
file(STRINGS ${notes} lines REGEX "^(## |- |  )")
if(CALCULATRICE_RELEASE)
    set(releases ${lines})
    list(FILTER releases INCLUDE REGEX "^## ")
    list(FIND releases "## Unreleased" unreleased_at)
    if(unreleased_at GREATER -1 AND NOT CALCULATRICE_ACCEPT_UNRELEASED)
        message(FATAL_ERROR "CHANGELOG.md: a release has no \"## Unreleased\" entry: name it "
            "\"## ${PROJECT_VERSION} - <YYYY-MM-DD>\", the release's version and day, and commit")
    endif()
    list(REMOVE_ITEM releases "## Unreleased")
    set(newest "no release")
    if(releases)
        list(GET releases 0 newest)
    endif()
    if(NOT newest MATCHES "^## ${PROJECT_VERSION} - ")
        message(FATAL_ERROR "CHANGELOG.md: the newest release is not ${PROJECT_VERSION}: ${newest}")
    endif()
endif()
set(debian_changelog "")
set(rpm_changelog "")
# foreach gives each line whole, where list()'s commands would split one that holds a semicolon.
set(unreleased OFF)
foreach(line IN LISTS lines ITEMS "## end - 0000-00-00")
    if(line STREQUAL "## Unreleased")
        set(unreleased ON)
    elseif(line MATCHES "^## ([^ ]+) - ([0-9]+)-([0-9]+)-([0-9]+)$")
        set(unreleased OFF)
        if(DEFINED version)
            string(APPEND debian_changelog "\n -- ${CPACK_PACKAGE_CONTACT}  ${day} 00:00:00 +0000\n\n")
        endif()
        if(CMAKE_MATCH_1 STREQUAL "end")
            break()
        endif()
        set(version ${CMAKE_MATCH_1})
        # The release's day of the week, through its days since 1970 (days from the civil date,
        # with years that start in March).
        set(y ${CMAKE_MATCH_2})
        if(CMAKE_MATCH_3 LESS_EQUAL 2)
            math(EXPR y "${y} - 1")
        endif()
        math(EXPR yoe "${y} % 400")
        math(EXPR doy "(153 * ((${CMAKE_MATCH_3} + 9) % 12) + 2) / 5 + ${CMAKE_MATCH_4} - 1")
        math(EXPR days "${y} / 400 * 146097 + ${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy} - 719468")
        math(EXPR seconds "${days} * 86400")
        set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
        set(ENV{SOURCE_DATE_EPOCH} ${seconds})
        string(TIMESTAMP day "%a, %d %b %Y" UTC)
        string(TIMESTAMP rpm_day "%a %b %d %Y" UTC)
        set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
        string(APPEND debian_changelog "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
        string(APPEND rpm_changelog "* ${rpm_day} ${CPACK_PACKAGE_CONTACT} - ${version}-1\n")
    elseif(unreleased)
        # The items of "## Unreleased", in no release.
    elseif(line MATCHES "^- (.*)")
        string(APPEND debian_changelog "  * ${CMAKE_MATCH_1}\n")
        string(APPEND rpm_changelog "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.*)")
        string(APPEND debian_changelog "    ${CMAKE_MATCH_1}\n")
        string(APPEND rpm_changelog "  ${CMAKE_MATCH_1}\n")
    endif()
endforeach()
string(REPLACE "\n* " "\n\n* " rpm_changelog "${rpm_changelog}")
string(STRIP "${debian_changelog}" debian_changelog)
string(APPEND debian_changelog "\n")
write_if_changed(${CMAKE_CURRENT_BINARY_DIR}/changelog "${debian_changelog}")
write_if_changed(${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm "${rpm_changelog}")

set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_DATE_EPOCH "${source_date_epoch}")
# cpack runs these around each generator: before it, once the files are laid out, once the
# package is made.
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/generator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_dir}/laid-out.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${packaging_dir}/made.cmake)

# Debian's and Red Hat's names for the processor the program is built for, so that a cross
# build is labelled for where it runs.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE aarch64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE x86_64)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the symbols of the libraries the program really uses, as dpkg-shlibdeps
# reads them; made.cmake fails the package if it comes out empty.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
set(CPACK_RPM_USER_FILELIST "%license /usr/${rpm_license}/LICENSE")
# The folders that the system's own packages own (filesystem, hicolor-icon-theme).
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/licenses /usr/share/applications
    /usr/share/icons /usr/share/icons/hicolor /usr/share/icons/hicolor/scalable
    /usr/share/icons/hicolor/scalable/apps)
# RPM's summaries start with a capital, Debian's synopses need not.
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 0 1 initial)
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 1 -1 rest)
string(TOUPPER "${initial}" initial)
set(CPACK_RPM_PACKAGE_SUMMARY "${initial}${rest}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# rpmbuild stamps the package with its host and the time; both come from the commit instead.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define source_date_epoch_from_changelog 0")

# The packages' folder: the tree's own, or the one where the release presets put the three
# platforms' packages, build/packages. Besides each tree's packages, two steps of a release write
# there, each a target of its own (packaging/packages runs them): the commit's sources, from a
# native tree in a git checkout, and SHA256SUMS.
set(CALCULATRICE_PACKAGES ${PROJECT_BINARY_DIR}/packages CACHE PATH
    "Where the packages, the source archive and SHA256SUMS go")
set(CPACK_PACKAGE_DIRECTORY ${CALCULATRICE_PACKAGES})
if(git_dir AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
    add_custom_target(source-archive
        COMMAND ${CMAKE_COMMAND} -D GIT=${GIT_EXECUTABLE} -D GZIP=${GZIP_PROGRAM}
            -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D NAME=${PROJECT_NAME}-${PROJECT_VERSION}
            -D SOURCE_DATE_EPOCH=${source_date_epoch} -D FOLDER=${CPACK_PACKAGE_DIRECTORY}
            -P ${packaging_dir}/source-archive.cmake
        VERBATIM)
else()
    add_custom_target(source-archive COMMAND ${CMAKE_COMMAND} -E echo
        "source-archive: the sources of a commit come from a native build in its git checkout")
endif()
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
    include(${packaging_dir}/page.cmake)
endif()
add_custom_target(sha256sums
    COMMAND ${CMAKE_COMMAND} -D NAME=${PROJECT_NAME} -D VERSION=${PROJECT_VERSION}
        -D FOLDER=${CPACK_PACKAGE_DIRECTORY} -P ${packaging_dir}/sha256sums.cmake
    VERBATIM)

if(CALCULATRICE_RELEASE)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # The systems README.md promises, Debian 12, Ubuntu 22.04 and RHEL 9, have glibc 2.34 and
        # the C++ library and libgcc_s of GCC 11: for each library, the newest symbol version a
        # released program may need. packaging/laid-out.cmake refuses a program that needs a newer
        # one, as one built on a newer system does. README.md and RELEASING.md state them.
        set(CPACK_CALCULATRICE_FLOOR GLIBC_2.34 GLIBCXX_3.4.29 CXXABI_1.3.13 GCC_11.0)
        foreach(document README.md RELEASING.md)
            file(READ ${PROJECT_SOURCE_DIR}/${document} text)
            foreach(version IN LISTS CPACK_CALCULATRICE_FLOOR)
                string(FIND "${text}" "`${version}`" found)
                if(found EQUAL -1)
                    message(FATAL_ERROR "${document} does not state the release's floor, "
                        "`${version}`: it must say what packaging/packaging.cmake checks")
                endif()
            endforeach()
        endforeach()
        set(CPACK_CALCULATRICE_READELF ${CMAKE_READELF})
    endif()
    include(${packaging_dir}/tools.cmake)
endif()
include(CPack)
