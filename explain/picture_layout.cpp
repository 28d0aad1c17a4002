/*
 * Turns a step's picture into laid-out text and shapes, without writing any of it. LayOutStep
 * settles what both forms share: the width, narrow or wide, the shortened names, the rows of cells
 * and the wrapped prose. TextLines turns that layout into styled lines, while LayOutSvg stacks
 * several steps as shapes, calling LayOutStep for each. Widths are counted from string sizes, and
 * pixels from the same counts, so at one width a row breaks at the same cell in both.
 */
#include "picture_layout.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <string_view>
#include <utility>

#include "quoted_text.h"

namespace {

// The text picture's columns: a frame's row, and under a block the cells'
// indent and the label after each view's marks.
constexpr std::size_t kNameColumns = 16;
constexpr std::size_t kLabelColumns = 21;
constexpr std::size_t kRoutineColumns = 12;
constexpr std::size_t kFieldColumns = 10;  // len and cap
constexpr std::string_view kIndent = "  ";
constexpr int kBlockIndent = 12;  // "  block 12  ", the cells' indent
constexpr int kNarrowBlockIndent = 4;
constexpr int kNarrowLabelIndent = 6;
constexpr std::string_view kNew = "new";
constexpr std::string_view kWritten = "written";

// The SVG's geometry, in whole pixels, so that the document is the same
// bytes on every system and in every locale.
constexpr int kSvgWideWidth = 920;
constexpr int kMargin = 16;
constexpr int kLine = 22;
constexpr int kCharTenths = 84;         // a 14px monospace character's width, in tenths of a pixel
constexpr int kHeadingCharTenths = 91;  // a 15px bold one's
constexpr int kLabelCharTenths = 73;    // a 12px one's
constexpr int kCellPadding = 12;
constexpr int kCellGap = 4;
constexpr int kCellHeight = 28;
constexpr int kMarkRow = 30;
constexpr int kFrameWidth = 300;
constexpr int kFrameTitle = 22;
constexpr int kFrameRow = 26;
constexpr int kFrameGap = 60;  // between the frames and the blocks, for the arrows
constexpr int kGutter = 28;    // a narrow picture's, left of everything, for the arrows
constexpr int kGap = 14;
constexpr std::size_t kMaxCodeColumns = 100;

// Multiplies before it divides, so only the total is rounded down: 3 characters of 84 tenths are
// 252 tenths, 25 pixels, where 3 rounded widths would give 24.
int Pixels(std::size_t columns, int tenths = kCharTenths) { return static_cast<int>(columns) * tenths / 10; }

// A text that fills or overruns its width still gets one space, so it pushes the next field along
// and never runs into it.
std::string Padded(std::string_view text, std::size_t width)
{
    std::string padded(text);
    padded.append(width > text.size() ? width - text.size() : 1, ' ');
    return padded;
}

std::string BlockName(int number) { return "block " + std::to_string(number); }

// "what: block 1, block 2, ...", carried on to further lines within the
// width, however many blocks went at once.
void AddBlockList(std::vector<std::string>& lines, std::string_view what, const std::vector<int>& numbers,
                  std::size_t columns)
{
    std::string line = std::string(what) + ":";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string block = " " + BlockName(numbers[i]) + (i + 1 < numbers.size() ? "," : "");
        if (line.size() + block.size() > columns) {
            lines.push_back(line);
            line = " ";
        }
        line += block;
    }
    lines.push_back(line);
}

// Breaks the cells into rows and works out what stands under each. rowColumns holds the widths of
// the rows already closed, so its size is the row number of the cell being placed. A block with no
// cells still ends with one row, of no columns, which the drawing code has to handle apart.
LaidBlock LayOutBlock(const StepPicture& step, const BlockPicture& block, int rowBudget)
{
    LaidBlock laid;
    laid.number = block.number;
    laid.slots = block.slots;
    laid.made = block.made;
    int column = 0;
    for (const CellPicture& cell : block.cells) {
        const std::string label = CellLabel(cell);
        const int width = static_cast<int>(label.size()) + 1;
        // A cell takes its label and the space after it. The check on column lets a cell wider
        // than the budget stand alone in a row, with no empty row before it.
        if (column > 0 && column + width > rowBudget) {
            laid.rowColumns.push_back(column);
            column = 0;
        }
        // One cell can stand for a run of slots, so it counts as written if a write falls anywhere
        // from its first slot to its last.
        const bool wrote = std::ranges::any_of(step.written, [&](const SlotWrite& write) {
            return write.block == block.number && write.slot >= cell.slot && write.slot <= LastSlot(cell);
        });
        laid.cells.push_back(
            {label, cell.shown, cell.omitted > 0, wrote, static_cast<int>(laid.rowColumns.size()), column});
        column += width;
    }
    laid.rowColumns.push_back(column);
    laid.rows = static_cast<int>(laid.rowColumns.size());
    for (const FramePicture& frame : step.frames) {
        for (const ViewPicture& view : frame.views) {
            if (view.block != block.number) {
                continue;
            }
            LaidView& marks = laid.views.emplace_back();
            marks.label = ShortenedMiddle(frame.routine + " " + view.name, kLabelColumns);
            // One span per cell, in the cells' order, whatever row the cell is in: AddBlock and
            // DrawBlock look spans up by the cell's index in the block.
            for (const CellPicture& cell : block.cells) {
                marks.spans.push_back(SpanOf(cell, view));
            }
        }
    }
    return laid;
}

}  // namespace

// Each test relies on the ones before it having failed. With len 5 and cap 8, a cell for slots 3
// to 7 is partly shown, one for slots 5 to 7 is room, and one for slot 8 is outside the view. A
// cell that starts below cap counts as room even if cap ends inside it.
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

char SpanMark(Span span)
{
    switch (span) {
    case Span::kShown:
        return '=';
    case Span::kPartlyShown:
        return '~';
    case Span::kRoom:
        return '-';
    case Span::kNone:
        break;
    }
    return ' ';
}

// Fills each line as far as a space allows and drops the space it breaks at. At 7 columns, "one
// two three" gives "one two" and "three": the search takes in position 7, as a space there costs
// the line nothing. The indent counts towards the columns of the lines it starts.
std::vector<std::string> Wrapped(std::string_view text, std::size_t columns, std::string_view indent)
{
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t room = columns > line.size() ? columns - line.size() : 0;
        if (text.size() <= room) {
            line += text;
            break;
        }
        // The last space that leaves the line within its columns, else a cut.
        std::size_t cut = text.rfind(' ', room);
        if (cut == std::string_view::npos || cut == 0) {
            // A word too long for the line is cut at its edge. Where the indent leaves no room,
            // one character is still taken, or the loop would not end.
            cut = std::max<std::size_t>(room, 1);
            line += text.substr(0, cut);
        } else {
            line += text.substr(0, cut);
            ++cut;
        }
        text.remove_prefix(std::min(cut, text.size()));
        lines.push_back(std::move(line));
        line = indent;
    }
    // An empty text gives one empty line, so the result has at least one.
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

StepLayout LayOutStep(const StepPicture& step, int columns)
{
    StepLayout layout;
    layout.columns = std::clamp(columns, kMinColumns, kMaxColumns);
    layout.narrow = layout.columns < kWideColumns;
    const auto width = static_cast<std::size_t>(layout.columns);
    const std::string heading = StepHeading(step);
    layout.title = heading + step.code;
    if (step.printed) {
        constexpr std::string_view kPrinted = "printed: ";
        std::string_view line = *step.printed;
        // The line feed goes before the line is shortened, so it takes up no column and cannot
        // break the row; only the last one is dropped.
        line.remove_suffix(line.ends_with('\n') ? 1 : 0);
        layout.printed = true;
        layout.printedLine = std::string(kPrinted) + ShortenedMiddle(line, width - kPrinted.size());
    }

    std::size_t nameColumns = 0;
    std::size_t lenColumns = kFieldColumns;
    for (const FramePicture& frame : step.frames) {
        LaidFrame& laid = layout.frames.emplace_back();
        laid.routine = frame.routine;
        for (const ViewPicture& view : frame.views) {
            LaidFrameView row;
            row.name = ShortenedMiddle(view.name, kNameColumns);
            row.len = "len " + std::to_string(view.len);
            if (view.lenBefore) {
                row.lenWas = "(was " + std::to_string(*view.lenBefore) + ")";
            }
            row.cap = "cap " + std::to_string(view.cap);
            row.block = view.block;
            row.made = view.made;
            nameColumns = std::max(nameColumns, row.name.size());
            // The field holds the old len too, with a space between and two columns after: "len 3
            // (was 2)" is 13 characters and asks for 15.
            const std::size_t len = row.len.size() + (row.lenWas.empty() ? 0 : row.lenWas.size() + 1);
            lenColumns = std::max(lenColumns, len + 2);
            laid.views.push_back(std::move(row));
        }
    }
    layout.nameColumns = static_cast<int>(nameColumns);
    layout.lenColumns = static_cast<int>(lenColumns);

    // A row of cells, a space after each, ends where the marks' labels can
    // follow it within the width; a narrow picture puts a label that does
    // not fit on a line of its own.
    const int rowBudget = layout.narrow ? layout.columns - kNarrowBlockIndent + 1
                                        : layout.columns - kBlockIndent - 1 - static_cast<int>(kLabelColumns);
    // In a wide picture the budget is 34 columns less than the width: 12 of indent, 21 of label
    // and a space before it. In a narrow one a row's trailing space may stand past the edge.
    for (const BlockPicture& block : step.blocks) {
        LaidBlock laid = LayOutBlock(step, block, rowBudget);
        layout.anyWritten = layout.anyWritten || std::ranges::any_of(laid.cells, &LaidCell::written);
        for (const LaidView& view : laid.views) {
            layout.anyPartlyShown = layout.anyPartlyShown ||
                                    std::ranges::find(view.spans, Span::kPartlyShown) != view.spans.end();
        }
        layout.blocks.push_back(std::move(laid));
    }

    const std::size_t listColumns = width - kIndent.size();
    if (!step.reclaimed.empty()) {
        AddBlockList(layout.reclaimed, "reclaimed", step.reclaimed, listColumns);
    }
    // The list names the last frame's routine, and back() on no frames would be undefined.
    if (!step.reclaimedOnReturn.empty() && !step.frames.empty()) {
        AddBlockList(layout.reclaimed, "reclaimed as " + step.frames.back().routine + " returns",
                     step.reclaimedOnReturn, listColumns);
    }
    for (const std::string& sentence : step.narration) {
        layout.narration += (layout.narration.empty() ? "" : " ") + sentence;
    }
    if (!layout.narration.empty()) {
        layout.narrationLines = Wrapped(layout.narration, listColumns);
    }

    const int svgWidth =
        layout.narrow ? 2 * kMargin + kGutter + Pixels(width, kHeadingCharTenths) : kSvgWideWidth;
    // Takes off the margins and gutter to find how many bold characters fit: (920 - 32) * 10 / 91
    // gives 97 in a wide picture. Both conversions round down, so a narrow picture can get one
    // fewer than its columns: 45 become 409 pixels, then 44.
    const auto headingColumns = static_cast<std::size_t>(
        (svgWidth - 2 * kMargin - (layout.narrow ? kGutter : 0)) * 10 / kHeadingCharTenths);
    layout.svgHeading = Wrapped(heading + ShortenedMiddle(step.code, kMaxCodeColumns), headingColumns, "  ");
    // The terminal's heading is one line unless the picture is narrow.
    layout.heading = layout.narrow
                         ? layout.svgHeading
                         : std::vector{heading + ShortenedMiddle(step.code, width - heading.size())};
    return layout;
}

// The text picture.

namespace {

class Lines {
public:
    std::vector<TextLine> lines;

    // The reference lasts until the next Start or Blank, which may move the lines in memory, so a
    // line has to be finished before another is started.
    TextLine& Start()
    {
        lines.emplace_back();
        return lines.back();
    }
    void Blank() { lines.emplace_back(); }
};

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
    // marks ends in the last cell's space and another follows it, so two spaces part the label
    // from the marks. A wide picture does not test the width, as the row budget leaves room for
    // the label unless a single cell is wider than that budget.
    const int end = indent + static_cast<int>(marks.size()) + 1 + static_cast<int>(label.size());
    if (!layout.narrow || end <= layout.columns) {
        Add(line, " " + std::string(label), style);
        return;
    }
    Add(out.Start(), std::string(kNarrowLabelIndent, ' ') + std::string(label), style);
}

// Each row of cells is followed by its own marks: first the written cells, if the row has one,
// then a line for each view. A wide picture puts the block's name to the left of the first row; a
// narrow one gives it a line above.
void AddBlock(Lines& out, const StepLayout& layout, const LaidBlock& block)
{
    const int indent = layout.narrow ? kNarrowBlockIndent : kBlockIndent;
    const std::string title = BlockName(block.number);
    if (layout.narrow) {
        TextLine& line = out.Start();
        Add(line, std::string(kIndent) + title);
        if (block.made) {
            Add(line, "  " + std::string(kNew), Style::kBold);
        }
    }
    // Has to return before the row loop: a block with no cells still has one row, and taking the
    // front of its empty marks would be undefined. Its views still get a line each.
    if (block.cells.empty()) {
        TextLine& line = out.Start();
        Add(line, layout.narrow ? std::string(static_cast<std::size_t>(indent), ' ')
                                : std::string(kIndent) + Padded(title, kBlockIndent - kIndent.size()));
        Add(line, "(no slots)");
        if (block.made && !layout.narrow) {
            Add(line, "  " + std::string(kNew), Style::kBold);
        }
        for (const LaidView& view : block.views) {
            AddMarks(out, layout, indent, std::string(1, kFirstSlotMark) + " ", view.label, Style::kPlain);
        }
        return;
    }
    std::size_t first = 0;
    for (int row = 0; row < block.rows; ++row) {
        std::size_t end = first;
        while (end < block.cells.size() && block.cells[end].row == row) {
            ++end;
        }
        TextLine& line = out.Start();
        if (!layout.narrow && row == 0) {
            Add(line, std::string(kIndent) + Padded(title, kBlockIndent - kIndent.size()));
        } else {
            Add(line, std::string(static_cast<std::size_t>(indent), ' '));
        }
        bool anyWritten = false;
        std::string written;
        for (std::size_t i = first; i < end; ++i) {
            const LaidCell& cell = block.cells[i];
            Add(line, cell.label, cell.shown ? Style::kPlain : Style::kDim);
            Add(line, " ");
            written.append(cell.label.size(), cell.written ? kWrittenMark : ' ');
            written += ' ';
            anyWritten = anyWritten || cell.written;
        }
        if (block.made && row == 0 && !layout.narrow) {
            Add(line, " " + std::string(kNew), Style::kBold);
        }
        if (anyWritten) {
            AddMarks(out, layout, indent, written, kWritten, Style::kBold);
        }
        for (const LaidView& view : block.views) {
            std::string marks;
            for (std::size_t i = first; i < end; ++i) {
                // Each mark is as wide as the label above it: the cells "7 12 5", in a view of len
                // 2 and cap 3, give "= == -" before the first slot's mark is put in.
                marks.append(block.cells[i].label.size(), SpanMark(view.spans[i]));
                marks += ' ';
            }
            if (row == 0) {
                marks.front() = kFirstSlotMark;
            }
            AddMarks(out, layout, indent, marks, view.label, Style::kPlain);
        }
        first = end;
    }
}

void AddFrames(Lines& out, const StepLayout& layout)
{
    const auto nameColumns = static_cast<std::size_t>(layout.nameColumns) + 2;
    const auto lenColumns = static_cast<std::size_t>(layout.lenColumns);
    for (const LaidFrame& frame : layout.frames) {
        for (const LaidFrameView& view : frame.views) {
            const std::string arrow = "--> " + BlockName(view.block);
            const std::string len = view.len + (view.lenWas.empty() ? "" : " ");
            if (!layout.narrow) {
                TextLine& line = out.Start();
                Add(line, std::string(kIndent) + Padded(frame.routine, kRoutineColumns) +
                              Padded(view.name, nameColumns) + len);
                if (!view.lenWas.empty()) {
                    Add(line, view.lenWas, Style::kBold);
                }
                // Fills the field up to lenColumns across its two styles: "len 3 " and "(was 2)"
                // take 13 of 15 columns, so two spaces follow.
                Add(line, std::string(len.size() + view.lenWas.size() < lenColumns
                                          ? lenColumns - len.size() - view.lenWas.size()
                                          : 1,
                                      ' ') +
                              Padded(view.cap, kFieldColumns) + arrow);
                if (view.made) {
                    Add(line, "  " + std::string(kNew), Style::kBold);
                }
                continue;
            }
            TextLine& named = out.Start();
            Add(named, std::string(kIndent) + frame.routine + " " + view.name);
            if (view.made) {
                Add(named, "  " + std::string(kNew), Style::kBold);
            }
            // len, cap and the arrow, as many on a line as fit.
            const std::string fieldIndent(kIndent.size() * 2, ' ');
            // A pointer, as field moves it to a new line when this one is full.
            TextLine* line = &out.Start();
            std::size_t used = fieldIndent.size();
            Add(*line, fieldIndent);
            bool firstField = true;
            const auto field = [&](const std::string& text, Style style) {
                const std::size_t gap = firstField ? 0 : 2;
                // The first field stays here even if it is too long, so no line is left with only
                // its indent. "len 3 (was 2)", "cap 4" and "--> block 1" reach columns 17, 24 and
                // 37, so at 36 columns the arrow goes to the next line.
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
            // The old len stays beside the new one whatever the width, but is counted so that cap
            // breaks in the right place.
            if (!view.lenWas.empty()) {
                Add(*line, " " + view.lenWas, Style::kBold);
                used += view.lenWas.size() + 1;
            }
            field(view.cap, Style::kPlain);
            field(arrow, Style::kPlain);
        }
    }
}

}  // namespace

std::vector<TextLine> TextLines(const StepLayout& layout)
{
    Lines out;
    for (const std::string& line : layout.heading) {
        Add(out.Start(), line, Style::kBold);
    }
    if (layout.printed) {
        TextLine& line = out.Start();
        Add(line, layout.printedLine);
        line.keepTrailingSpaces = true;
    }
    if (!layout.frames.empty() || !layout.blocks.empty()) {
        out.Blank();
    }
    AddFrames(out, layout);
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
    if (!layout.narrationLines.empty()) {
        out.Blank();
    }
    for (const std::string& line : layout.narrationLines) {
        Add(out.Start(), std::string(kIndent) + line);
    }
    // lines is a member of out, so a plain return would copy it.
    return std::move(out.lines);
}

// The SVG picture.

namespace {

// Collects the shapes and how far right they reach, which LayOutSvg uses to widen the document.
// Arrow and Dot leave right alone, as LayOutSvgStep ends them left of shapes that are counted.
class Shapes {
public:
    std::vector<SvgShape> shapes;
    int right = 0;  // the rightmost pixel any shape reaches

    void Text(int x, int y, std::string text, std::string_view cssClass = "", int tenths = kCharTenths)
    {
        right = std::max(right, x + Pixels(text.size(), tenths));
        SvgShape& shape = Add(SvgShape::Kind::kText, x, y);
        shape.text = std::move(text);
        shape.cssClass = cssClass;
    }
    void Rect(int x, int y, int width, int height, std::string_view cssClass, int radius = 3)
    {
        right = std::max(right, x + width);
        SvgShape& shape = Add(SvgShape::Kind::kRect, x, y);
        shape.width = width;
        shape.height = height;
        shape.radius = radius;
        shape.cssClass = cssClass;
    }
    void Line(int x1, int y, int x2, std::string_view cssClass)
    {
        right = std::max(right, x2);
        SvgShape& shape = Add(SvgShape::Kind::kLine, x1, y);
        shape.x2 = x2;
        shape.y2 = y;
        shape.cssClass = cssClass;
    }
    void Arrow(int x1, int y1, int x2, int y2)
    {
        SvgShape& shape = Add(SvgShape::Kind::kArrow, x1, y1);
        shape.x2 = x2;
        shape.y2 = y2;
    }
    void Dot(int x, int y) { Add(SvgShape::Kind::kDot, x, y); }

private:
    SvgShape& Add(SvgShape::Kind kind, int x, int y)
    {
        SvgShape& shape = shapes.emplace_back();
        shape.kind = kind;
        shape.x = x;
        shape.y = y;
        return shape;
    }
};

std::string_view SpanClass(Span span)
{
    switch (span) {
    case Span::kShown:
        return "shown";
    case Span::kPartlyShown:
        return "part";
    case Span::kRoom:
        return "room";
    case Span::kNone:
        break;
    }
    return "";
}

// 22 for the title, 26 for each view and 8 below: two views make 82. A narrow picture adds these
// up to place the blocks before the frames are drawn, so both uses must agree or the two would
// overlap.
int FrameHeight(const LaidFrame& frame)
{
    return kFrameTitle + static_cast<int>(frame.views.size()) * kFrameRow + 8;
}

int CellPixels(const LaidCell& cell) { return Pixels(cell.label.size()) + kCellPadding; }

// Where an arrow to a block ends: halfway down its first row of cells. DrawBlock adds one for each
// block, and LayOutSvgStep looks them up by number.
struct FirstSlot {
    int block;
    int y;
};

// A block's cells, row by row, each row with a bar under it for each view:
// one line for each run of cells the view shows alike. Moves top past it.
void DrawBlock(Shapes& svg, const LaidBlock& block, int left, int& top, std::vector<FirstSlot>& firstSlots)
{
    std::string note = BlockName(block.number) + " (" + std::to_string(block.slots) + " slots)";
    const int noteEnd = left + Pixels(note.size() + 1);
    svg.Text(left, top + 14, std::move(note), "note");
    if (block.made) {
        svg.Text(noteEnd, top + 14, std::string(kNew), "new");
    }
    int y = top + 20;
    firstSlots.push_back({block.number, y + kCellHeight / 2});
    // With no cells, a thin box stands in their place, so that arrows still have something to
    // point at.
    if (block.cells.empty()) {
        svg.Rect(left, y, 10, kCellHeight, "cell-hidden", 0);
        y += kCellHeight + 4;
        for (const LaidView& view : block.views) {
            svg.Text(left, y + 21, view.label, "label", kLabelCharTenths);
            y += kMarkRow;
        }
        top = y + kGap;
        return;
    }
    std::size_t first = 0;
    for (int row = 0; row < block.rows; ++row) {
        std::size_t end = first;
        // The left edge of each cell in this row, so cell i of the block is at lefts[i - first].
        std::vector<int> lefts;
        int x = left;
        while (end < block.cells.size() && block.cells[end].row == row) {
            const LaidCell& cell = block.cells[end];
            const int width = CellPixels(cell);
            lefts.push_back(x);
            if (cell.omitted) {
                svg.Text(x + kCellPadding / 2, y + 19, cell.label, "note");
            } else {
                svg.Rect(x, y, width, kCellHeight, cell.shown ? "cell" : "cell-hidden");
                svg.Text(x + kCellPadding / 2, y + 19, cell.label, cell.shown ? "" : "hidden");
            }
            // Drawn after the cell and a pixel outside it all round, so the outline lies over the
            // box.
            if (cell.written) {
                svg.Rect(x - 1, y - 1, width + 2, kCellHeight + 2, "written");
            }
            x += width + kCellGap;
            ++end;
        }
        y += kCellHeight + 4;
        for (const LaidView& view : block.views) {
            // A run of cells the view shows alike is one line, joined to the
            // run before it.
            std::size_t i = first;
            int joined = -1;
            while (i < end) {
                std::size_t runEnd = i + 1;
                while (runEnd < end && view.spans[runEnd] == view.spans[i]) {
                    ++runEnd;
                }
                // A cell of one character is 20 pixels wide. From 16, two shown cells and one of
                // room give a line from 16 to 60 and another from 60 to 84: starting at joined
                // closes the 4-pixel gap between cells.
                const int runRight = lefts[runEnd - 1 - first] + CellPixels(block.cells[runEnd - 1]);
                if (view.spans[i] != Span::kNone) {
                    svg.Line(joined >= 0 ? joined : lefts[i - first], y + 4, runRight,
                             SpanClass(view.spans[i]));
                    joined = runRight;
                } else {
                    joined = -1;
                }
                i = runEnd;
            }
            svg.Text(left, y + 21, view.label, "label", kLabelCharTenths);
            y += kMarkRow;
        }
        first = end;
    }
    top = y + kGap;
}

// Coordinates are the document's own, as the step is laid out from the top it is given, so
// LayOutSvg can join the shapes without shifting them. height is measured from that top.
struct LaidSvgStep {
    Shapes shapes;
    int height = 0;
};

// Places the blocks before it draws the frames, since each arrow needs to know where its block
// came out. The frames' width and total height are therefore worked out first, from the same
// numbers the drawing uses.
LaidSvgStep LayOutSvgStep(const StepPicture& step, int columns, int top)
{
    const StepLayout layout = LayOutStep(step, columns);
    LaidSvgStep laid;
    Shapes& svg = laid.shapes;
    const int left = kMargin + (layout.narrow ? kGutter : 0);
    // Added before any other shape, to open the group that kGroupEnd closes. Its fields are set at
    // once, because adding shapes may move it in memory. The narration appears only here, and the
    // title has the code unshortened.
    SvgShape& group = svg.shapes.emplace_back();
    group.kind = SvgShape::Kind::kGroupStart;
    group.text = layout.title;
    group.desc = layout.narration;

    int y = top;
    for (const std::string& line : layout.svgHeading) {
        y += kLine;
        svg.Text(left, y, line, "heading", kHeadingCharTenths);
    }
    if (layout.printed) {
        y += kLine;
        svg.Text(left, y, layout.printedLine);
    }
    const int pictureTop = y + kGap;

    // The frames: each routine's views, a row each.
    int frameWidth = kFrameWidth;
    std::vector<std::string> rows;
    for (const LaidFrame& frame : layout.frames) {
        for (const LaidFrameView& view : frame.views) {
            std::string row = view.name + "  " + view.len + (view.lenWas.empty() ? "" : " " + view.lenWas) +
                              "  " + view.cap;
            const std::size_t columnsUsed = row.size() + (view.made ? kNew.size() + 2 : 0);
            // Adds the text's inset of 10 and the space on its right, wider in a wide picture,
            // where the arrow's dot goes there. "s  len 3  cap 4" is 15 characters, 126 pixels, so
            // it needs 166 and the frame keeps its 300.
            frameWidth = std::max(frameWidth, Pixels(columnsUsed) + 10 + (layout.narrow ? 12 : 30));
            rows.push_back(std::move(row));
        }
    }
    int framesBottom = pictureTop;
    // Adds up what framesBottom will gain in the loop below, as a narrow picture puts the blocks
    // under frames not yet drawn.
    const int framesHeight = std::accumulate(
        layout.frames.begin(), layout.frames.end(), 0,
        [](int height, const LaidFrame& frame) { return height + FrameHeight(frame) + kGap; });

    // The blocks: beside the frames, or under them in a narrow picture.
    const int blocksLeft = layout.narrow ? left : kMargin + frameWidth + kFrameGap;
    int blocksBottom = layout.narrow ? pictureTop + framesHeight : pictureTop;
    std::vector<FirstSlot> firstSlots;
    for (const LaidBlock& block : layout.blocks) {
        DrawBlock(svg, block, blocksLeft, blocksBottom, firstSlots);
    }

    std::size_t row = 0;
    int viewNumber = 0;
    for (const LaidFrame& frame : layout.frames) {
        const int height = FrameHeight(frame);
        svg.Rect(left, framesBottom, frameWidth, height,
                 frame.routine == "main" ? "frame-main" : "frame-call", 6);
        svg.Text(left + 10, framesBottom + 17, frame.routine, "heading", kHeadingCharTenths);
        int rowY = framesBottom + kFrameTitle + 18;
        for (const LaidFrameView& view : frame.views) {
            // row runs on across the frames, so this loop must visit the views in the order in
            // which rows was filled.
            const std::string& text = rows[row++];
            const int textEnd = left + 10 + Pixels(text.size() + 2);
            svg.Text(left + 10, rowY, text);
            if (view.made) {
                svg.Text(textEnd, rowY, std::string(kNew), "new");
            }
            const auto target = std::ranges::find(firstSlots, view.block, &FirstSlot::block);
            if (target != firstSlots.end()) {
                // In a narrow picture the arrows run down the gutter on the
                // left, each a little apart.
                const int fromX =
                    layout.narrow ? kMargin + kGutter - 8 - 4 * (viewNumber % 4) : left + frameWidth - 14;
                // In a narrow picture the first four views' arrows start at 36, 32, 28 and 24
                // pixels and the fifth at 36 again, all left of the frame at 44.
                svg.Dot(fromX, rowY - 5);
                svg.Arrow(fromX, rowY - 5, blocksLeft - 2, target->y);
            }
            ++viewNumber;
            rowY += kFrameRow;
        }
        framesBottom += height + kGap;
    }

    int bottom = std::max(blocksBottom, framesBottom);
    for (const std::string& line : layout.reclaimed) {
        bottom += 4;
        svg.Text(left, bottom, line, "note");
        bottom += kLine;
    }
    // What the marks of change and of a part shown mean, where the step
    // has them.
    if (layout.anyWritten || layout.anyPartlyShown) {
        bottom += 4;
        int x = left;
        if (layout.anyWritten) {
            svg.Rect(x, bottom - 12, 14, 14, "written key");
            std::string words = "written by this step";
            // Measured before words is moved from, with three characters to spare: the second key
            // starts 20 + 193 pixels further on.
            const int width = Pixels(words.size() + 3);
            svg.Text(x + 20, bottom, std::move(words), "note");
            x += 20 + width;
        }
        if (layout.anyPartlyShown) {
            svg.Line(x, bottom - 5, x + 24, "part key");
            svg.Text(x + 30, bottom, "len ends among these left-out slots", "note");
        }
        bottom += kLine;
    }
    svg.shapes.emplace_back().kind = SvgShape::Kind::kGroupEnd;
    laid.height = bottom - top;
    return laid;
}

}  // namespace

// Takes two passes. The first lays the steps out one below another and finds the width, which
// grows if a step's shapes reach past it; the second joins the shapes and draws the rules between
// steps, which need the final width. With no steps the result has no shapes and is one margin
// high.
SvgLayout LayOutSvg(std::span<const StepPicture* const> steps, int columns)
{
    const int clamped = std::clamp(columns, kMinColumns, kMaxColumns);
    SvgLayout layout;
    layout.width = clamped < kWideColumns
                       ? 2 * kMargin + kGutter + Pixels(static_cast<std::size_t>(clamped), kHeadingCharTenths)
                       : kSvgWideWidth;
    std::vector<LaidSvgStep> laid;
    std::vector<int> tops;
    int height = 0;
    for (const StepPicture* step : steps) {
        // Eight pixels part two steps, and the rule goes 4 above the lower one's top, in the
        // middle of them.
        if (height > 0) {
            height += 8;
        }
        tops.push_back(height);
        laid.push_back(LayOutSvgStep(*step, clamped, height));
        height += laid.back().height;
        layout.width = std::max(layout.width, laid.back().shapes.right + kMargin);
    }
    for (std::size_t i = 0; i < laid.size(); ++i) {
        if (i > 0) {
            SvgShape& rule = layout.shapes.emplace_back();
            rule.kind = SvgShape::Kind::kLine;
            rule.x = kMargin;
            rule.y = rule.y2 = tops[i] - 4;
            rule.x2 = layout.width - kMargin;
            rule.cssClass = "room";
        }
        std::ranges::move(laid[i].shapes.shapes, std::back_inserter(layout.shapes));
    }
    layout.height = height + kMargin;
    return layout;
}
