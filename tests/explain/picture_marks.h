/*
 * Two readers turn a drawn step back into the same plain record, so that pictures made in
 * different forms and widths can be compared with ==. FromText walks the lines from top to bottom:
 * heading, list of views, then each block with its rows of cells and marks, found by fixed column
 * positions. FromSvg walks the elements in document order and matches marks to cells by their x
 * coordinates. Both write one character for each cell drawn, a label for hidden cells counting as
 * one cell, so the strings line up only if both readers find the same cells. FromText gives
 * nullopt when a row does not have the form it expects.
 */
#ifndef TESTS_EXPLAIN_PICTURE_MARKS_H
#define TESTS_EXPLAIN_PICTURE_MARKS_H

// What a picture marks, read back from the text or the SVG it wrote: for
// each block, the cells the step wrote, whether the step made it, and for
// each view over it what it shows of each cell. Two pictures of one step
// must read back the same. Shared by the tests and the script fuzzer.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace picture_marks {

// The written string and each view's string grow together, one character a cell over all the
// block's rows. A block with no slots has empty strings, but still one for each view over it.
struct BlockMarks {
    bool made = false;
    std::string written;             // '*' or ' ', a cell each
    std::vector<std::string> views;  // '=', '~', '-' or ' ', a cell each
    bool operator==(const BlockMarks&) const = default;
};

struct Marks {
    std::map<int, BlockMarks> blocks;
    int newViews = 0;
    std::vector<std::string> lenChanges;  // each "(was N)" in order
    bool operator==(const Marks&) const = default;
};

// The lines are views into the text, which must outlive them. A last newline adds no empty line,
// while a blank line inside is kept: "a\n\nb\n" gives "a", "" and "b".
inline std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // Without a newline, end + 1 would wrap round to 0, nothing would be removed and the loop
        // would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Reads digits up to the first character that is not one, so "12  new" gives 12. With no digit at
// that place, or a place past the end, the result is 0.
inline int NumberAt(std::string_view text, std::size_t at)
{
    int number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        number = number * 10 + (text[at++] - '0');
    }
    return number;
}

// The end of a quoted text that starts at at, else npos.
inline std::size_t QuotedEnd(std::string_view line, std::size_t at)
{
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not end the text
        // and an escaped backslash does not escape the quote after it.
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The end of the cell label that starts at at: "text", "te"..."xt",
// ("text") or ..N..; npos if none starts there.
inline std::size_t LabelEnd(std::string_view line, std::size_t at)
{
    if (at >= line.size()) {
        return std::string_view::npos;
    }
    if (line[at] == '.') {
        // The search starts after the two opening dots, which would otherwise be found as the
        // closing ones: "..12.." is matched at 4 and ends at 6.
        const std::size_t end = line.find("..", at + 2);
        return end == std::string_view::npos ? end : end + 2;
    }
    const bool hidden = line[at] == '(';
    std::size_t end = QuotedEnd(line, at + (hidden ? 1 : 0));
    // In a shortened text the dots follow the closing quote directly, and end + 3 is the quote
    // that opens the second part. Both parts are one label and so one cell.
    if (end != std::string_view::npos && line.substr(end).starts_with("...\"")) {
        end = QuotedEnd(line, end + 3);
    }
    if (hidden && end != std::string_view::npos) {
        // A label opened with a parenthesis must close with one right after the quote, else it is
        // no label.
        end = end < line.size() && line[end] == ')' ? end + 1 : std::string_view::npos;
    }
    return end;
}

inline bool StartsLabel(char c) { return c == '"' || c == '(' || c == '.'; }

// The text picture, plain, at any width.
inline std::optional<Marks> FromText(std::string_view text)
{
    // From here on, i is the line being read, and each section leaves it on the line where the
    // next may start.
    Marks marks;
    const std::vector<std::string_view> lines = Lines(text);
    std::size_t i = 0;
    // The heading and the printed line, up to the first blank line.
    while (i < lines.size() && !lines[i].empty()) {
        ++i;
    }
    // How many views point at each block, counted in the list of views. The blocks' part needs it
    // to know how many rows of marks to read under each row of cells.
    std::map<int, int> viewsOver;
    const auto blankThen = [&](std::string_view start) {
        return i + 1 < lines.size() && lines[i].empty() && lines[i + 1].starts_with(start);
    };
    // The list of views may be absent, so the line after the blank is looked at first: a block or
    // a reclaimed list there means no views to read.
    if (i + 1 < lines.size() && lines[i].empty() && !lines[i + 1].starts_with("  block ") &&
        !lines[i + 1].starts_with("  reclaimed")) {
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            const std::string_view line = lines[i];
            const std::size_t arrow = line.find("--> block ");
            if (arrow != std::string_view::npos) {
                // The arrow's text is 10 characters long, so the block's number starts right after
                // it.
                ++viewsOver[NumberAt(line, arrow + 10)];
            }
            if (line.ends_with("  new")) {
                ++marks.newViews;
            }
            // One line can hold more than one change, so the search goes on after each; the
            // brackets are kept, as in "(was 4)".
            for (std::size_t was = line.find("(was "); was != std::string_view::npos;
                 was = line.find("(was ", was + 1)) {
                marks.lenChanges.emplace_back(line.substr(was, line.find(')', was) + 1 - was));
            }
        }
    }
    if (!blankThen("  block ")) {
        return marks;
    }
    // The loop has no step of its own: each block sets i to the line after its last row, which
    // must be another block's header for the loop to go on.
    for (++i; i < lines.size() && lines[i].starts_with("  block ");) {
        const std::string_view header = lines[i];
        const int number = NumberAt(header, 8);
        BlockMarks& block = marks.blocks[number];
        block.made = header.ends_with("  new");
        const std::size_t afterNumber = 8 + std::to_string(number).size();
        // A header with nothing but the number, and perhaps "new", belongs to a narrow picture,
        // whose cells start on the next line at column 4. Otherwise the cells share the header's
        // line from column 12, as in `  block 1   "aaa"`.
        const bool narrow = header.size() == afterNumber || header.substr(afterNumber) == "  new";
        const std::size_t indent = narrow ? 4 : 12;
        const std::string_view labelIndent = "      ";
        const int views = viewsOver[number];
        block.views.assign(static_cast<std::size_t>(views), "");
        std::size_t row = narrow ? i + 1 : i;
        bool firstRow = true;
        // In a narrow picture, a label too long for the marks' own line stands on the next, after
        // exactly six spaces. A seventh space or the start of a cell label means that the line is
        // something else.
        const auto isLabelLine = [&](std::size_t at) {
            return narrow && at < lines.size() && lines[at].starts_with(labelIndent) &&
                   lines[at].size() > 6 && lines[at][6] != ' ' && !StartsLabel(lines[at][6]);
        };
        // The min keeps substr from throwing when the line is shorter than the indent.
        if (row < lines.size() &&
            lines[row].substr(std::min(indent, lines[row].size())).starts_with("(no slots)")) {
            row += 1;
            // Each view still has its row of marks here, with or without a label line after it.
            // They are passed over, so that i lands on the next header.
            for (int v = 0; v < views; ++v) {
                row += isLabelLine(row + 1) ? 2U : 1U;
            }
            i = row;
            continue;
        }
        // The first row may have the block's number to its left. A later row must be blank there,
        // or the next block's header, with cells at the same column, would be read as more cells
        // of this block.
        while (row < lines.size() && lines[row].size() > indent && StartsLabel(lines[row][indent]) &&
               (firstRow || lines[row].substr(0, indent).find_first_not_of(' ') == std::string_view::npos)) {
            std::vector<std::size_t> starts;
            for (std::size_t at = indent; at < lines[row].size() && StartsLabel(lines[row][at]);) {
                const std::size_t end = LabelEnd(lines[row], at);
                if (end == std::string_view::npos) {
                    return std::nullopt;
                }
                starts.push_back(at);
                // One space parts two labels, so the next can start one past the end of this one.
                at = end + 1;
            }
            ++row;
            // Lines need not be padded to the last cell: a column past a line's end reads as no
            // mark.
            const auto markAt = [&](std::size_t line, std::size_t at) {
                return at < lines[line].size() ? lines[line][at] : ' ';
            };
            // A row of '*' under the cells written, its label on it or, in
            // a narrow picture, on the line after.
            const auto isWrittenRow = [&](std::string_view line) {
                const std::string_view marksPart = line.substr(0, line.find("written"));
                return marksPart.find('*') != std::string_view::npos &&
                       marksPart.find_first_not_of(" *") == std::string_view::npos;
            };
            if (row < lines.size() && isWrittenRow(lines[row])) {
                for (const std::size_t at : starts) {
                    block.written += markAt(row, at);
                }
                row += isLabelLine(row + 1) ? 2U : 1U;
            } else {
                // A row in which nothing was written has no line of '*', so blanks keep one
                // character for each cell.
                block.written.append(starts.size(), ' ');
            }
            for (int v = 0; v < views; ++v) {
                if (row >= lines.size()) {
                    return std::nullopt;
                }
                for (std::size_t c = 0; c < starts.size(); ++c) {
                    // A view's row starts with '^' in the column of the block's first cell, so
                    // that cell's mark is read one column further right. In "^==== -----" the
                    // first cell gives '=' from column 1 and the second '-' from column 6, its own
                    // start.
                    const bool first = firstRow && c == 0;
                    if (first && markAt(row, starts[c]) != '^') {
                        return std::nullopt;
                    }
                    block.views[static_cast<std::size_t>(v)] += markAt(row, starts[c] + (first ? 1 : 0));
                }
                row += isLabelLine(row + 1) ? 2U : 1U;
            }
            firstRow = false;
        }
        i = row;
    }
    return marks;
}

// An attribute's value in an element's text.
inline std::string_view Attribute(std::string_view element, std::string_view name)
{
    // The leading space keeps a search for x from matching the end of rx.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::size_t from = at + key.size();
    return element.substr(from, element.find('"', from) - from);
}

// Gives 0 for an attribute that is absent, and reads a minus sign itself, since NumberAt takes
// digits only.
inline int IntAttribute(std::string_view element, std::string_view name)
{
    const std::string_view value = Attribute(element, name);
    return value.starts_with('-') ? -NumberAt(value, 1) : NumberAt(value, 0);
}

// The SVG of one step, as SvgStep writes it.
inline std::optional<Marks> FromSvg(std::string_view svg)
{
    Marks marks;
    // The block whose cells and marks are being read, null outside one. It points into the map,
    // whose elements stay where they are when others are added.
    BlockMarks* block = nullptr;
    std::vector<int> lefts;                          // the current row's cells
    std::vector<std::pair<int, std::string>> lines;  // the current view's bars: from x, class
    // Runs alongside lines: the right end of the bar at the same index.
    std::vector<int> rights;
    // Index in lefts of the current row's first cell. Marks are matched from there on, as cells of
    // earlier rows can have the same x.
    std::size_t rowStart = 0;
    std::size_t viewInRow = 0;
    bool inFrames = false;
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::string_view element = svg.substr(at, end - at + 1);
        const std::string_view cssClass = Attribute(element, "class");
        const std::size_t textEnd = svg.find('<', end);
        const std::string_view content = svg.substr(end + 1, textEnd - end - 1);
        if (element.starts_with("<text") && cssClass == "note" && content.starts_with("block ")) {
            block = &marks.blocks[NumberAt(content, 6)];
            lefts.clear();
            rowStart = 0;
            viewInRow = 0;
            inFrames = false;
        } else if (element.starts_with("<text") && cssClass == "new") {
            // The word belongs to the block only between the block's note and its first cell;
            // elsewhere it counts as a new view.
            if (block != nullptr && lefts.empty()) {
                block->made = true;
            } else {
                ++marks.newViews;
            }
        } else if (element.starts_with("<rect") && cssClass.starts_with("frame-")) {
            block = nullptr;
            inFrames = true;
        } else if (element.starts_with("<text") && inFrames && cssClass.empty()) {
            const std::string_view row = content;
            for (std::size_t was = row.find("(was "); was != std::string_view::npos;
                 was = row.find("(was ", was + 1)) {
                marks.lenChanges.emplace_back(row.substr(was, row.find(')', was) + 1 - was));
            }
        } else if (block == nullptr) {
            // The branches below write through block, so elements outside a block must stop here.
            continue;
        } else if ((element.starts_with("<rect") && (cssClass == "cell" || cssClass == "cell-hidden") &&
                    Attribute(element, "rx") == "3") ||
                   (element.starts_with("<text") && cssClass == "note" && content.starts_with(".."))) {
            // A cell after the marks of a row starts the next row.
            if (viewInRow > 0) {
                rowStart = lefts.size();
                viewInRow = 0;
            }
            // The text for hidden cells is drawn 6 to the right of where its cell starts, so 6 is
            // taken off: a text at 106 stands for a cell at 100, the same measure as a rect's x.
            lefts.push_back(IntAttribute(element, "x") - (element.starts_with("<text") ? 6 : 0));
            block->written += ' ';
        } else if (element.starts_with("<rect") && cssClass == "written") {
            // The frame of a written cell starts 1 to the left of the cell: one at 99 marks the
            // cell at 100.
            const int x = IntAttribute(element, "x") + 1;
            for (std::size_t c = rowStart; c < lefts.size(); ++c) {
                if (lefts[c] == x) {
                    block->written[c] = '*';
                }
            }
        } else if (element.starts_with("<line") && !cssClass.empty()) {
            // Bars are only gathered here. Which view they belong to is settled by the label that
            // comes after them.
            lines.emplace_back(IntAttribute(element, "x1"), std::string(cssClass));
            rights.push_back(IntAttribute(element, "x2"));
        } else if (element.starts_with("<text") && cssClass == "label") {
            // The label closes a view's marks in this row. The string is made at the block's first
            // row, and later rows add to it, since viewInRow starts again from 0.
            if (block->views.size() <= viewInRow) {
                block->views.resize(viewInRow + 1);
            }
            std::string& spans = block->views[viewInRow];
            for (std::size_t c = rowStart; c < lefts.size(); ++c) {
                // A point just inside the cell decides, so a bar that ends at the cell's edge does
                // not count. A bar from 100 to 150 covers the cell at 100, by its point 102, but
                // not one at 155.
                const int probe = lefts[c] + 2;
                char mark = ' ';
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    if (lines[l].first <= probe && rights[l] > probe) {
                        mark = lines[l].second == "shown" ? '=' : lines[l].second == "part" ? '~' : '-';
                    }
                }
                spans += mark;
            }
            lines.clear();
            rights.clear();
            ++viewInRow;
        }
    }
    return marks;
}

}  // namespace picture_marks

#endif
