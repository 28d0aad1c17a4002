#ifndef EXPLAIN_DRAW_PALETTE_H
#define EXPLAIN_DRAW_PALETTE_H

#include <string>
#include <string_view>

// The pictures' colours, in the light scheme and the dark one, by role. The
// roles the page shares with the pictures are its own custom properties of
// the same name (web/site/style.css), which a test holds to these.
struct PaletteColour {
    std::string_view role;
    std::string_view light;
    std::string_view dark;
    bool onPage;  // style.css defines --role with these colours too
};

inline constexpr PaletteColour kPalette[]{
    {"text", "#1b1f24", "#e6e8eb", true},
    {"background", "#ffffff", "#14171b", true},
    {"line", "#8c959f", "#6e7781", true},  // a slot past a view's len, a view's room
    {"note", "#57606a", "#aab2bc", false},
    {"hidden", "#6e7781", "#8c959f", false},  // a slot's text that no view shows
    {"new", "#c2410c", "#fb923c", false},     // what the step made or wrote, and the arrows
    {"main", "#eef7ec", "#1d2b1a", false},
    {"main-line", "#4a8a3a", "#7fbf6a", false},
    {"call", "#fff6e0", "#2e2614", false},
    {"call-line", "#b8860b", "#d9a93a", false},
    {"cell", "#e8f0fe", "#1b2a44", false},
    {"cell-line", "#3b6fd8", "#8ab4f8", false},  // a cell and the slots a view shows
    {"hidden-cell", "#f4f4f4", "#22262b", false},
};

// The pictures' style sheet, its colours from the palette: the light scheme,
// and the dark one where the viewer prefers it.
[[nodiscard]] const std::string& PictureStyle();

#endif
