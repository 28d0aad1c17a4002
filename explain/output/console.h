#ifndef EXPLAIN_OUTPUT_CONSOLE_H
#define EXPLAIN_OUTPUT_CONSOLE_H

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "explain_main.h"

// What slice_explain needs of the console, with each system's details kept
// here.

// Standard input and output carry bytes as they are: no CR added before a
// line feed on Windows.
void UseBinaryStandardStreams();

// Whether the stream is a terminal.
[[nodiscard]] bool IsTerminal(std::FILE* stream);

// Colour only where the stream is a terminal, and never where NO_COLOR is
// set to anything.
[[nodiscard]] bool ColourWanted(std::FILE* stream);

// The bytes of a file, or of standardInput for "-", up to limit + 1 of
// them, so that the caller can tell a file too long; or why it could not
// be read.
[[nodiscard]] ReadFileResult ReadFileBytes(std::string_view path, std::size_t limit,
                                           std::FILE* standardInput = stdin);

// The next line of the stream, without its line end (LF, or CR LF); none
// once it ends or fails.
[[nodiscard]] std::optional<std::string> ReadLineFrom(std::FILE* stream);

// Writes all the bytes to the stream and flushes it. When it could not, the
// system's reason, as in "No space left on device".
[[nodiscard]] std::optional<std::string> WriteAll(std::FILE* stream, std::string_view bytes);

// Flushes the stream and checks that nothing written to it was lost: the
// last word on a stream, since a buffered write fails only when flushed.
[[nodiscard]] std::optional<std::string> FlushChecked(std::FILE* stream);

// The console of a process: its standard streams, or a test's, with files
// and the terminal as the system has them.
class StandardConsole final : public Console {
public:
    explicit StandardConsole(std::FILE* in = stdin, std::FILE* out = stdout, std::FILE* err = stderr)
        : in_(in), out_(out), err_(err)
    {
    }
    [[nodiscard]] ReadFileResult Read(std::string_view path, std::size_t limit) override
    {
        return ReadFileBytes(path, limit, in_);
    }
    [[nodiscard]] std::optional<std::string> Write(std::string_view bytes) override
    {
        return WriteAll(out_, bytes);
    }
    [[nodiscard]] std::optional<std::string> Finish() override { return FlushChecked(out_); }
    void Diagnose(std::string_view text) override { static_cast<void>(WriteAll(err_, text)); }
    [[nodiscard]] bool ColourWanted() override { return ::ColourWanted(out_); }
    [[nodiscard]] std::optional<std::string> ReadLine() override { return ReadLineFrom(in_); }
    [[nodiscard]] bool AnswersTyped() override { return IsTerminal(in_); }

private:
    std::FILE* in_;
    std::FILE* out_;
    std::FILE* err_;
};

#endif
