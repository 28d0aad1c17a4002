/*
 * Carries bytes between C streams and the rest of the program, with the differences between
 * Windows and other systems settled inside each function. Failures come back as the system's own
 * words taken from errno, so errno is cleared ahead of the calls whose reason is reported.
 * WriteAll ends in FlushChecked, so a failure that buffering delayed is still noticed.
 */
#include "console.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

void UseBinaryStandardStreams()
{
#if defined(_WIN32)
    // Text mode would also turn CR LF into LF on input and take a Ctrl-Z byte for the end of it.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

namespace {

// Whether NO_COLOR is set to anything. MSVC deprecates getenv for the copy
// it hands out instead.
bool NoColourAsked()
{
#if defined(_MSC_VER)
    char* value = nullptr;
    std::size_t size = 0;
    // An unset variable leaves value null, and one set to nothing does not count. The answer is
    // worked out before the copy, which is the caller's to free, is released.
    const bool asked = _dupenv_s(&value, &size, "NO_COLOR") == 0 && value != nullptr && *value != '\0';
    std::free(value);
    return asked;
#else
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
#endif
}

// fopen, which MSVC deprecates for its fopen_s.
std::FILE* OpenForReading(const std::string& path)
{
#if defined(_MSC_VER)
    std::FILE* opened = nullptr;
    // fopen_s returns its error code, put in errno here so that the caller finds the reason where
    // fopen leaves it.
    errno = fopen_s(&opened, path.c_str(), "rb");
    return opened;
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

bool IsTerminal(std::FILE* stream)
{
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool ColourWanted(std::FILE* stream)
{
    if (NoColourAsked()) {
        return false;
    }
#if defined(_WIN32)
    if (_isatty(_fileno(stream)) == 0) {
        return false;
    }
    // A console shows ANSI colours only once asked to; an older one cannot.
    const auto out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return GetConsoleMode(out, &mode) != 0 &&
           SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

ReadFileResult ReadFileBytes(std::string_view path, std::size_t limit, std::FILE* standardInput)
{
    struct CloseFile {
        void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
    };
    ReadFileResult result;
    const bool fromStandardInput = path == "-";
    // Owns only a file opened here: standardInput is never closed, and an empty pointer does not
    // run fclose.
    std::unique_ptr<std::FILE, CloseFile> opened;
    std::FILE* stream = standardInput;
    if (!fromStandardInput) {
        errno = 0;
        opened.reset(OpenForReading(std::string(path)));
        if (!opened) {
            result.error = std::generic_category().message(errno);
            return result;
        }
        stream = opened.get();
    }
    char buffer[4096];
    // Whole buffers are read until the limit is passed, so with a limit of 10000 the sizes go
    // 4096, 8192, 12288 and the cut below leaves 10001. A short read means the end or a failure,
    // which ferror then tells apart.
    while (result.bytes.size() <= limit) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
        result.bytes.append(buffer, got);
        if (got < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(stream) != 0) {
        result.error = std::generic_category().message(errno != 0 ? errno : EIO);
    }
    if (result.bytes.size() > limit + 1) {
        result.bytes.resize(limit + 1);
    }
    return result;
}

std::optional<std::string> ReadLineFrom(std::FILE* stream)
{
    constexpr std::size_t kLongestLine = 256;
    std::string line;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        if (c == '\n') {
            if (line.ends_with('\r')) {
                line.pop_back();
            }
            // A blank line comes back as an empty string, not as nullopt, which is kept for the
            // end.
            return line;
        }
        // An answer is a few characters: the rest of a long line is read
        // but not kept.
        if (line.size() < kLongestLine) {
            line += static_cast<char>(c);
        }
    }
    // A last line with no line feed still counts as a line.
    return line.empty() ? std::nullopt : std::optional(line);
}

namespace {

// Why the last call failed; EIO where the C library gave no reason.
std::string FailureReason() { return std::generic_category().message(errno != 0 ? errno : EIO); }

}  // namespace

std::optional<std::string> WriteAll(std::FILE* stream, std::string_view bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        return FailureReason();
    }
    return FlushChecked(stream);
}

std::optional<std::string> FlushChecked(std::FILE* stream)
{
    errno = 0;
    // The error flag stays set after a failed write, so an earlier loss is reported even when this
    // flush itself succeeds.
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        return FailureReason();
    }
    return std::nullopt;
}
