#ifndef EXPLAIN_DRAW_CELL_CHOICE_H
#define EXPLAIN_DRAW_CELL_CHOICE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "memory_state.h"
#include "step_picture.h"

// Which cells of a block a picture draws: every slot while they fit a row
// of the terminal's picture, else its first and last slots, each slot the
// step wrote while they fit in two rows, then the slots from the first on
// while they fit in one, with a cell for each run of slots left out between.
// The same cells at every width (a narrow picture wraps them into rows), so
// they are chosen once, as the step's picture is made, and the JSON
// document, which gives them, depends on no width.

// The columns a cell takes in the text picture, which the SVG picture keeps
// too: its text, in parentheses where no view shows the slot, or the count of
// the slots it leaves out between two marks.
[[nodiscard]] std::string CellLabel(const CellPicture& cell);
[[nodiscard]] std::size_t CellWidth(const CellPicture& cell);

// The last slot a cell stands for.
[[nodiscard]] inline std::int64_t LastSlot(const CellPicture& cell)
{
    return cell.slot + (cell.omitted > 0 ? cell.omitted : 1) - 1;
}

// The cells of a block of slots, in order, covering every slot once, from
// the texts memory was read at (by slot): shownUpTo is the longest len of
// the views over the block.
[[nodiscard]] std::vector<CellPicture> ChosenCells(const BlockState& block, std::span<const SlotText> texts,
                                                   std::int64_t shownUpTo,
                                                   std::span<const SlotWrite> written);

#endif
