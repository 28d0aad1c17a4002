/*
 * Turns a step's picture model into a layout for one width, which the text and SVG pictures share.
 * LayOutStep fixes the width first, since the narrow flag, the printed line's cut and the room for
 * a row of cells follow from it. It then lays out frames, blocks, reclaimed lines and narration,
 * each from the model alone. Blocks pair every cell with one span per view, and Wrapped breaks the
 * heading and the reclaimed lines.
 */
#include "step_layout.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "layout_geometry.h"
#include "quoted_text.h"
#include "vocabulary.h"

using namespace layout_geometry;

namespace {

// "what: block 1, block 2, ...", carried on to further lines within the
// width, however many blocks went at once.
void AddBlockList(std::vector<std::string>& lines, std::string_view what, const std::vector<int>& numbers,
                  std::size_t columns)
{
    // The heading breaks between its words where it is wider than the list
    // (a routine's long name in a narrow picture), as the blocks do.
    std::vector<std::string> heading = Wrapped(std::string(what) + ":", columns, " ");
    // Wrapped gives at least one line even for empty text, so back() is valid here. The heading's
    // last line goes on as the first line of the list.
    std::string line = std::move(heading.back());
    heading.pop_back();
    lines.insert(lines.end(), heading.begin(), heading.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string block = " " + BlockName(numbers[i]) + (i + 1 < numbers.size() ? "," : "");
        // The block's text already holds its leading space and comma, so both count towards the
        // width. That space follows the one a new line starts with, which indents continuations by
        // two.
        if (line.size() + block.size() > columns) {
            lines.push_back(line);
            line = " ";
        }
        line += block;
    }
    lines.push_back(line);
}

std::vector<LaidFrame> LayOutFrames(const StepPicture& step)
{
    std::vector<LaidFrame> frames;
    for (const FramePicture& frame : step.frames) {
        LaidFrame& laid = frames.emplace_back();
        laid.routine = frame.routine;
        for (const ViewPicture& view : frame.views) {
            LaidFrameView& row = laid.views.emplace_back();
            row.name = ShortenedMiddle(view.name, kNameColumns);
            row.len = "len " + std::to_string(view.len);
            if (view.lenBefore) {
                row.lenWas = LenWasLabel(std::to_string(*view.lenBefore));
            }
            row.cap = "cap " + std::to_string(view.cap);
            row.block = view.block;
            row.made = view.made;
        }
    }
    return frames;
}

// Cells are filled into rows greedily. Each view over this block then gets its spans in the order
// of the cells, so one index serves both lists.
LaidBlock LayOutBlock(const StepPicture& step, const BlockPicture& block, int rowBudget)
{
    LaidBlock laid;
    laid.number = block.number;
    laid.slots = block.slots;
    laid.made = block.made;
    const std::vector<CellPicture>& cells = block.cells;
    int row = 0;
    int column = 0;
    for (const CellPicture& cell : cells) {
        std::string label = CellLabel(cell);
        const int width = static_cast<int>(label.size()) + 1;
        // The test on column keeps a cell wider than the budget on a row of its own without an
        // empty row before it. With a budget of 20 and labels of 6, cells take 7 columns each, and
        // the third would reach 21, so it starts row 1.
        if (column > 0 && column + width > rowBudget) {
            ++row;
            column = 0;
        }
        // A cell can stand for a run of left-out slots, so a write anywhere in the run marks it.
        const bool wrote = std::ranges::any_of(step.written, [&](const SlotWrite& write) {
            return write.block == block.number && write.slot >= cell.slot && write.slot <= LastSlot(cell);
        });
        laid.cells.push_back({std::move(label), cell.shown, cell.omitted > 0, wrote, row});
        column += width;
    }
    for (const FramePicture& frame : step.frames) {
        for (const ViewPicture& view : frame.views) {
            if (view.block != block.number) {
                continue;
            }
            LaidView& marks = laid.views.emplace_back();
            marks.label = ShortenedMiddle(frame.routine + " " + view.name, kLabelColumns);
            for (const CellPicture& cell : cells) {
                marks.spans.push_back(SpanOf(cell, view));
            }
        }
    }
    return laid;
}

}  // namespace

// Slots are compared with len and cap directly, counting from the block's slot 0. With len 5 and
// cap 8, a run of slots 3 to 6 is partly shown, slot 5 is room and slot 8 is none.
Span SpanOf(const CellPicture& cell, const ViewPicture& view)
{
    if (LastSlot(cell) < view.len) {
        return Span::kShown;
    }
    if (cell.slot < view.len) {
        return Span::kPartlyShown;
    }
    return cell.slot < view.cap ? Span::kRoom : Span::kNone;
}

// For "aaa bbb ccc" in 7 columns with a two-space indent, the space at index 7 is the break,
// giving "aaa bbb" and "  ccc".
std::vector<std::string> Wrapped(std::string_view text, std::size_t columns, std::string_view indent)
{
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        // The sizes are unsigned, so an indent as wide as the columns must give 0 here instead of
        // wrapping round.
        const std::size_t room = columns > line.size() ? columns - line.size() : 0;
        if (text.size() <= room) {
            line += text;
            break;
        }
        // The last space that leaves the line within its columns, else a
        // cut. The whole run of spaces there is the break: none ends this
        // line or starts the next, so no line is spaces alone.
        std::size_t cut = text.rfind(' ', room);
        const std::size_t kept = cut == std::string_view::npos ? cut : text.find_last_not_of(' ', cut);
        if (kept == std::string_view::npos) {
            // At least one character is taken even without room, or the loop would never end.
            cut = std::max<std::size_t>(room, 1);
            line += text.substr(0, cut);
        } else {
            line += text.substr(0, kept + 1);
            cut = text.find_first_not_of(' ', cut);
        }
        // After trailing spaces cut is npos, and the minimum then drops all that is left.
        text.remove_prefix(std::min(cut, text.size()));
        lines.push_back(std::move(line));
        line = indent;
    }
    // A last line of indent alone is dropped, but empty text still yields one empty line.
    if (line.size() > indent.size() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> WrappedHeading(const StepLayout& layout)
{
    return Wrapped(layout.heading + ShortenedMiddle(layout.code, kMaxCodeColumns),
                   HeadingColumns(layout.columns), "  ");
}

StepLayout LayOutStep(const StepPicture& step, int columns)
{
    StepLayout layout;
    layout.columns = std::clamp(columns, kMinColumns, kMaxColumns);
    layout.narrow = layout.columns < kWideColumns;
    const auto width = static_cast<std::size_t>(layout.columns);
    layout.heading = StepHeading(step);
    layout.code = step.code;
    if (step.printed) {
        constexpr std::string_view kPrinted = "printed: ";
        layout.printed = true;
        // The clamp leaves at least 30 columns, so taking off the prefix's 9 cannot go below zero.
        layout.printedLine = std::string(kPrinted) + ShownLine(*step.printed, width - kPrinted.size());
    }
    layout.frames = LayOutFrames(step);

    // A row of cells, a space after each, ends where the marks' labels can
    // follow it within the width; a narrow picture puts a label that does
    // not fit on a line of its own.
    const int rowBudget = layout.narrow ? layout.columns - kNarrowBlockIndent + 1
                                        : layout.columns - kBlockIndent - 1 - static_cast<int>(kLabelColumns);
    for (const BlockPicture& block : step.blocks) {
        layout.blocks.push_back(LayOutBlock(step, block, rowBudget));
    }

    const std::size_t listColumns = ListColumns(layout.columns);
    if (!step.reclaimed.empty()) {
        AddBlockList(layout.reclaimed, "reclaimed", step.reclaimed, listColumns);
    }
    // The returning routine is the last frame, so back() needs the check that there is one.
    if (!step.reclaimedOnReturn.empty() && !step.frames.empty()) {
        AddBlockList(layout.reclaimed, "reclaimed as " + step.frames.back().routine + " returns",
                     step.reclaimedOnReturn, listColumns);
    }
    for (const std::string& sentence : step.narration) {
        layout.narration += (layout.narration.empty() ? "" : " ") + sentence;
    }
    return layout;
}
