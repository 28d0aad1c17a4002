#include "svg_layout.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout_geometry.h"
#include "marks.h"
#include "run_observer.h"
#include "vocabulary.h"

using namespace layout_geometry;

namespace {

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
    void Rect(int x, int y, int width, int height, std::string_view cssClass, int radius)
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
    // A curve from the tail to the tip, level at both ends, with its head
    // drawn as a polygon, so that the document needs no marker ids.
    void Arrow(SvgPoint tail, SvgPoint tip)
    {
        const int bend = (tip.x - tail.x) / 2;
        SvgShape& curve = Add(SvgShape::Kind::kCurve, tail.x, tail.y);
        curve.points = {
            tail, {tail.x + bend, tail.y}, {tip.x - bend, tip.y}, {tip.x - kArrowCurveShort, tip.y}};
        curve.cssClass = "arrow";
        SvgShape& head = Add(SvgShape::Kind::kPolygon, tip.x, tip.y);
        head.points = {tip,
                       {tip.x - kArrowHeadLength, tip.y - kArrowHeadHalfWidth},
                       {tip.x - kArrowHeadLength, tip.y + kArrowHeadHalfWidth}};
        head.cssClass = "head";
    }
    void GroupStart(std::string title, std::string desc)
    {
        SvgShape& group = Add(SvgShape::Kind::kGroupStart, 0, 0);
        group.text = std::move(title);
        group.desc = std::move(desc);
    }
    void GroupEnd() { Add(SvgShape::Kind::kGroupEnd, 0, 0); }
    void Dot(SvgPoint centre)
    {
        SvgShape& dot = Add(SvgShape::Kind::kDot, centre.x, centre.y);
        dot.radiusTenths = kDotRadiusTenths;
        dot.cssClass = "head";
    }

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

int CellPixels(const LaidCell& cell) { return Pixels(cell.label.size()) + kCellPadding; }

// Where the arrows of a block's views point: the middle of its first cell's
// left side, a little short of it.
struct ArrowTarget {
    int block;
    SvgPoint tip;
};

// The heading and, under it, the printed line. Gives the picture's top
// under them.
int PlaceHeading(Shapes& svg, const StepLayout& layout, const SvgStepLayout& own, int left, int top)
{
    int y = top;
    for (const std::string& line : own.heading) {
        y += kLine;
        svg.Text(left, y, line, "heading", kHeadingCharTenths);
    }
    if (layout.printed) {
        y += kLine;
        svg.Text(left, y, layout.printedLine);
    }
    return y + kGap;
}

int FrameHeight(const LaidFrame& frame)
{
    return kFrameTitle + static_cast<int>(frame.views.size()) * kFrameRow + kFrameBottom;
}

struct FramesSize {
    int width = 0;
    int height = 0;                 // every frame's, with the gap under each
    std::vector<std::string> rows;  // each view's row, frame by frame
};

// The frames: each routine's views, a row each, as wide as the widest row
// needs, and a narrow picture's as wide as the room it has.
FramesSize SizeFrames(const StepLayout& layout, int room)
{
    FramesSize size;
    size.width = layout.narrow ? room : kFrameWidth;
    const int arrowRoom = layout.narrow ? kNarrowFrameArrowRoom : kFrameArrowRoom;
    for (const LaidFrame& frame : layout.frames) {
        for (const LaidFrameView& view : frame.views) {
            std::string row = view.name + "  " + view.len + (view.lenWas.empty() ? "" : " " + view.lenWas) +
                              "  " + view.cap;
            const std::size_t columnsUsed =
                row.size() + (view.made ? kRowNewGapColumns + kNewMark.size() : 0);
            size.width = std::max(size.width, kFramePadding + Pixels(columnsUsed) + arrowRoom);
            size.rows.push_back(std::move(row));
        }
        size.height += FrameHeight(frame) + kGap;
    }
    return size;
}

// One row of a block's cells from left, each cell's left edge added to
// lefts. Gives the index past the row's last cell.
std::size_t PlaceCells(Shapes& svg, const LaidBlock& block, std::size_t first, int left, int top,
                       std::vector<int>& lefts)
{
    const int row = block.cells[first].row;
    std::size_t end = first;
    int x = left;
    for (; end < block.cells.size() && block.cells[end].row == row; ++end) {
        const LaidCell& cell = block.cells[end];
        const int width = CellPixels(cell);
        lefts.push_back(x);
        if (cell.omitted) {
            svg.Text(x + kCellPadding / 2, top + kCellBaseline, cell.label, "note");
        } else {
            svg.Rect(x, top, width, kCellHeight, cell.shown ? "cell" : "cell-hidden", kCellRadius);
            svg.Text(x + kCellPadding / 2, top + kCellBaseline, cell.label, cell.shown ? "" : "hidden");
        }
        if (cell.written) {
            svg.Rect(x - kWrittenOutset, top - kWrittenOutset, width + 2 * kWrittenOutset,
                     kCellHeight + 2 * kWrittenOutset, "written", kCellRadius);
        }
        x += width + kCellGap;
    }
    return end;
}

// A view's bars under the cells from first to end, whose left edges are
// lefts: one line for each run of cells the view shows alike, joined to
// the run before it.
void PlaceBars(Shapes& svg, const LaidBlock& block, const LaidView& view, std::size_t first, std::size_t end,
               const std::vector<int>& lefts, int y)
{
    int joined = -1;
    for (std::size_t i = first; i < end;) {
        std::size_t runEnd = i + 1;
        while (runEnd < end && view.spans[runEnd] == view.spans[i]) {
            ++runEnd;
        }
        const int runRight = lefts[runEnd - 1 - first] + CellPixels(block.cells[runEnd - 1]);
        if (view.spans[i] != Span::kNone) {
            svg.Line(joined >= 0 ? joined : lefts[i - first], y, runRight, LookOf(view.spans[i]).cssClass);
            joined = runRight;
        } else {
            joined = -1;
        }
        i = runEnd;
    }
}

// A block: its note, then its cells row by row, each row with a row of
// marks under it for each view (a block of no slots, an empty box and the
// views' labels). Adds where its views' arrows point; gives its bottom.
int PlaceBlock(Shapes& svg, const LaidBlock& block, const std::string& note, int left, int top,
               std::vector<ArrowTarget>& targets)
{
    svg.Text(left, top + kNoteBaseline, note, "note");
    if (block.made) {
        svg.Text(left + Pixels(note.size() + kNoteNewGapColumns), top + kNoteBaseline, std::string(kNewMark),
                 "new");
    }
    int y = top + kNoteHeight;
    targets.push_back({block.number, {left - kArrowTipGap, y + kCellHeight / 2}});
    const auto placeLabel = [&](const LaidView& view) {
        svg.Text(left, y + kMarkLabelBaseline, view.label, "label", kLabelCharTenths);
        y += kMarkRow;
    };
    if (block.cells.empty()) {
        svg.Rect(left, y, kNoCellsWidth, kCellHeight, "cell-hidden", 0);
        y += kCellHeight + kMarksGap;
        std::ranges::for_each(block.views, placeLabel);
        return y + kGap;
    }
    for (std::size_t first = 0; first < block.cells.size();) {
        std::vector<int> lefts;
        const std::size_t end = PlaceCells(svg, block, first, left, y, lefts);
        y += kCellHeight + kMarksGap;
        for (const LaidView& view : block.views) {
            PlaceBars(svg, block, view, first, end, lefts, y + kMarkBarDrop);
            placeLabel(view);
        }
        first = end;
    }
    return y + kGap;
}

// The frames at left, top, each view's row with its arrow to the block it
// points into. Gives the frames' bottom.
int PlaceFrames(Shapes& svg, const StepLayout& layout, const FramesSize& size, SvgPoint at,
                const std::vector<ArrowTarget>& targets)
{
    const int textLeft = at.x + kFramePadding;
    auto row = size.rows.begin();
    int top = at.y;
    int viewNumber = 0;
    for (const LaidFrame& frame : layout.frames) {
        const int height = FrameHeight(frame);
        svg.Rect(at.x, top, size.width, height, frame.routine == kMainFrame ? "frame-main" : "frame-call",
                 kFrameRadius);
        svg.Text(textLeft, top + kFrameTitleBaseline, frame.routine, "heading", kHeadingCharTenths);
        int baseline = top + kFrameTitle + kFrameRowBaseline;
        for (const LaidFrameView& view : frame.views) {
            const std::string& text = *row++;
            svg.Text(textLeft, baseline, text);
            if (view.made) {
                svg.Text(textLeft + Pixels(text.size() + kRowNewGapColumns), baseline, std::string(kNewMark),
                         "new");
            }
            const auto target = std::ranges::find(targets, view.block, &ArrowTarget::block);
            if (target != targets.end()) {
                // In a narrow picture the arrows run down the gutter on the
                // left, each a little apart.
                const int tailX = layout.narrow ? at.x - kGutterArrowInset -
                                                      kGutterArrowApart * (viewNumber % kGutterArrowLanes)
                                                : at.x + size.width - kArrowTailInset;
                const SvgPoint tail{tailX, baseline - kTextMiddle};
                svg.Dot(tail);
                svg.Arrow(tail, target->tip);
            }
            ++viewNumber;
            baseline += kFrameRow;
        }
        top += height + kGap;
    }
    return top;
}

// Under the picture: the lines saying which blocks went, then what the
// marks of change and of a part shown mean, where the step has them. Gives
// the step's bottom.
int PlaceFooter(Shapes& svg, const StepLayout& layout, const SvgStepLayout& own, int left, int top)
{
    int bottom = top;
    for (const std::string& line : layout.reclaimed) {
        bottom += kNoteGap;
        svg.Text(left, bottom, line, "note");
        bottom += kLine;
    }
    if (!own.anyWritten && !own.anyPartlyShown) {
        return bottom;
    }
    bottom += kNoteGap;
    int x = left;
    if (own.anyWritten) {
        svg.Rect(x, bottom - kKeySwatchRise, kKeySwatch, kKeySwatch, "written key", kCellRadius);
        std::string words(WordsOf(Mark::kWritten).key);
        const int width = Pixels(words.size() + kKeyGapColumns);
        x += kKeySwatch + kKeyTextGap;
        svg.Text(x, bottom, std::move(words), "note");
        x += width;
    }
    if (own.anyPartlyShown) {
        svg.Line(x, bottom - kTextMiddle, x + kKeyBarLength, "part key");
        svg.Text(x + kKeyBarLength + kKeyTextGap, bottom, std::string(WordsOf(Mark::kPartlyShown).key),
                 "note");
    }
    return bottom + kLine;
}

struct LaidSvgStep {
    Shapes shapes;
    int height = 0;
};

// A step from top: the heading, the frames' size, the blocks (which give
// the arrows their targets), the frames and their arrows, and what goes
// under them.
LaidSvgStep PlaceSvgStep(const StepLayout& layout, int top)
{
    const SvgStepLayout own = LayOutSvgStep(layout);
    const int margin = MarginFor(layout.narrow);
    const int left = margin + GutterFor(layout.narrow);
    LaidSvgStep laid;
    Shapes& svg = laid.shapes;
    svg.GroupStart(own.title, layout.narration);
    const int pictureTop = PlaceHeading(svg, layout, own, left, top);
    const FramesSize frames = SizeFrames(layout, own.width - left - margin);
    // The blocks: beside the frames, or under them in a narrow picture.
    const SvgPoint blocksAt = layout.narrow ? SvgPoint{left, pictureTop + frames.height}
                                            : SvgPoint{left + frames.width + kFrameGap, pictureTop};
    std::vector<ArrowTarget> targets;
    int blocksBottom = blocksAt.y;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        blocksBottom = PlaceBlock(svg, layout.blocks[i], own.notes[i], blocksAt.x, blocksBottom, targets);
    }
    const int framesBottom = PlaceFrames(svg, layout, frames, {left, pictureTop}, targets);
    const int bottom = PlaceFooter(svg, layout, own, left, std::max(blocksBottom, framesBottom));
    svg.GroupEnd();
    laid.height = bottom - top;
    return laid;
}

}  // namespace

SvgStepLayout LayOutSvgStep(const StepLayout& layout)
{
    SvgStepLayout own;
    own.width = SvgWidth(layout.columns);
    own.heading = WrappedHeading(layout);
    own.title = layout.heading + layout.code;
    for (const LaidBlock& block : layout.blocks) {
        own.notes.push_back(BlockName(block.number) + " (" + std::to_string(block.slots) + " slots)");
        own.anyWritten = own.anyWritten || std::ranges::any_of(block.cells, &LaidCell::written);
        for (const LaidView& view : block.views) {
            own.anyPartlyShown =
                own.anyPartlyShown || std::ranges::find(view.spans, Span::kPartlyShown) != view.spans.end();
        }
    }
    return own;
}

SvgLayout LayOutSvg(std::span<const StepLayout> steps, int columns)
{
    SvgLayout layout;
    const int clamped = std::clamp(columns, kMinColumns, kMaxColumns);
    const int margin = MarginFor(clamped < kWideColumns);
    layout.width = SvgWidth(clamped);
    std::vector<LaidSvgStep> laid;
    std::vector<int> tops;
    int height = 0;
    for (const StepLayout& step : steps) {
        if (height > 0) {
            height += kStepGap;
        }
        tops.push_back(height);
        laid.push_back(PlaceSvgStep(step, height));
        height += laid.back().height;
        layout.width = std::max(layout.width, laid.back().shapes.right + margin);
    }
    for (std::size_t i = 0; i < laid.size(); ++i) {
        if (i > 0) {
            SvgShape& rule = layout.shapes.emplace_back();
            rule.kind = SvgShape::Kind::kLine;
            rule.x = margin;
            rule.y = rule.y2 = tops[i] - kStepGap / 2;
            rule.x2 = layout.width - margin;
            rule.cssClass = "room";
        }
        std::ranges::move(laid[i].shapes.shapes, std::back_inserter(layout.shapes));
    }
    layout.height = height + margin;
    return layout;
}
