#include "page_console.h"

#include <cstdio>

ReadFileResult PageConsole::Read(std::string_view path, std::size_t limit)
{
    ReadFileResult result;
    if (path != "-") {
        result.error = "the page reads its script from standard input only";
        return result;
    }
    char buffer[4096];
    std::size_t got = 0;
    while (result.bytes.size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        result.bytes.append(buffer, got);
    }
    if (result.bytes.size() > limit + 1) {
        result.bytes.resize(limit + 1);
    }
    return result;
}

// The page's standard output is a function of its own, which takes every
// byte; were one ever lost, it is said plainly, as the C library's reasons
// are not linked in.
std::optional<std::string> PageConsole::Write(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        return "the write failed";
    }
    return Finish();
}

std::optional<std::string> PageConsole::Finish()
{
    if (std::fflush(stdout) != 0) {
        return "the write failed";
    }
    return std::nullopt;
}

void PageConsole::Diagnose(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
