#include "console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace
