# Writes the input of one session file, as bytes, to be a seed of the fuzzing corpus. Sessions
# with an empty input give no seed.
#
#   cmake -D SESSION=<file.session> -D SEED=<file> -P seed.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../tests/session_file.cmake)

read_session("${SESSION}" LF session)
if(NOT session_INPUT STREQUAL "")
    file(WRITE "${SEED}" "${session_INPUT}")
endif()
