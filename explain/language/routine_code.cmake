# A routine's definition as a C++ source holds it: from its signature line
# (and the template line just before it, if any) through its closing brace
# at column 0, each line ended by a line feed. Its only definition: a
# declaration (a signature ended by ";") is not one, and a routine defined
# twice or not at all stops the build, so that what the explainer shows is
# never a guess at what is compiled.
function(read_routine_definition source routine out_var)
    file(READ ${source} text)
    string(REPLACE "\r\n" "\n" text "\n${text}")
    # The signature: a return type, the name, and the parameters on one line,
    # the opening brace on the next.
    set(head "\n(template <[^\n]*>\n)?[A-Za-z_][^\n;(]* ${routine}\\([^\n;]*\\)\n{\n")
    string(REGEX MATCH "${head}" signature "${text}")
    if(signature STREQUAL "")
        message(FATAL_ERROR "${source} does not define ${routine}, which the explainer shows: no "
            "line \"TYPE ${routine}(PARAMETERS)\" followed by a line \"{\"")
    endif()
    string(FIND "${text}" "${signature}" start)
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n}\n" close)
    if(close EQUAL -1)
        message(FATAL_ERROR "${source}: ${routine}'s definition has no closing brace at column 0")
    endif()
    math(EXPR length "${close} + 2")
    string(SUBSTRING "${rest}" 1 ${length} definition)
    math(EXPR after "${close} + 3")
    string(SUBSTRING "${rest}" ${after} -1 later)
    string(REGEX MATCH "${head}" again "\n${later}")
    if(NOT again STREQUAL "")
        message(FATAL_ERROR "${source} defines ${routine} more than once: which one the explainer shows "
            "cannot be told")
    endif()
    set(${out_var} "${definition}" PARENT_SCOPE)
endfunction()

# The definition as a manual page sets it, each line as it is in no-fill
# mode: backslashes and minus signs escaped, a line that starts with a
# control character made text.
function(roff_code code out_var)
    string(REPLACE "\\" "\\e" code "${code}")
    string(REPLACE "-" "\\-" code "${code}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" code "${code}")
    set(${out_var} "${code}" PARENT_SCOPE)
endfunction()
