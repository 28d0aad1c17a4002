#ifndef EXPLAIN_DRAW_MARKS_H
#define EXPLAIN_DRAW_MARKS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The marks both pictures draw, each written once: what the text picture
// puts down, the class the SVG gives it, and what it means, which --help's
// legend and the SVG picture's key word.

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
};

inline constexpr SpanLook kSpanLooks[]{
    {Span::kShown, '=', "shown"},
    {Span::kRoom, '-', "room"},
    {Span::kPartlyShown, '~', "part"},
    {Span::kNone, ' ', ""},
};

[[nodiscard]] const SpanLook& LookOf(Span span);

inline constexpr char kFirstSlotMark = '^';
inline constexpr char kWrittenMark = '*';
inline constexpr std::string_view kNewMark = "new";
inline constexpr std::string_view kWrittenLabel = "written";

// Every mark a picture can show, in the order a reader meets them: a
// cell's, then those under a block, then those of change.
enum class Mark : std::uint8_t {
    kHiddenCell,
    kOmittedCells,
    kFirstSlot,
    kShown,
    kRoom,
    kPartlyShown,
    kWritten,
    kNew,
    kLenWas,
};

struct MarkWords {
    Mark mark;
    std::string_view meaning;  // --help's legend and the manual page's
    // The SVG picture's key, beside the mark, under a step that has it;
    // empty for a mark the key leaves out.
    std::string_view key;
};

inline constexpr MarkWords kMarkWords[]{
    {Mark::kHiddenCell, "a slot past every view's len", ""},
    {Mark::kOmittedCells, "N slots left out", ""},
    {Mark::kFirstSlot, "under a block, a view's first slot", ""},
    {Mark::kShown, "the slots it shows", ""},
    {Mark::kRoom, "the rest up to its cap", ""},
    {Mark::kPartlyShown, "left-out slots its len ends among (it shows the first few of them, not all)",
     "len ends among these left-out slots"},
    {Mark::kWritten, "the slots the step wrote", "written by this step"},
    {Mark::kNew, "a block or view the step made", ""},
    {Mark::kLenWas, "a len the step changed", ""},
};

[[nodiscard]] const MarkWords& WordsOf(Mark mark);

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

// Every mark of kMarkWords, in its order.
[[nodiscard]] std::vector<MarkMeaning> MarkLegend();

#endif
