#ifndef TESTS_CAPTURE_STDOUT_CAPTURE_H
#define TESTS_CAPTURE_STDOUT_CAPTURE_H

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

// Sends everything written to the process's standard output (descriptor 1)
// into a temporary file for as long as it lives, and reads it back. When it
// cannot be set up it throws, which fails the test that uses it with the
// reason, rather than letting the test read from a capture that never began.
class StdoutCapture {
public:
    StdoutCapture()
    {
        if (!file) {
            Fail("cannot open a temporary file");
        }
        std::fflush(stdout);
        saved = Dup(1);
        if (saved < 0) {
            Fail("cannot duplicate descriptor 1");
        }
        if (Dup2(FileNo(file.get()), 1) < 0) {
            const int reason = errno;
            Close(saved);
            errno = reason;
            Fail("cannot redirect descriptor 1");
        }
    }
    ~StdoutCapture() { Restore(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    StdoutCapture(StdoutCapture&&) = delete;
    StdoutCapture& operator=(StdoutCapture&&) = delete;

    // Everything written since the capture began; ends the capture.
    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file.get());
        char buffer[4096];
        for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
            text.append(buffer, got);
        }
        return text;
    }

private:
    struct CloseFile {
        void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
    };

    [[noreturn]] static void Fail(const char* what)
    {
        throw std::runtime_error(std::string("StdoutCapture: ") + what + ": " +
                                 std::generic_category().message(errno));
    }

#if defined(_WIN32)
    // Windows' C runtime makes tmpfile's file in the root of the drive, where
    // a user may not write and where test programs running at once take the
    // same name. Instead: a file of a name no other has, made in the user's
    // temporary folder, deleted when it is closed ("D").
    static std::FILE* TemporaryFile()
    {
        wchar_t folder[MAX_PATH + 1];
        wchar_t path[MAX_PATH + 1];
        if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"out", 0, path) == 0) {
            errno = EACCES;
            return nullptr;
        }
        std::FILE* opened = nullptr;
        return _wfopen_s(&opened, path, L"w+bD") == 0 ? opened : nullptr;
    }
    static int Dup(int fd) { return _dup(fd); }
    static int Dup2(int from, int to) { return _dup2(from, to); }
    static int Close(int fd) { return _close(fd); }
    static int FileNo(std::FILE* stream) { return _fileno(stream); }
#else
    static std::FILE* TemporaryFile() { return std::tmpfile(); }
    static int Dup(int fd) { return dup(fd); }
    static int Dup2(int from, int to) { return dup2(from, to); }
    static int Close(int fd) { return close(fd); }
    static int FileNo(std::FILE* stream) { return fileno(stream); }
#endif

    void Restore() noexcept
    {
        if (saved >= 0) {
            std::fflush(stdout);
            Dup2(saved, 1);
            Close(saved);
            saved = -1;
        }
    }

    std::unique_ptr<std::FILE, CloseFile> file{TemporaryFile()};
    int saved = -1;
};

#endif
