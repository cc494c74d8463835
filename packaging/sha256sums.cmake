# Run by cpack once it has made the packages of one generator, just before it copies them to the
# package folder: writes SHA256SUMS there, listing every package of that folder, those about to
# arrive included, in the form that "sha256sum -c SHA256SUMS" verifies.

set(folder "${CPACK_PACKAGE_DIRECTORY}")
set(patterns "${folder}/*.deb" "${folder}/*.rpm" "${folder}/*.tar.gz" "${folder}/*.zip")
file(GLOB present ${patterns})
set(names "")
foreach(package IN LISTS present CPACK_PACKAGE_FILES)
    get_filename_component(name "${package}" NAME)
    list(APPEND names "${name}")
    set(path_${name} "${package}")
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
    file(SHA256 "${path_${name}}" sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${folder}/SHA256SUMS" "${sums}")
