# Runs slice_explain once and checks what it did: its exit status, and its
# standard output and standard error, each exactly or by a pattern. Needs
# nothing but CMake, so it runs wherever the program builds, under wine too.
#
# Usage: cmake "-DPROGRAM=<program>" "-DARGS=<arguments>" -DSTATUS=<status>
#              [-DINPUT=<file>] [-DSTDOUT=<file>] [-DSTDOUT_MATCHES=<regex>]
#              [-DPRINTED=<file>] [-DSTDERR=<text>] [-DSTDERR_FILE=<file>]
#              [-DSTDERR_MATCHES=<regex>] [-DJSON=<members>] [-DJSON_STEPS=<count>]
#              [-DJSON_ERRORS=<count>] [-DSTDOUT_TO=<file>] -DOUTPUT=<file> -P check_explain.cmake
#   PROGRAM   the program after its emulator, if any, as a list
#   INPUT     what standard input reads (default: nothing)
#   STDOUT    a file standard output must equal, byte for byte
#   PRINTED   a file the lines after "printed: " must equal, byte for byte:
#             the lines the run printed (with JSON, its steps' printed members)
#   JSON      standard output is one JSON document, whose every step has
#             these members and no other (a list, | apart)
#   JSON_STEPS  the number of steps the document holds
#   JSON_ERRORS  the number of errors the document holds, whose diagnostics
#             must be what standard error got; without it, none
#   STDOUT_TO   where standard output goes instead, unread: /dev/full, say
#   STDERR    what standard error must be; without it, STDERR_FILE and
#             STDERR_MATCHES, nothing
#   STDERR_FILE  a file standard error must equal, byte for byte
#   OUTPUT    where standard output is kept; each test needs its own

if(NOT PROGRAM OR NOT DEFINED STATUS OR NOT OUTPUT)
    message(FATAL_ERROR "usage: see the head of check_explain.cmake")
endif()
get_filename_component(output_file ${OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
set(input_file ${CMAKE_CURRENT_LIST_FILE})
set(input "")
if(INPUT)
    set(input INPUT_FILE ${INPUT})
endif()
string(REPLACE "|" ";" arguments "${ARGS}")
set(stdout_file ${output_file})
if(STDOUT_TO)
    set(stdout_file ${STDOUT_TO})
    file(WRITE ${output_file} "")
endif()
# Standard output goes to a file: a variable would lose each CR of a CR LF.
execute_process(COMMAND ${PROGRAM} ${arguments} ${input}
    OUTPUT_FILE ${stdout_file} ERROR_VARIABLE error RESULT_VARIABLE status)

set(failed "")
if(NOT status STREQUAL STATUS)
    string(APPEND failed "exit status ${status}, expected ${STATUS}\n")
endif()
if(DEFINED STDERR)
    string(REPLACE "\\n" "\n" STDERR "${STDERR}")
    if(NOT error STREQUAL STDERR)
        string(APPEND failed "standard error:\n${error}expected:\n${STDERR}")
    endif()
elseif(DEFINED STDERR_FILE)
    file(READ ${STDERR_FILE} want)
    if(NOT error STREQUAL want)
        string(APPEND failed "standard error:\n${error}differs from ${STDERR_FILE}:\n${want}")
    endif()
elseif(DEFINED STDERR_MATCHES)
    if(NOT error MATCHES "${STDERR_MATCHES}")
        string(APPEND failed "standard error:\n${error}does not match ${STDERR_MATCHES}\n")
    endif()
elseif(NOT error STREQUAL "")
    string(APPEND failed "wrote to standard error:\n${error}")
endif()

file(READ ${output_file} got)
if(STDOUT)
    file(READ ${output_file} got_bytes HEX)
    file(READ ${STDOUT} want_bytes HEX)
    if(NOT got_bytes STREQUAL want_bytes)
        string(APPEND failed "standard output (${output_file}) differs from ${STDOUT}\n")
    endif()
endif()
if(DEFINED STDOUT_MATCHES AND NOT got MATCHES "${STDOUT_MATCHES}")
    string(APPEND failed "standard output (${output_file}) does not match ${STDOUT_MATCHES}\n")
endif()
if(JSON)
    # CMake's reader gives an object's members sorted by name.
    string(REPLACE "|" ";" members "${JSON}")
    list(SORT members)
    set(printed "")
    string(JSON steps ERROR_VARIABLE json_error LENGTH "${got}" steps)
    if(json_error)
        string(APPEND failed "standard output (${output_file}) is not a JSON document of steps: ${json_error}\n")
        set(steps 0)
    endif()
    if(DEFINED JSON_STEPS AND NOT steps EQUAL JSON_STEPS)
        string(APPEND failed "the document holds ${steps} steps, expected ${JSON_STEPS}\n")
    endif()
    set(i 0)
    while(i LESS steps)
        string(JSON count LENGTH "${got}" steps ${i})
        set(step_members "")
        foreach(j RANGE 1 ${count})
            math(EXPR j "${j} - 1")
            string(JSON member MEMBER "${got}" steps ${i} ${j})
            list(APPEND step_members ${member})
        endforeach()
        if(NOT step_members STREQUAL members)
            string(APPEND failed "step ${i} of the document has the members ${step_members}, expected ${members}\n")
        endif()
        string(JSON type TYPE "${got}" steps ${i} printed)
        if(NOT type STREQUAL "NULL")
            string(JSON line GET "${got}" steps ${i} printed)
            string(APPEND printed "${line}")
        endif()
        math(EXPR i "${i} + 1")
    endwhile()
    string(JSON errors ERROR_VARIABLE json_error LENGTH "${got}" errors)
    if(json_error)
        string(APPEND failed "the document has no errors member: ${json_error}\n")
    elseif(DEFINED JSON_ERRORS)
        string(JSON diagnostics ERROR_VARIABLE json_error GET "${got}" diagnostics)
        if(NOT errors EQUAL JSON_ERRORS OR NOT diagnostics STREQUAL error)
            string(APPEND failed "the document holds ${errors} errors, expected ${JSON_ERRORS}, and diagnostics:\n"
                "${diagnostics}where standard error got:\n${error}")
        endif()
    elseif(NOT errors EQUAL 0)
        string(APPEND failed "the document holds ${errors} errors, expected none\n")
    endif()
elseif(PRINTED)
    # Found by position, not as a list: a printed line may hold ; or [.
    set(rest "\n${got}")
    set(printed "")
    string(FIND "${rest}" "\nprinted: " at)
    while(NOT at EQUAL -1)
        math(EXPR at "${at} + 10")
        string(SUBSTRING "${rest}" ${at} -1 rest)
        string(FIND "${rest}" "\n" end)
        string(SUBSTRING "${rest}" 0 ${end} line)
        string(APPEND printed "${line}\n")
        string(SUBSTRING "${rest}" ${end} -1 rest)
        string(FIND "${rest}" "\nprinted: " at)
    endwhile()
endif()
# What the run printed, gathered from the document or from the text.
if(PRINTED)
    file(READ ${PRINTED} want)
    if(NOT printed STREQUAL want)
        string(APPEND failed "the lines printed:\n${printed}differ from ${PRINTED}:\n${want}")
    endif()
endif()

if(failed)
    message(NOTICE "${failed}")
    message(FATAL_ERROR "FAIL: ${ARGS}")
endif()
message("ok: ${ARGS}")
