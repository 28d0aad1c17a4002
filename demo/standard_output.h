#ifndef DEMO_STANDARD_OUTPUT_H
#define DEMO_STANDARD_OUTPUT_H

#include <string_view>

// Hands the bytes to standard output in a single write; the outcome is
// ignored.
void WriteStandardOutput(std::string_view bytes) noexcept;

// The same for standard error. It allocates nothing, so a program that has
// run out of memory can still say so.
void WriteStandardError(std::string_view bytes) noexcept;

// Makes a write to a pipe whose reader has gone fail like any other write,
// where it would otherwise end the process (SIGPIPE). A process-wide setting,
// so the entry makes it once.
void IgnoreBrokenPipe() noexcept;

#endif
