#ifndef WEB_PAGE_CONSOLE_H
#define WEB_PAGE_CONSOLE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "explain_main.h"

// The page's console: standard input, output and error as the page's WASI
// gives them, and nothing else. It opens no file and asks no terminal, so
// that the page's module carries none of the C library's file handling or
// its messages.
class PageConsole final : public Console {
public:
    [[nodiscard]] ReadFileResult Read(std::string_view path, std::size_t limit) override;
    [[nodiscard]] std::optional<std::string> Write(std::string_view bytes) override;
    [[nodiscard]] std::optional<std::string> Finish() override;
    void Diagnose(std::string_view text) override;
    [[nodiscard]] bool ColourWanted() override { return false; }
    // The page asks its own questions: none are read here.
    [[nodiscard]] std::optional<std::string> ReadLine() override { return std::nullopt; }
    [[nodiscard]] bool AnswersTyped() override { return false; }
};

#endif
