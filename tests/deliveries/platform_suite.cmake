# Runs another platform's whole suite, as "cmake --workflow --preset <preset>" would by hand:
# its build lands in that preset's own tree (build/<preset>), and its tests run the program
# under that platform's emulator.
#
#   cmake -D SOURCE_DIR=<source> -D PRESET=<workflow preset> -P platform_suite.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset ${PRESET}
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
message(NOTICE "${report}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${PRESET} suite failed")
endif()
if(report MATCHES "tests did not run")
    message(NOTICE "the ${PRESET} suite skipped tests")
endif()
