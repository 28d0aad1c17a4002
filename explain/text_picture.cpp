/*
 * Turns the laid-out lines of a step into one string, wrapping each bold or dim run in its own
 * mark and reset when colour is on.
 */
#include "text_picture.h"

#include <string_view>

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kDim = "\x1b[2m";
constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

std::string TextPicture(const StepPicture& step, bool colour, int columns)
{
    std::string out;
    for (const TextLine& line : TextLines(LayOutStep(step, columns))) {
        for (const TextRun& run : line.runs) {
            if (!colour || run.style == Style::kPlain) {
                out += run.text;
                continue;
            }
            out += run.style == Style::kBold ? kBold : kDim;
            out += run.text;
            out += kReset;
        }
        // The line feed ending the previous line stops this loop from trimming into it.
        while (!line.keepTrailingSpaces && out.ends_with(' ')) {
            out.pop_back();
        }
        out += '\n';
    }
    return out;
}
