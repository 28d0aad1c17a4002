#ifndef EXPLAIN_DRAW_SVG_LAYOUT_H
#define EXPLAIN_DRAW_SVG_LAYOUT_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "step_layout.h"

// The SVG picture placed: shapes in whole pixels, each with its CSS class,
// every step one under another. The renderer only writes them out.
struct SvgPoint {
    int x = 0;
    int y = 0;
};

struct SvgShape {
    enum class Kind : std::uint8_t { kText, kRect, kLine, kCurve, kPolygon, kDot, kGroupStart, kGroupEnd };
    Kind kind = Kind::kText;
    int x = 0;
    int y = 0;
    int x2 = 0;  // a line's end
    int y2 = 0;
    int width = 0;  // a rect's
    int height = 0;
    int radius = 0;                // a rect's corners'
    int radiusTenths = 0;          // a dot's, in tenths of a pixel
    std::vector<SvgPoint> points;  // a curve's start, two control points and end; a polygon's corners
    std::string text;              // a text's; a group's title
    std::string desc;              // a group's description
    std::string_view cssClass;     // one of the layout's own names
};

// What only the SVG picture draws of a step, decided from the shared layout.
struct SvgStepLayout {
    int width = 0;                     // in pixels, before what it draws widens it
    std::vector<std::string> heading;  // WrappedHeading's lines
    std::string title;                 // the whole heading, code and all
    std::vector<std::string> notes;    // each block's name and size, in order
    // The marks the key under the step explains, where the step has them.
    bool anyWritten = false;
    bool anyPartlyShown = false;
};

[[nodiscard]] SvgStepLayout LayOutSvgStep(const StepLayout& layout);

struct SvgLayout {
    int width = 0;
    int height = 0;
    std::vector<SvgShape> shapes;
};

// The steps, each laid out for the same width in columns, one under another.
[[nodiscard]] SvgLayout LayOutSvg(std::span<const StepLayout> steps, int columns);

#endif
