#include "demo/print_line.h"

// Standard output is written at the system level: it gives exactly one write
// per line, and no C runtime text mode that would put CR before each LF.
#if defined(_WIN32)
// The lean windows.h, without the min and max macros that break std::min and
// std::max in whatever is included after it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

void WriteStandardOutput(const std::string& line)
{
#if defined(_WIN32)
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        return;  // Started without standard output: nothing to write to.
    }
    DWORD written = 0;
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
#else
    // A write to a pipe whose reader has gone must fail like any other write,
    // not end the process; SIGPIPE is ignored once, before the first write.
    static const bool sigpipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    static_cast<void>(sigpipeIgnored);
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
#endif
}
