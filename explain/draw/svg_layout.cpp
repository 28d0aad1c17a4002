#include "svg_layout.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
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
    // A curve from the tail to the tip, leaving the tip level, with its
    // head drawn as a polygon, so that the document needs no marker ids.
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

int FrameHeight(const LaidFrame& frame)
{
    return kFrameTitle + static_cast<int>(frame.views.size()) * kFrameRow + 8;
}

int CellPixels(const LaidCell& cell) { return Pixels(cell.label.size()) + kCellPadding; }

struct FirstSlot {
    int block;
    int y;
};

// A block's cells, row by row, each row with a bar under it for each view:
// one line for each run of cells the view shows alike. Moves top past it.
void DrawBlock(Shapes& svg, const LaidBlock& block, const std::string& note, int left, int& top,
               std::vector<FirstSlot>& firstSlots)
{
    const int noteEnd = left + Pixels(note.size() + 1);
    svg.Text(left, top + 14, note, "note");
    if (block.made) {
        svg.Text(noteEnd, top + 14, std::string(kNewMark), "new");
    }
    int y = top + 20;
    firstSlots.push_back({block.number, y + kCellHeight / 2});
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
                const int runRight = lefts[runEnd - 1 - first] + CellPixels(block.cells[runEnd - 1]);
                if (view.spans[i] != Span::kNone) {
                    svg.Line(joined >= 0 ? joined : lefts[i - first], y + 4, runRight,
                             LookOf(view.spans[i]).cssClass);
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

struct LaidSvgStep {
    Shapes shapes;
    int height = 0;
};

LaidSvgStep PlaceSvgStep(const StepLayout& layout, int top)
{
    const SvgStepLayout own = LayOutSvgStep(layout);
    LaidSvgStep laid;
    Shapes& svg = laid.shapes;
    const int margin = MarginFor(layout.narrow);
    const int left = margin + GutterFor(layout.narrow);
    SvgShape& group = svg.shapes.emplace_back();
    group.kind = SvgShape::Kind::kGroupStart;
    group.text = own.title;
    group.desc = layout.narration;

    int y = top;
    for (const std::string& line : own.heading) {
        y += kLine;
        svg.Text(left, y, line, "heading", kHeadingCharTenths);
    }
    if (layout.printed) {
        y += kLine;
        svg.Text(left, y, layout.printedLine);
    }
    const int pictureTop = y + kGap;

    // The frames: each routine's views, a row each; a narrow picture's as
    // wide as the picture.
    int frameWidth = layout.narrow ? own.width - left - margin : kFrameWidth;
    std::vector<std::string> rows;
    for (const LaidFrame& frame : layout.frames) {
        for (const LaidFrameView& view : frame.views) {
            std::string row = view.name + "  " + view.len + (view.lenWas.empty() ? "" : " " + view.lenWas) +
                              "  " + view.cap;
            const std::size_t columnsUsed = row.size() + (view.made ? kNewMark.size() + 2 : 0);
            frameWidth = std::max(frameWidth, Pixels(columnsUsed) + 10 + (layout.narrow ? 12 : 30));
            rows.push_back(std::move(row));
        }
    }
    int framesBottom = pictureTop;
    const int framesHeight = std::accumulate(
        layout.frames.begin(), layout.frames.end(), 0,
        [](int height, const LaidFrame& frame) { return height + FrameHeight(frame) + kGap; });

    // The blocks: beside the frames, or under them in a narrow picture.
    const int blocksLeft = layout.narrow ? left : kMargin + frameWidth + kFrameGap;
    int blocksBottom = layout.narrow ? pictureTop + framesHeight : pictureTop;
    std::vector<FirstSlot> firstSlots;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        DrawBlock(svg, layout.blocks[i], own.notes[i], blocksLeft, blocksBottom, firstSlots);
    }

    std::size_t row = 0;
    int viewNumber = 0;
    for (const LaidFrame& frame : layout.frames) {
        const int height = FrameHeight(frame);
        svg.Rect(left, framesBottom, frameWidth, height,
                 frame.routine == kMainFrame ? "frame-main" : "frame-call", 6);
        svg.Text(left + 10, framesBottom + 17, frame.routine, "heading", kHeadingCharTenths);
        int rowY = framesBottom + kFrameTitle + 18;
        for (const LaidFrameView& view : frame.views) {
            const std::string& text = rows[row++];
            const int textEnd = left + 10 + Pixels(text.size() + 2);
            svg.Text(left + 10, rowY, text);
            if (view.made) {
                svg.Text(textEnd, rowY, std::string(kNewMark), "new");
            }
            const auto target = std::ranges::find(firstSlots, view.block, &FirstSlot::block);
            if (target != firstSlots.end()) {
                // In a narrow picture the arrows run down the gutter on the
                // left, each a little apart.
                const int fromX = layout.narrow ? left - 8 - 4 * (viewNumber % 4) : left + frameWidth - 14;
                const SvgPoint tail{fromX, rowY - 5};
                svg.Dot(tail);
                svg.Arrow(tail, {blocksLeft - 2, target->y});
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
    if (own.anyWritten || own.anyPartlyShown) {
        bottom += 4;
        int x = left;
        if (own.anyWritten) {
            svg.Rect(x, bottom - 12, 14, 14, "written key");
            std::string words(WordsOf(Mark::kWritten).key);
            const int width = Pixels(words.size() + 3);
            svg.Text(x + 20, bottom, std::move(words), "note");
            x += 20 + width;
        }
        if (own.anyPartlyShown) {
            svg.Line(x, bottom - 5, x + 24, "part key");
            svg.Text(x + 30, bottom, std::string(WordsOf(Mark::kPartlyShown).key), "note");
        }
        bottom += kLine;
    }
    svg.shapes.emplace_back().kind = SvgShape::Kind::kGroupEnd;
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
            height += 8;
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
            rule.y = rule.y2 = tops[i] - 4;
            rule.x2 = layout.width - margin;
            rule.cssClass = "room";
        }
        std::ranges::move(laid[i].shapes.shapes, std::back_inserter(layout.shapes));
    }
    layout.height = height + margin;
    return layout;
}
