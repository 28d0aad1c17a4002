/*
 * Each step's facts are worked out once, inside the recorder's callback, and serve the sentences,
 * the picture and onStep alike.
 */
#include "draw_run.h"

#include "memory_recorder.h"
#include "narration.h"
#include "script_runner.h"

std::optional<RunError> DrawRun(const Script& script, const StepDrawn& onStep)
{
    MemoryRecorder recorder(script, [&onStep](const StepRecord& step) {
        const StepFacts facts = FactsOf(step);
        onStep(PictureOf(step, facts, Sentences(facts)), facts, step);
    });
    return RunScript(script, &recorder);
}
