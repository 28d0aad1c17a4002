#include "questions.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "asked_step.h"
#include "option_order.h"
#include "question_kinds.h"

namespace {

std::string Why(const QuestionKindRow& kind, const AskedStep& step, std::string_view rule,
                const Answer& wrong, const Answer& right)
{
    const std::string also = kind.also != nullptr ? kind.also(step) : "";
    return "If " + std::string(rule) + ", " + kind.would(step, wrong) + ". In fact " + kind.reason(step) +
           ": " + kind.is(step, right) + "." + (also.empty() ? "" : " " + also + ".");
}

// The right option first, then each rule's that bears on the question: that
// answers it otherwise than the real rules do in the same model, and than
// every option before it.
Question Ask(const QuestionKindRow& kind, const AskedStep& step)
{
    Question question{kind.kind, kind.prompt(step), {}};
    const std::optional<Answer> right = kind.answer(step, step.real);
    if (!right) {
        return question;
    }
    const std::optional<Answer> byTheRules = kind.answer(step, *step.byTheRules);
    question.options.push_back({kind.words(step, *right, Opening::kOption), true, *right, std::nullopt, ""});
    for (const MisconceptionRow& rule : kMisconceptions) {
        if (question.options.size() == kMostOptions) {
            break;
        }
        const std::optional<StepOutcome> outcome = step.Under(rule.misconception);
        const std::optional<Answer> answer = outcome ? kind.answer(step, *outcome) : std::nullopt;
        if (!answer || answer == byTheRules ||
            std::ranges::find(question.options, *answer, &QuestionOption::answer) != question.options.end()) {
            continue;
        }
        question.options.push_back({kind.words(step, *answer, Opening::kOption), false, *answer,
                                    rule.misconception, Why(kind, step, rule.name, *answer, *right)});
    }
    return question;
}

}  // namespace

std::vector<Question> QuestionsOf(const StepRecord& record, const StepFacts& facts, std::uint64_t seed)
{
    std::vector<Question> questions;
    if (record.statement == nullptr) {
        return questions;
    }
    const AskedStep step(record, facts);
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
