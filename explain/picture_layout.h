#ifndef EXPLAIN_PICTURE_LAYOUT_H
#define EXPLAIN_PICTURE_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "step_picture.h"

// Everything the text and SVG pictures draw of a step, decided once for a
// width: which cells each block shows in which row, what each view shows of
// each cell, the marks of what the step changed, and where every text goes,
// so that it fits. The two renderers only write out what this hands them.

// The widths a picture is laid out for, in columns of the text picture:
// the terminal's, which puts the blocks beside the frames' rows, and from
// kMinColumns up to kWideColumns a narrow one (a phone's), with each view's
// fields under its name and a long block's cells wrapped into rows.
inline constexpr int kTerminalColumns = 80;
inline constexpr int kWideColumns = 80;
inline constexpr int kNarrowColumns = 38;
inline constexpr int kMinColumns = 36;
inline constexpr int kMaxColumns = 200;

// What a view shows of one cell of its block.
enum class Span : std::uint8_t {
    kNone,         // past its cap
    kShown,        // every slot of the cell is within its len
    kPartlyShown,  // a run of left-out slots that its len ends inside
    kRoom,         // past its len, within its cap
};

[[nodiscard]] Span SpanOf(const CellPicture& cell, const ViewPicture& view);

// The text picture's mark for a span, the one the legend explains.
[[nodiscard]] char SpanMark(Span span);
inline constexpr char kFirstSlotMark = '^';
inline constexpr char kWrittenMark = '*';

struct LaidCell {
    std::string label;  // CellLabel
    bool shown = false;
    bool omitted = false;
    bool written = false;
    int row = 0;     // the row of the block's cells it is in
    int column = 0;  // from its row's first column
};

struct LaidView {
    std::string label;        // routine and name, as the marks' row ends
    std::vector<Span> spans;  // one a cell
};

struct LaidBlock {
    int number = 0;
    std::int64_t slots = 0;
    bool made = false;
    std::vector<LaidCell> cells;
    int rows = 1;
    std::vector<int> rowColumns;  // each row's columns, a space after each cell
    std::vector<LaidView> views;
};

// A view's row in its frame.
struct LaidFrameView {
    std::string name;    // shortened
    std::string len;     // "len 5"
    std::string lenWas;  // "(was 4)" where the step changed it, else empty
    std::string cap;     // "cap 8"
    int block = 0;       // its block's number
    bool made = false;
};

struct LaidFrame {
    std::string routine;
    std::vector<LaidFrameView> views;
};

struct StepLayout {
    int columns = kTerminalColumns;
    bool narrow = false;
    std::vector<std::string> heading;     // for the terminal: shortened to one line, or wrapped if narrow
    std::vector<std::string> svgHeading;  // the SVG's, wrapped to its width
    std::string title;                    // the whole heading, for the SVG's title
    std::string printedLine;              // "printed: ..." shortened, or empty
    bool printed = false;
    std::vector<LaidFrame> frames;
    int nameColumns = 0;  // the widest view name
    int lenColumns = 0;   // the widest len field, with its gap
    std::vector<LaidBlock> blocks;
    std::vector<std::string> reclaimed;  // the lines saying which blocks went, wrapped
    std::string narration;               // the sentences, one paragraph
    std::vector<std::string> narrationLines;
    bool anyWritten = false;
    bool anyPartlyShown = false;
};

[[nodiscard]] StepLayout LayOutStep(const StepPicture& step, int columns);

// The text picture as lines of styled runs; the renderer adds colour or not.
enum class Style : std::uint8_t { kPlain, kBold, kDim };
struct TextRun {
    std::string text;
    Style style = Style::kPlain;
};
struct TextLine {
    std::vector<TextRun> runs;
    bool keepTrailingSpaces = false;  // a printed line is shown as it was
};
[[nodiscard]] std::vector<TextLine> TextLines(const StepLayout& layout);

// The SVG picture as shapes in whole pixels, each with its CSS class.
struct SvgShape {
    enum class Kind : std::uint8_t { kText, kRect, kLine, kArrow, kDot, kGroupStart, kGroupEnd };
    Kind kind = Kind::kText;
    int x = 0;
    int y = 0;
    int x2 = 0;  // a line's or arrow's end
    int y2 = 0;
    int width = 0;  // a rect's
    int height = 0;
    int radius = 0;
    std::string text;           // a text's; a group's title
    std::string desc;           // a group's description
    std::string_view cssClass;  // one of the layout's own names
};

struct SvgLayout {
    int width = 0;
    int height = 0;
    std::vector<SvgShape> shapes;
};

// Every step in order, one under another.
[[nodiscard]] SvgLayout LayOutSvg(std::span<const StepPicture* const> steps, int columns);

// Text broken at spaces into lines of at most columns (a longer word cut),
// each line after the first starting with indent.
[[nodiscard]] std::vector<std::string> Wrapped(std::string_view text, std::size_t columns,
                                               std::string_view indent = "");

#endif
