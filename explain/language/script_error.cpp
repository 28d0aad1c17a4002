/*
 * Formats script errors for display, finding the offending line again in the source by its number.
 * The position's column then places the caret.
 */
#include "script_error.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

// The line the position names, without its line end; none past the end.
std::optional<std::string_view> LineAt(std::string_view source, int number)
{
    // A line feed at the very end of the source leaves an empty line after it, which still counts
    // as a line; only a number beyond that gives none.
    for (int line = 1; line < number; ++line) {
        const std::size_t newline = source.find('\n');
        if (newline == std::string_view::npos) {
            return std::nullopt;
        }
        source.remove_prefix(newline + 1);
    }
    source = source.substr(0, source.find('\n'));
    // The carriage return of a CRLF line end would otherwise be shown as '?'.
    if (source.ends_with('\r')) {
        source.remove_suffix(1);
    }
    return source;
}

}  // namespace

std::string FormatScriptError(std::string_view sourceName, std::string_view source, const ScriptError& error)
{
    std::string formatted(sourceName);
    formatted +=
        ':' + std::to_string(error.where.line) + ':' + std::to_string(error.where.column) + ": error: ";
    formatted += error.message;
    formatted += '\n';
    const std::optional<std::string_view> line = LineAt(source, error.where.line);
    // The column test also keeps the unsigned subtraction below from wrapping.
    if (!line || error.where.column < 1) {
        return formatted;
    }
    for (const char c : *line) {
        formatted += (c >= ' ' && c <= '~') || c == '\t' ? c : '?';
    }
    formatted += '\n';
    // At most one past the line's last byte, where "the end of the line" is.
    const std::size_t before = std::min(static_cast<std::size_t>(error.where.column) - 1, line->size());
    // For column 3 of a tab followed by "ab", this writes a tab and a space, which puts the caret
    // under the b.
    for (const char c : line->substr(0, before)) {
        formatted += c == '\t' ? '\t' : ' ';
    }
    return formatted += "^\n";
}

std::string FormatScriptErrors(std::string_view sourceName, std::string_view source,
                               std::span<const ScriptError> errors, bool stoppedEarly)
{
    std::string formatted;
    for (const ScriptError& error : errors) {
        formatted += FormatScriptError(sourceName, source, error);
    }
    if (stoppedEarly) {
        formatted += std::string(sourceName) + ": error: too many errors; stopping after " +
                     std::to_string(errors.size()) + '\n';
    }
    return formatted;
}
