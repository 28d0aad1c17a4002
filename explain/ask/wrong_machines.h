#ifndef EXPLAIN_ASK_WRONG_MACHINES_H
#define EXPLAIN_ASK_WRONG_MACHINES_H

#include <optional>
#include <vector>

#include "machine.h"
#include "misconceptions.h"
#include "step_facts.h"
#include "step_record.h"

// What one misconception's whole run made of a step: none once the run it
// follows has stopped, or where it does not follow the statement.
struct RuleOutcome {
    Misconception rule;
    std::optional<StepOutcome> outcome;
    bool operator==(const RuleOutcome&) const = default;
};

// Each misconception run as the whole script's rule from its start, on the
// ask stage's own memory, in step with the real run: a learner who holds a
// belief holds it at every step, so its memory drifts from the real one.
// Made only where questions are asked, so that a plain run pays nothing.
class WrongMachines {
public:
    WrongMachines();

    // Each machine runs the step's statement, in the order of
    // kMisconceptions; none for main's return.
    std::vector<RuleOutcome> Step(const StepRecord& record, const StepFacts& facts);

private:
    std::vector<Machine> machines_;
};

#endif
