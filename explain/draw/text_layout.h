#ifndef EXPLAIN_DRAW_TEXT_LAYOUT_H
#define EXPLAIN_DRAW_TEXT_LAYOUT_H

#include <cstddef>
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

// What only the text picture draws of a step, decided from the shared
// layout.
struct TextStepLayout {
    // A wide picture's heading is one line, its code cut to the columns; a
    // narrow one's is WrappedHeading's lines.
    std::vector<std::string> heading;
    std::size_t nameColumns = 0;         // the widest view name
    std::size_t lenColumns = 0;          // the widest len field, with its gap
    std::vector<std::string> narration;  // wrapped to the columns
};

[[nodiscard]] TextStepLayout LayOutTextStep(const StepLayout& layout);

[[nodiscard]] std::vector<TextLine> TextLines(const StepLayout& layout);

#endif
