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
inline constexpr int kTextMiddle = 5;          // the middle of a 14px line, above its baseline
inline constexpr int kGap = 14;
inline constexpr int kStepGap = 8;  // between a document's steps, a rule across its middle
// A narrow picture's margin and gutter: a phone's screen is its whole width.
inline constexpr int kNarrowMargin = 8;
inline constexpr int kNarrowGutter = 20;
inline constexpr std::size_t kMaxCodeColumns = 100;

// A frame: the routine's name, then a row a view, the arrow's dot near the
// row's end.
inline constexpr int kFrameWidth = 300;
inline constexpr int kFrameRadius = 6;
inline constexpr int kFramePadding = 10;  // the texts, in from its left side
inline constexpr int kFrameTitle = 22;
inline constexpr int kFrameTitleBaseline = 17;
inline constexpr int kFrameRowBaseline = 18;  // the first row's, under the title
inline constexpr int kFrameRow = 26;
inline constexpr int kFrameBottom = 8;               // under the last row
inline constexpr std::size_t kRowNewGapColumns = 2;  // before a row's new mark
inline constexpr int kFrameArrowRoom = 30;           // after a row's text, for the arrow's dot
inline constexpr int kNarrowFrameArrowRoom = 12;     // a narrow picture's dots are in its gutter
inline constexpr int kFrameGap = 60;                 // between the frames and the blocks, for the arrows

// A block: its note, then its cells a row at a time, under each row a row
// of marks for each view, its bars and its label.
inline constexpr int kNoteBaseline = 14;
inline constexpr int kNoteHeight = 20;                // the note's, above the cells
inline constexpr std::size_t kNoteNewGapColumns = 1;  // before the note's new mark
inline constexpr int kCellPadding = 12;
inline constexpr int kCellGap = 4;
inline constexpr int kCellHeight = 28;
inline constexpr int kCellBaseline = 19;
inline constexpr int kCellRadius = 3;     // a cell's corners, and a mark's drawn as one
inline constexpr int kNoCellsWidth = 10;  // the empty box of a block of no slots
inline constexpr int kWrittenOutset = 1;  // a written cell's outline, outside the cell
inline constexpr int kMarksGap = 4;       // between a row of cells and its marks
inline constexpr int kMarkBarDrop = 4;    // a bar, below the marks' top
inline constexpr int kMarkLabelBaseline = 21;
inline constexpr int kMarkRow = 30;

// An arrow from a dot on a view's row to its block's first cell, whose
// curve runs into its head a pixel short of the tip.
inline constexpr int kDotRadiusTenths = 35;
inline constexpr int kArrowTailInset = 14;   // the dot, in from the frame's right side
inline constexpr int kGutterArrowInset = 8;  // a narrow picture's, left of the frames
inline constexpr int kGutterArrowApart = 4;  // between the arrows running down side by side
inline constexpr int kGutterArrowLanes = 4;  // how many do, before the next is back at the first
inline constexpr int kArrowTipGap = 2;       // the tip, left of the block
inline constexpr int kArrowHeadLength = 8;
inline constexpr int kArrowHeadHalfWidth = 4;
inline constexpr int kArrowCurveShort = kArrowHeadLength - 1;

// Under the picture: which blocks went, then the key to the marks the step
// has, each mark and its words.
inline constexpr int kNoteGap = 4;  // above each line
inline constexpr int kKeySwatch = 14;
inline constexpr int kKeySwatchRise = 12;  // its top, above the words' baseline
inline constexpr int kKeyBarLength = 24;
inline constexpr int kKeyTextGap = 6;             // between a mark and its words
inline constexpr std::size_t kKeyGapColumns = 3;  // after the words, before the next mark

[[nodiscard]] constexpr int MarginFor(bool narrow) { return narrow ? kNarrowMargin : kMargin; }

// The room left of everything for the arrows, which a narrow picture runs
// down its left side.
[[nodiscard]] constexpr int GutterFor(bool narrow) { return narrow ? kNarrowGutter : 0; }

// The pixels a run of characters takes.
[[nodiscard]] constexpr int Pixels(std::size_t columns, int tenths = kCharTenths)
{
    return static_cast<int>(columns) * tenths / 10;
}

// The columns of the lines under a picture, as the text picture indents
// them: which blocks went, and its lines of what the step did.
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
