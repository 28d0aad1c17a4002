#include "explain_pipeline.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "line_questions.h"
#include "memory_recorder.h"
#include "memory_state.h"
#include "narration.h"
#include "questions.h"
#include "script_runner.h"
#include "wrong_machines.h"

namespace {

// The memory before a step as a picture can show it. A state recorded as a
// routine returned reads only the slots a step can write; the picture of
// the step before read the rest, which the return left as they were.
StepRecord MemoryBefore(const StepRecord& step, const MemoryState& shown)
{
    StepRecord before;
    before.index = step.index;
    before.count = step.count;
    before.code = step.code;
    before.after = step.before;
    std::vector<SlotText>& texts = before.after.texts;
    for (const SlotText& text : shown.texts) {
        const bool alive = std::ranges::find(step.before.blocks, text.block, &BlockState::number) !=
                           step.before.blocks.end();
        const bool read = std::ranges::any_of(step.before.texts, [&text](const SlotText& known) {
            return known.block == text.block && known.slot == text.slot;
        });
        if (alive && !read) {
            // Kept in order as they come, with no sort: a few texts, and
            // less code in the page's module.
            const SlotPlace place(text.block, text.slot);
            texts.insert(std::ranges::find_if(texts,
                                              [&place](const SlotText& known) {
                                                  return SlotPlace(known.block, known.slot) > place;
                                              }),
                         text);
        }
    }
    before.before = before.after;
    return before;
}

}  // namespace

std::optional<RunError> Explain(const Script& script, const StepExplained& onStep)
{
    MemoryRecorder recorder(script, [&onStep](const StepRecord& step) {
        const StepFacts facts = FactsOf(step);
        onStep(PictureOf(step, facts, Sentences(facts)), facts, step);
    });
    return RunScript(script, &recorder);
}

std::optional<RunError> WriteRun(const Script& script, std::optional<int> onlyStep, std::uint64_t seed,
                                 RunWriter& writer)
{
    const bool asks = writer.Asks();
    const bool showsBefore = asks && writer.ShowsMemoryBefore();
    // What the picture of the step before shows: a call's, as its routine
    // printed, is not the memory after the routine returned.
    std::optional<MemoryState> shown;
    // Only a writer that shows the questions pays for the wrong rules' runs,
    // which follow every step, shown or not.
    std::optional<WrongMachines> machines;
    if (asks) {
        machines.emplace();
    }
    // The lines printed so far, shown or not, which number a line question.
    int lines = 0;
    return Explain(script, [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
        const std::optional<MemoryState> shownBefore =
            std::exchange(shown, showsBefore ? std::optional(record.Shown()) : std::nullopt);
        const std::vector<RuleOutcome> whole =
            machines ? machines->Step(record, facts) : std::vector<RuleOutcome>();
        lines += record.printed ? 1 : 0;
        if (onlyStep && step.index != *onlyStep) {
            return;
        }
        if (!asks) {
            writer.Step(step, {});
            return;
        }
        if (std::optional<Question> line = LineQuestionOf(record, facts, whole, lines, seed)) {
            writer.LineAsked({lines, std::move(*line)});
        }
        const std::vector<Question> questions = QuestionsOf(record, facts, whole, seed);
        if (!questions.empty() && shownBefore && *shownBefore != record.before) {
            writer.Before(PictureOf(MemoryBefore(record, *shownBefore), StepFacts{}, {}));
        }
        writer.Step(step, questions);
    });
}
