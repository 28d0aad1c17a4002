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

// Writes all the bytes to the stream; false when it could not.
bool WriteAll(std::FILE* stream, std::string_view bytes);

#endif
