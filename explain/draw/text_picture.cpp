/*
 * Joins the placed lines into one string, trimming each line's end and, with colour, wrapping its
 * bold and dim runs in escape codes.
 */
#include "text_picture.h"

#include <cstddef>
#include <string_view>

#include "text_layout.h"

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kDim = "\x1b[2m";
constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

std::string TextPicture(const StepLayout& layout, bool colour)
{
    std::string out;
    for (const TextLine& line : TextLines(layout)) {
        // A line's trailing spaces are dropped before it is coloured, so that
        // the coloured picture is the plain one with marks added.
        std::string whole;
        for (const TextRun& run : line.runs) {
            whole += run.text;
        }
        // Searched in the joined text, because trailing spaces can span several runs.
        const std::size_t lastMark = whole.find_last_not_of(' ');
        std::size_t left = line.keepTrailingSpaces         ? whole.size()
                           : lastMark == std::string::npos ? 0
                                                           : lastMark + 1;
        for (const TextRun& run : line.runs) {
            // Here left is how much of the line may still be written. Runs "ab " and two spaces
            // keep 2 characters: the first gives "ab", the second nothing, and it is skipped so
            // that no codes surround an empty text.
            const std::string_view text = std::string_view(run.text).substr(0, left);
            left -= text.size();
            if (text.empty()) {
                continue;
            }
            if (!colour || run.style == Style::kPlain) {
                out += text;
                continue;
            }
            out += run.style == Style::kBold ? kBold : kDim;
            out += text;
            // Reset after each styled run, so no style reaches the next run or line.
            out += kReset;
        }
        out += '\n';
    }
    return out;
}

std::string TextPicture(const StepPicture& step, bool colour, int columns)
{
    return TextPicture(LayOutStep(step, columns), colour);
}
