#ifndef EXPLAIN_SCRIPT_READER_H
#define EXPLAIN_SCRIPT_READER_H

#include <optional>
#include <string_view>

#include "script.h"
#include "script_error.h"

// A script, or the first thing wrong with its text. The language, one
// statement a line, words and texts apart by spaces, "#" to the end of the
// line a comment:
//
//   statement = name "=" value
//             | "UpdateSlice" name text | "GrowSlice" name text
//             | "PrintLine" operand { operand }
//   value     = "MakeList" { text } | "Prefix" name count | "Append" name text
//             | name
//   operand   = text | name
//   text      = '"' { printable ASCII but '"' and '\', or \" or \\ } '"'
//   name      = letter or "_", then letters, digits and "_"
//   count     = decimal digits
struct ReadResult {
    Script script;
    std::optional<ScriptError> error;
};

[[nodiscard]] ReadResult ReadScript(std::string_view source);

#endif
