#include "questions.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "asked_step.h"
#include "option_order.h"
#include "question_kinds.h"

std::string OptionWhy(const QuestionKindRow& kind, const AskedStep& step,
                      std::span<const Misconception> rules, const Answer& wrong, const Answer& right)
{
    std::vector<std::string> names(rules.size());
    std::ranges::transform(rules, names.begin(),
                           [](Misconception rule) { return std::string(RowOf(rule).name); });
    const std::string also = kind.also != nullptr ? kind.also(step) : "";
    return "If " + Joined(names, "or") + ", " + kind.would(step, wrong) + ". In fact " + kind.reason(step) +
           ": " + kind.is(step, right) + "." + (also.empty() ? "" : " " + also + ".");
}

namespace {

// Whether a picture can name what the answer names: a rule's whole run may
// hold a block the real run never made, or no longer has.
bool Nameable(const Answer& answer)
{
    if (const auto* write = std::get_if<WriteAnswer>(&answer)) {
        return !write->write || write->write->block.number != kNoSuchBlock;
    }
    if (const auto* view = std::get_if<ViewAnswer>(&answer)) {
        return view->block != kNoSuchBlock;
    }
    return true;
}

struct RuleAnswer {
    Misconception rule;
    Answer answer;
};

// What each rule answers: as its whole run gives it, and as the rule alone
// applied to the memory before the step gives it where that bears on the
// question (answers otherwise than the real rules in the same model).
std::vector<RuleAnswer> RuleAnswers(const QuestionKindRow& kind, const AskedStep& step)
{
    const std::optional<Answer> byTheRules = kind.answer(step, *step.byTheRules);
    std::vector<RuleAnswer> answers;
    for (const MisconceptionRow& row : kMisconceptions) {
        const auto whole = std::ranges::find(step.whole, row.misconception, &RuleOutcome::rule);
        if (whole != step.whole.end() && whole->outcome) {
            if (std::optional<Answer> answer = kind.answer(step, *whole->outcome);
                answer && Nameable(*answer)) {
                answers.push_back({row.misconception, std::move(*answer)});
            }
        }
        const std::optional<StepOutcome> alone = step.Under(row.misconception);
        if (std::optional<Answer> answer = alone ? kind.answer(step, *alone) : std::nullopt;
            answer && answer != byTheRules && Nameable(*answer)) {
            answers.push_back({row.misconception, std::move(*answer)});
        }
    }
    return answers;
}

// The right option first, then each rule's answer: named on the option that
// gives it already, or a new option while there is room.
Question Ask(const QuestionKindRow& kind, const AskedStep& step)
{
    Question question{kind.kind, kind.prompt(step), {}};
    const std::optional<Answer> right = kind.answer(step, step.real);
    if (!right) {
        return question;
    }
    question.options.push_back({kind.words(step, *right, Opening::kOption), true, *right, {}, ""});
    for (RuleAnswer& given : RuleAnswers(kind, step)) {
        const auto same = std::ranges::find(question.options, given.answer, &QuestionOption::answer);
        if (same != question.options.end()) {
            if (std::ranges::find(same->misconceptions, given.rule) == same->misconceptions.end()) {
                same->misconceptions.push_back(given.rule);
            }
        } else if (question.options.size() < kMostOptions) {
            question.options.push_back(
                {kind.words(step, given.answer, Opening::kOption), false, given.answer, {given.rule}, ""});
        }
    }
    for (QuestionOption& option : question.options) {
        if (!option.right) {
            option.why = OptionWhy(kind, step, option.misconceptions, option.answer, *right);
        }
    }
    return question;
}

}  // namespace

std::vector<Question> QuestionsOf(const StepRecord& record, const StepFacts& facts,
                                  std::span<const RuleOutcome> whole, std::uint64_t seed)
{
    std::vector<Question> questions;
    if (record.statement == nullptr) {
        return questions;
    }
    const AskedStep step(record, facts, whole);
    if (!step.byTheRules) {
        return questions;
    }
    for (const QuestionKindRow& kind : QuestionKinds()) {
        if (questions.size() == kMostQuestions) {
            break;
        }
        if (!kind.asked(step)) {
            continue;
        }
        Question question = Ask(kind, step);
        if (question.options.size() >= 2) {
            // The right one, made first, and the rest move to places the seed,
            // the step and the question pick, so that no place tells.
            std::vector<QuestionOption> made = std::move(question.options);
            question.options.clear();
            for (const std::size_t from : OptionOrder(seed, record.index, questions.size(), made.size())) {
                question.options.push_back(std::move(made[from]));
            }
            questions.push_back(std::move(question));
        }
    }
    return questions;
}
