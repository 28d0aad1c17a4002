/*
 * Works out what a step did by comparing memory states. FactsOf looks up the view the step read,
 * then Compare sets the state before against the one during a call, or against the one after when
 * there was no call; a call gets a second comparison for its return. Order matters within Compare:
 * changed views come first, because new blocks and writes are derived from them, and new blocks
 * come before the writes into them.
 */
#include "step_facts.h"

#include <algorithm>
#include <cstddef>

namespace {

std::optional<ViewState> Optional(const ViewState* view)
{
    return view == nullptr ? std::nullopt : std::optional<ViewState>(*view);
}

// Measures now against the view the step read, not against its own former value: a view set from
// one of len 4 to len 2 over the same block is cut, whatever it showed before.
ViewFact::Kind KindOf(const ViewState& now, const std::optional<ViewState>& from)
{
    if (!from) {
        return ViewFact::Kind::kMade;
    }
    // Blocks are compared before lens: an append that goes from len 4 to len 5 in a new block
    // would otherwise count as extended.
    if (from->block != now.block) {
        return ViewFact::Kind::kMoved;
    }
    if (now.len < from->len) {
        return ViewFact::Kind::kCut;
    }
    return now.len > from->len ? ViewFact::Kind::kExtended : ViewFact::Kind::kCopied;
}

// The views left as they were that show a slot.
std::vector<ViewState> ShownBy(const MemoryState& state, const ChangeFacts& facts, int block,
                               std::int64_t slot)
{
    std::vector<ViewState> showing;
    for (const ViewState& view : state.views) {
        const bool changed = std::ranges::any_of(
            facts.views, [&view](const ViewFact& fact) { return SameName(fact.now, view); });
        // Slots count from 0, so a view of len 3 shows slot 2 and one of len 2 does not.
        if (view.block == block && view.len > slot && !changed) {
            showing.push_back(view);
        }
    }
    return showing;
}

ChangeFacts Compare(const MemoryState& from, const MemoryState& to, const std::optional<ViewState>& read)
{
    ChangeFacts facts;
    for (const ViewState& view : to.views) {
        const ViewState* was = FindView(from, view);
        if (was == nullptr || !(*was == view)) {
            facts.views.push_back({KindOf(view, read), view, Optional(was), read});
        }
    }
    for (const ViewState& view : from.views) {
        if (FindView(to, view) == nullptr) {
            facts.gone.push_back(view);
        }
    }
    for (const BlockState& block : to.blocks) {
        if (HasBlock(from, block.number)) {
            continue;
        }
        NewBlockFact made{block.number, block.slots, 0, std::nullopt};
        for (const ViewState& view : to.views) {
            if (view.block == block.number) {
                made.held = std::max(made.held, view.len);
            }
        }
        // Only a moved view sets grownFrom. A list made from its own texts leaves it empty, and
        // the later pass over new blocks then reports no write.
        for (const ViewFact& fact : facts.views) {
            if (fact.now.block == block.number && fact.kind == ViewFact::Kind::kMoved) {
                made.grownFrom = AppendedTo(fact);
            }
        }
        facts.newBlocks.push_back(made);
    }
    // An append writes the slot at its view's len, which its result then
    // shows last: only such a slot of a view before the step can have been
    // written, and both states read it.
    std::vector<SlotPlace> writable;
    for (const ViewState& view : from.views) {
        AddSlotPlace(writable, {view.block, view.len - 1});
        AddSlotPlace(writable, {view.block, view.len});
    }
    for (const auto& [block, slot] : writable) {
        const SlotText* old = FindText(from, block, slot);
        // A block reclaimed in the step has no text now, so its slots are not told as writes.
        const SlotText* now = HasBlock(to, block) ? FindText(to, block, slot) : nullptr;
        if (old != nullptr && now != nullptr && now->text != old->text) {
            facts.writes.push_back({block, slot, now->text, old->text, ShownBy(to, facts, block, slot)});
        }
    }
    // Append's own text in the block it made, past the texts it copied.
    for (const NewBlockFact& made : facts.newBlocks) {
        if (!made.grownFrom || made.grownFrom->len >= made.held) {
            continue;
        }
        // Appending one text to a full view of len 4 gives a block holding 5: the write is slot 4,
        // while slots 0 to 3 hold copies.
        const std::int64_t slot = made.grownFrom->len;
        if (const SlotText* now = FindText(to, made.block, slot)) {
            facts.writes.push_back(
                {made.block, slot, now->text, std::nullopt, ShownBy(to, facts, made.block, slot)});
        }
    }
    for (const BlockState& block : from.blocks) {
        if (HasBlock(to, block.number)) {
            continue;
        }
        ReclaimFact reclaimed{block.number, {}, {}};
        for (const ViewState& view : from.views) {
            if (view.block == block.number) {
                reclaimed.lastViews.push_back(view);
                // Pushed together with lastViews, so one index gives the same view before and
                // after.
                reclaimed.lastViewsNow.push_back(Optional(FindView(to, view)));
            }
        }
        facts.reclaimed.push_back(std::move(reclaimed));
    }
    return facts;
}

}  // namespace

bool SameName(const ViewState& a, const ViewState& b) { return a.frame == b.frame && a.name == b.name; }

// Needs fact.from, which a moved view has, since KindOf gives kMade without one. Across frames
// only the frame and name are taken from now; block, len and cap stay those of the view read.
ViewState AppendedTo(const ViewFact& fact)
{
    ViewState appended = *fact.from;
    if (fact.now.frame != fact.from->frame) {
        appended.frame = fact.now.frame;
        appended.name = fact.now.name;
    }
    return appended;
}

StepFacts FactsOf(const MemoryState& before, const MemoryState* during, const MemoryState& after,
                  const std::optional<std::string>& operand, const std::optional<std::string>& printed)
{
    std::optional<ViewState> read;
    if (operand) {
        const auto found = std::ranges::find(before.views, *operand, &ViewState::name);
        if (found != before.views.end()) {
            read = *found;
        }
    }
    StepFacts facts;
    facts.change = Compare(before, during != nullptr ? *during : after, read);
    if (during != nullptr) {
        // With no view read, each view found changed here is kMade and has no from.
        facts.onReturn = Compare(*during, after, std::nullopt);
        // The routine is the frame of the view the call made, a copy of the view it read.
        for (const ViewFact& fact : facts.change.views) {
            if (read && !fact.was && fact.now.frame != read->frame) {
                facts.call = CallFact{fact.now.frame, *read, Optional(FindView(after, *read))};
            }
        }
    }
    facts.printed = printed;
    return facts;
}

StepFacts FactsOf(const StepRecord& step)
{
    return FactsOf(step.before, step.during ? &*step.during : nullptr, step.after, step.operand,
                   step.printed);
}
