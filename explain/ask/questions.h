#ifndef EXPLAIN_ASK_QUESTIONS_H
#define EXPLAIN_ASK_QUESTIONS_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "answers.h"
#include "misconceptions.h"
#include "option_order.h"
#include "step_facts.h"
#include "step_record.h"
#include "wrong_machines.h"

// What a learner can be asked before a step is shown, so that they predict
// it rather than watch it. The right option is the step's real outcome, read
// off its facts; each wrong one is what a misconception gives, either
// applied to the memory before the step alone (misconceptions.h) or as the
// rule of the whole run up to it (wrong_machines.h). A rule that answers as
// the real rules do in the same model bears on nothing here; one that gives
// an answer already offered, the right one included, is named on it; a
// question left with one option is not asked.

struct QuestionOption {
    std::string text;  // the answer in words
    bool right = false;
    Answer answer;  // what the real step, or the option's rules, give
    // Every rule that gives it, in the order of kMisconceptions: a wrong
    // option has one at least; the right one has those whose whole run
    // agrees with the real one here, which an answer to it keeps.
    std::vector<Misconception> misconceptions;
    // A wrong option's: what its rules would do and which real rule decides
    // instead, with this step's numbers.
    std::string why;
    bool operator==(const QuestionOption&) const = default;
};

struct Question {
    enum class Kind {
        kPrinted,   // what the step prints
        kWrite,     // where the text goes
        kSeenBy,    // which views show the text written
        kCaller,    // what the caller's view is once the routine returns
        kAssigned,  // what the view assigned is
    };
    Kind kind = Kind::kPrinted;
    std::string prompt;
    // 2 to 4, exactly one right, in an order the run's seed picks for each
    // question (option_order.h), so that its place tells nothing.
    std::vector<QuestionOption> options;
    bool operator==(const Question&) const = default;
};

// At most this many questions a step, of 2 to kMostOptions options each.
inline constexpr std::size_t kMostQuestions = 3;
inline constexpr std::size_t kMostOptions = 4;

// The questions about a step that prints or changes memory, in the order of
// Question::Kind, their options in the order seed gives; none for main's
// return. whole is what each misconception's whole run made of the step.
[[nodiscard]] std::vector<Question> QuestionsOf(const StepRecord& record, const StepFacts& facts,
                                                std::span<const RuleOutcome> whole = {},
                                                std::uint64_t seed = kDefaultSeed);

#endif
