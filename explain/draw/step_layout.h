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

// What both the text and SVG pictures draw of a step, decided once for a
// width: which cells each block shows in which row, what each view shows of
// each cell, the marks of what the step changed, and every text both show,
// cut or wrapped so that it fits. What only one picture draws, its own
// layout decides from this (text_layout.h, svg_layout.h); its renderer only
// writes it out.

[[nodiscard]] Span SpanOf(const CellPicture& cell, const ViewPicture& view);

struct LaidCell {
    std::string label;  // CellLabel
    bool shown = false;
    bool omitted = false;
    bool written = false;
    int row = 0;  // the row of the block's cells it is in
};

struct LaidView {
    std::string label;        // routine and name, as the marks' row ends
    std::vector<Span> spans;  // one a cell
};

struct LaidBlock {
    int number = 0;
    std::int64_t slots = 0;
    bool made = false;
    std::vector<LaidCell> cells;
    std::vector<LaidView> views;
};

// A view's row in its frame.
struct LaidFrameView {
    std::string name;    // shortened
    std::string len;     // "len 5"
    std::string lenWas;  // "(was 4)" where the step changed it, else empty
    std::string cap;     // "cap 8"
    int block = 0;       // its block's number, which its arrow points to
    bool made = false;
};

struct LaidFrame {
    std::string routine;
    std::vector<LaidFrameView> views;
};

struct StepLayout {
    int columns = kWideColumns;
    bool narrow = false;
    std::string heading;      // "step 7 of 9: ", which the code follows
    std::string code;         // the step as C++, whole
    std::string printedLine;  // "printed: ..." shortened, or empty
    bool printed = false;
    std::vector<LaidFrame> frames;
    std::vector<LaidBlock> blocks;
    std::vector<std::string> reclaimed;  // the lines saying which blocks went, wrapped
    std::string narration;               // the sentences, one paragraph
};

[[nodiscard]] StepLayout LayOutStep(const StepPicture& step, int columns);

// The heading and its code, wrapped to the room the SVG picture has for it;
// a narrow text picture keeps these lines too, so that a phone's two
// pictures break the heading alike.
[[nodiscard]] std::vector<std::string> WrappedHeading(const StepLayout& layout);

// Text broken at spaces into lines of at most columns (a longer word cut),
// each line after the first starting with indent.
[[nodiscard]] std::vector<std::string> Wrapped(std::string_view text, std::size_t columns,
                                               std::string_view indent = "");

#endif
