#ifndef EXPLAIN_DRAW_CELL_CHOICE_H
#define EXPLAIN_DRAW_CELL_CHOICE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "step_picture.h"

// Which cells of a block a picture draws: every slot while they fit a row
// of the terminal's picture, else its first and last slots, each slot the
// step wrote while they fit in two rows, then the slots from the first on
// while they fit in one, with a cell for each run of slots left out between.
// The same cells at every width (a narrow picture wraps them into rows), so
// that the JSON document, which gives them, depends on no width.

// One slot of a block, or a run of slots left out of the picture.
struct CellPicture {
    std::int64_t slot = 0;     // the first slot it stands for
    std::int64_t omitted = 0;  // slots left out here; 0 for a drawn slot
    std::string text;          // the slot's text, quoted, cut in the middle if long
    bool shown = false;        // some view's len reaches the slot
    bool operator==(const CellPicture&) const = default;
};

// The columns a cell takes in the text picture, which the SVG picture keeps
// too: its text, in parentheses where no view shows the slot, or the count of
// the slots it leaves out between two marks.
[[nodiscard]] std::string CellLabel(const CellPicture& cell);
[[nodiscard]] inline std::size_t CellWidth(const CellPicture& cell) { return CellLabel(cell).size(); }

// The last slot a cell stands for.
[[nodiscard]] inline std::int64_t LastSlot(const CellPicture& cell)
{
    return cell.slot + (cell.omitted > 0 ? cell.omitted : 1) - 1;
}

// The block's cells, in order, covering every slot once. shownUpTo is the
// longest len of the views over the block.
[[nodiscard]] std::vector<CellPicture> ChosenCells(const BlockPicture& block, std::int64_t shownUpTo,
                                                   std::span<const SlotWrite> written);

// The longest len of a view over the block: the slots before it are shown.
[[nodiscard]] std::int64_t ShownUpTo(const StepPicture& step, int block);

#endif
