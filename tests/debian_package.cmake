# Makes the Debian package, unpacks it into a scratch root as dpkg would install it, and runs
# the installed program on one session.
#
#   cmake -D BINARY_DIR=<native build> -D DPKG_DEB=<dpkg-deb> -D WORK_DIR=<scratch dir>
#         -D SESSION=<file.session> -D RUN_SESSION=<run_session.cmake> -P debian_package.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${WORK_DIR} --config ${BINARY_DIR}/CPackConfig.cmake
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
file(GLOB package ${WORK_DIR}/*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${package}")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} --extract ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)
foreach(file usr/bin/calculatrice usr/share/man/man1/calculatrice.1)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the package does not install /${file}")
    endif()
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND}
        -D PROGRAM=${root}/usr/bin/calculatrice
        -D SESSION=${SESSION}
        -D WORK_DIR=${WORK_DIR}
        -P ${RUN_SESSION}
    COMMAND_ERROR_IS_FATAL ANY)
