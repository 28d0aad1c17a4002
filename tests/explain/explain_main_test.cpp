#include "explain_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "predict_writer.h"
#include "routine_code.h"
#include "run_writer.h"
#include "script.h"
#include "script_reader.h"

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

const ExplainProgram kSliceExplain{.name = "slice_explain", .version = "1.0", .predict = MakePredictWriter};

// slice_explain's whole run, or the program's, with its standard streams in
// temporary files, or its standard output the device named.
Ran Explain(const std::vector<std::string_view>& arguments, std::string_view input = "",
            const char* outputDevice = nullptr, const ExplainProgram& program = kSliceExplain)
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
    ran.status = ExplainMain(arguments, program, console);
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

// A program with no terminal to ask in (the page's) refuses --predict as a
// bad command line, before it writes anything of the run.
TEST(ExplainMain, RefusesPredictWithoutItsWriter)
{
    const Ran ran = Explain({"--predict"}, "", nullptr, {.name = "explain_web", .version = "1.0"});
    EXPECT_EQ(ran.status, kUsageError);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with("explain_web: --predict asks in a terminal, which explain_web has not\n"))
        << ran.err;
}

// Answers piped to --predict: each line is an answer, the last one too
// where no line feed ends it, whatever line end the others have; the run
// reads the same as with every line ended.
TEST(ExplainMain, TakesEveryPipedAnswer)
{
    const struct {
        std::string_view why;
        std::string_view answers;
        std::string_view ending;
        bool asEnded;  // the transcript is that of "2\n1\n"
    } cases[] = {
        {"every line ended", "2\n1\n",
         "6 questions unanswered: no more steps are shown.\n\nYou predicted 0 of 2 right.\n", true},
        {"the last line with no line feed", "2\n1",
         "6 questions unanswered: no more steps are shown.\n\nYou predicted 0 of 2 right.\n", true},
        {"lines ended CR LF", "2\r\n1\r\n",
         "6 questions unanswered: no more steps are shown.\n\nYou predicted 0 of 2 right.\n", true},
        {"CR LF, the last line with no line end", "2\r\n1",
         "6 questions unanswered: no more steps are shown.\n\nYou predicted 0 of 2 right.\n", true},
        {"not an answer, then the last with no line feed", "x\n1\n1",
         "6 questions unanswered: no more steps are shown.\n\nYou predicted 1 of 2 right.\n", false},
        {"one answer, with no line feed", "1",
         "7 questions unanswered: no more steps are shown.\n\nYou predicted 1 of 1 right.\n", false},
        {"no answers", "",
         "8 questions unanswered: no more steps are shown.\n\nYou predicted 0 of 0 right.\n", false},
        {"all but one", "1\n1\n1\n1\n1\n1\n1\n",
         "1 question unanswered: no more steps are shown.\n\nYou predicted 4 of 7 right.\n", false},
    };
    const Ran ended = Explain({"--predict"}, "2\n1\n");
    for (const auto& [why, answers, ending, asEnded] : cases) {
        SCOPED_TRACE(why);
        const Ran ran = Explain({"--predict"}, answers);
        EXPECT_EQ(ran.status, kSuccess) << ran.err;
        EXPECT_EQ(ran.err, "");
        // The diagnosis's summary follows the score.
        const std::string_view said =
            std::string_view(ran.out).substr(ran.out.rfind("\nThe answers have ended, "));
        EXPECT_TRUE(said.starts_with("\nThe answers have ended, " + std::string(ending))) << ran.out;
        if (asEnded) {
            EXPECT_EQ(ran.out, ended.out);
        }
    }
}

// What an answer is taken as, and what a bad one is shown as: white space
// around a number is no fault; a bad answer is shown cut to 20 characters,
// never within one, and a byte that starts no character as '?', so that
// the terminal is never written invalid UTF-8. Step 3's right answer is 1.
TEST(ExplainMain, TakesAnAnswerAndShowsABadOneCut)
{
    const std::string accents = Repeated("\xc3\xa9", 21);
    const struct {
        std::string_view why;
        std::string answers;
        std::string shown;  // the bad answer as written, else empty
        bool right;
    } cases[] = {
        {"spaces before", "  1\n", "", true},
        {"spaces after", "1  \n", "", true},
        {"tabs around", "\t1\t\n", "", true},
        {"spaces around a wrong one", " 2 \n", "", false},
        {"spaces inside", "1 1\n1\n", "'1 1'", true},
        {"a long number", std::string(23, '9') + "\n1\n", "'" + std::string(20, '9') + "...'", true},
        {"two-byte characters", accents + "\n1\n", "'" + accents.substr(0, 40) + "...'", true},
        {"a two-byte character at the cut", std::string(19, 'a') + "\xc3\xa9\xc3\xa9\n1\n",
         "'" + std::string(19, 'a') + "\xc3\xa9...'", true},
        {"a character cut in half", "ab\xc3\n1\n",
         "'ab?"
         "'",
         true},
        {"bytes that start no character", "\xff\xfe\xed\xa0\x80\n1\n",
         "'?"
         "?"
         "?"
         "?"
         "?'",
         true},
    };
    for (const auto& [why, answers, shown, right] : cases) {
        SCOPED_TRACE(why);
        const Ran ran = Explain({"--predict"}, answers);
        EXPECT_EQ(ran.status, kSuccess) << ran.err;
        const bool refused = ran.out.find("is not an answer") != std::string::npos;
        EXPECT_EQ(refused, !shown.empty()) << ran.out;
        if (!shown.empty()) {
            EXPECT_NE(ran.out.find("\n" + shown + " is not an answer: give the number"), std::string::npos)
                << ran.out;
        }
        EXPECT_NE(ran.out.find(right ? "Question 1: Right.\n" : "Question 1: Not so."), std::string::npos)
            << ran.out;
    }
}

// A step's verdicts come once all its questions are answered, since a why
// tells what the step does and so answers the questions after it.
TEST(ExplainMain, GivesAStepsVerdictsAfterItsLastAnswer)
{
    const Ran ran = Explain({"--predict"}, "1\n1\n1\n1\n1\n1\n1\n1\n");
    ASSERT_EQ(ran.status, kSuccess) << ran.err;
    int asked = 0;
    for (std::size_t before = ran.out.find("Before step"); before != std::string::npos;
         before = ran.out.find("Before step", before + 1)) {
        ++asked;
        const std::size_t shown = ran.out.find("\nstep ", before);
        const std::string_view step = std::string_view(ran.out).substr(before, shown - before);
        const std::size_t lastAnswer = step.rfind("Your answer");
        const std::size_t firstVerdict = step.find("Question 1: ");
        ASSERT_NE(lastAnswer, std::string_view::npos) << step;
        ASSERT_NE(firstVerdict, std::string_view::npos) << step;
        EXPECT_LT(lastAnswer, firstVerdict) << step;
        EXPECT_EQ(step.substr(lastAnswer).find("Your answer", 1), std::string_view::npos) << step;
    }
    EXPECT_EQ(asked, 5);
}

// Everything --predict writes keeps within --width, the prompts and the
// options as well as the whys; only a routine's code is shown as written.
TEST(ExplainMain, WrapsWhatItAsksToTheWidth)
{
    std::vector<std::string> codeLines;
    for (const RoutineCode& routine : RoutineCodes()) {
        for (std::string_view rest = routine.code; !rest.empty(); rest.remove_prefix(rest.find('\n') + 1)) {
            codeLines.push_back("  " + std::string(rest.substr(0, rest.find('\n'))));
        }
    }
    for (const std::string_view width : {"--width=40", "--width=36"}) {
        SCOPED_TRACE(width);
        const Ran ran = Explain({"--predict", width}, "2\n1\nx\n9\n 1\n1\n2\n1\n");
        ASSERT_EQ(ran.status, kSuccess) << ran.err;
        const std::size_t columns = std::stoul(std::string(width.substr(8)));
        std::size_t start = 0;
        for (std::size_t end = ran.out.find('\n'); end != std::string::npos;
             start = end + 1, end = ran.out.find('\n', start)) {
            const std::string line = ran.out.substr(start, end - start);
            if (std::ranges::find(codeLines, line) == codeLines.end()) {
                EXPECT_LE(line.size(), columns) << line;
            }
        }
        EXPECT_NE(ran.out.find("What is main's `strSlice` once\nUpdateSlice returns?\n"), std::string::npos)
            << ran.out;
    }
}

// Before a step, the memory as it is then: after a routine's call, without
// the routine's frame and the block that went with it, which the picture of
// the call still shows.
TEST(ExplainMain, ShowsTheMemoryBeforeAStepAsItIs)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "explain_main_test_predict.slice";
    std::ofstream(file, std::ios::binary)
        << "a = MakeList \"x\" \"y\"\nGrowSlice a \"z\"\na = Append a \"w\"\n";
    const Ran ran = Explain({"--predict", file.string()}, "1\n1\n1\n1\n1\n1\n");
    std::filesystem::remove(file);
    ASSERT_EQ(ran.status, kSuccess) << ran.err;
    EXPECT_NE(ran.out.find("Before step 2 of 4: GrowSlice(a, \"z\")\n"
                           "Before it, memory is as the picture above shows.\n"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("Before step 3 of 4: a = a.Append(\"w\")\n"
                           "Before it, memory is:\n"
                           "\n"
                           "  main        a  len 2     cap 2     --> block 1\n"
                           "\n"
                           "  block 1   \"x\" \"y\"\n"
                           "            ^== ===  main a\n"
                           "\n"
                           "Where does Append write \"w\"?\n"),
              std::string::npos)
        << ran.out;
}

// Answers the run has no question for, or no such option, are found
// before any of the document is written: a usage error, and no document.
TEST(ExplainMain, RefusesAnswersTheRunCannotTake)
{
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view error;
    } cases[] = {
        {{"--format=json", "--answers=2,3"},
         "--answers: answer 2 is 3, but question 2, before step 4, has 2 options"},
        {{"--format=json-lines", "--answers=1,1,1,1,1,1,1,1,1"},
         "--answers gives 9 answers, but the run asks 8 questions"},
        {{"--format=json+svg", "--script=raw_elements", "--answers=1,1,1,1,1"},
         "--answers gives 5 answers, but the run asks 4 questions"},
        // With --predict=output, the answers are the line questions'.
        {{"--format=json", "--predict=output", "--answers=1,1,1,1"},
         "--answers gives 4 answers, but the run asks 3 questions"},
        {{"--format=json-lines", "--predict=output", "--answers=1,1,4"},
         "--answers: answer 3 is 4, but question 3, before step 8, has 3 options"},
    };
    for (const auto& [arguments, error] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const Ran ran = Explain(arguments);
        EXPECT_EQ(ran.status, kUsageError);
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(ran.err.starts_with("slice_explain: " + std::string(error) + "\n")) << ran.err;
    }
    const Ran taken = Explain({"--format=json", "--answers=1,1,1,1,1,1,1,1"});
    EXPECT_EQ(taken.status, kSuccess) << taken.err;
    const Ran lines = Explain({"--format=json", "--predict=output", "--answers=1,1,1"});
    EXPECT_EQ(lines.status, kSuccess) << lines.err;
    EXPECT_NE(lines.out.find("\"diagnosis\":{\"answered\":3,"), std::string::npos) << lines.out;
}

// A learner who answers as one rule throughout, where it gives an option,
// else rightly: once the answers fit it at long enough odds, each wrong
// answer's verdict names it, with the steps so far; the end names it, and
// the shipped script to run to see it shown wrong.
TEST(ExplainMain, NamesTheRuleTheAnswersFitAsTheyComeAndAtTheEnd)
{
    constexpr std::string_view kRule = "a routine's changes reach the caller's view";
    class AsTheRule final : public RunWriter {
    public:
        [[nodiscard]] bool Asks() const override { return true; }
        void Step(const StepPicture& /*step*/, std::span<const Question> questions) override
        {
            for (const Question& question : questions) {
                const auto given = std::ranges::find_if(question.options, [](const QuestionOption& option) {
                    return std::ranges::find(option.misconceptions, Misconception::kByReference) !=
                           option.misconceptions.end();
                });
                const auto right = std::ranges::find(question.options, true, &QuestionOption::right);
                answers += std::to_string((given != question.options.end() ? given : right) -
                                          question.options.begin() + 1) +
                           "\n";
            }
        }
        void End(const RunEnd& /*end*/) override {}
        std::string answers;
    } asTheRule;
    static_cast<void>(
        WriteRun(ReadScript(ShippedText("demo_run")).script, std::nullopt, kDefaultSeed, asTheRule));
    const Ran ran = Explain({"--predict", "--width=200"}, asTheRule.answers);
    EXPECT_EQ(ran.status, kSuccess) << ran.err;
    const std::string soFar = "Your answers so far fit \"" + std::string(kRule) + "\" (steps ";
    EXPECT_NE(ran.out.find(soFar + "3, 4 and 7).\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find(soFar + "3, 4, 7 and 8).\n"), std::string::npos) << ran.out;
    // The verdicts of the first two, before the odds were long enough, do not.
    EXPECT_EQ(ran.out.find(soFar + "3"), ran.out.find(soFar + "3, 4 and 7)")) << ran.out;
    EXPECT_NE(ran.out.find("right.\nThroughout, your answers fit \"" + std::string(kRule) +
                           "\" (steps 3, 4, 7 and 8): no answer went against it. To see it shown wrong, "
                           "run:\n  slice_explain --script=demo_run\nYour answers rule out:\n"),
              std::string::npos)
        << ran.out;
}

// The seed picks the order of the options, in the terminal and in the JSON
// alike: the same seed, the same order; another, another order of the same
// options.
TEST(ExplainMain, OrdersTheOptionsByTheSeed)
{
    for (const std::string_view format : {"--predict", "--format=json"}) {
        SCOPED_TRACE(format);
        const std::string_view answers = "1\n1\n1\n1\n1\n1\n";
        const Ran byDefault = Explain({format}, answers);
        EXPECT_EQ(Explain({format, "--seed=1"}, answers).out, byDefault.out);
        const Ran seeded = Explain({format, "--seed=12345"}, answers);
        EXPECT_EQ(Explain({format, "--seed=12345"}, answers).out, seeded.out);
        EXPECT_NE(seeded.out, byDefault.out);
        if (format == "--format=json") {
            EXPECT_EQ(seeded.out.size(), byDefault.out.size());
        }
    }
}

// --predict=output on the demo, whose lines 3, 5 and 6 are asked, the
// right options 2, 2 and 3: the code first, each line asked in turn, the
// verdicts once all are answered, then the run from the step of the first
// line predicted wrongly; where the answers end first, nothing more.
TEST(ExplainMain, PredictsTheOutputFromTheCodeAlone)
{
    const struct {
        std::string_view why;
        std::string_view answers;
        std::string_view ending;
        int firstShown;  // the step the run is shown from; 0 for none
    } cases[] = {
        {"every line right", "2\n2\n3\n",
         "Every line as you predicted: no step need be shown.\n\nYou predicted 3 of 3 right.\n", 0},
        {"a wrong line last", "2\n2\n1\n", "You predicted 2 of 3 right.\n", 8},
        {"the first line wrong", "1\n2\n3\n", "You predicted 2 of 3 right.\n", 4},
        {"a bad answer asked again", "x\n2\n1\n3\n", "You predicted 2 of 3 right.\n", 7},
        {"answers that end after one", "1\n",
         "The answers have ended, 2 questions unanswered: no more steps are shown.\n\n"
         "You predicted 0 of 1 right.\n",
         0},
        {"no answers", "",
         "The answers have ended, 3 questions unanswered: no more steps are shown.\n\n"
         "You predicted 0 of 0 right.\n",
         0},
    };
    for (const auto& [why, answers, ending, firstShown] : cases) {
        SCOPED_TRACE(why);
        const Ran ran = Explain({"--predict=output"}, answers);
        EXPECT_EQ(ran.status, kSuccess) << ran.err;
        EXPECT_EQ(ran.err, "");
        EXPECT_TRUE(
            ran.out.starts_with("What does this run print? main's statements, a step each:\n"
                                "  step 1: strSlice = StringSlice{\"aaa\", \"bbb\", \"ccc\", \"ddd\"}\n"))
            << ran.out;
        const std::size_t verdicts = ran.out.find("\nLine 3: ", ran.out.find("Your answer ("));
        const std::size_t lastAnswer = ran.out.rfind("Your answer (");
        if (!answers.empty()) {
            EXPECT_LT(lastAnswer, verdicts) << "a verdict before the last answer";
        }
        // The score and the summary come last, after the run shown if any.
        const std::size_t score = ran.out.find(ending);
        ASSERT_NE(score, std::string::npos) << ran.out;
        EXPECT_EQ(ran.out.find("Your answers ", score) != std::string::npos, !answers.empty()) << ran.out;
        const std::size_t shown = ran.out.find("\nstep ");
        if (firstShown == 0) {
            EXPECT_EQ(shown, std::string::npos) << ran.out;
            continue;
        }
        const std::string from = "\nstep " + std::to_string(firstShown) + " of 9: ";
        EXPECT_EQ(shown, ran.out.find(from)) << ran.out;
        EXPECT_NE(ran.out.find("\nThe run from step " + std::to_string(firstShown) + ","), std::string::npos)
            << ran.out;
        EXPECT_NE(ran.out.find("refers to it any more (`strSlice` is gone).\n\n" + std::string(ending)),
                  std::string::npos)
            << ran.out;
    }
}

// --predict=steps is --predict, byte for byte.
TEST(ExplainMain, PredictsStepsUnlessToldOtherwise)
{
    const std::string_view answers = "2\n1\nx\n9\n 1\n1\n2\n1\n2\n1\n";
    EXPECT_EQ(Explain({"--predict=steps"}, answers).out, Explain({"--predict"}, answers).out);
}

// Everything --predict=output writes keeps within --width but the
// routines' code, main's statements too.
TEST(ExplainMain, WrapsWhatItAsksOfTheOutputToTheWidth)
{
    std::vector<std::string> codeLines;
    for (const RoutineCode& routine : RoutineCodes()) {
        for (std::string_view rest = routine.code; !rest.empty(); rest.remove_prefix(rest.find('\n') + 1)) {
            codeLines.push_back("  " + std::string(rest.substr(0, rest.find('\n'))));
        }
    }
    const Ran ran = Explain({"--predict=output", "--width=36"}, "1\n2\n2\n");
    ASSERT_EQ(ran.status, kSuccess) << ran.err;
    std::size_t start = 0;
    for (std::size_t end = ran.out.find('\n'); end != std::string::npos;
         start = end + 1, end = ran.out.find('\n', start)) {
        const std::string line = ran.out.substr(start, end - start);
        if (std::ranges::find(codeLines, line) == codeLines.end()) {
            EXPECT_LE(line.size(), 36U) << line;
        }
    }
    EXPECT_NE(ran.out.find("\nstep 4 of 9: "), std::string::npos) << ran.out;
}

}  // namespace
