#ifndef EXPLAIN_SCRIPT_ERROR_H
#define EXPLAIN_SCRIPT_ERROR_H

#include <string>
#include <string_view>

#include "script.h"

// What is wrong with a script, and where. Reported as a value, never thrown:
// the same code runs where exceptions cannot be thrown.
struct ScriptError {
    SourcePosition where;
    std::string message;
};

// "NAME:LINE:COLUMN: message", as compilers place their errors.
[[nodiscard]] std::string FormatScriptError(std::string_view sourceName, const ScriptError& error);

#endif
