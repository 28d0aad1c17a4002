#ifndef EXPLAIN_DRAW_STEP_LAYOUT_H
#define EXPLAIN_DRAW_STEP_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cell_choice.h"
#include "marks.h"
#include "picture_width.h"
#include "step_picture.h"

// Everything the text and SVG pictures draw of a step, decided once for a
// width: which cells each block shows in which row, what each view shows of
// each cell, the marks of what the step changed, and every text, cut or
// wrapped so that it fits. Each picture's own layout places these; its
// renderer only writes them out.

[[nodiscard]] Span SpanOf(const CellPicture& cell, const ViewPicture& view);

struct LaidCell {
    std::string label;  // CellLabel
    bool shown = false;
    bool omitted = false;
    bool written = false;
    int row = 0;     // the row of the block's cells it is in
    int column = 0;  // from its row's first column
};

struct LaidView {
    std::string label;        // routine and name, as the marks' row ends
    std::vector<Span> spans;  // one a cell
};

struct LaidBlock {
    int number = 0;
    std::string title;  // "block 2"
    std::string note;   // "block 2 (8 slots)", as the SVG names it
    bool made = false;
    std::vector<LaidCell> cells;
    int rows = 1;
    std::vector<LaidView> views;
};

// A view's row in its frame.
struct LaidFrameView {
    std::string name;    // shortened
    std::string len;     // "len 5"
    std::string lenWas;  // "(was 4)" where the step changed it, else empty
    std::string cap;     // "cap 8"
    std::string arrow;   // "--> block 2"
    int block = 0;       // its block's number
    bool made = false;
};

struct LaidFrame {
    std::string routine;
    std::vector<LaidFrameView> views;
};

struct StepLayout {
    int columns = kWideColumns;
    bool narrow = false;
    // The heading, wrapped to the room the SVG has for it, which the
    // terminal's narrow picture keeps too; the wide one's is one line.
    std::vector<std::string> heading;
    std::string lineHeading;  // the wide terminal picture's, cut to one line
    std::string title;        // the whole heading, for the SVG's title
    std::string printedLine;  // "printed: ..." shortened, or empty
    bool printed = false;
    std::vector<LaidFrame> frames;
    int nameColumns = 0;  // the widest view name
    int lenColumns = 0;   // the widest len field, with its gap
    std::vector<LaidBlock> blocks;
    std::vector<std::string> reclaimed;  // the lines saying which blocks went, wrapped
    std::string narration;               // the sentences, one paragraph
    std::vector<std::string> narrationLines;
    bool anyWritten = false;
    bool anyPartlyShown = false;
    int svgWidth = 0;  // the SVG picture's width in pixels, before what it draws widens it
};

[[nodiscard]] StepLayout LayOutStep(const StepPicture& step, int columns);

// The SVG picture's width, in pixels, for a width in columns.
[[nodiscard]] int SvgWidth(int columns);

// Text broken at spaces into lines of at most columns (a longer word cut),
// each line after the first starting with indent.
[[nodiscard]] std::vector<std::string> Wrapped(std::string_view text, std::size_t columns,
                                               std::string_view indent = "");

#endif
