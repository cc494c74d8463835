# The Linux program is hardened as Debian hardens its own, with the flags that dpkg-buildflags
# gives for hardening=+all: fortified library calls, a stack protector, format strings checked,
# relocations read-only and bound at start, and on 64-bit ARM branch protection; position-
# independent code is the compilers' default there. packaging/check-packages proves them on the
# programs that ship (hardening-check, lintian), but the branch protection, which Debian 12's C
# library keeps from showing. Debug builds, which fortified calls warn about, go without.
#
# The builder's flags win: each measure is taken only in the configurations whose flags
# (CMAKE_CXX_FLAGS, CMAKE_EXE_LINKER_FLAGS and their per-configuration forms, from CXXFLAGS and
# LDFLAGS) say nothing of it, since the project's flags come after the builder's and would
# replace a level or a choice that a distribution's flags made (Fedora's fortify at level 3).
# A compiler that fortifies by default, as Ubuntu's does at level 3, takes the level given here
# instead, without a warning that it is redefined.

# Adds the flags to the shipped configurations whose builder's flags, the compiler's
# (CMAKE_CXX_FLAGS) or the linker's (CMAKE_EXE_LINKER_FLAGS), do not match the pattern.
function(harden flags pattern)
    set(configurations "")
    foreach(configuration IN ITEMS Release RelWithDebInfo MinSizeRel)
        string(TOUPPER ${configuration} upper)
        if(NOT "${${flags}} ${${flags}_${upper}}" MATCHES "${pattern}")
            list(APPEND configurations ${configuration})
        endif()
    endforeach()
    if(NOT configurations)
        return()
    endif()
    list(JOIN configurations "," configurations)
    if(flags STREQUAL "CMAKE_CXX_FLAGS")
        target_compile_options(calculatrice PRIVATE "$<$<CONFIG:${configurations}>:${ARGN}>")
    else()
        target_link_options(calculatrice PRIVATE "$<$<CONFIG:${configurations}>:${ARGN}>")
    endif()
endfunction()

harden(CMAKE_CXX_FLAGS "_FORTIFY_SOURCE" -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
harden(CMAKE_CXX_FLAGS "-f(no-)?stack-protector" -fstack-protector-strong)
# The format checks' level is the project's -Wformat=2 (cmake/program.cmake), which a later
# -Wformat would bring back to 1: only the error is added.
harden(CMAKE_CXX_FLAGS "-W(no-)?(error=)?format-security" -Werror=format-security)
# -z relro or norelro, -z now or lazy, however the linker's options are spelt (-Wl,-z,now,
# -Wl,-znow, -z now).
harden(CMAKE_EXE_LINKER_FLAGS "(^|[ ,z])(no)?relro($|[ ,])" LINKER:-z,relro)
harden(CMAKE_EXE_LINKER_FLAGS "(^|[ ,z])(now|lazy)($|[ ,])" LINKER:-z,now)
# On 64-bit ARM, return addresses signed (PAC) and branch targets marked (BTI), as Debian 13
# builds its own: hints that processors without these features pass over. A processor that has
# them checks signed return addresses in any program, marked branch targets only in a program
# that the linker marked, which it does only if every object linked is marked: Debian 12's C
# library start files are not. x86-64's counterpart (-fcf-protection) is wholly of that second
# kind, and Debian 12's amd64 start files are unmarked too, so it is left to the builder's flags.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    harden(CMAKE_CXX_FLAGS "-mbranch-protection" -mbranch-protection=standard)
endif()
