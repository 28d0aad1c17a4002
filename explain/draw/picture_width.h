#ifndef EXPLAIN_DRAW_PICTURE_WIDTH_H
#define EXPLAIN_DRAW_PICTURE_WIDTH_H

// The widths a picture is laid out for, in columns of the text picture:
// from kWideColumns on, the terminal's layout, which puts the blocks beside
// the frames' rows; below it, down to kMinColumns, a narrow one (a phone's),
// with each view's fields under its name and a long block's cells wrapped
// into rows.
inline constexpr int kWideColumns = 80;
inline constexpr int kNarrowColumns = 38;
inline constexpr int kMinColumns = 30;
inline constexpr int kMaxColumns = 200;

#endif
