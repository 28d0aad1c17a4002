#ifndef EXPLAIN_DRAW_SVG_PICTURE_H
#define EXPLAIN_DRAW_SVG_PICTURE_H

#include <span>
#include <string>

#include "picture_width.h"
#include "step_layout.h"
#include "step_picture.h"

// A step as one self-contained SVG document: no scripts, no references
// outside it, readable at the size a page shows it; with its size in pixels,
// for a page that sizes the picture before it is drawn.
struct SvgPicture {
    std::string document;
    int width = 0;
    int height = 0;
};
[[nodiscard]] SvgPicture SvgStep(const StepLayout& layout);

// The same, laid out for the columns given.
[[nodiscard]] std::string SvgStep(const StepPicture& step, int columns = kWideColumns);

// Every step in order, one under another, in one SVG document; each laid
// out for columns.
[[nodiscard]] std::string SvgDocument(std::span<const StepLayout> steps, int columns);

#endif
