/*
 * Joins a source name, position and message into one string, such as "a.txt:3:7: message", and
 * adds no line feed.
 */
#include "script_error.h"

std::string FormatScriptError(std::string_view sourceName, const ScriptError& error)
{
    std::string formatted(sourceName);
    formatted += ':';
    formatted += std::to_string(error.where.line);
    formatted += ':';
    formatted += std::to_string(error.where.column);
    formatted += ": ";
    formatted += error.message;
    return formatted;
}
