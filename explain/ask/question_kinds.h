#ifndef EXPLAIN_ASK_QUESTION_KINDS_H
#define EXPLAIN_ASK_QUESTION_KINDS_H

#include <optional>
#include <span>
#include <string>

#include "answers.h"
#include "asked_step.h"
#include "questions.h"

// Where an answer's words stand: opening an option, or inside a sentence.
enum class Opening { kOption, kSentence };

// A kind of question, all of it in one place: when a step is asked it, the
// value of its answer under a set of rules, and its words, each made from
// the step and an answer value.
struct QuestionKindRow {
    Question::Kind kind;
    bool (*asked)(const AskedStep& step);
    // The answer of a set of rules' outcome (the real step's, a
    // misconception's, or the real rules' in the model); none where that
    // outcome answers nothing here.
    std::optional<Answer> (*answer)(const AskedStep& step, const StepOutcome& outcome);
    std::string (*prompt)(const AskedStep& step);
    std::string (*words)(const AskedStep& step, const Answer& answer, Opening opening);
    // A wrong option's why is "If <its rule>, <would>. In fact <reason>:
    // <is>.": what the rule would make of the step, given its answer; the
    // real rule that decides, with this step's numbers; and what the step
    // is, given the right answer.
    std::string (*would)(const AskedStep& step, const Answer& wrong);
    std::string (*reason)(const AskedStep& step);
    std::string (*is)(const AskedStep& step, const Answer& right);
    // What else is true of the step that the wrong rule mistakes for its own
    // answer, as a sentence; none, or empty, where there is nothing.
    std::string (*also)(const AskedStep& step) = nullptr;
};

// A row for each kind, in the order of Question::Kind, the order a step's
// questions are asked in.
[[nodiscard]] std::span<const QuestionKindRow> QuestionKinds();

// The row of that kind.
[[nodiscard]] const QuestionKindRow& KindRow(Question::Kind kind);

// A wrong option's why, as the kind words it: "If <its rules>, <would>. In
// fact <reason>: <is>." and what else is true.
[[nodiscard]] std::string OptionWhy(const QuestionKindRow& kind, const AskedStep& step,
                                    std::span<const Misconception> rules, const Answer& wrong,
                                    const Answer& right);

#endif
