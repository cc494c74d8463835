# Starts a persistent Wine server with its prefix ready, or stops it.
#
#   cmake -D ACTION=start|stop -D WINE=<wine> -D WINESERVER=<wineserver> -D PREFIX=<dir>
#         -D SERVER_FOLDER=<dir> -D LOG=<file> -P wine_server.cmake
#
# The server and the services that Wine starts with the prefix outlive this script. Their output
# goes to LOG, shown when they fail to start: were they to inherit the test's pipes, CTest would
# wait for them forever.

cmake_minimum_required(VERSION 3.25)

set(ENV{WINEPREFIX} "${PREFIX}")
if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY "${PREFIX}" "${SERVER_FOLDER}")
    file(CHMOD "${SERVER_FOLDER}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    # Debian's Wine puts its server's folder where the prefix's file "wineserver", readable by
    # its owner only, says: a name it reads under $TMPDIR, which the tests leave unset, so under
    # /tmp. A name that climbs out of /tmp puts it in the build tree. Other builds of Wine use
    # /tmp/.wine-<user> whatever the file says.
    file(REAL_PATH /tmp tmp)
    file(RELATIVE_PATH name "${tmp}" "${SERVER_FOLDER}")
    file(REMOVE "${PREFIX}/wineserver")
    file(WRITE "${PREFIX}/wineserver" "${name}")
    file(CHMOD "${PREFIX}/wineserver" PERMISSIONS OWNER_READ)
    file(REMOVE "${LOG}")
    # Creating the prefix takes a while and writes notices: done here, once, it leaves the tests
    # a quiet, ready Wine.
    foreach(step "${WINESERVER};--persistent" "${WINE};wineboot;--init")
        execute_process(COMMAND ${step} OUTPUT_FILE "${LOG}" ERROR_FILE "${LOG}"
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            file(READ "${LOG}" log)
            list(JOIN step " " step)
            message(FATAL_ERROR "${step} failed (${status}); what Wine wrote:\n${log}")
        endif()
    endforeach()
else()
    execute_process(COMMAND ${WINESERVER} --kill
        OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endif()
