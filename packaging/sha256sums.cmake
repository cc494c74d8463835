# SHA256SUMS, the last step of a release (packaging/packages): the packages' folder holds this
# version's packages and SHA256SUMS, which lists them. Another version's packages, the scratch
# folder that older packagings left there, and the BUILDINFO of an earlier release (which
# packaging/release writes after this step), go.
#
#   cmake -D NAME=<name> -D VERSION=<version> -D FOLDER=<packages> -P sha256sums.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${FOLDER}/_CPack_Packages" "${FOLDER}/BUILDINFO")
file(GLOB present LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/${NAME}[-_]*")
set(names "")
foreach(name IN LISTS present)
    string(REGEX REPLACE "^[^-_]+[-_]([0-9.]*[0-9])([-_].*)?\\.(deb|rpm|tar\\.gz|zip|exe|html)$" "\\1"
        package_version "${name}")
    if(package_version STREQUAL VERSION)
        list(APPEND names "${name}")
    elseif(NOT package_version STREQUAL name)
        file(REMOVE "${FOLDER}/${name}")
    endif()
endforeach()
if(NOT names)
    message(FATAL_ERROR "${FOLDER} holds no package of ${NAME} ${VERSION}")
endif()
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
    file(SHA256 "${FOLDER}/${name}" sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${FOLDER}/SHA256SUMS" "${sums}")
message(STATUS "SHA256SUMS: ${FOLDER}/SHA256SUMS lists ${NAME} ${VERSION}'s packages")
