# Writes the page (index.html) with the demo's first step drawn into it, in
# the wide layout and in the narrow one (a <source> the narrow screens take),
# and the six lines slice_demo prints: they show as soon as the page is
# parsed, before the module compiles, and page.js takes over once it runs.
# Drawn by slice_explain, the native one or the wasm one under node, so that
# the page's module draws them the same (the browser tests compare them).
# The narrow layout's columns are read off the page, where page.js reads them.
# The script language's summary is slice_explain's --help, which builds it
# from the language's tables: its grammar lines, its limits and the errors'
# cap, so that the page never words them by hand; and so is the C++ of the
# routines main calls, as --help lists it from the source slice_demo is
# built from: the same for every run, it is the page's text, not a run's.
# With no EXPLAIN, the page is written without them: the module draws the
# pictures, and the summary points to --help.
#
# Usage: cmake -DEXPLAIN=<program>[|<argument>...] -DIN=<index.html> -DOUT=<file>
#              -DPROJECT_VERSION=<version> -P first_picture.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" explain "${EXPLAIN}")
file(READ ${IN} page)
if(NOT page MATCHES "data-columns=\"([0-9]+)\"")
    message(FATAL_ERROR "${IN}: the narrow <source> gives no data-columns")
endif()
set(narrow_columns ${CMAKE_MATCH_1})

# Text for HTML: the characters markup gives a meaning to, as entities.
function(html_text text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A data: address of an SVG document, fit for src and srcset alike: no
# space, quote, ampersand, fragment sign or line break left as it is.
function(svg_address svg out)
    string(REPLACE "%" "%25" svg "${svg}")
    string(REPLACE "#" "%23" svg "${svg}")
    string(REPLACE "\"" "%22" svg "${svg}")
    string(REPLACE "&" "%26" svg "${svg}")
    string(REPLACE " " "%20" svg "${svg}")
    string(REPLACE "\t" "%09" svg "${svg}")
    string(REPLACE "\r" "%0D" svg "${svg}")
    string(REPLACE "\n" "%0A" svg "${svg}")
    set(${out} "data:image/svg+xml;charset=utf-8,${svg}" PARENT_SCOPE)
endfunction()

# The steps of a run as --format=json-lines writes them, a JSON object a line.
function(run_steps out)
    execute_process(COMMAND ${explain} --format=json-lines ${ARGN}
        OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
    set(steps "")
    while(NOT lines STREQUAL "")
        string(FIND "${lines}" "\n" end)
        string(SUBSTRING "${lines}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${lines}" ${end} -1 lines)
        string(JSON step ERROR_VARIABLE none GET "${line}" step)
        if(NOT none)
            list(LENGTH steps count)
            set(step_${count} "${step}" PARENT_SCOPE)
            list(APPEND steps ${count})
        endif()
    endwhile()
    set(${out} ${steps} PARENT_SCOPE)
endfunction()

foreach(name IN ITEMS OUTPUT POSITION CODE PRINTED NARRATION ALT)
    set(FIRST_${name} "")
endforeach()
set(LANGUAGE_LINES "slice_explain --help lists the statements.\n")
set(LANGUAGE_LIMITS "slice_explain --help gives the limits.")
set(LANGUAGE_ERRORS "")
set(ROUTINES "<p><code>slice_explain --help</code> lists their code.</p>")
foreach(name IN ITEMS WIDE NARROW)
    set(${name}_PICTURE "")
    set(${name}_WIDTH 0)
    set(${name}_HEIGHT 0)
endforeach()
if(NOT EXPLAIN STREQUAL "")
    run_steps(steps --script=demo_run)
    set(output "")
    foreach(index IN LISTS steps)
        string(JSON type TYPE "${step_${index}}" printed)
        if(type STREQUAL "STRING")
            string(JSON printed GET "${step_${index}}" printed)
            string(APPEND output "${printed}")
        endif()
    endforeach()
    html_text("${output}" FIRST_OUTPUT)
    set(first "${step_0}")
    foreach(member IN ITEMS position code alt)
        string(JSON text GET "${first}" ${member})
        string(TOUPPER ${member} name)
        html_text("${text}" FIRST_${name})
    endforeach()
    string(JSON type TYPE "${first}" printedLine)
    if(type STREQUAL "STRING")
        string(JSON printed GET "${first}" printedLine)
        html_text("${printed}" FIRST_PRINTED)
    endif()
    string(JSON count LENGTH "${first}" narration)
    math(EXPR last "${count} - 1")
    set(narration "")
    foreach(index RANGE ${last})
        string(JSON sentence GET "${first}" narration ${index})
        string(APPEND narration " ${sentence}")
    endforeach()
    string(SUBSTRING "${narration}" 1 -1 narration)
    html_text("${narration}" narration)
    string(REGEX REPLACE "`([A-Za-z_][A-Za-z0-9_]*)`" "<code>\\1</code>" FIRST_NARRATION "${narration}")

    run_steps(narrow --script=demo_run --step=1 --width=${narrow_columns})
    foreach(layout IN ITEMS WIDE NARROW)
        set(step "${first}")
        if(layout STREQUAL "NARROW")
            set(step "${step_0}")
        endif()
        string(JSON svg GET "${step}" svg)
        svg_address("${svg}" ${layout}_PICTURE)
        string(JSON ${layout}_WIDTH GET "${step}" width)
        string(JSON ${layout}_HEIGHT GET "${step}" height)
    endforeach()
endif()

# The language, as --help words it: the grammar lines (each indented by two
# spaces under the line that introduces them), the paragraph of limits, and
# the sentence that caps the errors, each made one line of HTML text.
function(help_part help pattern out)
    if(NOT help MATCHES "${pattern}")
        message(FATAL_ERROR "slice_explain --help has nothing that matches ${pattern}")
    endif()
    string(REPLACE "\n" " " text "${CMAKE_MATCH_1}")
    html_text("${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
if(NOT EXPLAIN STREQUAL "")
    execute_process(COMMAND ${explain} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
    if(NOT help MATCHES "\nA script, one statement a line[^\n]*\n((  [^\n]+\n)+)")
        message(FATAL_ERROR "slice_explain --help lists no grammar lines")
    endif()
    string(REGEX REPLACE "(^|\n)  " "\\1" lines "${CMAKE_MATCH_1}")
    html_text("${lines}" LANGUAGE_LINES)
    help_part("${help}" "\n(Limits: [^\n]+(\n[^\n]+)*)\n\n" LANGUAGE_LIMITS)
    help_part("${help}" "(A script that does not read [^.]+\\.)" LANGUAGE_ERRORS)

    # Each routine: a line that names it and its file, then its code, each
    # line indented by two spaces (a blank line not), then a blank line.
    set(ROUTINES "")
    set(rest "${help}")
    while(rest MATCHES "\n([A-Za-z]+), as slice_demo runs it \\(([^)\n]+)\\):\n((  [^\n]*\n|\n)+)")
        set(whole "${CMAKE_MATCH_0}")
        set(name ${CMAKE_MATCH_1})
        set(source ${CMAKE_MATCH_2})
        # (Line by line: a regex's ^ would match again after each indent.)
        string(REPLACE "\n  " "\n" code "\n${CMAKE_MATCH_3}")
        string(REGEX REPLACE "^\n|\n+$" "" code "${code}")
        html_text("${code}" code)
        string(APPEND ROUTINES "<figure><figcaption id=\"routine-${name}\"><code>${name}</code>, "
            "from ${source}</figcaption>\n<pre class=\"routine\" tabindex=\"0\" "
            "aria-labelledby=\"routine-${name}\"><code>${code}</code></pre></figure>\n")
        string(FIND "${rest}" "${whole}" at)
        string(LENGTH "${whole}" length)
        math(EXPR at "${at} + ${length} - 1")
        string(SUBSTRING "${rest}" ${at} -1 rest)
    endwhile()
    if(ROUTINES STREQUAL "")
        message(FATAL_ERROR "slice_explain --help lists no routine's code")
    endif()
endif()
configure_file(${IN} ${OUT} @ONLY)
