/*
 * Checks the text and SVG pictures, and the layout behind the SVG, on the shipped scripts and on a
 * script built to strain every width. The tests run a script, then draw its steps and measure the
 * result: the length of lines, the right edge of texts, the place of arrows, the escaping.
 * WidestScript makes the hard case, and Varied thins its long middle where drawing each step would
 * add little. One test instead compares a whole picture of the demo with its exact text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explain_test_support.h"
#include "picture_marks.h"
#include "shipped_scripts.h"
#include "step_layout.h"
#include "svg_layout.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

// Cuts from each escape character through the next m, which must be there. The search goes on from
// the same place, since another sequence can follow directly once the first is gone.
std::string WithoutColour(std::string text)
{
    for (std::size_t at = text.find('\x1b'); at != std::string::npos; at = text.find('\x1b', at)) {
        text.erase(at, text.find('m', at) + 1 - at);
    }
    return text;
}

// A script that pushes every part of a picture to its widest: long names,
// long texts, many views over one block, and a block of 768 slots.
std::string WidestScript()
{
    const std::string name(32, 'n');
    // The second text holds the three characters that markup must escape, which the test of the
    // SVG document looks for.
    std::string script = name + " = MakeList \"" + std::string(200, 'x') + "\" \"<&>\"\n";
    // Fourteen more names of 32 characters, 31 letters and a z, each a view over the list's block.
    // With the list itself and b that makes 16 views.
    for (char c = 'a'; c < 'a' + 14; ++c) {
        script += std::string(31, c) + "z = Prefix " + name + " 1\n";
    }
    script += "b = Prefix " + name + " 0\nb = Append b \"" + std::string(256, 'q') + "\"\n";
    // Each appended text is a quote and a backslash, both of which need escaping. Eighteen lines
    // of the script come before these appends and three after them, so the steps that differ stand
    // at the two ends, where Varied takes them.
    script += "b = Prefix b 2\n" + Repeated("b = Append b \"\\\"\\\\\"\n", 700);
    script += "UpdateSlice b \"z\"\nGrowSlice b \"" + std::string(256, 'g') + "\"\n";
    script += "PrintLine \"" + std::string(200, 'l') + "\" b " + name;
    return script;
}

// The steps of that script that differ in kind: its middle is hundreds of
// appends alike, each step as wide as the one before.
bool Varied(const StepPicture& step) { return step.index <= 24 || step.index > step.count - 12; }

// The longest picture is tracked as well as the widest line, since a block of hundreds of slots
// must not make the text grow with it.
TEST(TextPicture, FitsItsWidthInPlainAsciiWhateverTheScript)
{
    const ScriptRun run = RunOf(WidestScript());
    ASSERT_FALSE(run.error) << run.error->message;
    for (const int columns : {kWideColumns, kMinColumns, kMaxColumns}) {
        SCOPED_TRACE(columns);
        std::size_t longestStep = 0;
        for (const StepPicture& step : run.steps) {
            // The usual width draws each step; the narrowest and the widest draw only the steps
            // that differ.
            if (columns != kWideColumns && !Varied(step)) {
                continue;
            }
            const std::string plain = TextPicture(step, false, columns);
            longestStep = std::max(longestStep, plain.size());
            for (const std::string_view line : picture_marks::Lines(plain)) {
                // This counts bytes, which equal columns only because the next check holds each
                // character to printable ASCII.
                ASSERT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
                ASSERT_TRUE(std::ranges::all_of(line, [](char c) { return c >= ' ' && c <= '~'; })) << line;
            }
            // Colour may add escape sequences and nothing else: with them taken out, the two
            // pictures must be the same to the byte, line breaks included.
            const std::string coloured = TextPicture(step, true, columns);
            EXPECT_EQ(WithoutColour(coloured), plain);
        }
        // Bounded whatever the block's size: 16 views over two blocks.
        EXPECT_LT(longestStep, 8000U);
    }
}

// The narrowest picture of every shipped script keeps to its width, the
// lists of blocks reclaimed as a routine returns included, whose heading
// names the routine.
TEST(TextPicture, FitsTheNarrowestWidthInEveryShippedScript)
{
    for (const ShippedScript& shipped : ShippedScripts()) {
        SCOPED_TRACE(shipped.name);
        const ScriptRun run = RunOf(std::string(shipped.text));
        ASSERT_FALSE(run.error) << run.error->message;
        for (const StepPicture& step : run.steps) {
            for (const std::string_view line : picture_marks::Lines(TextPicture(step, false, kMinColumns))) {
                EXPECT_LE(line.size(), static_cast<std::size_t>(kMinColumns)) << line;
            }
        }
    }
}

// Each text's width as the SVG's fonts draw it, entities one character.
int TextRight(std::string_view element, std::string_view content)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < content.size(); ++i, ++characters) {
        // An entity such as &lt; is several characters in the file but one on the screen, so the
        // index jumps to its semicolon and the count rises by one.
        if (content[i] == '&') {
            i = content.find(';', i);
        }
    }
    // Width of one character in tenths, by the text's class. Ten characters of a label starting at
    // x 12 end at 12 + 10 * 73 / 10 = 85; in a heading they would end at 103.
    const int tenths = element.find("class=\"heading\"") != std::string_view::npos ? 91
                       : element.find("class=\"label\"") != std::string_view::npos ? 73
                                                                                   : 84;
    // The space before x keeps the search from stopping at another attribute that ends in x.
    const std::size_t x = element.find(" x=\"") + 4;
    return std::stoi(std::string(element.substr(x, element.find('"', x) - x))) +
           static_cast<int>(characters) * tenths / 10;
}

// Reads the width back from the finished SVG and holds the right edge of each text against it, so
// it also covers what is added after the layout. A run of 24 steps or fewer passes Varied whole,
// as the short list does.
TEST(SvgPicture, IsWideEnoughForEveryTextItDraws)
{
    // A list of 30 texts makes a heading wider than the picture's usual width.
    const ScriptRun list = RunOf("a = MakeList" + Repeated(" \"abcdefgh\"", 30) + "\nb = Append a \"x\"\n");
    const ScriptRun widest = RunOf(WidestScript());
    for (const int columns : {kWideColumns, kNarrowColumns}) {
        for (const ScriptRun* run : {&list, &widest}) {
            for (const StepPicture& step : run->steps) {
                if (!Varied(step)) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << columns << " columns, step " << step.index);
                const std::string svg = SvgStep(step, columns);
                // The first width in the document is taken as the whole picture's, so it must come
                // before that of any shape. stoi stops at the closing quote.
                const std::size_t widthAt = svg.find("width=\"") + 7;
                const int width = std::stoi(svg.substr(widthAt));
                for (std::size_t at = svg.find("<text "); at != std::string::npos;
                     at = svg.find("<text ", at + 1)) {
                    const std::size_t end = svg.find('>', at);
                    const std::string_view element(svg.data() + at, end - at);
                    const std::string_view content(svg.data() + end + 1, svg.find('<', end) - end - 1);
                    EXPECT_LE(TextRight(element, content), width) << content;
                }
            }
        }
    }
}

// The step has two views over one block with different lengths. Each row starts with '^' under the
// first cell; '=' runs under the cells within the view's len and '-' under those only within its
// cap, so the copy cut to len 2 of cap 4 shows two of each.
TEST(TextPicture, ShowsTheViewsMarksUnderTheirBlock)
{
    const ScriptRun run = RunOf(ShippedText("demo_run"));
    ASSERT_FALSE(run.error);
    EXPECT_EQ(TextPicture(run.steps[2], false),
              "step 3 of 9: UpdateSlice(strSlice, \"ccc\")\n"
              "printed: [aaa bbb]\n"
              "\n"
              "  main        strSlice  len 4     cap 4     --> block 1\n"
              "  UpdateSlice strSlice  len 2     cap 4     --> block 1  new\n"
              "\n"
              "  block 1   \"aaa\" \"bbb\" \"ccc\" \"ddd\"\n"
              "            ^==== ===== ===== =====  main strSlice\n"
              "            ^==== ===== ----- -----  UpdateSlice strSlice\n"
              "\n"
              "  UpdateSlice gets a copy of main's `strSlice` as its own `strSlice`, over the\n"
              "  same block 1. It cuts its copy from len 4 to len 2. UpdateSlice prints its\n"
              "  copy: [aaa bbb]. UpdateSlice returns, and its copy `strSlice` goes. main's\n"
              "  `strSlice` is unchanged: len 4, cap 4, block 1.\n");
}

// Each view's arrow, in the frames' order, runs from a dot on its row into
// the middle of its own block's first cell, its head at the tip: in the
// demo's steps, where a routine's copy shares main's block, and where a
// grown block stands beside the old one.
TEST(SvgLayout, PointsEachViewsArrowAtItsOwnBlock)
{
    const ScriptRun run = RunOf(ShippedText("demo_run"));
    ASSERT_FALSE(run.error);
    for (const int columns : {kWideColumns, kNarrowColumns}) {
        for (const StepPicture& step : run.steps) {
            SCOPED_TRACE(testing::Message() << columns << " columns, step " << step.index);
            const StepLayout laid = LayOutStep(step, columns);
            // One step is laid out at a time, so the arrows found are this step's alone.
            const std::vector<SvgShape> shapes = LayOutSvg(std::span(&laid, 1), columns).shapes;
            // A block's note comes just before its first cell.
            std::map<int, SvgPoint> cellMiddles;
            // The block whose note was just read, or 0. It goes back to 0 at the first rect, so
            // the block's later cells do not replace its first.
            int noted = 0;
            std::vector<const SvgShape*> curves;
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                const SvgShape& shape = shapes[i];
                if (shape.kind == SvgShape::Kind::kText && shape.text.starts_with("block ")) {
                    noted = std::stoi(shape.text.substr(6));
                } else if (shape.kind == SvgShape::Kind::kRect && noted > 0) {
                    // The point kept is the middle of the cell's left side: x is the left edge,
                    // and only y is halved.
                    cellMiddles[noted] = {shape.x, shape.y + shape.height / 2};
                    noted = 0;
                } else if (shape.kind == SvgShape::Kind::kCurve) {
                    ASSERT_EQ(shape.points.size(), 4U);
                    ASSERT_GT(i, 0U);
                    ASSERT_LT(i + 1, shapes.size());
                    // An arrow is three shapes in a row, dot, curve and head, so the neighbours in
                    // the list are its two ends. The two checks above keep these indexes inside
                    // the list.
                    const SvgShape& dot = shapes[i - 1];
                    const SvgShape& head = shapes[i + 1];
                    EXPECT_EQ(dot.kind, SvgShape::Kind::kDot);
                    EXPECT_EQ(std::pair(dot.x, dot.y), std::pair(shape.points[0].x, shape.points[0].y));
                    ASSERT_EQ(head.kind, SvgShape::Kind::kPolygon);
                    ASSERT_EQ(head.points.size(), 3U);
                    // The curve ends level with the tip, inside the head.
                    EXPECT_EQ(shape.points[3].y, head.points[0].y);
                    EXPECT_LT(shape.points[3].x, head.points[0].x);
                    EXPECT_GT(shape.points[3].x, head.points[1].x);
                    // What is kept is the arrow's head, whose first point is the tip. The pointers
                    // stay good because shapes is not changed after this.
                    curves.push_back(&head);
                }
            }
            // The block each view should point at, in the order of the frames and of the views
            // within them. The arrows are drawn in that order too, so the same index means the
            // same view in both lists.
            std::vector<int> blocks;
            for (const FramePicture& frame : step.frames) {
                std::ranges::transform(frame.views, std::back_inserter(blocks), &ViewPicture::block);
            }
            // One arrow for each view, no more and no fewer; this also keeps curves[i] below in
            // range.
            ASSERT_EQ(curves.size(), blocks.size());
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                ASSERT_TRUE(cellMiddles.contains(blocks[i])) << "block " << blocks[i];
                const SvgPoint tip = curves[i]->points[0];
                const SvgPoint cell = cellMiddles[blocks[i]];
                // The tip must be level with the cell and stop just short of it: for a cell
                // starting at 100, between 95 and 100 with both ends left out.
                EXPECT_EQ(tip.y, cell.y) << "view " << i;
                EXPECT_LT(tip.x, cell.x) << "view " << i;
                EXPECT_GT(tip.x, cell.x - 5) << "view " << i;
            }
        }
    }
}

TEST(SvgPicture, IsOneSelfContainedDocumentWithTextsEscaped)
{
    const ScriptRun run = RunOf(WidestScript());
    ASSERT_FALSE(run.error);
    std::vector<StepLayout> laid;
    std::ranges::transform(run.steps, std::back_inserter(laid),
                           [](const StepPicture& step) { return LayOutStep(step, kWideColumns); });
    const std::string all = SvgDocument(laid, kWideColumns);
    // The second step still shows the list's block, with the text that needs escaping in it.
    const std::string one = SvgStep(run.steps[1]);
    for (const std::string& svg : {all, one}) {
        EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
        // The first four would let the picture run or load something from elsewhere. The last is
        // the script's text as written, which must not appear unescaped.
        for (const std::string_view outside : {"<script", "href", "url(", "@import", "<&>"}) {
            EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
        }
    }
    // The quotes round the text are escaped along with it. Looking for the escaped form shows that
    // the text was drawn and not merely left out.
    EXPECT_NE(one.find("&quot;&lt;&amp;&gt;&quot;"), std::string::npos);
    std::size_t steps = 0;
    // Each step has one group without attributes, so counting that exact tag counts the steps
    // drawn.
    for (std::size_t at = all.find("<g>"); at != std::string::npos; at = all.find("<g>", at + 1)) {
        ++steps;
    }
    EXPECT_EQ(steps, run.steps.size());
}

}  // namespace
