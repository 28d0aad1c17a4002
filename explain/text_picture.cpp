#include "text_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quoted_text.h"

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kNameColumns = 16;
constexpr std::size_t kLabelColumns = 21;
constexpr std::string_view kIndent = "  ";
constexpr std::size_t kBlockColumns = 12;  // "  block 12  ", the cells' indent

class Writer {
public:
    explicit Writer(bool withColour) : colour(withColour) {}

    void Add(std::string_view text) { out += text; }
    void Pad(std::string_view text, std::size_t width)
    {
        out += text;
        out.append(width > text.size() ? width - text.size() : 1, ' ');
    }
    void Styled(std::string_view style, std::string_view text)
    {
        if (colour) {
            out += style;
        }
        out += text;
        if (colour) {
            out += "\x1b[0m";
        }
    }
    void EndLine()
    {
        while (out.ends_with(' ')) {
            out.pop_back();
        }
        out += '\n';
    }
    std::string Take() { return std::move(out); }

private:
    bool colour;
    std::string out;
};

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kDim = "\x1b[2m";

// "  what: block 1, block 2, ...", carried on to further lines within 80
// columns, however many blocks went at once.
void WriteBlockList(Writer& writer, std::string_view what, const std::vector<int>& numbers)
{
    std::string line = std::string(kIndent) + std::string(what) + ":";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string block =
            " block " + std::to_string(numbers[i]) + (i + 1 < numbers.size() ? "," : "");
        if (line.size() + block.size() > kWidth) {
            writer.Add(line);
            writer.EndLine();
            line = std::string(kIndent) + " ";
        }
        line += block;
    }
    writer.Add(line);
    writer.EndLine();
}

// Under each cell: ^ at the view's first slot, = under the slots it shows,
// - under the rest up to its cap, ~ under left-out slots of more than one
// kind.
char MarkFor(const CellPicture& cell, const ViewPicture& view)
{
    const std::int64_t last = LastSlot(cell);
    if (last < view.len) {
        return '=';
    }
    if (cell.slot >= view.len && last < view.cap) {
        return '-';
    }
    return cell.slot < view.cap ? '~' : ' ';
}

void WriteFrames(Writer& writer, const StepPicture& step)
{
    std::size_t nameColumns = 0;
    for (const FramePicture& frame : step.frames) {
        for (const ViewPicture& view : frame.views) {
            nameColumns = std::max(nameColumns, std::min(view.name.size(), kNameColumns));
        }
    }
    for (const FramePicture& frame : step.frames) {
        for (const ViewPicture& view : frame.views) {
            writer.Add(kIndent);
            writer.Pad(frame.routine, kBlockColumns);
            writer.Pad(ShortenedMiddle(view.name, kNameColumns), nameColumns + 2);
            writer.Pad("len " + std::to_string(view.len), 10);
            writer.Pad("cap " + std::to_string(view.cap), 10);
            writer.Add("--> block " + std::to_string(view.block));
            writer.EndLine();
        }
    }
}

void WriteBlock(Writer& writer, const StepPicture& step, const BlockPicture& block)
{
    writer.Add(kIndent);
    writer.Pad("block " + std::to_string(block.number), kBlockColumns - kIndent.size());
    if (block.cells.empty()) {
        writer.Add("(no slots)");
    }
    for (const CellPicture& cell : block.cells) {
        if (cell.shown) {
            writer.Add(CellLabel(cell));
        } else {
            writer.Styled(kDim, CellLabel(cell));
        }
        writer.Add(" ");
    }
    writer.EndLine();
    for (const FramePicture& frame : step.frames) {
        for (const ViewPicture& view : frame.views) {
            if (view.block != block.number) {
                continue;
            }
            writer.Add(std::string(kBlockColumns, ' '));
            std::string marks;
            for (const CellPicture& cell : block.cells) {
                marks.append(CellWidth(cell), MarkFor(cell, view));
                marks += ' ';
            }
            if (marks.empty()) {
                marks = "  ";
            }
            marks.front() = '^';  // the view's first slot
            writer.Add(marks);
            writer.Add(" ");
            writer.Add(ShortenedMiddle(frame.routine + " " + view.name, kLabelColumns));
            writer.EndLine();
        }
    }
}

}  // namespace

std::string TextPicture(const StepPicture& step, bool colour)
{
    Writer writer(colour);
    const std::string heading = StepHeading(step);
    writer.Styled(kBold, heading + ShortenedMiddle(step.code, kWidth - heading.size()));
    writer.EndLine();
    if (step.printed) {
        constexpr std::string_view kPrinted = "printed: ";
        std::string_view line = *step.printed;
        line.remove_suffix(1);  // its line feed
        writer.Add(kPrinted);
        writer.Add(ShortenedMiddle(line, kWidth - kPrinted.size()));
        writer.Add("\n");
    }
    if (!step.frames.empty() || !step.blocks.empty()) {
        writer.EndLine();
    }
    WriteFrames(writer, step);
    if (!step.blocks.empty()) {
        writer.EndLine();
    }
    for (const BlockPicture& block : step.blocks) {
        WriteBlock(writer, step, block);
    }
    if (!step.reclaimed.empty() || !step.reclaimedOnReturn.empty()) {
        writer.EndLine();
    }
    if (!step.reclaimed.empty()) {
        WriteBlockList(writer, "reclaimed", step.reclaimed);
    }
    if (!step.reclaimedOnReturn.empty()) {
        WriteBlockList(writer, "reclaimed as " + step.frames.back().routine + " returns",
                       step.reclaimedOnReturn);
    }
    return writer.Take();
}
