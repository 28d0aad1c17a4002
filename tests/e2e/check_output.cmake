# Runs the demo program one way that any host can express and checks what it
# did: exactly the expected bytes on standard output, nothing on standard
# error, exit status 0. Needs nothing but CMake, so it runs wherever the
# program builds. Standard output always goes to a file: what CMake captures
# into a variable has already lost the CR of every CR LF.
#
# Usage: cmake -DCASE=<case> -DEXPECTED=<file> "-DPROGRAM=<program>" [-DOUTPUT=<file>] -P check_output.cmake
#   CASE       file (no arguments, no input), arguments (which the program
#              must ignore) or stdin (input it must not read)
#   PROGRAM    the program after its emulator, if any, as a list: cmake
#              would take arguments after the script that begin with "-"
#              as options of its own
#   OUTPUT     where standard output is kept (default: e2e.<case>.out in
#              the current folder); tests that run at once need their own

set(output_file e2e.${CASE}.out)
if(OUTPUT)
    set(output_file ${OUTPUT})
endif()
get_filename_component(output_file ${output_file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
if(NOT PROGRAM)
    message(FATAL_ERROR "usage: cmake -DCASE=<case> -DEXPECTED=<file> \"-DPROGRAM=<program>\" -P check_output.cmake")
endif()
set(capture OUTPUT_FILE ${output_file} ERROR_VARIABLE error RESULT_VARIABLE status)
if(CASE STREQUAL "file")
    execute_process(COMMAND ${PROGRAM} ${capture})
elseif(CASE STREQUAL "arguments")
    # Written out here: an empty argument would not survive a list.
    execute_process(COMMAND ${PROGRAM} one --help -x "" "two words" ${capture})
elseif(CASE STREQUAL "stdin")
    execute_process(COMMAND ${PROGRAM} INPUT_FILE ${CMAKE_CURRENT_LIST_FILE} ${capture})
else()
    message(FATAL_ERROR "unknown case '${CASE}'")
endif()

if(NOT error STREQUAL "")
    message(FATAL_ERROR "FAIL (${CASE}): wrote to standard error:\n${error}")
endif()
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "FAIL (${CASE}): exit status ${status}, expected 0")
endif()

file(READ ${output_file} got HEX)
file(READ ${EXPECTED} want HEX)
if(NOT got STREQUAL want)
    string(LENGTH "${got}" got_length)
    string(LENGTH "${want}" want_length)
    set(offset 0)
    while(offset LESS got_length AND offset LESS want_length)
        string(SUBSTRING "${got}" ${offset} 2 got_byte)
        string(SUBSTRING "${want}" ${offset} 2 want_byte)
        if(NOT got_byte STREQUAL want_byte)
            break()
        endif()
        math(EXPR offset "${offset} + 2")
    endwhile()
    math(EXPR byte "${offset} / 2 + 1")  # counted from 1, as cmp does
    math(EXPR got_bytes "${got_length} / 2")
    math(EXPR want_bytes "${want_length} / 2")
    message(FATAL_ERROR "FAIL (${CASE}): standard output (${output_file}, ${got_bytes} bytes) differs "
        "from ${EXPECTED} (${want_bytes} bytes) at byte ${byte}")
endif()
message("ok (${CASE})")
