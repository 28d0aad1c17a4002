# Checks that every output the README quotes is the one the tests check: the
# fenced block after each "<!-- output of NAME -->" line in the README must
# hold exactly the bytes of NAME's expected-output file.
#
# Usage: cmake -DREADME=<README.md> "-DOUTPUTS=<name>=<file>;..." -P check_readme.cmake

if(NOT README OR NOT OUTPUTS)
    message(FATAL_ERROR "usage: cmake -DREADME=<file> \"-DOUTPUTS=<name>=<file>;...\" -P check_readme.cmake")
endif()
file(READ ${README} readme)
# A checkout with CR LF line ends quotes the same lines.
string(REPLACE "\r\n" "\n" readme "${readme}")

set(failed "")
foreach(pair IN LISTS OUTPUTS)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${pair}")
    set(name ${CMAKE_MATCH_1})
    set(expected_file ${CMAKE_MATCH_2})
    file(READ ${expected_file} expected)

    set(marker "<!-- output of ${name} -->\n")
    string(FIND "${readme}" "${marker}" at)
    if(at EQUAL -1)
        string(APPEND failed "README.md has no \"${marker}\" before the output of ${name}\n")
        continue()
    endif()
    # The block: from the line after the opening fence to the closing fence.
    string(LENGTH "${marker}" marker_length)
    math(EXPR after "${at} + ${marker_length}")
    string(SUBSTRING "${readme}" ${after} -1 rest)
    string(REGEX MATCH "^```[^\n]*\n" fence "${rest}")
    string(FIND "${rest}" "\n```" close)
    if(fence STREQUAL "" OR close EQUAL -1)
        string(APPEND failed "README.md has no fenced block right after \"${marker}\"\n")
        continue()
    endif()
    string(LENGTH "${fence}" start)
    math(EXPR length "${close} + 1 - ${start}")
    string(SUBSTRING "${rest}" ${start} ${length} quoted)
    if(NOT quoted STREQUAL expected)
        string(APPEND failed "README.md quotes for ${name}:\n${quoted}but ${expected_file} holds:\n${expected}")
    endif()
endforeach()

if(failed)
    # NOTICE prints the text as it is; an error message would fold its spaces.
    message(NOTICE "${failed}")
    message(FATAL_ERROR "FAIL: README.md does not quote the outputs the tests check")
endif()
message("ok: the README quotes what the tests check")
