/*
 * Turns steps into one SVG document held as text. LayOutSvg decides the geometry and returns a
 * flat list of shapes with the overall size; Document puts the header, stylesheet and page
 * background before them, and Write turns each shape into markup in list order. The public
 * functions differ in whether they pass one step or many, and in whether the size is returned with
 * the text.
 */
#include "svg_picture.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace {

// The dark rules have the same specificity as the light ones, so they win only because they come
// later in the sheet.
constexpr std::string_view kStyle =
    "<style>"
    "text{font-family:ui-monospace,Menlo,Consolas,'DejaVu Sans "
    "Mono',monospace;font-size:14px;fill:#1b1f24;white-space:pre}"
    ".heading{font-weight:bold;font-size:15px}.note{fill:#57606a}.label{fill:#57606a;font-size:12px}"
    ".hidden{fill:#6e7781}.new{fill:#c2410c;font-weight:bold}"
    ".frame-main{fill:#eef7ec;stroke:#4a8a3a}.frame-call{fill:#fff6e0;stroke:#b8860b}"
    ".cell{fill:#e8f0fe;stroke:#3b6fd8}.cell-hidden{fill:#f4f4f4;stroke:#8c959f;stroke-dasharray:4 3}"
    ".written{fill:none;stroke:#c2410c;stroke-width:2.5}"
    ".shown{stroke:#3b6fd8;stroke-width:3}.part{stroke:#3b6fd8;stroke-width:3;stroke-dasharray:9 4}"
    ".room{stroke:#8c959f;stroke-width:1.5;stroke-dasharray:4 3}"
    ".arrow{fill:none;stroke:#c2410c;stroke-width:1.6}.head{fill:#c2410c}.page{fill:#ffffff}"
    // The same picture on a dark background where the viewer prefers one, so
    // that a page in the dark scheme shows no light panel.
    "@media (prefers-color-scheme:dark){text{fill:#e6e8eb}.note,.label{fill:#aab2bc}.hidden{fill:#8c959f}"
    ".new{fill:#fb923c}.frame-main{fill:#1d2b1a;stroke:#7fbf6a}.frame-call{fill:#2e2614;stroke:#d9a93a}"
    ".cell{fill:#1b2a44;stroke:#8ab4f8}.cell-hidden{fill:#22262b;stroke:#6e7781}"
    ".written,.arrow{stroke:#fb923c}.head{fill:#fb923c}.shown,.part{stroke:#8ab4f8}.room{stroke:#6e7781}"
    ".page{fill:#14171b}}"
    "</style>";

// Works one character at a time over the input, so the "&" of an entity just written is not
// escaped again: a<b&c becomes a&lt;b&amp;c.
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

std::string Number(int value) { return std::to_string(value); }

void Write(std::string& out, const SvgShape& shape)
{
    // Starts with the quote that closes the attribute before it, so rect and line leave their last
    // value open.
    const std::string cssClass = "\" class=\"" + std::string(shape.cssClass) + "\"";
    switch (shape.kind) {
    case SvgShape::Kind::kText:
        out += "<text x=\"" + Number(shape.x) + "\" y=\"" + Number(shape.y) + "\"";
        if (!shape.cssClass.empty()) {
            out += " class=\"" + std::string(shape.cssClass) + "\"";
        }
        out += ">" + Escaped(shape.text) + "</text>\n";
        break;
    case SvgShape::Kind::kRect:
        out += "<rect x=\"" + Number(shape.x) + "\" y=\"" + Number(shape.y) + "\" width=\"" +
               Number(shape.width) + "\" height=\"" + Number(shape.height) + "\" rx=\"" +
               Number(shape.radius) + cssClass + "/>\n";
        break;
    case SvgShape::Kind::kLine:
        out += "<line x1=\"" + Number(shape.x) + "\" y1=\"" + Number(shape.y) + "\" x2=\"" +
               Number(shape.x2) + "\" y2=\"" + Number(shape.y2) + cssClass + "/>\n";
        break;
    case SvgShape::Kind::kArrow: {
        // A curve with its head drawn as a polygon, so that the document
        // needs no marker ids.
        const int bend = (shape.x2 - shape.x) / 2;
        out += R"(<path class="arrow" d="M)" + Number(shape.x) + " " + Number(shape.y) + " C" +
               Number(shape.x + bend) + " " + Number(shape.y) + " " + Number(shape.x2 - bend) + " " +
               Number(shape.y2) + " " + Number(shape.x2 - 7) + " " + Number(shape.y2) + "\"/>\n";
        out += R"(<polygon class="head" points=")" + Number(shape.x2) + "," + Number(shape.y2) + " " +
               Number(shape.x2 - 8) + "," + Number(shape.y2 - 4) + " " + Number(shape.x2 - 8) + "," +
               Number(shape.y2 + 4) + "\"/>\n";
        break;
    }
    case SvgShape::Kind::kDot:
        out += "<circle cx=\"" + Number(shape.x) + "\" cy=\"" + Number(shape.y) +
               "\" r=\"3.5\" class=\"head\"/>\n";
        break;
    case SvgShape::Kind::kGroupStart:
        // The group stays open for the shapes that follow. Write keeps no count of open groups, so
        // the list must hold a matching kGroupEnd.
        out += "<g>\n<title>" + Escaped(shape.text) + "</title>\n";
        if (!shape.desc.empty()) {
            out += "<desc>" + Escaped(shape.desc) + "</desc>\n";
        }
        break;
    case SvgShape::Kind::kGroupEnd:
        out += "</g>\n";
        break;
    }
}

SvgPicture Document(std::span<const StepPicture* const> steps, int columns)
{
    const SvgLayout layout = LayOutSvg(steps, columns);
    // Begins and ends inside a quoted value: for 640 by 480 it fills in width="640" height="480",
    // with the outer quotes supplied by the text around it.
    const std::string size = Number(layout.width) + "\" height=\"" + Number(layout.height);
    std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size + "\" viewBox=\"0 0 " +
                           Number(layout.width) + " " + Number(layout.height) +
                           "\" role=\"img\" xml:space=\"preserve\">\n";
    document += kStyle;
    // SVG paints in document order, so the background must precede the shapes or it would cover
    // them.
    document += "\n<rect width=\"100%\" height=\"100%\" class=\"page\"/>\n";
    for (const SvgShape& shape : layout.shapes) {
        Write(document, shape);
    }
    document += "</svg>\n";
    return {std::move(document), layout.width, layout.height};
}

}  // namespace

SvgPicture SvgStepPicture(const StepPicture& step, int columns)
{
    // Document takes a span of pointers, so a single step goes in as an array of one, which
    // outlives the call.
    const StepPicture* const one[] = {&step};
    return Document(one, columns);
}

std::string SvgStep(const StepPicture& step, int columns) { return SvgStepPicture(step, columns).document; }

std::string SvgDocument(const std::vector<StepPicture>& steps, int columns)
{
    std::vector<const StepPicture*> all(steps.size());
    // The lambda takes its step by reference, so these are addresses of the caller's own elements;
    // taken by value, they would dangle.
    std::ranges::transform(steps, all.begin(), [](const StepPicture& step) { return &step; });
    return Document(all, columns).document;
}
