#include "line_questions.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "answers.h"
#include "asked_step.h"
#include "question_kinds.h"
#include "vocabulary.h"

namespace {

// A line no run prints: every stop, whatever stopped it, is one answer,
// since the learner sees only the lines.
const Answer kNothing = PrintedAnswer{};

bool Printed(const Answer& answer) { return std::get<PrintedAnswer>(answer).line.has_value(); }

// What the step prints asked of the whole run: the kind of what a step
// prints, but for the words of an option. Each is the whole line, never cut
// in the middle as a sentence cuts one: lines that differ only there would
// read alike, and the line is what the learner predicts.
QuestionKindRow LineKind()
{
    QuestionKindRow kind = KindRow(Question::Kind::kPrinted);
    kind.words = [](const AskedStep& /*step*/, const Answer& answer, Opening /*opening*/) {
        const std::optional<std::string>& line = std::get<PrintedAnswer>(answer).line;
        return line ? std::string(LineOf(*line)) : std::string("Nothing: the run stops before this line");
    };
    kind.would = [](const AskedStep& step, const Answer& wrong) {
        return Printed(wrong) ? KindRow(Question::Kind::kPrinted).would(step, wrong)
                              : std::string("the run would stop before it prints this line");
    };
    return kind;
}

// The line the rule's whole run prints at the step; nothing where that run
// has stopped.
Answer LineUnder(const RuleOutcome& rule)
{
    if (!rule.outcome || rule.outcome->fails || rule.outcome->blockGone || !rule.outcome->printed) {
        return kNothing;
    }
    return PrintedAnswer{rule.outcome->printed};
}

}  // namespace

std::optional<Question> LineQuestionOf(const StepRecord& record, const StepFacts& facts,
                                       std::span<const RuleOutcome> whole, int line, std::uint64_t seed)
{
    if (record.statement == nullptr || !record.printed) {
        return std::nullopt;
    }
    const AskedStep step(record, facts, whole);
    const QuestionKindRow kind = LineKind();
    const Answer right = PrintedAnswer{record.printed};
    Question question{Question::Kind::kPrinted,
                      "Line " + std::to_string(line) + ": which line does `" + record.code + "` print?",
                      {{kind.words(step, right, Opening::kOption), true, right, {}, ""}}};
    for (const MisconceptionRow& row : kMisconceptions) {
        const auto rule = std::ranges::find(whole, row.misconception, &RuleOutcome::rule);
        if (rule == whole.end()) {
            continue;
        }
        const Answer given = LineUnder(*rule);
        const auto same = std::ranges::find(question.options, given, &QuestionOption::answer);
        if (same != question.options.end()) {
            same->misconceptions.push_back(row.misconception);
        } else if (question.options.size() < kMostOptions) {
            question.options.push_back(
                {kind.words(step, given, Opening::kOption), false, given, {row.misconception}, ""});
        }
    }
    if (question.options.size() < 2) {
        return std::nullopt;
    }
    for (QuestionOption& option : question.options) {
        if (!option.right) {
            option.why = OptionWhy(kind, step, option.misconceptions, option.answer, right);
        }
    }
    // After the step's own questions' numbers, so that its order is drawn
    // apart from theirs.
    std::vector<QuestionOption> made = std::move(question.options);
    question.options.clear();
    for (const std::size_t from : OptionOrder(seed, record.index, kMostQuestions, made.size())) {
        question.options.push_back(std::move(made[from]));
    }
    return question;
}
