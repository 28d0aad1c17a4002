#ifndef EXPLAIN_DRAW_TEXT_LAYOUT_H
#define EXPLAIN_DRAW_TEXT_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "step_layout.h"

// The text picture placed: its lines, as runs of styled text, within the
// layout's columns. The renderer adds colour or not.
enum class Style : std::uint8_t { kPlain, kBold, kDim };

struct TextRun {
    std::string text;
    Style style = Style::kPlain;
};

struct TextLine {
    std::vector<TextRun> runs;
    bool keepTrailingSpaces = false;  // a printed line is shown as it was
};

[[nodiscard]] std::vector<TextLine> TextLines(const StepLayout& layout);

#endif
