/*
 * Places one step as lines of styled runs, without writing any escape codes. TextLines first has
 * LayOutTextStep measure what must be known before any row is written, such as the column widths
 * shared by the views' rows, then adds the heading, the printed line, the views, the blocks, what
 * was reclaimed and the narration, top to bottom. Wide and narrow pictures part ways inside the
 * helpers, on layout.narrow. The helpers append to one Lines object, and starting a line in it can
 * move the earlier ones.
 */
#include "text_layout.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "layout_geometry.h"
#include "quoted_text.h"
#include "vocabulary.h"

using namespace layout_geometry;

namespace {

// Adds at least one space, so a text too long for its column pushes the rest along instead of
// touching it: for width 4, "ab" gets two spaces and "abcd" gets one.
std::string Padded(std::string_view text, std::size_t width)
{
    std::string padded(text);
    padded.append(width > text.size() ? width - text.size() : 1, ' ');
    return padded;
}

class Lines {
public:
    std::vector<TextLine> lines;

    // The reference holds only until the next Start or Blank, since the vector may then move its
    // lines. Finish a line before starting another.
    TextLine& Start()
    {
        lines.emplace_back();
        return lines.back();
    }
    void Blank() { lines.emplace_back(); }
};

// A view's arrow to its block: "--> block 2".
std::string Arrow(int block) { return "--> " + BlockName(block); }

// A run in the style of the one before it joins that one.
void Add(TextLine& line, std::string_view text, Style style = Style::kPlain)
{
    if (!line.runs.empty() && line.runs.back().style == style) {
        line.runs.back().text += text;
    } else {
        line.runs.push_back({std::string(text), style});
    }
}

// A row of marks under a row of cells: each cell's columns of its mark,
// then the label; in a narrow picture a label that does not fit goes on
// the next line.
void AddMarks(Lines& out, const StepLayout& layout, int indent, const std::string& marks,
              std::string_view label, Style style)
{
    TextLine& line = out.Start();
    Add(line, std::string(static_cast<std::size_t>(indent), ' '));
    Add(line, marks, style);
    // The column where the label would end, counting the space before it: indent 4, marks 10 and
    // label 7 end at 22. A label that ends exactly on the last column still fits.
    const int end = indent + static_cast<int>(marks.size()) + 1 + static_cast<int>(label.size());
    if (!layout.narrow || end <= layout.columns) {
        Add(line, " " + std::string(label), style);
        return;
    }
    // The marks' line is finished by now; its reference must not be used after this Start.
    Add(out.Start(), std::string(kNarrowLabelIndent, ' ') + std::string(label), style);
}

// One row of a block's cells, from first to end, then under it the marks
// of the slots the step wrote and each view's marks.
void AddCellRow(Lines& out, const StepLayout& layout, const LaidBlock& block, std::size_t first,
                std::size_t end)
{
    const int indent = layout.narrow ? kNarrowBlockIndent : kBlockIndent;
    const bool firstRow = first == 0;
    TextLine& line = out.Start();
    if (!layout.narrow && firstRow) {
        // The name is padded up to kBlockIndent, so the first row's cells start in the same column
        // as those of later rows, which get blanks instead.
        Add(line, std::string(kIndent) + Padded(BlockName(block.number), kBlockIndent - kIndent.size()));
    } else {
        Add(line, std::string(static_cast<std::size_t>(indent), ' '));
    }
    bool anyWritten = false;
    std::string written;
    for (std::size_t i = first; i < end; ++i) {
        const LaidCell& cell = block.cells[i];
        Add(line, cell.label, cell.shown ? Style::kPlain : Style::kDim);
        Add(line, " ");
        // The mark is repeated for the label's whole width and followed by one space, just as the
        // cell is, so the two rows stay aligned: a written cell with a label of 3 gets three
        // marks.
        written.append(cell.label.size(), cell.written ? kWrittenMark : ' ');
        written += ' ';
        anyWritten = anyWritten || cell.written;
    }
    // This must come before any AddMarks call, which starts new lines and may move this one.
    if (block.made && firstRow && !layout.narrow) {
        Add(line, " " + std::string(kNewMark), Style::kBold);
    }
    // A row in which nothing was written gets no line of marks at all.
    if (anyWritten) {
        AddMarks(out, layout, indent, written, kWrittenLabel, Style::kBold);
    }
    // Each view gets its own line under every row of cells. Its spans run parallel to the block's
    // cells, so the same index serves both.
    for (const LaidView& view : block.views) {
        std::string marks;
        for (std::size_t i = first; i < end; ++i) {
            marks.append(block.cells[i].label.size(), LookOf(view.spans[i]).mark);
            marks += ' ';
        }
        // Only the block's first row carries the first-slot mark, in place of the first column's
        // mark. The row must hold a cell, as AddBlock sees to.
        if (firstRow) {
            marks.front() = kFirstSlotMark;
        }
        AddMarks(out, layout, indent, marks, view.label, Style::kPlain);
    }
}

// A block: a narrow picture's title on a line of its own, then its cells a
// row at a time (a block of no slots, a note and the views' first marks).
void AddBlock(Lines& out, const StepLayout& layout, const LaidBlock& block)
{
    const int indent = layout.narrow ? kNarrowBlockIndent : kBlockIndent;
    const std::string title = BlockName(block.number);
    if (layout.narrow) {
        TextLine& line = out.Start();
        Add(line, std::string(kIndent) + title);
        if (block.made) {
            Add(line, "  " + std::string(kNewMark), Style::kBold);
        }
    }
    if (block.cells.empty()) {
        TextLine& line = out.Start();
        Add(line, layout.narrow ? std::string(static_cast<std::size_t>(indent), ' ')
                                : std::string(kIndent) + Padded(title, kBlockIndent - kIndent.size()));
        Add(line, "(no slots)");
        if (block.made && !layout.narrow) {
            Add(line, "  " + std::string(kNewMark), Style::kBold);
        }
        for (const LaidView& view : block.views) {
            AddMarks(out, layout, indent, std::string(1, kFirstSlotMark) + " ", view.label, Style::kPlain);
        }
        return;
    }
    // Cells of one row must lie next to each other: row numbers 0, 0, 0, 1, 1 give the ranges 0 to
    // 3 and 3 to 5, ends excluded. A cell matches its own row, so end moves past first and the
    // loop advances.
    for (std::size_t first = 0; first < block.cells.size();) {
        std::size_t end = first;
        while (end < block.cells.size() && block.cells[end].row == block.cells[first].row) {
            ++end;
        }
        AddCellRow(out, layout, block, first, end);
        first = end;
    }
}

// A wide picture's view: its frame's routine, its name, and its fields in
// columns, on one line.
void AddWideRow(Lines& out, const TextStepLayout& own, const LaidFrame& frame, const LaidFrameView& view)
{
    // The space before the old length goes in the plain run, so that only lenWas itself is bold.
    const std::string len = view.len + (view.lenWas.empty() ? "" : " ");
    TextLine& line = out.Start();
    Add(line, std::string(kIndent) + Padded(frame.routine, kRoutineColumns) +
                  Padded(view.name, own.nameColumns + 2) + len);
    if (!view.lenWas.empty()) {
        Add(line, view.lenWas, Style::kBold);
    }
    // Two runs share the len column, so the padding is worked out by hand. With a len of 5
    // characters and a lenWas of 7, 13 are used; a column of 15 leaves two spaces before cap.
    const std::size_t lenUsed = len.size() + view.lenWas.size();
    Add(line, std::string(lenUsed < own.lenColumns ? own.lenColumns - lenUsed : 1, ' ') +
                  Padded(view.cap, kFieldColumns) + Arrow(view.block));
    if (view.made) {
        Add(line, "  " + std::string(kNewMark), Style::kBold);
    }
}

// A narrow picture's view: its routine and name, then under them len, cap
// and the arrow, as many on a line as fit.
void AddNarrowRows(Lines& out, const StepLayout& layout, const LaidFrame& frame, const LaidFrameView& view)
{
    TextLine& named = out.Start();
    Add(named, std::string(kIndent) + frame.routine + " " + view.name);
    if (view.made) {
        Add(named, "  " + std::string(kNewMark), Style::kBold);
    }
    const std::string fieldIndent(kIndent.size() * 2, ' ');
    // A pointer and not a reference, because the lambda below moves on to a new line when a field
    // does not fit.
    TextLine* line = &out.Start();
    std::size_t used = fieldIndent.size();
    Add(*line, fieldIndent);
    bool firstField = true;
    // Fields are two spaces apart. At 36 columns with 30 used, a field of 4 ends on the last
    // column and stays, while one of 5 goes to the next line. The first field is added without a
    // check, so a long one does not leave an empty line behind.
    const auto field = [&](const std::string& text, Style style) {
        const std::size_t gap = firstField ? 0 : 2;
        if (!firstField && used + gap + text.size() > static_cast<std::size_t>(layout.columns)) {
            line = &out.Start();
            Add(*line, fieldIndent);
            used = fieldIndent.size();
        } else if (!firstField) {
            Add(*line, std::string(gap, ' '));
            used += gap;
        }
        Add(*line, text, style);
        used += text.size();
        firstField = false;
    };
    field(view.len, Style::kPlain);
    if (!view.lenWas.empty()) {
        // The old length stays beside its len whether it fits or not, but it is counted, so that
        // cap's check starts from the true column.
        Add(*line, " " + view.lenWas, Style::kBold);
        used += view.lenWas.size() + 1;
    }
    field(view.cap, Style::kPlain);
    field(Arrow(view.block), Style::kPlain);
}

// Rows come from views, so a frame without views draws nothing, not even its routine's name.
void AddFrames(Lines& out, const StepLayout& layout, const TextStepLayout& own)
{
    for (const LaidFrame& frame : layout.frames) {
        for (const LaidFrameView& view : frame.views) {
            if (layout.narrow) {
                AddNarrowRows(out, layout, frame, view);
            } else {
                AddWideRow(out, own, frame, view);
            }
        }
    }
}

}  // namespace

TextStepLayout LayOutTextStep(const StepLayout& layout)
{
    TextStepLayout own;
    const auto width = static_cast<std::size_t>(layout.columns);
    // In a wide picture the code gets the columns the heading leaves: 80 less a heading of 13 is
    // 67. The subtraction is unsigned, so the heading must not be longer than the columns.
    own.heading =
        layout.narrow
            ? WrappedHeading(layout)
            : std::vector{layout.heading + ShortenedMiddle(layout.code, width - layout.heading.size())};
    own.lenColumns = kFieldColumns;
    for (const LaidFrame& frame : layout.frames) {
        for (const LaidFrameView& view : frame.views) {
            own.nameColumns = std::max(own.nameColumns, view.name.size());
            // Must count as AddWideRow does: the len, and for a changed one a space and the old
            // length. The 2 added below is the gap before cap.
            const std::size_t len = view.len.size() + (view.lenWas.empty() ? 0 : view.lenWas.size() + 1);
            own.lenColumns = std::max(own.lenColumns, len + 2);
        }
    }
    if (!layout.narration.empty()) {
        own.narration = Wrapped(layout.narration, ListColumns(layout.columns));
    }
    return own;
}

std::vector<TextLine> TextLines(const StepLayout& layout)
{
    const TextStepLayout own = LayOutTextStep(layout);
    Lines out;
    for (const std::string& line : own.heading) {
        Add(out.Start(), line, Style::kBold);
    }
    if (layout.printed) {
        TextLine& line = out.Start();
        Add(line, layout.printedLine);
        // TextPicture cuts trailing spaces from other lines; here they may be part of what was
        // printed.
        line.keepTrailingSpaces = true;
    }
    if (!layout.frames.empty() || !layout.blocks.empty()) {
        out.Blank();
    }
    AddFrames(out, layout, own);
    if (!layout.blocks.empty()) {
        out.Blank();
    }
    for (const LaidBlock& block : layout.blocks) {
        AddBlock(out, layout, block);
    }
    if (!layout.reclaimed.empty()) {
        out.Blank();
    }
    for (const std::string& line : layout.reclaimed) {
        Add(out.Start(), std::string(kIndent) + line);
    }
    if (!own.narration.empty()) {
        out.Blank();
    }
    for (const std::string& line : own.narration) {
        Add(out.Start(), std::string(kIndent) + line);
    }
    // A member is not moved on return by itself, so without std::move every line would be copied.
    return std::move(out.lines);
}
