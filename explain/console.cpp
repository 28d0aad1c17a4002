/*
 * Sets up the standard streams, decides on colour and moves whole buffers in and out, with the
 * platform differences settled by the preprocessor.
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
    // Text mode would also take a Ctrl-Z byte in the input as its end.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool ColourWanted()
{
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
    const char* noColour = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as unset.
    if (noColour != nullptr && *noColour != '\0') {
        return false;
    }
#if defined(_WIN32)
    if (_isatty(_fileno(stdout)) == 0) {
        return false;
    }
    // A console shows ANSI colours only once asked to; an older one cannot.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a character device that is no console, such as NUL, which _isatty
    // lets through.
    return GetConsoleMode(out, &mode) != 0 &&
           SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}

ReadFileResult ReadFileBytes(std::string_view path, std::size_t limit)
{
    struct CloseFile {
        void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
    };
    ReadFileResult result;
    const bool standardInput = path == "-";
    // Owns only a file opened here, so standard input is still open on return.
    std::unique_ptr<std::FILE, CloseFile> opened;
    std::FILE* stream = stdin;
    if (!standardInput) {
        errno = 0;
        opened.reset(std::fopen(std::string(path).c_str(), "rb"));
        if (!opened) {
            result.error = std::generic_category().message(errno);
            return result;
        }
        stream = opened.get();
    }
    char buffer[4096];
    // At exactly limit bytes one more read is needed to tell whether the file ends there. With a
    // limit of 5000 and a file of 9000 bytes, two reads give 8192, cut below to 5001.
    while (result.bytes.size() <= limit) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
        result.bytes.append(buffer, got);
        if (got < sizeof buffer) {
            break;
        }
    }
    // A short read can mean the end or an error; bytes read before an error stay in the result
    // beside it.
    if (std::ferror(stream) != 0) {
        result.error = std::generic_category().message(errno != 0 ? errno : EIO);
    }
    if (result.bytes.size() > limit + 1) {
        result.bytes.resize(limit + 1);
    }
    return result;
}

bool WriteAll(std::FILE* stream, std::string_view bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}
