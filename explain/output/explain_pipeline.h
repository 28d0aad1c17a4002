#ifndef EXPLAIN_OUTPUT_EXPLAIN_PIPELINE_H
#define EXPLAIN_OUTPUT_EXPLAIN_PIPELINE_H

#include <cstdint>
#include <functional>
#include <optional>

#include "run_error.h"
#include "run_writer.h"
#include "script.h"
#include "step_facts.h"
#include "step_picture.h"
#include "step_record.h"

// The path a step takes through the stages, in one place: run, recorded,
// told, then asked about and drawn.

// A script run with each step recorded, told and pictured. onStep is handed
// each step's picture, with the facts it was told from and the record they
// came from, as soon as the step ends.
using StepExplained =
    std::function<void(const StepPicture& step, const StepFacts& facts, const StepRecord& record)>;
[[nodiscard]] std::optional<RunError> Explain(const Script& script, const StepExplained& onStep);

// A script run into a writer: each step, or step onlyStep alone, with the
// questions asked before it, their options in the order seed gives, where
// the writer shows them, as soon as the step ends, and before it the
// question of the line it prints, numbered among all the run prints, where
// it has one (RunWriter::LineAsked); and, before a step with
// questions, the memory before it where the picture of the step before
// shows other memory. The writer's end is its caller's to give, which
// words the error that stopped the run.
[[nodiscard]] std::optional<RunError> WriteRun(const Script& script, std::optional<int> onlyStep,
                                               std::uint64_t seed, RunWriter& writer);

#endif
