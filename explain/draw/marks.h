#ifndef EXPLAIN_DRAW_MARKS_H
#define EXPLAIN_DRAW_MARKS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The marks both pictures draw, each written once: what the text picture
// puts down, the class the SVG gives it, and what it means, which --help's
// legend words.

// What a view shows of one cell of its block.
enum class Span : std::uint8_t {
    kNone,         // past its cap
    kShown,        // every slot of the cell is within its len
    kPartlyShown,  // a run of left-out slots that its len ends inside
    kRoom,         // past its len, within its cap
};

struct SpanLook {
    Span span;
    char mark;                  // the text picture's, under the cell
    std::string_view cssClass;  // the SVG's bar under the cell
    std::string_view meaning;
};

inline constexpr SpanLook kSpanLooks[]{
    {Span::kShown, '=', "shown", "the slots it shows"},
    {Span::kRoom, '-', "room", "the rest up to its cap"},
    {Span::kPartlyShown, '~', "part",
     "left-out slots its len ends among (it shows the first few of them, not all)"},
    {Span::kNone, ' ', "", ""},
};

[[nodiscard]] const SpanLook& LookOf(Span span);

inline constexpr char kFirstSlotMark = '^';
inline constexpr char kWrittenMark = '*';
inline constexpr std::string_view kNewMark = "new";
inline constexpr std::string_view kWrittenLabel = "written";

// A cell's label: a slot no view's len reaches, its text in parentheses; a
// run of slots left out, their count between two marks.
[[nodiscard]] std::string HiddenCellLabel(std::string_view text);
[[nodiscard]] std::string OmittedCellLabel(std::string_view count);

// Beside a view's len, the len it had before the step changed it.
[[nodiscard]] std::string LenWasLabel(std::string_view len);

// A mark and what it means, as --help and the manual page give them.
struct MarkMeaning {
    std::string mark;
    std::string_view meaning;
};

// Every mark, in the order a reader meets them: a cell's, then those under
// a block, then those of change.
[[nodiscard]] std::vector<MarkMeaning> MarkLegend();

#endif
