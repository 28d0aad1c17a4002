/*
 * Sets what a step really did beside what a model makes of the same memory. The real outcome is
 * read off the record and facts: the write, the views that show it, the caller's view and the one
 * assigned. The constructor then runs the model with no misconception, and Under runs it with one,
 * both from the memory before the step and with the same routine copy, so that the outcomes can be
 * compared.
 */
#include "asked_step.h"

#include <algorithm>
#include <vector>

#include "machine.h"
#include "vocabulary.h"

namespace {

const NewBlockFact* NewBlock(const StepFacts& facts, int block)
{
    const auto found = std::ranges::find(facts.change.newBlocks, block, &NewBlockFact::block);
    return found == facts.change.newBlocks.end() ? nullptr : &*found;
}

// A block of the step's memory as an outcome names it.
BlockOutcome BlockOf(const StepFacts& facts, int block)
{
    // A block made in this step becomes 0 with its size, such as 0 and 4 for four slots; an
    // earlier one keeps its number, with size 0.
    const NewBlockFact* made = NewBlock(facts, block);
    return made != nullptr ? BlockOutcome{0, made->slots} : BlockOutcome{block, 0};
}

ViewOutcome ViewOf(const StepFacts& facts, const ViewState& view)
{
    return {view.len, view.cap, BlockOf(facts, view.block)};
}

// The views that show the slot written, as the routine printed in a call.
std::vector<ViewRef> SeenBy(const StepRecord& step, const WriteFact& write)
{
    std::vector<ViewRef> seen;
    for (const ViewState& view : step.Shown().views) {
        // Sharing the block is not enough: a write to slot 2 shows at len 3, not at len 2.
        if (view.block == write.block && view.len > write.slot) {
            seen.push_back(RefOf(view));
        }
    }
    return seen;
}

// What the step really did, read off its record and facts.
StepOutcome RealOutcome(const StepRecord& step, const StepFacts& facts)
{
    StepOutcome real;
    const Statement& statement = *step.statement;
    if (statement.operation == Operation::kMakeList) {
        for (const NewBlockFact& made : facts.change.newBlocks) {
            if (!made.grownFrom) {
                real.write = WriteOutcome{{0, made.slots}, 0, false};
            }
        }
    } else if (!facts.change.writes.empty()) {
        const WriteFact& write = facts.change.writes.front();
        real.write = WriteOutcome{BlockOf(facts, write.block), write.slot, false};
        real.seenBy = SeenBy(step, write);
    }
    if (facts.call && facts.call->argumentNow) {
        real.caller = ViewOf(facts, *facts.call->argumentNow);
    }
    if (!statement.target.empty()) {
        const ViewState* assigned =
            FindView(step.after, {std::string(kMainFrame), statement.target, 0, 0, 0});
        if (assigned != nullptr) {
            real.assigned = ViewOf(facts, *assigned);
        }
    }
    return real;
}

std::optional<ViewState> RoutineCopy(const StepRecord& step, const StepFacts& facts)
{
    if (!facts.call) {
        return std::nullopt;
    }
    const std::vector<ViewState>& views = step.Shown().views;
    // Takes the first view in the routine's frame; with none there, the copy is left empty.
    const auto copy = std::ranges::find(views, facts.call->routine, &ViewState::frame);
    return copy == views.end() ? std::nullopt : std::optional(*copy);
}

}  // namespace

// The model's run reads statement and routineCopy, so the header must declare both before
// byTheRules. The record, facts and whole runs are not copied and must outlive this object.
AskedStep::AskedStep(const StepRecord& stepRecord, const StepFacts& stepFacts,
                     std::span<const RuleOutcome> wholeRuns)
    : record(stepRecord), facts(stepFacts), statement(*stepRecord.statement),
      real(RealOutcome(stepRecord, stepFacts)), routineCopy(RoutineCopy(stepRecord, stepFacts)),
      byTheRules(Machine(stepRecord.before, std::nullopt).Run(statement, routineCopy)), whole(wholeRuns)
{
}

std::optional<StepOutcome> AskedStep::Under(Misconception misconception) const
{
    return Machine(record.before, misconception).Run(statement, routineCopy);
}
