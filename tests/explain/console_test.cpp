#include "console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct CloseFile {
    void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// fopen, which MSVC deprecates for its fopen_s.
File Open(const char* path, const char* mode)
{
#if defined(_MSC_VER)
    std::FILE* opened = nullptr;
    return File(fopen_s(&opened, path, mode) == 0 ? opened : nullptr);
#else
    return File(std::fopen(path, mode));
#endif
}

// What slice_explain's output meets: a write that fails at once, and one the
// stream buffers and that fails only when flushed. Each must give the
// system's reason, which the program reports.
TEST(Console, SaysWhyAStreamCannotBeWritten)
{
    const std::string tooBigToBuffer(std::size_t{1} << 16U, 'x');
    const struct {
        std::string_view why;
        const char* path;
        const char* mode;
        std::string_view bytes;
        std::optional<std::string> reason;
    } cases[] = {
        {"a full device, a write too big to buffer", "/dev/full", "wb", tooBigToBuffer,
         "No space left on device"},
        {"a full device, a short write kept in the buffer until the flush", "/dev/full", "wb", "x\n",
         "No space left on device"},
        {"a stream open for reading only", SLICE_DEMO_EXPECTED_OUTPUT, "rb", "x\n", "Bad file descriptor"},
        {"a stream that takes the bytes", "", "", "x\n", std::nullopt},
    };
    for (const auto& [why, path, mode, bytes, reason] : cases) {
        SCOPED_TRACE(why);
        if (std::string_view(path) == "/dev/full" && !std::filesystem::exists(path)) {
            std::printf("skipped (%s): no /dev/full here\n", std::string(why).c_str());
            continue;
        }
        const File stream = *path == '\0' ? File(std::tmpfile()) : Open(path, mode);
        ASSERT_TRUE(stream);
        EXPECT_EQ(WriteAll(stream.get(), bytes), reason);
        // Once a write is lost, the stream stays failed.
        EXPECT_EQ(FlushChecked(stream.get()).has_value(), reason.has_value());
    }
}

// The answers --predict reads, a line at a time, as a pipe or a file gives
// them: the last line counts whether or not a line feed ends it.
TEST(Console, ReadsEachLineOfTheAnswers)
{
    const struct {
        std::string_view why;
        std::string_view bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"lines each ended by a line feed", "2\n1\n", {"2", "1"}},
        {"the last line with no line feed", "2\n1", {"2", "1"}},
        {"lines ended CR LF", "2\r\n1\r\n", {"2", "1"}},
        {"CR LF, the last line with no line end", "2\r\n1", {"2", "1"}},
        {"an empty line is a line", "\n1", {"", "1"}},
        {"a line of one byte", "1", {"1"}},
        {"nothing", "", {}},
    };
    for (const auto& [why, bytes, lines] : cases) {
        SCOPED_TRACE(why);
        const File stream(std::tmpfile());
        ASSERT_TRUE(stream);
        std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
        std::rewind(stream.get());
        std::vector<std::string> read;
        while (const std::optional<std::string> line = ReadLineFrom(stream.get())) {
            read.push_back(*line);
        }
        EXPECT_EQ(read, lines);
    }
}

}  // namespace
