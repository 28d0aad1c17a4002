#include "step_picture.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

#include "cell_choice.h"

namespace {

// The frames of the state, each with its views, in the order it holds them.
std::vector<FramePicture> FramesOf(const MemoryState& state)
{
    std::vector<FramePicture> frames;
    for (const std::string& routine : state.frames) {
        FramePicture& frame = frames.emplace_back();
        frame.routine = routine;
        for (const ViewState& view : state.views) {
            if (view.frame == routine) {
                frame.views.push_back({view.name, view.len, view.cap, view.block, std::nullopt, false});
            }
        }
    }
    return frames;
}

// Marks the views the step made, and beside each view that was there before
// the step and whose len it changed, the len that view had: never another
// view's, so that a view the step made has no earlier len to show.
void MarkViews(const ChangeFacts& change, std::vector<FramePicture>& frames)
{
    for (const ViewFact& fact : change.views) {
        for (FramePicture& frame : frames) {
            for (ViewPicture& view : frame.views) {
                if (frame.routine != fact.now.frame || view.name != fact.now.name) {
                    continue;
                }
                view.made = !fact.was || fact.was->block != fact.now.block;
                if (fact.was && fact.was->len != fact.now.len) {
                    view.lenBefore = fact.was->len;
                }
            }
        }
    }
}

// The longest len of a view over the block: the slots before it are shown.
std::int64_t ShownUpTo(const StepPicture& step, int block)
{
    std::int64_t shownUpTo = 0;
    for (const FramePicture& frame : step.frames) {
        for (const ViewPicture& view : frame.views) {
            if (view.block == block) {
                shownUpTo = std::max(shownUpTo, view.len);
            }
        }
    }
    return shownUpTo;
}

std::vector<int> BlocksOf(const std::vector<ReclaimFact>& reclaimed)
{
    std::vector<int> numbers(reclaimed.size());
    std::ranges::transform(reclaimed, numbers.begin(), &ReclaimFact::block);
    return numbers;
}

}  // namespace

StepPicture PictureOf(const StepRecord& step, const StepFacts& facts, std::vector<std::string> narration)
{
    const MemoryState& shown = step.Shown();
    StepPicture picture;
    picture.index = step.index;
    picture.count = step.count;
    picture.code = step.code;
    picture.printed = step.printed;
    picture.frames = FramesOf(shown);
    MarkViews(facts.change, picture.frames);
    for (const WriteFact& write : facts.change.writes) {
        picture.written.push_back({write.block, write.slot});
    }
    for (const BlockState& block : shown.blocks) {
        BlockPicture& drawn = picture.blocks.emplace_back();
        drawn.number = block.number;
        drawn.slots = block.slots;
        // The state's texts are by block, then slot: this block's are a run.
        const auto first = std::ranges::find(shown.texts, block.number, &SlotText::block);
        const auto end = std::find_if(first, shown.texts.end(),
                                      [&block](const SlotText& text) { return text.block != block.number; });
        drawn.cells =
            ChosenCells(block, std::span(first, end), ShownUpTo(picture, block.number), picture.written);
        drawn.made = std::ranges::find(facts.change.newBlocks, block.number, &NewBlockFact::block) !=
                     facts.change.newBlocks.end();
    }
    picture.reclaimed = BlocksOf(facts.change.reclaimed);
    picture.reclaimedOnReturn = BlocksOf(facts.onReturn.reclaimed);
    picture.narration = std::move(narration);
    return picture;
}

std::string StepPosition(const StepPicture& step)
{
    return "step " + std::to_string(step.index) + " of " + std::to_string(step.count);
}

std::string StepHeading(const StepPicture& step) { return StepPosition(step) + ": "; }

std::string PictureDescription(const StepPicture& step)
{
    return "Memory at " + StepPosition(step) + ", after " + step.code;
}
