#ifndef EXPLAIN_ASK_ASKED_STEP_H
#define EXPLAIN_ASK_ASKED_STEP_H

#include <optional>
#include <span>

#include "misconceptions.h"
#include "step_facts.h"
#include "step_record.h"
#include "wrong_machines.h"

// A step as its questions read it: what it really did, read off its record
// and facts, and what the model of the view's real rules makes of the memory
// before it, which a misconception must answer otherwise to bear on a
// question.
struct AskedStep {
    AskedStep(const StepRecord& stepRecord, const StepFacts& stepFacts,
              std::span<const RuleOutcome> wholeRuns);

    const StepRecord& record;
    const StepFacts& facts;
    const Statement& statement;
    StepOutcome real;
    std::optional<ViewState> routineCopy;   // a call's, as the routine printed
    std::optional<StepOutcome> byTheRules;  // none for a statement the model does not follow
    std::span<const RuleOutcome> whole;     // each misconception's whole run, at this step

    // What the misconception makes of the step; none where the model does
    // not follow it.
    [[nodiscard]] std::optional<StepOutcome> Under(Misconception misconception) const;
};

#endif
