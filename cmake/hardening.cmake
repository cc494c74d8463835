# The Linux program is hardened as Debian hardens its own: position-independent, with a stack
# protector, fortified library calls, relocations read-only and bound at start, and control-flow
# protection where the processor has it. The flags are dpkg-buildflags' own, for the processor
# the program is built for, so that they follow the distribution's choice: those it gives with
# every hardening feature on and not with them all off. Debug builds, which fortified calls warn
# about, go without; so does a system without dpkg-buildflags, whose own packaging adds its own.

find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS_PROGRAM)
    return()
endif()
# The architecture's Debian name comes from the packaging settings.
set(host "")
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    set(host DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    foreach(setting +all -all)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${setting} ${host}
                ${DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags${setting} UNIX_COMMAND "${flags}")
    endforeach()
    list(REMOVE_ITEM flags+all ${flags-all})
    set(hardening_${kind} ${flags+all})
endforeach()
set(shipped $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
target_compile_options(calculatrice PRIVATE
    "$<${shipped}:${hardening_CPPFLAGS};${hardening_CXXFLAGS}>")
target_link_options(calculatrice PRIVATE "$<${shipped}:${hardening_LDFLAGS}>")
message(STATUS "Hardening: ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
