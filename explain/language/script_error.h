#ifndef EXPLAIN_LANGUAGE_SCRIPT_ERROR_H
#define EXPLAIN_LANGUAGE_SCRIPT_ERROR_H

#include <span>
#include <string>
#include <string_view>

#include "script.h"

// What is wrong with a script, and where. Reported as a value, never thrown:
// the same code runs where exceptions cannot be thrown.
struct ScriptError {
    SourcePosition where;
    std::string message;
};

// The error as compilers show theirs: "NAME:LINE:COLUMN: error: message",
// then the line it names and a caret under the column, each ended by a line
// feed. The caret line keeps the line's tabs, so that the caret stands under
// its byte whatever a tab's width; a byte that is not printable ASCII is
// shown as '?', so that the line can do nothing to a terminal.
[[nodiscard]] std::string FormatScriptError(std::string_view sourceName, std::string_view source,
                                            const ScriptError& error);

// Each error in turn, then, when the reader stopped before the script's end,
// "NAME: error: too many errors; stopping after N".
[[nodiscard]] std::string FormatScriptErrors(std::string_view sourceName, std::string_view source,
                                             std::span<const ScriptError> errors, bool stoppedEarly);

#endif
