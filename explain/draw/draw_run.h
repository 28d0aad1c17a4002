#ifndef EXPLAIN_DRAW_DRAW_RUN_H
#define EXPLAIN_DRAW_DRAW_RUN_H

#include <functional>
#include <optional>

#include "run_error.h"
#include "script.h"
#include "step_facts.h"
#include "step_picture.h"
#include "step_record.h"

// A script run with each step recorded, told and pictured: the path a step
// takes through the stages, in one place. onStep is handed each step's
// picture, with the facts it was told from and the record they came from,
// as soon as the step ends.
using StepDrawn =
    std::function<void(const StepPicture& step, const StepFacts& facts, const StepRecord& record)>;
[[nodiscard]] std::optional<RunError> DrawRun(const Script& script, const StepDrawn& onStep);

#endif
