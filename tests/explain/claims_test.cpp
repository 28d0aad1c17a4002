// The claims of every step's words, the whys of its questions' wrong
// options included, held to the step's record: over the shipped scripts,
// the script fuzzer's seeds and random scripts, and the faults once found.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "claims_check.h"
#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "line_questions.h"
#include "questions.h"
#include "script_reader.h"
#include "wrong_machines.h"

namespace {

std::vector<std::string> AllScripts()
{
    std::vector<std::string> scripts;
    std::ranges::transform(ShippedScripts(), std::back_inserter(scripts),
                           [](const ShippedScript& shipped) { return std::string(shipped.text); });
    std::vector<std::filesystem::path> seeds(std::filesystem::directory_iterator(SLICE_SCRIPT_CORPUS),
                                             std::filesystem::directory_iterator{});
    std::ranges::sort(seeds);
    for (const std::filesystem::path& seed : seeds) {
        std::ifstream file(seed, std::ios::binary);
        scripts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
    }
    for (unsigned seed = 1; seed <= 300; ++seed) {
        scripts.push_back(RandomScript(seed));
    }
    return scripts;
}

// Every claim of every step's words holds in its record.
TEST(Claims, HoldInEveryStepOfEveryScript)
{
    std::size_t whys = 0;
    for (const std::string& script : AllScripts()) {
        const ReadResult read = ReadScript(script);
        if (!read.errors.empty()) {
            continue;  // a seed of a reading error tells nothing
        }
        SCOPED_TRACE(script);
        ClaimsCheck check;
        std::ignore = Explain(read.script, [&](const StepPicture& step, const StepFacts& facts,
                                               const StepRecord& record) {
            const std::vector<Question> questions = QuestionsOf(record, facts);
            EXPECT_EQ(LinesOf(check.Check(record, questions, step.narration)), "") << "step " << step.index;
            for (const Question& question : questions) {
                whys += static_cast<std::size_t>(std::ranges::count_if(
                    question.options, [](const QuestionOption& option) { return !option.right; }));
            }
        });
    }
    EXPECT_GT(whys, 1000U);
}

// Every claim of every line question's whys holds in the record of the
// step that prints the line: the wrong rules' whole runs give the options,
// and the real step what is said of it.
TEST(Claims, HoldInEveryLineQuestionOfEveryScript)
{
    std::size_t whys = 0;
    for (const std::string& script : AllScripts()) {
        const ReadResult read = ReadScript(script);
        if (!read.errors.empty()) {
            continue;
        }
        SCOPED_TRACE(script);
        ClaimsCheck check;
        WrongMachines machines;
        int lines = 0;
        std::ignore = Explain(
            read.script, [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
                const std::vector<RuleOutcome> whole = machines.Step(record, facts);
                lines += record.printed ? 1 : 0;
                const std::optional<Question> line = LineQuestionOf(record, facts, whole, lines);
                if (!line) {
                    return;
                }
                EXPECT_EQ(LinesOf(check.Check(record, {*line}, {})), "") << "step " << step.index;
                whys += static_cast<std::size_t>(std::ranges::count_if(
                    line->options, [](const QuestionOption& option) { return !option.right; }));
            });
    }
    EXPECT_GT(whys, 100U);
}

// One step of a script, its words as the explainer makes them.
struct ToldStep {
    std::vector<std::string> narration;
    std::vector<Question> questions;
    std::optional<StepRecord> record;
};

// The step's words, or its words with one replaced, checked.
struct CheckedStep {
    std::string words;  // every sentence, prompt, option and why, a line each
    std::vector<std::string> problems;
    std::vector<std::string> problemsOfTheOldWords;
};

CheckedStep Checked(std::string_view script, int index, std::string_view now, std::string_view old)
{
    const ReadResult read = ReadScript(script);
    EXPECT_TRUE(read.errors.empty());
    CheckedStep checked;
    ClaimsCheck check;
    std::ignore =
        Explain(read.script, [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
            std::vector<std::string> narration = step.narration;
            std::vector<Question> questions = QuestionsOf(record, facts);
            const std::vector<std::string> problems = check.Check(record, questions, narration);
            if (step.index != index) {
                return;
            }
            checked.problems = problems;
            // The same words, as they once were.
            const auto back = [&](std::string& words) {
                checked.words += words + "\n";
                if (const std::size_t at = words.find(now); !now.empty() && at != std::string::npos) {
                    words.replace(at, now.size(), old);
                }
            };
            std::ranges::for_each(narration, back);
            for (Question& question : questions) {
                back(question.prompt);
                for (QuestionOption& option : question.options) {
                    back(option.text);
                    back(option.why);
                }
            }
            ClaimsCheck again;
            checked.problemsOfTheOldWords = again.Check(record, questions, narration);
        });
    return checked;
}

// The false or loose words once found, each now worded truly; and the
// check catches each as it was once worded.
TEST(Claims, CatchTheWordsOnceFoundFalse)
{
    const std::string_view sharedSlot = ShippedText("shared_slot_write");
    const std::string_view demo = ShippedText("demo_run");
    const struct {
        std::string_view fault;
        std::string_view script;
        int step;
        std::string_view now;  // in the step's words
        std::string_view old;  // what stood there instead
    } cases[] = {
        {"the caller told as changing nothing of its block", sharedSlot, 5,
         "GrowSlice changes only its own copy's len, cap and block: main's `partSlice` is still len 2, cap "
         "4, block 1. But GrowSlice writes \"eee\" into slot 2 of block 1, which main's `wholeSlice` shows.",
         "GrowSlice changes only its own copy of main's `partSlice`: it is len 2, cap 4, block 1."},
        {"a Prefix past len told as one more",
         "s = MakeList \"aaa\" \"bbb\" \"ccc\"\np = Prefix s 1\nq = Prefix p 3\n", 3,
         "len 3, 2 more than `p`'s 1", "len 3, one more than `p`'s 1"},
        {"the slot a rule that never grows writes", demo, 7, "Into the slot just past the end of block 2",
         "Into slot 4 of block 2, past the view's cap"},
        {"the growth rule", demo, 7, "a new block of twice the cap, 8 slots", "a new block of 8 slots"},
        {"a block of one slot", "e = MakeList\nf = Append e \"z\"\n", 2, "a new block of 1 slot",
         "a new block of 1 slots"},
        {"the cap 0 growth rule", "e = MakeList\nf = Append e \"z\"\n", 2,
         "a new block of one slot more than len 0, 1 slot",
         "a new block of one slot more than len 0, 2 slots"},
        {"a text shown already", "b = MakeList \"x\" \"y\"\nc = Prefix b 1\nd = Append c \"x\"\n", 3,
         "Which views show the slot Append writes \"x\" into?", "Which views show \"x\" once it is written?"},
        // Faults in each kind of claim, none of them ever made, caught too.
        {"the room told", sharedSlot, 5, "(len 2 < cap 4)", "(len 2 < cap 5)"},
        {"the caller's views that show the slot", sharedSlot, 5, "which main's `wholeSlice` shows",
         "which no view of main's shows"},
        {"the caller's view after", sharedSlot, 5, "is still len 2, cap 4, block 1",
         "is still len 3, cap 4, block 1"},
        {"the views that show the slot", sharedSlot, 5,
         ": main's `wholeSlice` and GrowSlice's `strSlice` show it", ": GrowSlice's `strSlice` shows it"},
        {"the slot written", sharedSlot, 5, "it goes into slot 2 of block 1",
         "it goes into slot 3 of block 1"},
        {"a full view", demo, 7, "is full (len = cap = 4)", "is full (len = cap = 5)"},
        {"the list's new block", demo, 5, "they go into a new block of 4 slots",
         "they go into a new block of 5 slots"},
    };
    for (const auto& [fault, script, step, now, old] : cases) {
        SCOPED_TRACE(fault);
        const CheckedStep checked = Checked(script, step, now, old);
        EXPECT_NE(checked.words.find(now), std::string::npos) << checked.words;
        EXPECT_EQ(LinesOf(checked.problems), "");
        EXPECT_FALSE(checked.problemsOfTheOldWords.empty()) << "the old words pass";
    }
}

// An empty list has no texts to ask where they go.
TEST(Claims, AskNothingOfAnEmptyListsTexts)
{
    const CheckedStep checked = Checked("a = MakeList \"x\"\na = MakeList\n", 2, "", "");
    EXPECT_EQ(checked.words.find("Where do the list's texts go?"), std::string::npos) << checked.words;
}

}  // namespace
