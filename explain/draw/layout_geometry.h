#ifndef EXPLAIN_DRAW_LAYOUT_GEOMETRY_H
#define EXPLAIN_DRAW_LAYOUT_GEOMETRY_H

#include <cstddef>
#include <string_view>

#include "picture_width.h"

// The measures of both pictures, which the shared layout and each picture's
// own layout use: the text picture's in columns, the SVG's in whole pixels,
// so that a document is the same bytes on every system and in every locale.
namespace layout_geometry {

// The text picture: a frame's row, and under a block the cells' indent and
// the label after each view's marks.
inline constexpr std::size_t kNameColumns = 16;
inline constexpr std::size_t kLabelColumns = 21;
inline constexpr std::size_t kRoutineColumns = 12;
inline constexpr std::size_t kFieldColumns = 10;  // len and cap
inline constexpr std::string_view kIndent = "  ";
inline constexpr int kBlockIndent = 12;  // "  block 12  ", the cells' indent
inline constexpr int kNarrowBlockIndent = 4;
inline constexpr int kNarrowLabelIndent = 6;

// The SVG picture.
inline constexpr int kSvgWideWidth = 920;
inline constexpr int kMargin = 16;
inline constexpr int kLine = 22;
inline constexpr int kCharTenths = 84;         // a 14px monospace character's width, in tenths of a pixel
inline constexpr int kHeadingCharTenths = 91;  // a 15px bold one's
inline constexpr int kLabelCharTenths = 73;    // a 12px one's
inline constexpr int kCellPadding = 12;
inline constexpr int kCellGap = 4;
inline constexpr int kCellHeight = 28;
inline constexpr int kMarkRow = 30;
inline constexpr int kFrameWidth = 300;
inline constexpr int kFrameTitle = 22;
inline constexpr int kFrameRow = 26;
inline constexpr int kFrameGap = 60;  // between the frames and the blocks, for the arrows
inline constexpr int kGutter = 28;    // a narrow picture's, left of everything, for the arrows
inline constexpr int kGap = 14;
// A narrow picture's margin and gutter: a phone's screen is its whole width.
inline constexpr int kNarrowMargin = 8;
inline constexpr int kNarrowGutter = 20;
inline constexpr std::size_t kMaxCodeColumns = 100;
// An arrow from a view's row to its block: the dot at its tail, and its
// head, into which the curve runs a pixel short of the tip.
inline constexpr int kDotRadiusTenths = 35;
inline constexpr int kArrowHeadLength = 8;
inline constexpr int kArrowHeadHalfWidth = 4;
inline constexpr int kArrowCurveShort = kArrowHeadLength - 1;

[[nodiscard]] constexpr int MarginFor(bool narrow) { return narrow ? kNarrowMargin : kMargin; }

// The room left of everything for the arrows, which a narrow picture runs
// down its left side.
[[nodiscard]] constexpr int GutterFor(bool narrow) { return narrow ? kNarrowGutter : 0; }

// The pixels a run of characters takes.
[[nodiscard]] constexpr int Pixels(std::size_t columns, int tenths = kCharTenths)
{
    return static_cast<int>(columns) * tenths / 10;
}

// The text picture's lines under the picture, each indented: which blocks
// went, and what the step did.
[[nodiscard]] constexpr std::size_t ListColumns(int columns)
{
    return static_cast<std::size_t>(columns) - kIndent.size();
}

// The SVG picture's width, in pixels, for a width in columns, before what it
// draws widens it.
[[nodiscard]] constexpr int SvgWidth(int columns)
{
    const bool narrow = columns < kWideColumns;
    return narrow ? 2 * MarginFor(narrow) + GutterFor(narrow) +
                        Pixels(static_cast<std::size_t>(columns), kHeadingCharTenths)
                  : kSvgWideWidth;
}

// The columns of the heading's lines: the room the SVG picture has for them.
[[nodiscard]] constexpr std::size_t HeadingColumns(int columns)
{
    const bool narrow = columns < kWideColumns;
    return static_cast<std::size_t>((SvgWidth(columns) - 2 * MarginFor(narrow) - GutterFor(narrow)) * 10 /
                                    kHeadingCharTenths);
}

}  // namespace layout_geometry

#endif
