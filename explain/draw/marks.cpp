#include "marks.h"

#include <algorithm>

const SpanLook& LookOf(Span span) { return *std::ranges::find(kSpanLooks, span, &SpanLook::span); }

std::string HiddenCellLabel(std::string_view text) { return "(" + std::string(text) + ")"; }

std::string OmittedCellLabel(std::string_view count) { return ".." + std::string(count) + ".."; }

std::string LenWasLabel(std::string_view len) { return "(was " + std::string(len) + ")"; }

std::vector<MarkMeaning> MarkLegend()
{
    std::vector<MarkMeaning> legend{
        {HiddenCellLabel("\"text\""), "a slot past every view's len"},
        {OmittedCellLabel("N"), "N slots left out"},
        {std::string(1, kFirstSlotMark), "under a block, a view's first slot"},
    };
    for (const SpanLook& look : kSpanLooks) {
        if (look.span != Span::kNone) {
            legend.push_back({std::string(1, look.mark), look.meaning});
        }
    }
    legend.push_back({std::string(1, kWrittenMark), "the slots the step wrote"});
    legend.push_back({std::string(kNewMark), "a block or view the step made"});
    legend.push_back({LenWasLabel("N"), "a len the step changed"});
    return legend;
}
