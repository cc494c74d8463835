# Compresses one file as Debian asks of documentation: the best compression, and neither the
# file's name nor its time in the header, so that the result depends on the content alone.
#
#   cmake -D GZIP=<gzip> -D INPUT=<file> -D OUTPUT=<file.gz> -P gzip.cmake

cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GZIP} -9 --no-name --stdout ${INPUT}
    OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
