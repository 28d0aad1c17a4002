#include "standard_output.h"

// Standard output is written at the system level: it gives exactly one write
// per call, and no C runtime text mode that would put CR before each LF.
#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

void WriteStandardOutput(std::string_view bytes) noexcept
{
#if defined(_WIN32)
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        return;  // Started without standard output: nothing to write to.
    }
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
#else
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
#endif
}

void IgnoreBrokenPipe() noexcept
{
#if !defined(_WIN32)
    // Windows has no SIGPIPE: there, such a write simply fails.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
