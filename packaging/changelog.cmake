# The licence and the changelog, kept once in the repository, in the forms that Debian and RPM
# packages want them:
#   copyright      Debian's machine-readable copyright file, from LICENSE
#   changelog.gz   packaging/changelog as it is (Debian's format), compressed
#   changelog.rpm  the same entries in the %changelog form of an RPM package

set(changelog ${packaging_dir}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${CALCULATRICE_LICENSE})

# copyright: the copyright line and the licence text that follows it in LICENSE.
file(READ ${CALCULATRICE_LICENSE} licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([0-9]+ [^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no copyright line followed by the licence text")
endif()
set(holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${holders}
License: Expat

License: Expat
${licence_text}
")

# The newest entry must be for the version being built.
file(STRINGS ${changelog} lines)
list(GET lines 0 newest)
if(NOT newest MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: the newest entry is not for version "
        "${PROJECT_VERSION}: ${newest}")
endif()

execute_process(COMMAND ${GZIP_PROGRAM} -9 --no-name --stdout ${changelog}
    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# changelog.rpm: "* Mon Dec 14 2026 Name <address> - 1.0.0-1", then "- " for each item.
set(rpm "")
set(items "")
foreach(line IN LISTS lines)
    if(line MATCHES "^${PROJECT_NAME} \\(([^)]+)\\)")
        set(version "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  \\* (.*)")
        string(APPEND items "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)")
        string(APPEND items "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        set(who "${CMAKE_MATCH_1}")
        string(APPEND rpm "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5}"
            " ${who} - ${version}-1\n${items}\n")
        set(items "")
    endif()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm "${rpm}")
