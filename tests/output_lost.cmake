# Runs the calculator with its standard output on a full device and an endless supply of
# answers. It must stop with a non-zero status and say why on standard error.
#
#   cmake -D PROGRAM=<calculator> -P output_lost.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND yes 1
    COMMAND "${PROGRAM}"
    OUTPUT_FILE /dev/full
    ERROR_VARIABLE errors
    RESULTS_VARIABLE statuses
    TIMEOUT 20)
list(GET statuses 1 status)

set(expected_errors "calculatrice : impossible d'ecrire sur la sortie standard\n")
if(NOT status STREQUAL "2" OR NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "expected status 2 and the message\n${expected_errors}"
        "got status ${status} and\n${errors}")
endif()
