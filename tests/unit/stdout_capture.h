#ifndef TESTS_UNIT_STDOUT_CAPTURE_H
#define TESTS_UNIT_STDOUT_CAPTURE_H

#include <cstddef>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

// Sends everything written to the process's standard output (descriptor 1)
// into a temporary file for as long as it lives, and reads it back.
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        Dup2(FileNo(file), 1);
    }
    ~StdoutCapture()
    {
        Restore();
        std::fclose(file);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written since the capture began; ends the capture.
    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file);
        char buffer[4096];
        for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, got);
        }
        return text;
    }

private:
#if defined(_MSC_VER)
    // MSVC's C runtime deprecates tmpfile in favour of tmpfile_s.
    static std::FILE* TemporaryFile()
    {
        std::FILE* opened = nullptr;
        return tmpfile_s(&opened) == 0 ? opened : nullptr;
    }
#else
    static std::FILE* TemporaryFile() { return std::tmpfile(); }
#endif
#if defined(_WIN32)
    static int Dup(int fd) { return _dup(fd); }
    static int Dup2(int from, int to) { return _dup2(from, to); }
    static int Close(int fd) { return _close(fd); }
    static int FileNo(std::FILE* stream) { return _fileno(stream); }
#else
    static int Dup(int fd) { return dup(fd); }
    static int Dup2(int from, int to) { return dup2(from, to); }
    static int Close(int fd) { return close(fd); }
    static int FileNo(std::FILE* stream) { return fileno(stream); }
#endif

    void Restore()
    {
        if (saved >= 0) {
            Dup2(saved, 1);
            Close(saved);
            saved = -1;
        }
    }

    std::FILE* file = TemporaryFile();
    int saved = Dup(1);
};

#endif
