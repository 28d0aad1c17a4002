#ifndef EXPLAIN_SVG_PICTURE_H
#define EXPLAIN_SVG_PICTURE_H

#include <string>
#include <vector>

#include "picture_layout.h"
#include "step_picture.h"

// A step as one self-contained SVG document: no scripts, no references
// outside it, readable at the size a page shows it; laid out for the
// columns given, as the text picture is.
[[nodiscard]] std::string SvgStep(const StepPicture& step, int columns = kTerminalColumns);

// The same document with its size in pixels, for a page that sizes the
// picture before it is drawn.
struct SvgPicture {
    std::string document;
    int width = 0;
    int height = 0;
};
[[nodiscard]] SvgPicture SvgStepPicture(const StepPicture& step, int columns = kTerminalColumns);

// Every step in order, one under another, in one SVG document.
[[nodiscard]] std::string SvgDocument(const std::vector<StepPicture>& steps, int columns = kTerminalColumns);

#endif
