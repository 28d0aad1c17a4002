/*
 * Makes the SVG picture's style element from two rule templates, filling each colour role from
 * kPalette, once with the light colours and once with the dark ones.
 */
#include "palette.h"

#include <algorithm>
#include <cstddef>

namespace {

// Each rule names its colours by role, in braces.
constexpr std::string_view kLightRules =
    "text{font-family:ui-monospace,Menlo,Consolas,'DejaVu Sans "
    "Mono',monospace;font-size:14px;fill:{text};white-space:pre}"
    ".heading{font-weight:bold;font-size:15px}.note{fill:{note}}.label{fill:{note};font-size:12px}"
    ".hidden{fill:{hidden}}.new{fill:{new};font-weight:bold}"
    ".frame-main{fill:{main};stroke:{main-line}}.frame-call{fill:{call};stroke:{call-line}}"
    ".cell{fill:{cell};stroke:{cell-line}}.cell-hidden{fill:{hidden-cell};stroke:{line};stroke-dasharray:4 3}"
    ".written{fill:none;stroke:{new};stroke-width:2.5}"
    ".shown{stroke:{cell-line};stroke-width:3}.part{stroke:{cell-line};stroke-width:3;stroke-dasharray:9 4}"
    ".room{stroke:{line};stroke-width:1.5;stroke-dasharray:4 3}"
    ".arrow{fill:none;stroke:{new};stroke-width:1.6}.head{fill:{new}}.page{fill:{background}}";
// The same picture on a dark background where the viewer prefers one, so
// that a page in the dark scheme shows no light panel.
constexpr std::string_view kDarkRules =
    "text{fill:{text}}.note,.label{fill:{note}}.hidden{fill:{hidden}}"
    ".new{fill:{new}}.frame-main{fill:{main};stroke:{main-line}}.frame-call{fill:{call};stroke:{call-line}}"
    ".cell{fill:{cell};stroke:{cell-line}}.cell-hidden{fill:{hidden-cell};stroke:{line}}"
    ".written,.arrow{stroke:{new}}.head{fill:{new}}.shown,.part{stroke:{cell-line}}.room{stroke:{line}}"
    ".page{fill:{background}}";

// Braces serve both CSS and roles, and the palette tells them apart. In ".note{fill:{note}}" the
// first brace gives the role "fill:{note", which is no role, so ".note{" is copied as it stands.
// The next pass finds "note" and, if the palette has it, writes "fill:" and its colour. The last
// "}" has no opening brace after it and is copied as the rest.
std::string Coloured(std::string_view rules, bool dark)
{
    std::string coloured;
    while (!rules.empty()) {
        const std::size_t open = rules.find('{');
        const std::size_t close = rules.find('}', open);
        const std::string_view role =
            open == std::string_view::npos ? "" : rules.substr(open + 1, close - open - 1);
        const auto* colour = std::ranges::find(kPalette, role, &PaletteColour::role);
        if (colour == std::end(kPalette)) {
            // A rule's own brace: up to and past it as it stands.
            const std::size_t end =
                std::min(rules.size(), open == std::string_view::npos ? rules.size() : open + 1);
            // Stops just past the opening brace, not at the closing one, so that a role nested
            // inside the rule is still found on the next pass.
            coloured += rules.substr(0, end);
            rules.remove_prefix(end);
            continue;
        }
        coloured += rules.substr(0, open);
        coloured += dark ? colour->dark : colour->light;
        // Drops the role's own closing brace; the rule's, if it follows, stays for a later pass.
        rules.remove_prefix(close + 1);
    }
    return coloured;
}

}  // namespace

const std::string& PictureStyle()
{
    // The dark rules come after the light ones because, at equal specificity, the later rule wins.
    // They restate only colours, so fonts, stroke widths and dashes carry over from the light
    // rules. The static is built on the first call, and the reference returned stays valid for
    // later callers.
    static const std::string style = "<style>" + Coloured(kLightRules, false) +
                                     "@media (prefers-color-scheme:dark){" + Coloured(kDarkRules, true) +
                                     "}</style>";
    return style;
}
