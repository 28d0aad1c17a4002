#ifndef EXPLAIN_ASK_LINE_QUESTIONS_H
#define EXPLAIN_ASK_LINE_QUESTIONS_H

#include <cstdint>
#include <optional>
#include <span>

#include "option_order.h"
#include "questions.h"
#include "step_facts.h"
#include "step_record.h"
#include "wrong_machines.h"

// "What does it print?": a question of each line the run prints, asked with
// only the code in sight, so that a learner predicts the whole run's output
// before any step is shown. Its wrong options are the lines the wrong rules'
// whole runs print there (wrong_machines.h), never one rule applied to the
// step alone: a learner who holds a rule holds it from the first line. A
// rule whose run has stopped, at this step or before, prints nothing here.

// The question of the line a step prints, line its number in the run's
// output, from 1: the real line and each rule's, each option naming every
// rule that gives it, in the order seed gives. None for a step that prints
// nothing, or where every rule prints the real line.
[[nodiscard]] std::optional<Question> LineQuestionOf(const StepRecord& record, const StepFacts& facts,
                                                     std::span<const RuleOutcome> whole, int line,
                                                     std::uint64_t seed = kDefaultSeed);

#endif
