#include "explain_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "script.h"

namespace {

struct CloseFile {
    void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

std::string ReadBack(std::FILE* stream)
{
    std::string text;
    std::rewind(stream);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        text.append(buffer, got);
    }
    return text;
}

struct Ran {
    int status = 0;
    std::string out;
    std::string err;
};

// slice_explain's whole run with its standard streams in temporary files,
// or its standard output the device named.
Ran Explain(const std::vector<std::string_view>& arguments, std::string_view input = "",
            const char* outputDevice = nullptr)
{
    const File in(std::tmpfile());
    const File err(std::tmpfile());
#if defined(_MSC_VER)
    std::FILE* device = nullptr;
    const File out(outputDevice != nullptr ? (fopen_s(&device, outputDevice, "wb") == 0 ? device : nullptr)
                                           : std::tmpfile());
#else
    const File out(outputDevice != nullptr ? std::fopen(outputDevice, "wb") : std::tmpfile());
#endif
    EXPECT_TRUE(in && out && err);
    if (!in || !out || !err) {
        return {};
    }
    std::fwrite(input.data(), 1, input.size(), in.get());
    std::rewind(in.get());
    Ran ran;
    StandardConsole console(in.get(), out.get(), err.get());
    ran.status = ExplainMain(arguments, {"slice_explain", "1.0"}, console);
    ran.out = outputDevice != nullptr ? "" : ReadBack(out.get());
    ran.err = ReadBack(err.get());
    return ran;
}

// A script of exactly size bytes that reads and runs: a statement, then a
// comment that fills it out.
std::string ScriptOfSize(std::size_t size)
{
    std::string script = "a = MakeList \"x\"\n#";
    script.resize(size - 1, 'x');
    return script + '\n';
}

// The limit holds at its edge, whichever way the script comes: a file or
// standard input.
TEST(ExplainMain, ReadsAScriptOfTheLimitsSizeAndRefusesOneByteMore)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "explain_main_test.slice";
    for (const std::size_t size : {script_limits::kScriptBytes, script_limits::kScriptBytes + 1}) {
        const bool fits = size == script_limits::kScriptBytes;
        SCOPED_TRACE(size);
        const std::string script = ScriptOfSize(size);
        ASSERT_EQ(script.size(), size);
        std::ofstream(file, std::ios::binary) << script;
        const std::string path = file.string();
        for (const Ran& ran : {Explain({path}), Explain({"-"}, script)}) {
            const std::string said = ran.err.substr(0, ran.err.find('\n'));
            EXPECT_EQ(ran.status, fits ? kSuccess : kUsageError) << said;
            if (fits) {
                EXPECT_TRUE(ran.out.starts_with("step 1 of 2: a = StringSlice{\"x\"}\n")) << ran.out;
                EXPECT_EQ(ran.err, "");
            } else {
                EXPECT_EQ(ran.out, "");
                EXPECT_TRUE(said.ends_with(":2:65520: error: a script is at most 65536 bytes")) << said;
            }
        }
    }
    std::filesystem::remove(file);
}

// Where the statuses meet: output that cannot be written says 4 whatever
// else went wrong, and every error still goes to standard error.
TEST(ExplainMain, GivesEachStatusWhereTheyMeet)
{
    constexpr std::string_view kDoesNotRead = "a = MakeList \"x\n";
    constexpr std::string_view kStopsAsItRuns = "a = MakeList \"x\"\nb = Prefix a 2\n";
    const struct {
        std::string_view why;
        std::vector<std::string_view> arguments;
        std::string_view input;
        bool outputFull;
        int status;
        std::string_view errorSays;
    } cases[] = {
        {"a script that runs", {"--format=json", "-"}, "a = MakeList \"x\"\n", false, kSuccess, ""},
        {"a script that stops as it runs",
         {"--format=json", "-"},
         kStopsAsItRuns,
         false,
         kRunError,
         "Prefix 2"},
        {"a script that does not read", {"--format=json", "-"}, kDoesNotRead, false, kUsageError, "missing"},
        {"a bad command line", {"--format=png"}, "", false, kUsageError, "unknown format"},
        {"a script that runs, output full",
         {"--format=json", "-"},
         "a = MakeList \"x\"\n",
         true,
         kOutputError,
         "cannot write"},
        {"a script that stops, output full",
         {"--format=json", "-"},
         kStopsAsItRuns,
         true,
         kOutputError,
         "Prefix 2"},
        {"a script that does not read, as JSON, output full",
         {"--format=json", "-"},
         kDoesNotRead,
         true,
         kOutputError,
         "missing"},
        {"a script that does not read, as text, output full",
         {"-"},
         kDoesNotRead,
         true,
         kUsageError,
         "missing"},
        {"help, output full", {"--help"}, "", true, kOutputError, "cannot write"},
    };
    for (const auto& [why, arguments, input, outputFull, status, errorSays] : cases) {
        SCOPED_TRACE(why);
        if (outputFull && !std::filesystem::exists("/dev/full")) {
            std::printf("skipped (%s): no /dev/full here\n", std::string(why).c_str());
            continue;
        }
        const Ran ran = Explain(arguments, input, outputFull ? "/dev/full" : nullptr);
        EXPECT_EQ(ran.status, status) << ran.err;
        EXPECT_NE(ran.err.find(errorSays), std::string::npos) << ran.err;
        if (outputFull && status == kOutputError) {
            EXPECT_TRUE(
                ran.err.ends_with("slice_explain: cannot write standard output: No space left on device\n"))
                << ran.err;
        }
    }
}

// Answers piped to --predict: each line is an answer, the last one too
// where no line feed ends it, whatever line end the others have; the run
// reads the same as with every line ended.
TEST(ExplainMain, TakesEveryPipedAnswer)
{
    const struct {
        std::string_view why;
        std::string_view answers;
        std::string_view score;
        bool asEnded;  // the transcript is that of "2\n1\n"
    } cases[] = {
        {"every line ended", "2\n1\n", "You predicted 1 of 2 right.\n", true},
        {"the last line with no line feed", "2\n1", "You predicted 1 of 2 right.\n", true},
        {"lines ended CR LF", "2\r\n1\r\n", "You predicted 1 of 2 right.\n", true},
        {"CR LF, the last line with no line end", "2\r\n1", "You predicted 1 of 2 right.\n", true},
        {"not an answer, then the last with no line feed", "x\n2\n2", "You predicted 2 of 2 right.\n", false},
        {"one answer, with no line feed", "2", "You predicted 1 of 1 right.\n", false},
        {"no answers", "", "You predicted 0 of 0 right.\n", false},
    };
    const Ran ended = Explain({"--predict"}, "2\n1\n");
    for (const auto& [why, answers, score, asEnded] : cases) {
        SCOPED_TRACE(why);
        const Ran ran = Explain({"--predict"}, answers);
        EXPECT_EQ(ran.status, kSuccess) << ran.err;
        EXPECT_EQ(ran.err, "");
        EXPECT_TRUE(ran.out.ends_with(std::string("The answers have ended: no more steps are shown.\n\n") +
                                      std::string(score)))
            << ran.out;
        if (asEnded) {
            EXPECT_EQ(ran.out, ended.out);
        }
    }
    EXPECT_NE(ended.out.find("Your answer (1 to 2): 1\nNot so."), std::string::npos) << ended.out;
}

}  // namespace
