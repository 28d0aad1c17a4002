#ifndef EXPLAIN_CONSOLE_H
#define EXPLAIN_CONSOLE_H

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What slice_explain needs of the console, with each system's details kept
// here.

// Standard input and output carry bytes as they are: no CR added before a
// line feed on Windows.
void UseBinaryStandardStreams();

// Colour only on a terminal, and never where NO_COLOR is set to anything.
[[nodiscard]] bool ColourWanted();

// The bytes of a file, or of standard input for "-", up to limit + 1 of
// them, so that the caller can tell a file too long; or why it could not
// be read.
struct ReadFileResult {
    std::string bytes;
    std::optional<std::string> error;
};
[[nodiscard]] ReadFileResult ReadFileBytes(std::string_view path, std::size_t limit);

// Writes all the bytes to the stream and flushes it. When it could not, the
// system's reason, as in "No space left on device".
[[nodiscard]] std::optional<std::string> WriteAll(std::FILE* stream, std::string_view bytes);

// Flushes the stream and checks that nothing written to it was lost: the
// last word on a stream, since a buffered write fails only when flushed.
[[nodiscard]] std::optional<std::string> FlushChecked(std::FILE* stream);

#endif
