#include "diagnosis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "diagnosis_words.h"
#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "shown_wrong.h"

namespace {

// Every question a run asks, as the diagnosis reads them.
class QuestionsAsked final : public RunWriter {
public:
    [[nodiscard]] bool Asks() const override { return true; }
    void Step(const StepPicture& step, std::span<const Question> questions) override
    {
        std::ranges::transform(questions, std::back_inserter(asked),
                               [&step](const Question& question) { return AskedOf(step.index, question); });
    }
    void End(const RunEnd& /*end*/) override {}
    std::vector<AskedQuestion> asked;
};

// The shipped scripts, then 40 random ones.
std::vector<std::string> ShippedAndRandomScripts()
{
    std::vector<std::string> scripts;
    std::ranges::transform(ShippedScripts(), std::back_inserter(scripts),
                           [](const ShippedScript& shipped) { return std::string(shipped.text); });
    for (unsigned seed = 1; seed <= 40; ++seed) {
        scripts.push_back(RandomScript(seed));
    }
    return scripts;
}

std::vector<AskedQuestion> AskedIn(std::string_view source)
{
    const ReadResult read = ReadScript(source);
    EXPECT_TRUE(read.errors.empty());
    QuestionsAsked writer;
    std::ignore = WriteRun(read.script, std::nullopt, kDefaultSeed, writer);
    return writer.asked;
}

bool Names(const OptionRules& option, Misconception rule)
{
    return std::ranges::find(option.misconceptions, rule) != option.misconceptions.end();
}

std::vector<Misconception> RulesOf(const std::vector<RuleSteps>& rules)
{
    std::vector<Misconception> named;
    std::ranges::transform(rules, std::back_inserter(named), &RuleSteps::rule);
    return named;
}

constexpr Misconception kA = Misconception::kByReference;
constexpr Misconception kB = Misconception::kGrowsByOne;

}  // namespace

// Rules as a failed comparison shows them.
void PrintTo(const RuleSteps& rule, std::ostream* out)
{
    *out << RowOf(rule.rule).name << " at " << testing::PrintToString(rule.steps);
}

namespace {

// A question of four options before the step: the right one first, naming
// right; then one naming each of wrong, and the rest naming none.
AskedQuestion Four(int step, std::vector<Misconception> right, std::vector<std::vector<Misconception>> wrong)
{
    AskedQuestion question{step, {{true, std::move(right)}}};
    for (std::vector<Misconception>& rules : wrong) {
        question.options.push_back({false, std::move(rules)});
    }
    while (question.options.size() < 4) {
        question.options.push_back({false, {}});
    }
    return question;
}

TEST(Diagnosis, HoldsARuleEveryAnswerBearingOnItFitsAtLongOdds)
{
    const struct {
        std::string_view why;
        std::vector<AskedQuestion> asked;
        std::vector<std::size_t> chosen;
        std::vector<RuleSteps> held;
        std::vector<RuleSteps> ruledOut;
    } cases[] = {
        {"its wrong options chosen, and the right one where it gives that: held at the wrong ones' steps",
         {Four(2, {}, {{kA}}), Four(3, {}, {{kA}}), Four(5, {kA}, {{kB}})},
         {1, 1, 0},
         {{kA, {2, 3}}},
         {{kB, {5}}}},
        {"one miss after the fits: ruled out",
         {Four(2, {}, {{kA}}), Four(3, {}, {{kA}}), Four(5, {}, {{kA}})},
         {1, 1, 0},
         {},
         {{kA, {5}}}},
        {"only ever on the right option: never held",
         {Four(2, {kA}, {}), Four(3, {kA}, {}), Four(4, {kA}, {})},
         {0, 0, 0},
         {},
         {}},
        {"a question that names it on no option says nothing of it",
         {Four(2, {}, {{kA}}), Four(3, {}, {{kB}}), Four(4, {}, {{kA}}), Four(6, {kA}, {})},
         {1, 0, 1, 0},
         {{kA, {2, 4}}},
         {{kB, {3}}}},
        {"two answers that fit it by chance one time in sixteen: not held",
         {Four(2, {}, {{kA}}), Four(3, {}, {{kA}})},
         {1, 1},
         {},
         {}},
        {"a wrong answer that only a rule ruled out explains: a guess, so nothing is held",
         {Four(2, {}, {{kA}}), Four(3, {}, {{kA}}), Four(4, {kA}, {{kB}}), Four(5, {}, {{kB}})},
         {1, 1, 0, 1},
         {},
         {{kB, {4}}}},
        {"a wrong answer that a rule not ruled out explains, at short odds: the other rule still held",
         {Four(2, {}, {{kA}}), Four(3, {}, {{kA}}), Four(4, {kA}, {}), Four(5, {}, {{kB}})},
         {1, 1, 0, 1},
         {{kA, {2, 3}}},
         {}},
        {"one answer fits one rule and misses another",
         {Four(2, {}, {{kA, kB}}), Four(3, {kB}, {{kA}}), Four(4, {kA, kB}, {})},
         {1, 1, 0},
         {{kA, {2, 3}}},
         {{kB, {3}}}},
        {"two rules that give the same options throughout: both held, each at its steps",
         {Four(2, {}, {{kA, kB}}), Four(3, {kA, kB}, {}), Four(4, {}, {{kA, kB}})},
         {1, 0, 1},
         {{kA, {2, 4}}, {kB, {2, 4}}},
         {}},
        {"no answers: nothing held, nothing ruled out", {Four(2, {}, {{kA}})}, {}, {}, {}},
    };
    for (const auto& [why, asked, chosen, held, ruledOut] : cases) {
        SCOPED_TRACE(why);
        const Diagnosis diagnosis = Diagnose(asked, chosen);
        EXPECT_EQ(diagnosis.held, held);
        EXPECT_EQ(diagnosis.ruledOut, ruledOut);
        EXPECT_EQ(diagnosis.answered, static_cast<int>(chosen.size()));
    }
}

// Each answer's verdict: its question's number within the step, and the
// rules the answers up to it are held to, which a later miss takes back.
TEST(Diagnosis, GivesEachAnswerTheRulesHeldSoFar)
{
    const std::vector<AskedQuestion> asked{Four(2, {}, {{kA}}), Four(2, {}, {{kA}}), Four(3, {kB}, {{kA}}),
                                           Four(3, {}, {{kA}})};
    const Diagnosis diagnosis = Diagnose(asked, std::vector<std::size_t>{1, 1, 1, 0});
    const std::vector<AnswerVerdict> verdicts{
        {2, 1, false, {}}, {2, 2, false, {}}, {3, 1, false, {kA}}, {3, 2, true, {}}};
    EXPECT_EQ(diagnosis.verdicts, verdicts);
    EXPECT_EQ(diagnosis.right, 1);
}

// A learner who holds one rule throughout: at each question, the option
// that rule gives, where one does, else the right one. On the shipped
// script that shows the rule wrong, the summary names it and that script
// (and any other rule that script gives the same answers as).
TEST(Diagnosis, NamesTheRuleALearnerHoldsThroughout)
{
    for (const MisconceptionRow& row : kMisconceptions) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string_view> script = ShippedScriptShowingWrong(row.misconception);
        ASSERT_TRUE(script) << "no shipped script shows the rule wrong";
        const std::vector<AskedQuestion> asked = AskedIn(ShippedText(*script));
        std::vector<std::size_t> chosen;
        for (const AskedQuestion& question : asked) {
            const auto& options = question.options;
            const auto given = std::ranges::find_if(
                options, [&row](const OptionRules& option) { return Names(option, row.misconception); });
            chosen.push_back(static_cast<std::size_t>(
                (given != options.end() ? given : std::ranges::find(options, true, &OptionRules::right)) -
                options.begin()));
        }
        const Diagnosis diagnosis = Diagnose(asked, chosen);
        const std::string summary = SummaryText(diagnosis);
        const std::vector<Misconception> held = RulesOf(diagnosis.held);
        EXPECT_NE(std::ranges::find(held, row.misconception), held.end()) << summary;
        EXPECT_NE(summary.find("answers fit \"" + std::string(row.name) + "\""), std::string::npos)
            << summary;
        EXPECT_NE(summary.find("slice_explain --script=" + std::string(*script) + "\n"), std::string::npos)
            << summary;
    }
}

// Answers picked at random fit no one rule throughout: over the shipped
// scripts, which ask few questions, and random scripts that ask a dozen or
// more, where chance could not pass for a belief (a few answers can: two of
// four options each fit any one rule one time in sixteen).
TEST(Diagnosis, NamesNoRuleForAnswersPickedAtRandom)
{
    const std::vector<std::string> scripts = ShippedAndRandomScripts();
    constexpr std::size_t kEnoughQuestions = 12;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const std::vector<AskedQuestion> asked = AskedIn(scripts[i]);
        if (i >= ShippedScripts().size() && asked.size() < kEnoughQuestions) {
            continue;
        }
        for (unsigned seed = 1; seed <= 10; ++seed) {
            std::mt19937 random(seed);
            std::vector<std::size_t> chosen;
            std::ranges::transform(
                asked, std::back_inserter(chosen), [&random](const AskedQuestion& question) {
                    return std::uniform_int_distribution<std::size_t>(0, question.options.size() - 1)(random);
                });
            const Diagnosis diagnosis = Diagnose(asked, chosen);
            EXPECT_TRUE(diagnosis.held.empty()) << scripts[i] << "answers seeded " << seed << ":\n"
                                                << SummaryText(diagnosis);
        }
    }
}

// The real rules' lines, as the ask stage's machine runs a whole script,
// are the lines the run prints: else a script could be said to show a rule
// wrong that only the machine gets wrong.
TEST(ShownWrong, TheMachinesRealLinesAreTheRunsOwn)
{
    const std::vector<std::string> scripts = ShippedAndRandomScripts();
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        std::vector<std::optional<std::string>> printed;
        for (const StepPicture& step : RunOf(script).steps) {
            if (step.printed) {
                printed.push_back(step.printed);
            }
        }
        EXPECT_EQ(LinesUnder(ReadScript(script).script, std::nullopt), printed);
    }
}

}  // namespace
