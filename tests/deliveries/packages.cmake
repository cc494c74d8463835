# Makes one Linux package, unpacks it into a scratch root as the package manager would install
# it, checks that it holds the program and its manual page, and runs the installed program on
# one session. packaging/check-packages checks the licence of every package.
#
#   cmake -D GENERATOR=DEB|RPM -D UNPACK=<dpkg-deb>|<rpm2cpio;cpio> -D BINARY_DIR=<native build>
#         -D WORK_DIR=<scratch dir> -D SESSION=<file.session> -P packages.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_CPACK_COMMAND} -G ${GENERATOR} -B ${WORK_DIR}
        --config ${BINARY_DIR}/CPackConfig.cmake
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
string(TOLOWER ${GENERATOR} extension)
file(GLOB package ${WORK_DIR}/*.${extension})
list(LENGTH package count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${package}")
endif()

set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})
set(files usr/bin/calculatrice usr/share/man/man1/calculatrice.1.gz)
if(GENERATOR STREQUAL "DEB")
    execute_process(COMMAND ${UNPACK} --extract ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)
else()
    list(GET UNPACK 0 rpm2cpio)
    list(GET UNPACK 1 cpio)
    execute_process(
        COMMAND ${rpm2cpio} ${package}
        COMMAND ${cpio} --extract --make-directories --quiet
        WORKING_DIRECTORY ${root}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(file IN LISTS files)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the package does not install /${file}")
    endif()
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND}
        -D PROGRAM=${root}/usr/bin/calculatrice
        -D SESSION=${SESSION}
        -D WORK_DIR=${WORK_DIR}
        -P ${CMAKE_CURRENT_LIST_DIR}/../run_session.cmake
    COMMAND_ERROR_IS_FATAL ANY)
