#include "step_picture.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

// Marks the views the step made, and those whose len it changed with the
// len they had, or that of the view they came from, over the same block.
void MarkViews(const ChangeFacts& change, std::vector<FramePicture>& frames)
{
    for (const ViewFact& fact : change.views) {
        for (FramePicture& frame : frames) {
            for (ViewPicture& view : frame.views) {
                if (frame.routine != fact.now.frame || view.name != fact.now.name) {
                    continue;
                }
                view.made = !fact.was || fact.was->block != fact.now.block;
                const ViewState* base = fact.was && fact.was->block == fact.now.block     ? &*fact.was
                                        : fact.from && fact.from->block == fact.now.block ? &*fact.from
                                                                                          : nullptr;
                if (base != nullptr && base->len != fact.now.len) {
                    view.lenBefore = base->len;
                }
            }
        }
    }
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
    for (const BlockState& block : shown.blocks) {
        BlockPicture& drawn = picture.blocks.emplace_back();
        drawn.number = block.number;
        drawn.slots = block.slots;
        drawn.made = std::ranges::find(facts.change.newBlocks, block.number, &NewBlockFact::block) !=
                     facts.change.newBlocks.end();
        std::ranges::copy_if(shown.texts, std::back_inserter(drawn.texts),
                             [&block](const SlotText& text) { return text.block == block.number; });
    }
    picture.reclaimed = BlocksOf(facts.change.reclaimed);
    picture.reclaimedOnReturn = BlocksOf(facts.onReturn.reclaimed);
    for (const WriteFact& write : facts.change.writes) {
        picture.written.push_back({write.block, write.slot});
    }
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
