# Joins the page's sources (site/page/) into the one classic script the site
# ships as page.js: a page opened as a file (file://) runs no module script,
# so the sources are a join, not modules. The worker's source comes first,
# outside the closure that holds the rest, so that it can reach none of the
# page's names: the page gives the worker that function's own text.
#
# Usage: cmake -DWORKER=<worker.js> -DPARTS=<file>|<file>... -DOUT=<file>
#              -P join_page.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${WORKER} text)
string(APPEND text "(function () {\n'use strict';\n")
string(REPLACE "|" ";" parts "${PARTS}")
foreach(part IN LISTS parts)
    file(READ ${part} source)
    string(APPEND text "${source}")
endforeach()
string(APPEND text "})();\n")
file(WRITE ${OUT} "${text}")
