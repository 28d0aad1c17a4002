/*
 * Writes laid-out steps as SVG text. Each entry point ends in Document, which gets the shapes from
 * LayOutSvg, opens the root element, adds PictureStyle's text and a background over the whole
 * page, then hands the shapes to Write one by one. The layout's order is therefore the paint
 * order: a later shape covers an earlier one. Write neither moves nor checks a shape, so the
 * layout must give what its kind needs.
 */
#include "svg_picture.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "palette.h"
#include "svg_layout.h"

namespace {

// A single pass over the input, so the ampersand of an entity just added is not escaped again: "<"
// becomes "&lt;" and not "&amp;lt;".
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

// 25 gives "2.5" and 30 gives "3.0". The value must not be negative, as the remainder would carry
// a minus sign of its own.
std::string Tenths(int value) { return Number(value / 10) + "." + Number(value % 10); }

// The separator depends on the attribute: (3, 4) is "3 4" in a path and "3,4" in a polygon.
std::string Point(SvgPoint point, std::string_view between)
{
    return Number(point.x) + std::string(between) + Number(point.y);
}

void Write(std::string& out, const SvgShape& shape)
{
    // Starts with the quote that closes the attribute before it, so it can only follow a value
    // left open, as rx, y2 and r are below.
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
    case SvgShape::Kind::kCurve:
        // Reads points 0 to 3 without a check: a curve must come with all four.
        out += "<path class=\"" + std::string(shape.cssClass) + "\" d=\"M" + Point(shape.points[0], " ") +
               " C" + Point(shape.points[1], " ") + " " + Point(shape.points[2], " ") + " " +
               Point(shape.points[3], " ") + "\"/>\n";
        break;
    case SvgShape::Kind::kPolygon: {
        std::string points;
        for (const SvgPoint& point : shape.points) {
            // The string is empty only before the first point, so spaces fall between points and
            // not at the ends.
            points += (points.empty() ? "" : " ") + Point(point, ",");
        }
        out += "<polygon class=\"" + std::string(shape.cssClass) + "\" points=\"" + points + "\"/>\n";
        break;
    }
    case SvgShape::Kind::kDot:
        out += "<circle cx=\"" + Number(shape.x) + "\" cy=\"" + Number(shape.y) + "\" r=\"" +
               Tenths(shape.radiusTenths) + cssClass + "/>\n";
        break;
    case SvgShape::Kind::kGroupStart:
        // Opens an element that only a later kGroupEnd closes; the layout must pair the two, or
        // the document is not well-formed.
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

SvgPicture Document(std::span<const StepLayout> steps, int columns)
{
    const SvgLayout layout = LayOutSvg(steps, columns);
    // The middle of two attributes: 640 by 200 gives 640" height="200, and the text around it
    // supplies the outer quotes.
    const std::string size = Number(layout.width) + "\" height=\"" + Number(layout.height);
    // The viewBox repeats the size in pixels, so one unit is one pixel until a page scales the
    // picture. Without xml:space, runs of spaces in a text would collapse.
    std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size + "\" viewBox=\"0 0 " +
                           Number(layout.width) + " " + Number(layout.height) +
                           "\" role=\"img\" xml:space=\"preserve\">\n";
    document += PictureStyle();
    document += "\n<rect width=\"100%\" height=\"100%\" class=\"page\"/>\n";
    for (const SvgShape& shape : layout.shapes) {
        Write(document, shape);
    }
    document += "</svg>\n";
    return {std::move(document), layout.width, layout.height};
}

}  // namespace

// The span covers the caller's own layout, without a copy, and the columns are those it was laid
// out for.
SvgPicture SvgStep(const StepLayout& layout) { return Document(std::span(&layout, 1), layout.columns); }

std::string SvgStep(const StepPicture& step, int columns)
{
    return SvgStep(LayOutStep(step, columns)).document;
}

std::string SvgDocument(std::span<const StepLayout> steps, int columns)
{
    return Document(steps, columns).document;
}
