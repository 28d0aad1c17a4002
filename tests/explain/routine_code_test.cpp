// What the explainer shows of each routine is what slice_demo is compiled
// from: each definition is read again here from the source folder's header
// and must be what the build took, and what --help and --predict show.

#include "routine_code.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "explain_main.h"
#include "help_text.h"
#include "predict_writer.h"

namespace {

constexpr std::string_view kRoutines[] = {"UpdateSlice", "GrowSlice"};

std::string RoutinesHeader()
{
    std::ifstream file(std::string(SLICE_SOURCE_DIR) + "/demo/slice_routines.h", std::ios::binary);
    EXPECT_TRUE(file) << "cannot read demo/slice_routines.h";
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::erase(text, '\r');
    return text;
}

// The routine's definition in the header: the line that names it with its
// parameters and is no declaration, with a template line before it, through
// the first closing brace at column 0.
std::string DefinitionIn(const std::string& header, std::string_view routine)
{
    const std::string name = " " + std::string(routine) + "(";
    for (std::size_t at = header.find(name); at != std::string::npos; at = header.find(name, at + 1)) {
        std::size_t start = header.rfind('\n', at) + 1;
        const std::size_t end = header.find('\n', at);
        if (header.compare(end - 1, 1, ";") == 0) {
            continue;
        }
        const std::size_t before = start < 2 ? 0 : header.rfind('\n', start - 2) + 1;
        if (header.compare(before, 9, "template ") == 0) {
            start = before;
        }
        const std::size_t close = header.find("\n}\n", end - 1);
        return close == std::string::npos ? "" : header.substr(start, close + 3 - start);
    }
    return "";
}

// The code as the explainer shows it, each line indented.
std::string Indented(std::string_view code)
{
    std::string indented;
    for (std::size_t start = 0; start < code.size();) {
        const std::size_t end = code.find('\n', start) + 1;
        indented += "  " + std::string(code.substr(start, end - start));
        start = end;
    }
    return indented;
}

std::size_t Count(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

TEST(RoutineCode, IsEachDefinitionAsTheHeaderHoldsIt)
{
    const std::string header = RoutinesHeader();
    EXPECT_EQ(RoutineCodes().size(), std::size(kRoutines));
    for (const std::string_view routine : kRoutines) {
        SCOPED_TRACE(routine);
        const RoutineCode* code = FindRoutineCode(routine);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->source, "demo/slice_routines.h");
        const std::string definition = DefinitionIn(header, routine);
        ASSERT_NE(definition, "") << "no definition of " << routine << " in demo/slice_routines.h";
        EXPECT_EQ(code->code, definition);
    }
    EXPECT_EQ(FindRoutineCode("main"), nullptr);
}

TEST(RoutineCode, HelpShowsEachDefinition)
{
    const std::string header = RoutinesHeader();
    const std::string help = HelpText();
    for (const std::string_view routine : kRoutines) {
        EXPECT_EQ(Count(help, Indented(DefinitionIn(header, routine))), 1U) << routine << " in\n" << help;
    }
}

// A terminal that answers every question with its first option.
class AnsweringConsole final : public Console {
public:
    explicit AnsweringConsole(std::string script) : script_(std::move(script)) {}
    ReadFileResult Read(std::string_view /*path*/, std::size_t /*limit*/) override
    {
        return {script_, std::nullopt};
    }
    std::optional<std::string> Write(std::string_view bytes) override
    {
        out += bytes;
        return std::nullopt;
    }
    std::optional<std::string> Finish() override { return std::nullopt; }
    void Diagnose(std::string_view text) override { out += text; }
    bool ColourWanted() override { return false; }
    std::optional<std::string> ReadLine() override { return "1"; }
    bool AnswersTyped() override { return false; }

    std::string out;

private:
    std::string script_;
};

// Each routine's code once in a run, between the heading of the first step
// that calls it and that step's first question.
TEST(RoutineCode, PredictShowsEachDefinitionBeforeTheFirstQuestionAboutIt)
{
    AnsweringConsole console(R"(s = MakeList "aaa" "bbb"
UpdateSlice s "bbb"
UpdateSlice s "aaa"
GrowSlice s "ccc"
GrowSlice s "ddd"
)");
    const std::string_view arguments[] = {"--predict", "calls.slice"};
    ASSERT_EQ(ExplainMain(arguments,
                          {.name = "slice_explain", .version = "1.0", .predict = MakePredictWriter}, console),
              kSuccess)
        << console.out;
    const std::string header = RoutinesHeader();
    for (const std::string_view routine : kRoutines) {
        SCOPED_TRACE(routine);
        const std::string shown = Indented(DefinitionIn(header, routine));
        EXPECT_EQ(Count(console.out, shown), 1U) << console.out;
        const std::size_t heading = console.out.find(": " + std::string(routine) + "(s, ");
        const std::size_t at = console.out.find(shown);
        ASSERT_NE(heading, std::string::npos);
        EXPECT_LT(heading, at);
        EXPECT_LT(at, console.out.find("Your answer", heading));
    }
}

}  // namespace
