# Starts a persistent Wine server with its prefix ready, or stops it.
#
#   cmake -D ACTION=start|stop -D WINE=<wine> -D WINESERVER=<wineserver> -D PREFIX=<dir>
#         -P wine_server.cmake
#
# The server and the services that Wine starts with the prefix outlive this script. Their output
# goes to /dev/null: were they to inherit the test's pipes, CTest would wait for them forever.

cmake_minimum_required(VERSION 3.25)

set(ENV{WINEPREFIX} "${PREFIX}")
if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY "${PREFIX}")
    execute_process(COMMAND ${WINESERVER} --persistent
        OUTPUT_FILE /dev/null ERROR_FILE /dev/null COMMAND_ERROR_IS_FATAL ANY)
    # Creating the prefix takes a while and writes notices on standard error; done here, once,
    # it leaves the tests a quiet, ready Wine.
    execute_process(COMMAND ${WINE} wineboot --init
        OUTPUT_FILE /dev/null ERROR_FILE /dev/null COMMAND_ERROR_IS_FATAL ANY)
else()
    execute_process(COMMAND ${WINESERVER} --kill
        OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endif()
