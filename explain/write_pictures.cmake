# Writes each picture the README shows, and the tests compare, as the program
# draws it now.
#
# Usage: cmake "-DPROGRAM=<slice_explain>" "-DPICTURES=<file>|<arguments>;..." -P write_pictures.cmake
# run in the source folder.
foreach(picture IN LISTS PICTURES)
    string(REPLACE "|" ";" arguments "${picture}")
    list(POP_FRONT arguments file)
    execute_process(COMMAND ${PROGRAM} ${arguments} OUTPUT_FILE ${file} RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "slice_explain ${arguments} ended with status ${status}")
    endif()
    message(STATUS "wrote ${file}")
endforeach()
