#include "standard_output.h"

// The standard streams are written at the system level: it gives exactly one
// write per call, no allocation, and no C runtime text mode that would put CR
// before each LF.
#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
void WriteTo(DWORD stream, std::string_view bytes) noexcept
{
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;  // Started without that stream: nothing to write to.
    }
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
#else
void WriteTo(int descriptor, std::string_view bytes) noexcept
{
    [[maybe_unused]] const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
}
#endif

}  // namespace

void WriteStandardOutput(std::string_view bytes) noexcept
{
#if defined(_WIN32)
    WriteTo(STD_OUTPUT_HANDLE, bytes);
#else
    WriteTo(STDOUT_FILENO, bytes);
#endif
}

void WriteStandardError(std::string_view bytes) noexcept
{
#if defined(_WIN32)
    WriteTo(STD_ERROR_HANDLE, bytes);
#else
    WriteTo(STDERR_FILENO, bytes);
#endif
}

void IgnoreBrokenPipe() noexcept
{
#if !defined(_WIN32)
    // Windows has no SIGPIPE: there, such a write simply fails.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
