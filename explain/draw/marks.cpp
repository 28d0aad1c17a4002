/*
 * Turns the mark tables into looks, words and labels; the legend builds its samples with the same
 * label functions and constants that the tables and pictures share, so a changed mark changes
 * there too.
 */
#include "marks.h"

#include <algorithm>
#include <iterator>

namespace {

// A mark as the legend shows it, a count or a text standing in for its own.
std::string Shown(Mark mark)
{
    switch (mark) {
    case Mark::kHiddenCell:
        return HiddenCellLabel("\"text\"");
    case Mark::kOmittedCells:
        return OmittedCellLabel("N");
    case Mark::kFirstSlot:
        return {kFirstSlotMark};
    case Mark::kShown:
        return {LookOf(Span::kShown).mark};
    case Mark::kRoom:
        return {LookOf(Span::kRoom).mark};
    case Mark::kPartlyShown:
        return {LookOf(Span::kPartlyShown).mark};
    case Mark::kWritten:
        return {kWrittenMark};
    case Mark::kNew:
        // kNewMark is a string_view, which converts to a string only explicitly, unlike the single
        // characters above, each braced into a string of one.
        return std::string(kNewMark);
    case Mark::kLenWas:
        return LenWasLabel("N");
    }
    return {};
}

}  // namespace

// The result of find is dereferenced unchecked, so every Span needs its row in kSpanLooks, even
// kNone with its blank mark.
const SpanLook& LookOf(Span span) { return *std::ranges::find(kSpanLooks, span, &SpanLook::span); }

const MarkWords& WordsOf(Mark mark) { return *std::ranges::find(kMarkWords, mark, &MarkWords::mark); }

std::string HiddenCellLabel(std::string_view text) { return "(" + std::string(text) + ")"; }

std::string OmittedCellLabel(std::string_view count) { return ".." + std::string(count) + ".."; }

std::string LenWasLabel(std::string_view len) { return "(was " + std::string(len) + ")"; }

std::vector<MarkMeaning> MarkLegend()
{
    std::vector<MarkMeaning> legend;
    std::ranges::transform(kMarkWords, std::back_inserter(legend), [](const MarkWords& words) {
        return MarkMeaning{Shown(words.mark), words.meaning};
    });
    return legend;
}
