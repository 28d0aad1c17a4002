#ifndef EXPLAIN_DRAW_TEXT_PICTURE_H
#define EXPLAIN_DRAW_TEXT_PICTURE_H

#include <string>

#include "picture_width.h"
#include "step_layout.h"
#include "step_picture.h"

// A step for the terminal: plain ASCII within the layout's columns, so that
// it reads the same in any console; with colour, ANSI bold and dim marks.
[[nodiscard]] std::string TextPicture(const StepLayout& layout, bool colour);

// The same, laid out for the columns given.
[[nodiscard]] std::string TextPicture(const StepPicture& step, bool colour, int columns = kWideColumns);

#endif
