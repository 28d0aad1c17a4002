#include "explain_pipeline.h"

#include "memory_recorder.h"
#include "narration.h"
#include "script_runner.h"

std::optional<RunError> Explain(const Script& script, const StepExplained& onStep)
{
    MemoryRecorder recorder(script, [&onStep](const StepRecord& step) {
        const StepFacts facts = FactsOf(step);
        onStep(PictureOf(step, facts, Sentences(facts)), facts, step);
    });
    return RunScript(script, &recorder);
}
