#include "cell_choice.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

#include "marks.h"
#include "quoted_text.h"

namespace {

// A cell is a slot's text, quoted, at most this wide; a block's cells, with
// a space after each, take at most kRowColumns: the terminal's picture fits
// 80 columns with these.
constexpr std::size_t kCellColumns = 16;
constexpr std::size_t kRowColumns = 46;
// The slots a step wrote may take a second row: a slot written beside two
// wide ones still has its own cell.
constexpr std::size_t kWrittenColumns = 2 * kRowColumns;
// Room for the cell that stands for the slots left out.
constexpr std::size_t kOmittedColumns = 10;
// A row holds at most this many cells, each at least an empty text's quotes
// and a space; a state reads more slots than that of every block.
static_assert(kRowColumns / 3 < kLeadingSlots);

// A cell's width, with the space after it.
std::size_t Columns(const CellPicture& cell) { return CellWidth(cell) + 1; }

class BlockCells {
public:
    BlockCells(std::span<const SlotText> texts, std::int64_t shownUpTo) : texts_(texts), shownUpTo_(shownUpTo)
    {
    }

    // The slot's cell; none where memory was not read there.
    [[nodiscard]] std::optional<CellPicture> Cell(std::int64_t slot) const
    {
        const auto text = std::ranges::lower_bound(texts_, slot, {}, &SlotText::slot);
        if (text == texts_.end() || text->slot != slot) {
            return std::nullopt;
        }
        return CellPicture{slot, 0, ShortQuotedText(text->text, kCellColumns), slot < shownUpTo_};
    }

private:
    std::span<const SlotText> texts_;
    std::int64_t shownUpTo_;
};

// Every slot from the first on while they fit a row.
std::vector<CellPicture> FittingPrefix(const BlockCells& cells, std::int64_t slots)
{
    std::size_t columns = 0;
    std::vector<CellPicture> prefix;
    for (std::int64_t slot = 0; slot < slots; ++slot) {
        std::optional<CellPicture> cell = cells.Cell(slot);
        if (!cell || columns + Columns(*cell) > kRowColumns) {
            break;
        }
        columns += Columns(*cell);
        prefix.push_back(std::move(*cell));
    }
    return prefix;
}

// The cells kept of a long block, in slot order, and the columns they take
// with a cell for each run of slots left out between them.
class KeptCells {
public:
    KeptCells(CellPicture first, CellPicture last)
        : total_(Columns(first) + Columns(last) + kOmittedColumns), kept_{std::move(first), std::move(last)}
    {
    }

    // Keeps the cell if the cells then fit budget: it lies between two kept
    // slots, so it splits a run left out in two, one, or none. Whether it
    // is kept, as it is where it already was.
    [[nodiscard]] bool Keep(CellPicture cell, std::size_t budget)
    {
        const auto at = std::ranges::lower_bound(kept_, cell.slot, {}, &CellPicture::slot);
        if (at->slot == cell.slot) {
            return true;
        }
        const std::size_t runs =
            (cell.slot > std::prev(at)->slot + 1 ? 1U : 0U) + (at->slot > cell.slot + 1 ? 1U : 0U);
        const std::size_t grown = total_ + Columns(cell) + kOmittedColumns * runs - kOmittedColumns;
        if (grown > budget) {
            return false;
        }
        total_ = grown;
        kept_.insert(at, std::move(cell));
        return true;
    }

    // The kept cells, with a cell between them for each run left out.
    [[nodiscard]] std::vector<CellPicture> WithRunsLeftOut(std::int64_t shownUpTo) &&
    {
        std::vector<CellPicture> chosen;
        std::int64_t next = 0;
        for (CellPicture& cell : kept_) {
            if (cell.slot > next) {
                chosen.push_back({next, cell.slot - next, "", next < shownUpTo});
            }
            next = cell.slot + 1;
            chosen.push_back(std::move(cell));
        }
        return chosen;
    }

private:
    std::size_t total_;
    std::vector<CellPicture> kept_;
};

}  // namespace

std::string CellLabel(const CellPicture& cell)
{
    if (cell.omitted > 0) {
        return OmittedCellLabel(std::to_string(cell.omitted));
    }
    return cell.shown ? cell.text : HiddenCellLabel(cell.text);
}

std::size_t CellWidth(const CellPicture& cell)
{
    // As CellLabel's size, without making the label: a cell's width is asked
    // for each time one is weighed against a row.
    if (cell.omitted > 0) {
        return OmittedCellLabel(std::to_string(cell.omitted)).size();
    }
    return cell.text.size() + (cell.shown ? 0 : HiddenCellLabel("").size());
}

std::vector<CellPicture> ChosenCells(const BlockState& block, std::span<const SlotText> texts,
                                     std::int64_t shownUpTo, std::span<const SlotWrite> written)
{
    const BlockCells cells(texts, shownUpTo);
    std::vector<CellPicture> prefix = FittingPrefix(cells, block.slots);
    if (std::ssize(prefix) == block.slots) {
        return prefix;
    }
    // A long block. Only the slots drawn were read, so a long block costs no
    // more than a short one; its first and last always were.
    std::optional<CellPicture> last = cells.Cell(block.slots - 1);
    assert(!prefix.empty() && last);
    KeptCells kept(prefix.front(), std::move(*last));
    for (const SlotWrite& write : written) {
        if (write.block == block.number && write.slot > 0 && write.slot < block.slots - 1) {
            if (std::optional<CellPicture> cell = cells.Cell(write.slot)) {
                std::ignore = kept.Keep(std::move(*cell), kWrittenColumns);
            }
        }
    }
    for (std::int64_t slot = 1; slot < block.slots - 1; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        std::optional<CellPicture> cell = index < prefix.size() ? std::move(prefix[index]) : cells.Cell(slot);
        if (!cell || !kept.Keep(std::move(*cell), kRowColumns)) {
            break;
        }
    }
    return std::move(kept).WithRunsLeftOut(shownUpTo);
}
