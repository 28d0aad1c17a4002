/*
 * Keeps slot places sorted and looks up views, blocks and slot texts in a recorded state.
 */
#include "memory_state.h"

#include <algorithm>
#include <tuple>

void AddSlotPlace(std::vector<SlotPlace>& places, SlotPlace place)
{
    const auto at = std::ranges::lower_bound(places, place);
    if (at == places.end() || *at != place) {
        places.insert(at, place);
    }
}

// Only frame and name are matched. The pointer is into state.views, so it lasts only while that
// vector is unchanged.
const ViewState* FindView(const MemoryState& state, const ViewState& like)
{
    const auto found = std::ranges::find_if(state.views, [&like](const ViewState& view) {
        return view.frame == like.frame && view.name == like.name;
    });
    return found == state.views.end() ? nullptr : &*found;
}

bool HasBlock(const MemoryState& state, int number)
{
    return std::ranges::find(state.blocks, number, &BlockState::number) != state.blocks.end();
}

const SlotText* FindText(const MemoryState& state, int block, std::int64_t slot)
{
    // The search needs texts sorted by block, then slot; it may land on a later slot, hence the
    // check below.
    const auto found =
        std::ranges::lower_bound(state.texts, std::tuple(block, slot), {},
                                 [](const SlotText& text) { return std::tuple(text.block, text.slot); });
    return found != state.texts.end() && found->block == block && found->slot == slot ? &*found : nullptr;
}
