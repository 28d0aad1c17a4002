#include "memory_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "quoted_text.h"

namespace {
// A cell is a slot's text, quoted, at most this wide; a block's cells, with
// a space after each, take at most kRowColumns. The text picture is laid out
// to fit 80 columns with these.
constexpr std::size_t kCellColumns = 16;
constexpr std::size_t kRowColumns = 46;
// The slots a step wrote may take a second row: a slot written beside two
// wide ones still has its own cell.
constexpr std::size_t kWrittenColumns = 2 * kRowColumns;
// Room for the cell that stands for the slots left out.
constexpr std::size_t kOmittedColumns = 10;

CellPicture SlotCell(const std::string* slots, std::int64_t slot, std::int64_t shownUpTo)
{
    return {slot, 0, ShortQuotedText(slots[slot], kCellColumns), slot < shownUpTo};
}

// A cell's width, with the space after it.
std::size_t Columns(const CellPicture& cell) { return CellWidth(cell) + 1; }
}  // namespace

void MemoryPicture::Draw(const std::vector<Frame>& frames, StepPicture& step)
{
    step.reclaimed = Reclaimed();
    step.frames.clear();
    for (const Frame& frame : frames) {
        FramePicture& drawn = step.frames.emplace_back();
        drawn.routine = frame.routine;
        for (const FrameView& held : frame.views) {
            ViewPicture& view = drawn.views.emplace_back();
            view.name = held.name;
            view.len = held.view->Len();
            view.cap = held.view->Cap();
            view.block = NumberOf(*held.view);
        }
    }
    step.blocks.clear();
    for (const Watched& block : watched) {
        step.blocks.push_back(DrawBlock(block, frames, step.written));
    }
}

std::vector<int> MemoryPicture::Reclaimed()
{
    std::vector<int> gone;
    std::erase_if(watched, [&gone](const Watched& block) {
        if (block.watch.Alive()) {
            return false;
        }
        gone.push_back(block.number);
        return true;
    });
    return gone;
}

MemoryState MemoryPicture::Capture(const std::vector<Frame>& frames, const MemoryState* earlier)
{
    MemoryState state;
    for (const Frame& frame : frames) {
        for (const FrameView& held : frame.views) {
            state.views.push_back({std::string(frame.routine), std::string(held.name), held.view->Len(),
                                   held.view->Cap(), NumberOf(*held.view)});
        }
    }
    for (const Watched& block : watched) {
        if (block.watch.Alive()) {
            state.blocks.push_back({block.number, block.watch.Slots()});
        }
    }
    // An append writes the slot at a view's len; after it, that slot is
    // the last its result shows. Each slot once, in order: kept sorted as
    // they come, which for the few dozen of a script's views costs less
    // code than a sort.
    std::vector<std::pair<int, std::int64_t>> slots;
    const auto add = [&slots](std::pair<int, std::int64_t> slot) {
        const auto at = std::ranges::lower_bound(slots, slot);
        if (at == slots.end() || *at != slot) {
            slots.insert(at, slot);
        }
    };
    const auto atLens = [&add](const MemoryState& looked) {
        for (const ViewState& view : looked.views) {
            add({view.block, view.len - 1});
            add({view.block, view.len});
        }
    };
    atLens(state);
    if (earlier != nullptr) {
        atLens(*earlier);
    }
    for (const auto& [number, slot] : slots) {
        const auto block = std::ranges::find(watched, number, &Watched::number);
        if (slot < 0 || block == watched.end() || slot >= block->watch.Slots()) {
            continue;
        }
        if (const std::shared_ptr<const std::string[]> texts = block->watch.Lock()) {
            state.texts.push_back({number, slot, texts[static_cast<std::ptrdiff_t>(slot)]});
        }
    }
    return state;
}

int MemoryPicture::NumberOf(const StringSlice& view)
{
    BlockWatch watch = view.Watch();
    const auto known = std::ranges::find_if(
        watched, [&watch](const Watched& block) { return block.watch.SameBlock(watch); });
    if (known != watched.end()) {
        return known->number;
    }
    watched.push_back({++made, std::move(watch)});
    return made;
}

BlockPicture MemoryPicture::DrawBlock(const Watched& block, const std::vector<Frame>& frames,
                                      const std::vector<SlotWrite>& written)
{
    BlockPicture drawn;
    drawn.number = block.number;
    drawn.slots = block.watch.Slots();
    const std::shared_ptr<const std::string[]> slots = block.watch.Lock();
    std::int64_t shownUpTo = 0;
    for (const Frame& frame : frames) {
        for (const FrameView& held : frame.views) {
            if (held.view->Watch().SameBlock(block.watch)) {
                shownUpTo = std::max(shownUpTo, held.view->Len());
            }
        }
    }
    // Every slot while they fit.
    std::size_t columns = 0;
    std::vector<CellPicture> prefix;
    for (std::int64_t slot = 0; slot < drawn.slots; ++slot) {
        CellPicture cell = SlotCell(slots.get(), slot, shownUpTo);
        if (columns + Columns(cell) > kRowColumns) {
            break;
        }
        columns += Columns(cell);
        prefix.push_back(std::move(cell));
    }
    if (std::ssize(prefix) == drawn.slots) {
        drawn.cells = std::move(prefix);
        return drawn;
    }
    // A long block: its first and last slots, each slot the step wrote
    // while they fit in two rows, then the slots from the first on while
    // they fit in one, with a cell for each run left out between. Only the
    // slots drawn are read, so a long block costs no more than a short one.
    std::vector<CellPicture> kept{prefix.front(), SlotCell(slots.get(), drawn.slots - 1, shownUpTo)};
    std::size_t total = Columns(kept.front()) + Columns(kept.back()) + kOmittedColumns;
    // Between two kept slots, so it splits a run left out in two, one, or none.
    const auto fits = [&kept, &total](CellPicture cell, std::size_t budget) {
        const auto at = std::ranges::lower_bound(kept, cell.slot, {}, &CellPicture::slot);
        if (at->slot == cell.slot) {
            return true;
        }
        const std::size_t runs =
            (cell.slot > std::prev(at)->slot + 1 ? 1U : 0U) + (at->slot > cell.slot + 1 ? 1U : 0U);
        const std::size_t grown = total + Columns(cell) + kOmittedColumns * runs - kOmittedColumns;
        if (grown > budget) {
            return false;
        }
        total = grown;
        kept.insert(at, std::move(cell));
        return true;
    };
    for (const SlotWrite& write : written) {
        if (write.block == block.number && write.slot > 0 && write.slot < drawn.slots - 1) {
            std::ignore = fits(SlotCell(slots.get(), write.slot, shownUpTo), kWrittenColumns);
        }
    }
    for (std::int64_t slot = 1; slot < drawn.slots - 1; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        if (!fits(index < prefix.size() ? std::move(prefix[index]) : SlotCell(slots.get(), slot, shownUpTo),
                  kRowColumns)) {
            break;
        }
    }
    drawn.cells.clear();
    std::int64_t next = 0;
    for (CellPicture& cell : kept) {
        if (cell.slot > next) {
            drawn.cells.push_back({next, cell.slot - next, "", next < shownUpTo});
        }
        next = cell.slot + 1;
        drawn.cells.push_back(std::move(cell));
    }
    return drawn;
}
