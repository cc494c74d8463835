# The licence and the changelog, kept once in the repository, in the forms that Debian and RPM
# packages want them:
#   copyright      Debian's machine-readable copyright file, from LICENSE
#   changelog.rpm  the entries of packaging/changelog (Debian's format, which the .deb ships
#                  compressed as it is) in the %changelog form of an RPM package

set(changelog ${packaging_dir}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${CALCULATRICE_LICENSE})

# copyright: the holders of LICENSE's copyright line, and the licence text that follows it.
string(REPLACE "Copyright (c) " "" holders "${CALCULATRICE_COPYRIGHT}")
file(READ ${CALCULATRICE_LICENSE} licence)
string(FIND "${licence}" "${CALCULATRICE_COPYRIGHT}\n" start)
string(LENGTH "${CALCULATRICE_COPYRIGHT}" length)
math(EXPR start "${start} + ${length}")
string(SUBSTRING "${licence}" ${start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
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
