#include "explain_pipeline.h"

#include <vector>

#include "memory_recorder.h"
#include "narration.h"
#include "questions.h"
#include "script_runner.h"

std::optional<RunError> Explain(const Script& script, const StepExplained& onStep)
{
    MemoryRecorder recorder(script, [&onStep](const StepRecord& step) {
        const StepFacts facts = FactsOf(step);
        onStep(PictureOf(step, facts, Sentences(facts)), facts, step);
    });
    return RunScript(script, &recorder);
}

std::optional<RunError> WriteRun(const Script& script, std::optional<int> onlyStep, RunWriter& writer)
{
    const bool asks = writer.Asks();
    return Explain(script, [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
        if (onlyStep && step.index != *onlyStep) {
            return;
        }
        // Only a writer that shows the questions pays for them.
        writer.Step(step, asks ? QuestionsOf(record, facts) : std::vector<Question>());
    });
}
