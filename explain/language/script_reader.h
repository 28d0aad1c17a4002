#ifndef EXPLAIN_LANGUAGE_SCRIPT_READER_H
#define EXPLAIN_LANGUAGE_SCRIPT_READER_H

#include <string_view>
#include <vector>

#include "script.h"
#include "script_error.h"

// A script, or what is wrong with its text: each bad line's error, the reader
// going on at the next line. The language, one statement a line, words and
// texts apart by spaces and tabs, "#" to the end of the line a comment:
//
//   statement = name "=" operation that gives a view, its arguments
//             | name "=" name
//             | operation that gives none, its arguments
//   text      = '"' { printable ASCII but '"' and '\', or \" or \\ } '"'
//   name      = letter or "_", then letters, digits and "_"
//   count     = decimal digits
//
// Each operation's word, arguments and whether it gives a view are in one
// table, kOperationSyntax (script_language.h).
struct ReadResult {
    Script script;                    // whole only when there is no error
    std::vector<ScriptError> errors;  // in the script's order, at most script_limits::kReportedErrors
    bool stoppedEarly = false;        // reading stopped at that many, with more errors after them
};

[[nodiscard]] ReadResult ReadScript(std::string_view source);

#endif
