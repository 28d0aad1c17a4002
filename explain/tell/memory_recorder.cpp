/*
 * Turns a run's moments into one record a step. Observe fills a single record, hands it to the
 * callback when the step ends, and carries the after state over as the next step's before. Capture
 * builds each state from the live views and the watched blocks, and NumberOf numbers a block the
 * first time a view shows it.
 */
#include "memory_recorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "script_language.h"

MemoryRecorder::MemoryRecorder(const Script& script, StepRecorded onStep) : onStep_(std::move(onStep))
{
    // One more than the statements, for the closing return, which has no statement.
    record_.count = static_cast<int>(script.statements.size()) + 1;
}

void MemoryRecorder::Observe(const Moment& moment)
{
    if (moment.printed != nullptr) {
        record_.printed = *moment.printed;
    }
    if (moment.kind == Moment::Kind::kRoutinePrints) {
        // The step is not over yet, so index and before stay as they are until its closing moment
        // comes.
        record_.during = Capture(moment, record_.before, true);
        return;
    }
    // After a call the picture shows the routine's moment, not this one.
    record_.after = Capture(moment, record_.during ? *record_.during : record_.before, !record_.during);
    ++record_.index;
    const Statement* statement = moment.statement;
    record_.statement = statement;
    record_.code = statement != nullptr ? CodeOf(*statement) : "return";
    record_.operand.reset();
    if (statement != nullptr && !statement->arguments.empty() &&
        statement->arguments.front().kind == Argument::Kind::kName) {
        record_.operand = statement->arguments.front().text;
    }
    // The record is reused for the next step, so a receiver must copy whatever it keeps beyond
    // this call.
    onStep_(record_);
    // The next step starts from the memory this one left.
    record_.before = std::move(record_.after);
    record_.after = {};
    record_.during.reset();
    record_.printed.reset();
}

MemoryState MemoryRecorder::Capture(const Moment& moment, const MemoryState& earlier, bool shown)
{
    // Erasing keeps the remaining blocks in number order, and made_ is not lowered, so a reclaimed
    // block's number is not given out again.
    std::erase_if(watched_, [](const Watched& block) { return !block.watch.Alive(); });
    MemoryState state;
    state.frames.assign(moment.frames.begin(), moment.frames.end());
    state.views.reserve(moment.views.size());
    for (const LiveView& live : moment.views) {
        state.views.push_back({std::string(live.frame), std::string(live.name), live.view->Len(),
                               live.view->Cap(), NumberOf(*live.view)});
    }
    // Views come first because NumberOf may add a block to watched_ that this list must include.
    state.blocks.reserve(watched_.size());
    for (const Watched& block : watched_) {
        state.blocks.push_back({block.number, block.watch.Slots()});
    }
    // The slots at and just before each view's len, here and in the earlier
    // state; then, block by block, those with its leading slots and its
    // last, in order and each once, the block held only while they are read.
    std::vector<SlotPlace> places;
    for (const MemoryState* looked : {&std::as_const(state), &earlier}) {
        for (const ViewState& view : looked->views) {
            AddSlotPlace(places, {view.block, view.len - 1});
            AddSlotPlace(places, {view.block, view.len});
        }
    }
    for (const Watched& block : watched_) {
        const std::int64_t size = block.watch.Slots();
        if (shown) {
            AddSlotPlace(places, {block.number, size - 1});
        }
    }
    auto place = places.begin();
    // Places and blocks both run in number order, so one pass is enough. It skips places of blocks
    // no longer watched, slot -1 from a len of 0, and a slot equal to the block's size.
    for (const Watched& block : watched_) {
        const std::int64_t size = block.watch.Slots();
        const std::shared_ptr<const std::string[]> texts = block.watch.Lock();
        const auto read = [&](std::int64_t slot) {
            state.texts.push_back({block.number, slot, texts[static_cast<std::ptrdiff_t>(slot)]});
        };
        // A shown block of 20 slots gives slots 0 to 15 here, and slot 19 from its place below.
        const std::int64_t leading = shown ? std::min(size, kLeadingSlots) : 0;
        for (std::int64_t slot = 0; slot < leading; ++slot) {
            read(slot);
        }
        for (; place != places.end() && place->first <= block.number; ++place) {
            if (place->first == block.number && place->second >= leading && place->second < size) {
                read(place->second);
            }
        }
    }
    return state;
}

int MemoryRecorder::NumberOf(const StringSlice& view)
{
    BlockWatch watch = view.Watch();
    const auto known = std::ranges::find_if(
        watched_, [&watch](const Watched& block) { return block.watch.SameBlock(watch); });
    if (known != watched_.end()) {
        return known->number;
    }
    watched_.push_back({++made_, std::move(watch)});
    return made_;
}
