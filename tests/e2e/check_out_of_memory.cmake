# Runs a program whose operator new is replaced (tests/alloc) once for each
# allocation it makes, that allocation failing, and checks every such run:
# exit status 3, standard error exactly "<NAME>: out of memory" and a bare
# line feed, and standard output the expected lines up to some line, each
# whole. The runs go on, N = 1, 2, ..., until one makes no Nth allocation,
# which must then be an ordinary run: the expected bytes, nothing on standard
# error, status 0. Needs nothing but CMake, so it runs under wine too.
#
# Usage: cmake -DNAME=<name> -DEXPECTED=<file> "-DPROGRAM=<program>" [-DOUTPUT=<prefix>] -P check_out_of_memory.cmake
#   NAME       the program's name, as its out-of-memory line begins
#   PROGRAM    the program after its emulator, if any, as a list
#   OUTPUT     where the streams are kept (default: oom.<NAME>.out and .err
#              in the current folder)
#   STRIDE     fail every STRIDEth allocation only (default 1, each): where
#              starting the program is slow, as under wine
#   RETRY      run once more a run that wrote nothing at all and exited
#              neither 0 nor 3: under wine, on a loaded machine, a program
#              now and then fails to start (default: off)

cmake_minimum_required(VERSION 3.25)  # the policies of today's while() and if()

if(NOT NAME OR NOT EXPECTED OR NOT PROGRAM)
    message(FATAL_ERROR "usage: cmake -DNAME=<name> -DEXPECTED=<file> \"-DPROGRAM=<program>\" -P check_out_of_memory.cmake")
endif()
set(stride 1)
if(STRIDE)
    set(stride ${STRIDE})
endif()
set(prefix oom.${NAME})
if(OUTPUT)
    set(prefix ${OUTPUT})
endif()
get_filename_component(prefix ${prefix} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})

# Compared as hex, from files: a variable CMake captures has lost every CR.
file(READ ${EXPECTED} want HEX)
string(HEX "${NAME}: out of memory\n" want_error)

# The hex of standard output after each whole line (each LF): what a run cut
# short may have written.
set(whole_lines "")
string(LENGTH "${want}" want_length)
set(offset 0)
while(offset LESS want_length)
    string(SUBSTRING "${want}" ${offset} 2 byte)
    math(EXPR offset "${offset} + 2")
    if(byte STREQUAL "0a")
        string(SUBSTRING "${want}" 0 ${offset} lines)
        list(APPEND whole_lines "${lines}")
    endif()
endwhile()

set(n 1)
while(TRUE)
    set(ENV{SLICE_FAIL_ALLOCATION} ${n})
    # A new handler that returned would be called again and again: the
    # timeout ends such a run.
    set(run "allocation ${n} failing")
    foreach(attempt IN ITEMS 1 2)
        execute_process(COMMAND ${PROGRAM} OUTPUT_FILE ${prefix}.out ERROR_FILE ${prefix}.err
            RESULT_VARIABLE status TIMEOUT 120)
        file(READ ${prefix}.out got HEX)
        file(READ ${prefix}.err error HEX)
        if(NOT RETRY OR status MATCHES "^[03]$" OR NOT got STREQUAL "" OR NOT error STREQUAL "")
            break()
        endif()
        message("${run}: exit status ${status} with no output at all, as a program that did not start: run again")
    endforeach()
    if(status STREQUAL "0" AND error STREQUAL "" AND got STREQUAL want)
        break()  # no allocation ${n}: the run went through
    endif()
    if(NOT status STREQUAL "3")
        message(FATAL_ERROR "FAIL (${run}): exit status ${status}, expected 3")
    endif()
    if(NOT error STREQUAL want_error)
        file(READ ${prefix}.err error_text)
        message(FATAL_ERROR "FAIL (${run}): standard error was '${error_text}' (hex ${error}), "
            "expected '${NAME}: out of memory' and a line feed")
    endif()
    if(NOT got STREQUAL "" AND NOT got IN_LIST whole_lines)
        file(READ ${prefix}.out got_text)
        message(FATAL_ERROR "FAIL (${run}): standard output is not the expected lines up to a "
            "whole line:\n${got_text}")
    endif()
    string(LENGTH "${got}" got_length)
    math(EXPR got_bytes "${got_length} / 2")
    message("allocation ${n} failing: status 3, the line on standard error, ${got_bytes} bytes of whole lines")
    math(EXPR n "${n} + ${stride}")
endwhile()

math(EXPR points "${n} - 1")
if(points EQUAL 0)
    message(FATAL_ERROR "FAIL: the first allocation never failed; is operator new replaced in ${PROGRAM}?")
endif()
message("ok: each of the run's allocations, up to ${points} (every ${stride}), failed in turn ended the run as it should")
