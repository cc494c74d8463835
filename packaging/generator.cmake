# Read by cpack before each generator: what goes in each kind of package, the date everything in
# it carries, where it is made, and what the generator needs from this system.

if(CPACK_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SOURCE_DATE_EPOCH}")
endif()

# The packages land in the folder cpack was given, and only they: CPack's scratch folder,
# _CPack_Packages, goes in the build tree.
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_tree)
set(CPACK_OUTPUT_FILE_PREFIX "${CPACK_PACKAGE_DIRECTORY}")
set(CPACK_PACKAGE_DIRECTORY "${build_tree}")

# A private folder that stood in for the build tree while an .rpm was made (see below) has
# served once cpack has copied that package out: the next generator, or the next packaging if
# cpack stopped, removes it.
set(stand_in_record "${build_tree}/rpm-stand-in.txt")
if(EXISTS "${stand_in_record}")
    file(READ "${stand_in_record}" stand_in)
    file(REMOVE "${stand_in}/build" "${stand_in_record}")
    file(REMOVE_RECURSE "${stand_in}")
endif()

# The program and its manual page go everywhere; each Linux package adds its own files.
set(own_DEB debian)
set(own_RPM rpm)
set(own_TGZ archive)
if(DEFINED own_${CPACK_GENERATOR})
    set(CPACK_INSTALL_CMAKE_PROJECTS "${build_tree};${CPACK_PACKAGE_NAME};programme;/"
        "${build_tree};${CPACK_PACKAGE_NAME};${own_${CPACK_GENERATOR}};/")
endif()

# The installer is named for what it is, beside the .zip of the same files; it installs them
# all, as the .zip holds them, rather than offer them as components.
if(CPACK_GENERATOR STREQUAL "NSIS64")
    string(APPEND CPACK_PACKAGE_FILE_NAME "-setup")
    set(CPACK_MONOLITHIC_INSTALL ON)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/tools.cmake)
if(CPACK_GENERATOR STREQUAL "DEB")
    # dpkg-shlibdeps reads the libraries of the architecture the program is built for.
    set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
elseif(CPACK_GENERATOR STREQUAL "RPM" AND NOT build_tree MATCHES "^[-A-Za-z0-9/._+]*$")
    # rpmbuild's scripts hold paths unquoted, and CPack refuses a path with a blank: under a
    # path with a character that the shell reads, the .rpm is made through a link in a folder
    # that only this user can enter, made here, with a name no one can guess.
    execute_process(COMMAND mktemp -d OUTPUT_VARIABLE stand_in OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT stand_in MATCHES "^[-A-Za-z0-9/._+]+$")
        message(FATAL_ERROR "the .rpm cannot be made under ${build_tree}: mktemp -d gave no "
            "folder whose path rpmbuild can use (\"${stand_in}\"); set TMPDIR to one")
    endif()
    file(CREATE_LINK "${build_tree}" "${stand_in}/build" SYMBOLIC)
    file(WRITE "${stand_in_record}" "${stand_in}")
    set(CPACK_PACKAGE_DIRECTORY "${stand_in}/build")
endif()
