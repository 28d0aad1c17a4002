#include "svg_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quoted_text.h"

namespace {

// Whole pixels throughout, so that the document is the same bytes on every
// system and in every locale.
constexpr int kWidth = 920;
constexpr int kMargin = 16;
constexpr int kLine = 22;
constexpr int kCharTenths = 84;  // a 14px monospace character's width, in tenths of a pixel
constexpr int kCellPadding = 12;
constexpr int kCellHeight = 28;
constexpr int kMarkRow = 30;
constexpr int kFrameWidth = 300;
constexpr int kFrameTitle = 22;
constexpr int kFrameRow = 26;
constexpr int kBlocksLeft = kMargin + kFrameWidth + 60;
constexpr int kGap = 14;
constexpr int kMaxCodeColumns = 100;

constexpr std::string_view kStyle =
    "<style>"
    "text{font-family:ui-monospace,Menlo,Consolas,'DejaVu Sans "
    "Mono',monospace;font-size:14px;fill:#1b1f24;white-space:pre}"
    ".heading{font-weight:bold;font-size:15px}.note{fill:#57606a}.label{fill:#57606a;font-size:12px}"
    ".hidden{fill:#6e7781}"
    ".frame-main{fill:#eef7ec;stroke:#4a8a3a}.frame-call{fill:#fff6e0;stroke:#b8860b}"
    ".cell{fill:#e8f0fe;stroke:#3b6fd8}.cell-hidden{fill:#f4f4f4;stroke:#8c959f;stroke-dasharray:4 3}"
    ".shown{stroke:#3b6fd8;stroke-width:3}.room{stroke:#8c959f;stroke-width:1.5;stroke-dasharray:4 3}"
    ".arrow{fill:none;stroke:#c2410c;stroke-width:1.6}.head{fill:#c2410c}.page{fill:#ffffff}"
    // The same picture on a dark background, where the viewer prefers one.
    "@media (prefers-color-scheme:dark){text{fill:#e6e8eb}.note,.label{fill:#aab2bc}.hidden{fill:#8c959f}"
    ".frame-main{fill:#1d2b1a;stroke:#7fbf6a}.frame-call{fill:#2e2614;stroke:#d9a93a}"
    ".cell{fill:#1b2a44;stroke:#8ab4f8}.cell-hidden{fill:#22262b;stroke:#6e7781}.shown{stroke:#8ab4f8}"
    ".room{stroke:#6e7781}.arrow{stroke:#fb923c}.head{fill:#fb923c}.page{fill:#14171b}}"
    "</style>";

int Columns(std::size_t count) { return static_cast<int>(count) * kCharTenths / 10; }

std::string Escaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

class Svg {
public:
    void Text(int x, int y, std::string_view text, std::string_view cssClass = "")
    {
        out += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
        if (!cssClass.empty()) {
            out += " class=\"" + std::string(cssClass) + "\"";
        }
        out += ">" + Escaped(text) + "</text>\n";
    }
    void Rect(int x, int y, int width, int height, std::string_view cssClass, int radius = 3)
    {
        out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" rx=\"" +
               std::to_string(radius) + "\" class=\"" + std::string(cssClass) + "\"/>\n";
    }
    void Line(int x1, int y1, int x2, std::string_view cssClass)
    {
        out += "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
               std::to_string(x2) + "\" y2=\"" + std::to_string(y1) + "\" class=\"" + std::string(cssClass) +
               "\"/>\n";
    }
    // From a view to its block's first slot, with the head drawn as a
    // polygon so that the document needs no marker ids.
    void Arrow(int x1, int y1, int x2, int y2)
    {
        const int bend = (x2 - x1) / 2;
        out += R"(<path class="arrow" d="M)" + std::to_string(x1) + " " + std::to_string(y1) + " C" +
               std::to_string(x1 + bend) + " " + std::to_string(y1) + " " + std::to_string(x2 - bend) + " " +
               std::to_string(y2) + " " + std::to_string(x2 - 7) + " " + std::to_string(y2) + "\"/>\n";
        out += R"(<polygon class="head" points=")" + std::to_string(x2) + "," + std::to_string(y2) + " " +
               std::to_string(x2 - 8) + "," + std::to_string(y2 - 4) + " " + std::to_string(x2 - 8) + "," +
               std::to_string(y2 + 4) + "\"/>\n";
    }
    void Raw(std::string_view text) { out += text; }
    std::string Take() { return std::move(out); }

private:
    std::string out;
};

int CellWidthPixels(const CellPicture& cell) { return Columns(CellWidth(cell)) + kCellPadding; }

std::string BlockList(const std::vector<int>& numbers)
{
    std::string list;
    for (const int number : numbers) {
        list += (list.empty() ? "block " : ", block ") + std::to_string(number);
    }
    return list;
}

// Draws the step with its top at y; returns its height.
int DrawStep(Svg& svg, const StepPicture& step, int top)
{
    int y = top + kLine;
    const std::string heading = StepHeading(step);
    svg.Raw("<g>\n<title>" + Escaped(heading + step.code) + "</title>\n");
    svg.Text(kMargin, y, heading + ShortenedMiddle(step.code, kMaxCodeColumns), "heading");
    if (step.printed) {
        y += kLine;
        const std::string_view line(step.printed->data(), step.printed->size() - 1);
        svg.Text(kMargin, y, "printed: " + ShortenedMiddle(line, kMaxCodeColumns));
    }
    const int pictureTop = y + kGap;

    // The blocks, on the right: each its number, its cells, and under them a
    // bar for each view over it, solid where it shows slots.
    struct FirstSlot {
        int block;
        int y;
    };
    std::vector<FirstSlot> firstSlots;
    int blocksBottom = pictureTop;
    for (const BlockPicture& block : step.blocks) {
        int blockY = blocksBottom;
        svg.Text(kBlocksLeft, blockY + 14,
                 "block " + std::to_string(block.number) + " (" + std::to_string(block.slots) + " slots)",
                 "note");
        blockY += 20;
        firstSlots.push_back({block.number, blockY + kCellHeight / 2});
        int x = kBlocksLeft;
        if (block.cells.empty()) {
            svg.Rect(x, blockY, 10, kCellHeight, "cell-hidden", 0);
        }
        std::vector<int> lefts;
        for (const CellPicture& cell : block.cells) {
            const int width = CellWidthPixels(cell);
            lefts.push_back(x);
            if (cell.omitted > 0) {
                svg.Text(x + kCellPadding / 2, blockY + 19, CellLabel(cell), "note");
            } else {
                svg.Rect(x, blockY, width, kCellHeight, cell.shown ? "cell" : "cell-hidden");
                svg.Text(x + kCellPadding / 2, blockY + 19, CellLabel(cell), cell.shown ? "" : "hidden");
            }
            x += width + 4;
        }
        lefts.push_back(x);
        blockY += kCellHeight + 4;
        for (const FramePicture& frame : step.frames) {
            for (const ViewPicture& view : frame.views) {
                if (view.block != block.number) {
                    continue;
                }
                int shownRight = kBlocksLeft;
                int capRight = kBlocksLeft;
                for (std::size_t i = 0; i < block.cells.size(); ++i) {
                    const CellPicture& cell = block.cells[i];
                    if (LastSlot(cell) < view.len) {
                        shownRight = lefts[i + 1] - 4;
                    }
                    if (cell.slot < view.cap) {
                        capRight = lefts[i + 1] - 4;
                    }
                }
                // The view's name under its bar, which is solid under the
                // slots it shows and dashed on to its cap.
                if (capRight > shownRight) {
                    svg.Line(shownRight, blockY + 4, capRight, "room");
                }
                if (shownRight > kBlocksLeft) {
                    svg.Line(kBlocksLeft, blockY + 4, shownRight, "shown");
                }
                svg.Text(kBlocksLeft, blockY + 21, frame.routine + " " + ShortenedMiddle(view.name, 16),
                         "label");
                blockY += kMarkRow;
            }
        }
        blocksBottom = blockY + kGap;
    }

    // The frames, on the left: each routine's views, with an arrow from
    // each to its block's first slot.
    int framesBottom = pictureTop;
    for (const FramePicture& frame : step.frames) {
        const int height = kFrameTitle + static_cast<int>(frame.views.size()) * kFrameRow + 8;
        svg.Rect(kMargin, framesBottom, kFrameWidth, height,
                 frame.routine == "main" ? "frame-main" : "frame-call", 6);
        svg.Text(kMargin + 10, framesBottom + 17, frame.routine, "heading");
        int rowY = framesBottom + kFrameTitle + 18;
        for (const ViewPicture& view : frame.views) {
            svg.Text(kMargin + 10, rowY,
                     ShortenedMiddle(view.name, 16) + "  len " + std::to_string(view.len) + "  cap " +
                         std::to_string(view.cap));
            const auto target = std::ranges::find(firstSlots, view.block, &FirstSlot::block);
            if (target != firstSlots.end()) {
                const int fromX = kMargin + kFrameWidth - 14;
                svg.Raw("<circle cx=\"" + std::to_string(fromX) + "\" cy=\"" + std::to_string(rowY - 5) +
                        "\" r=\"3.5\" class=\"head\"/>\n");
                svg.Arrow(fromX, rowY - 5, kBlocksLeft - 2, target->y);
            }
            rowY += kFrameRow;
        }
        framesBottom += height + kGap;
    }

    int bottom = std::max(blocksBottom, framesBottom);
    if (!step.reclaimed.empty()) {
        bottom += 4;
        svg.Text(kMargin, bottom, "reclaimed: " + BlockList(step.reclaimed), "note");
        bottom += kLine;
    }
    if (!step.reclaimedOnReturn.empty()) {
        bottom += 4;
        svg.Text(kMargin, bottom,
                 "reclaimed as " + step.frames.back().routine +
                     " returns: " + BlockList(step.reclaimedOnReturn),
                 "note");
        bottom += kLine;
    }
    svg.Raw("</g>\n");
    return bottom - top;
}

std::string Document(const std::vector<const StepPicture*>& steps)
{
    Svg body;
    int height = 0;
    for (const StepPicture* step : steps) {
        if (height > 0) {
            body.Raw("<line x1=\"" + std::to_string(kMargin) + "\" y1=\"" + std::to_string(height + 4) +
                     "\" x2=\"" + std::to_string(kWidth - kMargin) + "\" y2=\"" + std::to_string(height + 4) +
                     "\" class=\"room\"/>\n");
            height += 8;
        }
        height += DrawStep(body, *step, height);
    }
    height += kMargin;
    const std::string size = std::to_string(kWidth) + "\" height=\"" + std::to_string(height);
    std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size + "\" viewBox=\"0 0 " +
                           std::to_string(kWidth) + " " + std::to_string(height) +
                           "\" role=\"img\" xml:space=\"preserve\">\n";
    document += kStyle;
    document += "\n<rect width=\"100%\" height=\"100%\" class=\"page\"/>\n";
    document += body.Take();
    document += "</svg>\n";
    return document;
}

}  // namespace

std::string SvgStep(const StepPicture& step) { return Document({&step}); }

std::string SvgDocument(const std::vector<StepPicture>& steps)
{
    std::vector<const StepPicture*> all(steps.size());
    std::ranges::transform(steps, all.begin(), [](const StepPicture& step) { return &step; });
    return Document(all);
}
