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
    record_.count = static_cast<int>(script.statements.size()) + 1;
}

void MemoryRecorder::Observe(const Moment& moment)
{
    if (moment.printed != nullptr) {
        record_.printed = *moment.printed;
    }
    if (moment.kind == Moment::Kind::kRoutinePrints) {
        record_.during = Capture(moment, record_.before);
        return;
    }
    record_.after = Capture(moment, record_.during ? *record_.during : record_.before);
    ++record_.index;
    const Statement* statement = moment.statement;
    record_.code = statement != nullptr ? CodeOf(*statement) : "return";
    record_.operand.reset();
    if (statement != nullptr && !statement->arguments.empty() &&
        statement->arguments.front().kind == Argument::Kind::kName) {
        record_.operand = statement->arguments.front().text;
    }
    onStep_(record_);
    // The next step starts from the memory this one left.
    record_.before = std::move(record_.after);
    record_.after = {};
    record_.during.reset();
    record_.printed.reset();
}

MemoryState MemoryRecorder::Capture(const Moment& moment, const MemoryState& earlier)
{
    std::erase_if(watched_, [](const Watched& block) { return !block.watch.Alive(); });
    MemoryState state;
    state.frames.assign(moment.frames.begin(), moment.frames.end());
    for (const LiveView& live : moment.views) {
        state.views.push_back({std::string(live.frame), std::string(live.name), live.view->Len(), live.view->Cap(),
                               NumberOf(*live.view)});
    }
    for (const Watched& block : watched_) {
        state.blocks.push_back({block.number, block.watch.Slots()});
    }
    // Each slot once, in order: kept sorted as they come, which for the few
    // dozen of a state costs less code than a sort.
    std::vector<std::pair<int, std::int64_t>> slots;
    const auto add = [&slots](std::pair<int, std::int64_t> slot) {
        const auto at = std::ranges::lower_bound(slots, slot);
        if (at == slots.end() || *at != slot) {
            slots.insert(at, slot);
        }
    };
    for (const BlockState& block : state.blocks) {
        for (std::int64_t slot = 0; slot < std::min(block.slots, kLeadingSlots); ++slot) {
            add({block.number, slot});
        }
        add({block.number, block.slots - 1});
    }
    for (const MemoryState* looked : {&std::as_const(state), &earlier}) {
        for (const ViewState& view : looked->views) {
            add({view.block, view.len - 1});
            add({view.block, view.len});
        }
    }
    for (const auto& [number, slot] : slots) {
        const auto block = std::ranges::find(watched_, number, &Watched::number);
        if (slot < 0 || block == watched_.end() || slot >= block->watch.Slots()) {
            continue;
        }
        if (const std::shared_ptr<const std::string[]> texts = block->watch.Lock()) {
            state.texts.push_back({number, slot, texts[static_cast<std::ptrdiff_t>(slot)]});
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
