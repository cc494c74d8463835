# Every Debian package that the project's messages and comments tell to install is a package of
# a list of apt/, which the scripts install: a message that names a package no list holds sends
# a user to install what CI never tried. The documents' commands are package_lists.cmake's.
#
# The forms read, in every file but the documents, the lists themselves and the build trees:
#   install the NAME package              (Debian package NAME)
#   the Debian packages NAME NAME
# and, out of comments, where a message is written:
#   the NAME package                      install NAME
# A NAME may be a CMake variable, ${VAR} or ${${...}_SUFFIX}: it stands for every value that a
# set() or list(APPEND) of the scanned files gives VAR (or a variable ending with _SUFFIX).
#
#   cmake -D SOURCE=<the project's folder> -P package_messages.cmake

cmake_minimum_required(VERSION 3.25)

set(name_form "^[a-z0-9][a-z0-9.+:-]*$")

# The packages of all the lists.
file(GLOB lists "${SOURCE}/apt/*")
set(listed "")
foreach(list IN LISTS lists)
    file(STRINGS "${list}" lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(REGEX MATCHALL "[^ \t]+" words "${line}")
        list(APPEND listed ${words})
    endforeach()
endforeach()
if(listed STREQUAL "")
    message(FATAL_ERROR "no list of apt/ names a package: is ${SOURCE} the project's folder?")
endif()

# The files read: every one under the project's folder but the build trees, git's, the lists,
# the documents, the session files, pictures, and this file, whose examples are no message.
file(GLOB top LIST_DIRECTORIES true "${SOURCE}/*" "${SOURCE}/.*")
set(files "")
foreach(path IN LISTS top)
    get_filename_component(name "${path}" NAME)
    if(name MATCHES "^(build.*|\\.git|apt)$")
        continue()
    elseif(IS_DIRECTORY "${path}")
        file(GLOB_RECURSE inside "${path}/*")
        list(APPEND files ${inside})
    else()
        list(APPEND files "${path}")
    endif()
endforeach()
list(FILTER files EXCLUDE REGEX "\\.(md|session|ico|png|svg)$|/tests/sessions/")
list(FILTER files EXCLUDE REGEX "/tests/package_messages\\.cmake$")

# What each CMake variable may hold, from every set() and list(APPEND) on one line.
set(variables "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" assignments REGEX "(set|list)\\((APPEND )?[A-Za-z_]+ [^)]*\\)")
    foreach(line IN LISTS assignments)
        string(REGEX MATCH "(set|list)\\((APPEND )?([A-Za-z_]+) ([^)]*)\\)" found "${line}")
        set(variable ${CMAKE_MATCH_3})
        # A quoted value is one, a sentence rather than a name.
        string(REGEX MATCHALL "\"[^\"]*\"|[^ \t\"]+" values "${CMAKE_MATCH_4}")
        list(APPEND variables ${variable})
        list(APPEND values_${variable} ${values})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES variables)

# The names that a word of a message stands for: itself, or a variable's values.
function(names_of word result)
    set(names "")
    if(word MATCHES "^\\$\\{\\$\\{[^}]*\\}([A-Za-z_]+)\\}$")
        set(suffix ${CMAKE_MATCH_1})
        foreach(variable IN LISTS variables)
            if(variable MATCHES "${suffix}$")
                list(APPEND names ${values_${variable}})
            endif()
        endforeach()
    elseif(word MATCHES "^\\$\\{([A-Za-z_]+)\\}$")
        list(APPEND names ${values_${CMAKE_MATCH_1}})
    else()
        set(names "${word}")
    endif()
    # What a variable holds besides names (a sentence, an option) is no package.
    list(FILTER names INCLUDE REGEX "${name_form}")
    set(${result} "${names}" PARENT_SCOPE)
endfunction()

set(faults "")
set(checked "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "package|install ")
    file(RELATIVE_PATH shown "${SOURCE}" "${file}")
    foreach(line IN LISTS lines)
        set(words "")
        if(line MATCHES "^[ \t]*#")
            set(form "install the [^ \"'`]+ package([^s]|$)")
        else()
            set(form "the [^ \"'`]+ package([^s]|$)")
            string(REGEX MATCHALL "(^|[^-A-Za-z])install [^ ,;:\"'`()]+" found "${line}")
            foreach(match IN LISTS found)
                string(REGEX REPLACE "^.?install " "" match "${match}")
                if(NOT match MATCHES "^(the|a|an|it|them|what)$")
                    list(APPEND words "${match}")
                endif()
            endforeach()
        endif()
        string(REGEX MATCHALL "${form}" found "${line}")
        foreach(match IN LISTS found)
            string(REGEX REPLACE "^(install )?the ([^ ]*) package.*" "\\2" match "${match}")
            list(APPEND words "${match}")
        endforeach()
        # The names of "(Debian package NAME)" and "the Debian packages NAME...", up to what
        # ends the phrase.
        string(REGEX MATCHALL "(\\(|the )Debian packages? [^\"')]+" found "${line}")
        foreach(match IN LISTS found)
            string(REGEX REPLACE "^.*Debian packages? " "" match "${match}")
            string(REGEX REPLACE "\\}\\$\\{" "} \${" match "${match}")
            string(REGEX MATCHALL "[^ ,]+" phrase "${match}")
            foreach(word IN LISTS phrase)
                if(word MATCHES "^(and|or)$")
                    continue()
                elseif(NOT word MATCHES "${name_form}|^\\$\\{")
                    break()
                endif()
                list(APPEND words "${word}")
            endforeach()
        endforeach()
        foreach(word IN LISTS words)
            names_of("${word}" names)
            foreach(name IN LISTS names)
                list(APPEND checked ${name})
                if(NOT name IN_LIST listed)
                    string(APPEND faults "${shown}: names ${name}, in no list of apt/: ${line}\n")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(checked STREQUAL "")
    string(APPEND faults "no message names a package: is the reading of them broken?\n")
endif()
if(NOT faults STREQUAL "")
    message(FATAL_ERROR "messages name packages that the lists of apt/ do not hold:\n${faults}")
endif()
list(REMOVE_DUPLICATES checked)
list(SORT checked)
list(JOIN checked " " checked)
message(STATUS "the packages that messages name are in the lists of apt/: ${checked}")
