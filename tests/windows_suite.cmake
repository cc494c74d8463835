# Cross-builds the Windows program in a tree of its own, then runs that tree's tests: the same
# sessions under Wine, and the check of the program's imports.
#
#   cmake -D SOURCE_DIR=<source> -D BINARY_DIR=<tree for the Windows build> -P windows_suite.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} --preset windows -B ${BINARY_DIR}
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure
    OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
message(NOTICE "${report}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the Windows suite failed")
endif()
if(report MATCHES "tests did not run")
    message(NOTICE "the Windows suite skipped tests")
endif()
