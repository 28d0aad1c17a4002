#ifndef EXPLAIN_TEXT_PICTURE_H
#define EXPLAIN_TEXT_PICTURE_H

#include <string>

#include "picture_layout.h"
#include "step_picture.h"

// A step for the terminal: plain ASCII within the columns given (80 unless
// told), so that it reads the same in any console; with colour, ANSI bold
// and dim marks.
[[nodiscard]] std::string TextPicture(const StepPicture& step, bool colour, int columns = kTerminalColumns);

#endif
