# Copies a script or style sheet of the site without its comments and
# indentation, which are for the people who read the source (in the source
# archive), not for the browser: the site is about 3.5 KB smaller gzipped.
# Only whole-line // comments go from a script, so that nothing inside a
# string can be taken for one; a style sheet loses every /* */ comment.
# For the style sheet, and for the scripts where terser (node_modules, from
# npm ci) is missing: a build from the source archive needs no npm.
#
# Usage: cmake -DIN=<file> -DOUT=<file> -P strip_comments.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
if(IN MATCHES "\\.css$")
    set(kept "")
    while(TRUE)
        string(FIND "${text}" "/*" start)
        if(start EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${text}" 0 ${start} before)
        string(APPEND kept "${before}")
        string(SUBSTRING "${text}" ${start} -1 text)
        string(FIND "${text}" "*/" end)
        if(end EQUAL -1)
            message(FATAL_ERROR "${IN}: a comment is never closed")
        endif()
        math(EXPR end "${end} + 2")
        string(SUBSTRING "${text}" ${end} -1 text)
    endwhile()
    set(text "${kept}${text}")
else()
    string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "\\1" text "${text}")
endif()
string(REGEX REPLACE "\n[ ]+" "\n" text "${text}")
string(REGEX REPLACE "\n\n+" "\n" text "${text}")
string(REGEX REPLACE "^\n+" "" text "${text}")
file(WRITE ${OUT} "${text}")
