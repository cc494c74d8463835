# Run by cpack once the files to pack are laid out, before it makes a cross-built .deb: writes
# the local shlibs file that dpkg-shlibdeps reads in the folder where cpack runs it.

if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_SHLIBS_LOCAL)
    file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local" "${CPACK_DEBIAN_SHLIBS_LOCAL}")
endif()
