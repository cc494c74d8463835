# What is installed, and how CPack packs it: a .zip for Windows; a .deb, an .rpm and a .tar.gz
# for Linux. Each package carries the program, its documentation and the licence in the place
# and form that its own world expects; the files of one kind of package are in a component of
# their own, and packaging/cpack_options.cmake picks the components for each generator.

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(CALCULATRICE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_PACKAGE_VENDOR "the calculatrice authors")
set(CPACK_PACKAGE_CONTACT "calculatrice maintainers <maintainers@users.noreply.c-seed-9abfe2f0.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "add and subtract complex numbers at the console, in French")
set(CPACK_PACKAGE_DESCRIPTION [=[
An interactive console calculator for complex numbers whose real and
imaginary values are 32-bit integers. The user picks the addition or the
subtraction from a menu, types the real and imaginary values of two numbers,
and reads the result on one line; the menu comes back until the user leaves.
The dialogue is in French.]=])

include(GNUInstallDirs)
# Compresses a document as Debian asks, when the program is built (see gzip.cmake).
function(add_compressed_document input output)
    find_program(GZIP_PROGRAM gzip REQUIRED)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -D GZIP=${GZIP_PROGRAM} -D INPUT=${input} -D OUTPUT=${output}
            -P ${packaging_dir}/gzip.cmake
        DEPENDS ${input} ${packaging_dir}/gzip.cmake
        VERBATIM)
endfunction()

# Folders made by the installation get these permissions whatever the builder's umask, so that
# the packages do not depend on it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
    # The Windows archive holds the program, a short French guide and the licence, side by side,
    # as Windows text files.
    install(TARGETS calculatrice RUNTIME DESTINATION . COMPONENT programme)
    configure_file(doc/LISEZMOI.txt LISEZMOI.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(${CALCULATRICE_LICENSE} LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LISEZMOI.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
        DESTINATION . COMPONENT programme)
else()
    install(TARGETS calculatrice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programme)

    # The program speaks only French, so its one manual page is French and sits in the default
    # section, where "man calculatrice" finds it whatever the locale.
    configure_file(doc/calculatrice.1 calculatrice.1 @ONLY)
    set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/calculatrice.1.gz)
    add_compressed_document(${CMAKE_CURRENT_BINARY_DIR}/calculatrice.1 ${manual_page})
    install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programme)

    # Debian: the licence as a machine-readable copyright file, the changelog compressed.
    include(${packaging_dir}/changelog.cmake)
    add_compressed_document(${changelog} ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    add_custom_target(documentation ALL
        DEPENDS ${manual_page} ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    set(debian_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${debian_doc} COMPONENT debian EXCLUDE_FROM_ALL)
    # RPM: the licence where rpm's %license puts it.
    set(rpm_license ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME})
    install(FILES ${CALCULATRICE_LICENSE} DESTINATION ${rpm_license} COMPONENT rpm EXCLUDE_FROM_ALL)
    # The .tar.gz: the licence at the top, beside bin/ and share/.
    install(FILES ${CALCULATRICE_LICENSE} DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
endif()

set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_DATE_EPOCH "${CALCULATRICE_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/cpack_options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${packaging_dir}/archives.cmake ${packaging_dir}/sha256sums.cmake)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ DEB RPM)
    set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

# Debian's architecture names and Red Hat's, for the processor the program is built for, so
# that a cross build is labelled for where it runs, not where it was built.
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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING AND CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    # dpkg-shlibdeps finds the target's libraries where Debian's cross toolchain puts them. That
    # toolchain describes them for a system of several architectures ("libc6:arm64"); a package
    # built for that architecture depends on them without the qualifier, through a local
    # shlibs file that packaging/debian_shlibs.cmake lays where dpkg-shlibdeps looks.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_FIND_ROOT_PATH}/lib)
    file(GLOB cross_shlibs "/var/lib/dpkg/info/*-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross.shlibs")
    set(CPACK_DEBIAN_SHLIBS_LOCAL "")
    foreach(shlibs IN LISTS cross_shlibs)
        file(READ ${shlibs} content)
        string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" content "${content}")
        string(APPEND CPACK_DEBIAN_SHLIBS_LOCAL "${content}")
    endforeach()
    set(CPACK_PRE_BUILD_SCRIPTS ${packaging_dir}/debian_shlibs.cmake)
endif()

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
set(CPACK_RPM_USER_FILELIST "%license /usr/${rpm_license}/LICENSE")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/licenses)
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

include(CPack)
