# Read by cpack before each generator: what goes in each kind of package, and the date that
# everything in it carries.

if(CPACK_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SOURCE_DATE_EPOCH}")
endif()

# The program and its manual page go everywhere; each kind of package adds its own
# documentation and licence (see packaging.cmake).
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_tree)
if(CPACK_GENERATOR STREQUAL "DEB")
    set(own_component debian)
elseif(CPACK_GENERATOR STREQUAL "RPM")
    set(own_component rpm)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    set(own_component archive)
endif()
if(DEFINED own_component)
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${build_tree};${CPACK_PACKAGE_NAME};programme;/"
        "${build_tree};${CPACK_PACKAGE_NAME};${own_component};/")
endif()
