#include "line_questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "script_reader.h"
#include "wrong_machines.h"

namespace {

// The line questions of a run, by line, each machine advanced in step with
// it as the pipeline does.
std::map<int, Question> LineQuestionsOf(std::string_view source, std::uint64_t seed = kDefaultSeed)
{
    const ReadResult read = ReadScript(source);
    EXPECT_TRUE(read.errors.empty());
    WrongMachines machines;
    int lines = 0;
    std::map<int, Question> asked;
    std::ignore =
        Explain(read.script, [&](const StepPicture&, const StepFacts& facts, const StepRecord& record) {
            const std::vector<RuleOutcome> whole = machines.Step(record, facts);
            lines += record.printed ? 1 : 0;
            if (std::optional<Question> question = LineQuestionOf(record, facts, whole, lines, seed)) {
                EXPECT_TRUE(record.printed) << record.code;
                asked.emplace(lines, std::move(*question));
            }
        });
    return asked;
}

// A question as a learner reads it, its options in the order of their
// words, each marked right (*) or wrong (-) with the rules that give it.
std::string Read(const Question& question)
{
    std::vector<std::string> options;
    for (const QuestionOption& option : question.options) {
        std::string rules;
        for (const Misconception rule : option.misconceptions) {
            rules += std::string(rules.empty() ? "" : "; ") + std::string(RowOf(rule).name);
        }
        options.push_back((option.right ? "* " : "- ") + option.text +
                          (option.right ? "" : " <" + rules + ">") + "\n");
    }
    std::ranges::sort(options, {}, [](const std::string& option) { return option.substr(2); });
    std::string read = question.prompt + "\n";
    for (const std::string& option : options) {
        read += option;
    }
    return read;
}

// The demo's lines as the output mode asks them: a line no wrong rule's run
// prints otherwise is not asked; a rule whose run stopped prints nothing.
TEST(LineQuestions, AskTheDemosLinesInWords)
{
    const std::map<int, Question> asked = LineQuestionsOf(ShippedText("demo_run"));
    std::map<int, std::string> read;
    for (const auto& [line, question] : asked) {
        read[line] = Read(question);
    }
    const std::map<int, std::string> want{
        {3, "Line 3: which line does `PrintLine(\"After function UpdateSlice: \", strSlice)` print?\n"
            "* After function UpdateSlice:  [aaa bbb ccc ddd]\n"
            "- After function UpdateSlice:  [aaa bbb] <a routine's changes reach the caller's view>\n"},
        {5, "Line 5: which line does `GrowSlice(strSlice, \"eee\")` print?\n"
            "- Nothing: the run stops before this line <a full view cannot be appended to>\n"
            "* [aaa bbb ccc ddd eee]\n"},
        {6,
         "Line 6: which line does `PrintLine(\"After function GrowSlice: \", strSlice)` print?\n"
         "- After function GrowSlice:  [aaa bbb ccc ddd eee] <a routine's changes reach the caller's view>\n"
         "* After function GrowSlice:  [aaa bbb ccc ddd]\n"
         "- Nothing: the run stops before this line <a full view cannot be appended to>\n"},
    };
    EXPECT_EQ(read, want);
    // The why of a wrong line says what its rule prints and the real rule.
    const std::vector<QuestionOption>& options = asked.at(3).options;
    const auto wrong = std::ranges::find(options, false, &QuestionOption::right);
    EXPECT_EQ(wrong->why,
              "If a routine's changes reach the caller's view, it would print After function "
              "UpdateSlice:  [aaa bbb]. In fact PrintLine prints each view up to its len, and "
              "`strSlice` is len 4, cap 4, block 1 here: it prints After function UpdateSlice:  [aaa bbb "
              "ccc ddd].");
    // The right option names the rules whose runs print it too, which an
    // answer to it keeps.
    const auto right = std::ranges::find_if(options, &QuestionOption::right);
    EXPECT_EQ(right->misconceptions.size(), std::size(kMisconceptions) - 1);
    EXPECT_EQ(std::ranges::count(right->misconceptions, Misconception::kByReference), 0);
}

TEST(LineQuestions, OfferEachLineOnceAndNothingOnceForEveryRunStopped)
{
    const struct {
        std::string_view why;
        std::string_view script;
        int line;
        std::string_view read;
    } cases[] = {
        {"a run stopped steps before the line and one stopped by it, as one Nothing",
         "a = MakeList \"x\" \"y\"\n"
         "c = Append a \"w\"\n"
         "b = a\n"
         "a = MakeList \"z\"\n"
         "PrintLine \"b: \" b\n",
         1,
         "Line 1: which line does `PrintLine(\"b: \", b)` print?\n"
         "- Nothing: the run stops before this line <a full view cannot be appended to; a block is freed "
         "when the view that made it goes>\n"
         "* b:  [x y]\n"
         "- b:  [z y] <assigning a list overwrites the view's block>\n"
         "- b:  [z] <assigning a view links the two names>\n"},
        {"two rules that print the same line, as one option naming both",
         "a = MakeList \"x\" \"y\" \"z\"\n"
         "b = Prefix a 1\n"
         "c = Append b \"w\"\n"
         "PrintLine \"a: \" a\n",
         1,
         "Line 1: which line does `PrintLine(\"a: \", a)` print?\n"
         "* a:  [x w z]\n"
         "- a:  [x y z] <Append always makes a new block; Prefix copies its slots>\n"},
    };
    for (const auto& [why, script, line, read] : cases) {
        SCOPED_TRACE(why);
        const std::map<int, Question> asked = LineQuestionsOf(script);
        ASSERT_TRUE(asked.contains(line));
        EXPECT_EQ(Read(asked.at(line)), read);
    }
}

// The options' order is drawn from the seed, as every question's is, so
// that the right one's place tells nothing.
TEST(LineQuestions, OrderTheirOptionsByTheSeed)
{
    const std::string want = Read(LineQuestionsOf(ShippedText("demo_run")).at(6));
    std::set<std::size_t> rightPlaces;
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
        const Question question = LineQuestionsOf(ShippedText("demo_run"), seed).at(6);
        EXPECT_EQ(Read(question), want);
        rightPlaces.insert(static_cast<std::size_t>(
            std::ranges::find_if(question.options, &QuestionOption::right) - question.options.begin()));
    }
    EXPECT_GT(rightPlaces.size(), 1U);
}

}  // namespace
