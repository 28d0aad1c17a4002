/*
 * Checks the layout rules that the text and SVG pictures of a step rest on, and the pictures
 * themselves. SpanOf relates a cell to one view, ChosenCells picks which slots of a long block get
 * a cell, LayOutStep marks the cells a step wrote, and Wrapped breaks lines. ChangedStep supplies
 * one hand-built step to the picture tests, so a change to it shows in the text expected by
 * several of them. LongBlockTexts and Writes prepare the input of the ChosenCells tests.
 */
#include "step_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "cell_choice.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

TEST(SpanOf, SaysWhatAViewShowsOfACell)
{
    // A cell with omitted 0 is one slot; otherwise it is a run of that many slots from its first,
    // so {5, 10} covers slots 5 to 14. A run counts as shown when len reaches past its last slot,
    // as room when len stops at its first slot, and as partly shown in between. A cell that starts
    // at cap is outside the view.
    const struct {
        CellPicture cell;
        std::int64_t len;
        std::int64_t cap;
        Span span;
    } cases[] = {
        {{3, 0, "\"a\"", true}, 4, 8, Span::kShown},
        {{3, 0, "\"a\"", true}, 3, 8, Span::kRoom},
        {{3, 0, "\"a\"", true}, 0, 3, Span::kNone},
        {{5, 10, "", true}, 15, 20, Span::kShown},        // slots 5 to 14, all within len
        {{5, 10, "", true}, 14, 20, Span::kPartlyShown},  // len ends on the run's last slot
        {{5, 10, "", true}, 6, 20, Span::kPartlyShown},   // only the first shown
        {{5, 10, "", true}, 5, 20, Span::kRoom},
        {{5, 10, "", false}, 0, 5, Span::kNone},
    };
    for (const auto& [cell, len, cap, span] : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.slot << "+" << cell.omitted << ", len " << len);
        EXPECT_EQ(SpanOf(cell, ViewPicture{"v", len, cap, 1, {}, false}), span);
    }
}

// A step that changed things: slot 2 of block 1 written, b's len changed,
// block 2 and the view c over it made by the step.
StepPicture ChangedStep()
{
    StepPicture step;
    step.index = 3;
    step.count = 5;
    step.code = "b = a.Append(\"x\")";
    // After the name come len, cap, the block's number, the len before the step if it changed, and
    // whether the view is new.
    step.frames = {{"main", {{"a", 2, 4, 1, {}, false}, {"b", 3, 4, 1, 2, false}, {"c", 1, 2, 2, {}, true}}}};
    step.blocks = {
        {1,
         4,
         {{0, 0, "\"p\"", true}, {1, 0, "\"q\"", true}, {2, 0, "\"x\"", true}, {3, 0, "\"\"", false}},
         false},
        {2, 2, {{0, 0, "\"n\"", true}, {1, 0, "\"\"", false}}, true}};
    // Pairs of block and slot. Slot 0 of the new block 2 counts as written too, so both blocks get
    // a row of stars.
    step.written = {{1, 2}, {2, 0}};
    return step;
}

TEST(TextPicture, MarksWhatTheStepChanged)
{
    // Under the cells, ^ marks where the view begins, = the slots within its len, and - the room
    // up to its cap. A mark is as wide as its cell, so ("") takes four characters where "p" takes
    // three.
    EXPECT_EQ(TextPicture(ChangedStep(), false),
              "step 3 of 5: b = a.Append(\"x\")\n"
              "\n"
              "  main        a  len 2          cap 4     --> block 1\n"
              "  main        b  len 3 (was 2)  cap 4     --> block 1\n"
              "  main        c  len 1          cap 2     --> block 2  new\n"
              "\n"
              "  block 1   \"p\" \"q\" \"x\" (\"\")\n"
              "                    ***       written\n"
              "            ^== === --- ----  main a\n"
              "            ^== === === ----  main b\n"
              "  block 2   \"n\" (\"\")  new\n"
              "            ***       written\n"
              "            ^== ----  main c\n");
    // With few columns a name gets a line to itself and its numbers the next. Cells move below the
    // block's heading, so the marks start at column 5 and not 13.
    EXPECT_EQ(TextPicture(ChangedStep(), false, kNarrowColumns), "step 3 of 5: b = a.Append(\"x\")\n"
                                                                 "\n"
                                                                 "  main a\n"
                                                                 "    len 2  cap 4  --> block 1\n"
                                                                 "  main b\n"
                                                                 "    len 3 (was 2)  cap 4  --> block 1\n"
                                                                 "  main c  new\n"
                                                                 "    len 1  cap 2  --> block 2\n"
                                                                 "\n"
                                                                 "  block 1\n"
                                                                 "    \"p\" \"q\" \"x\" (\"\")\n"
                                                                 "            ***       written\n"
                                                                 "    ^== === --- ----  main a\n"
                                                                 "    ^== === === ----  main b\n"
                                                                 "  block 2  new\n"
                                                                 "    \"n\" (\"\")\n"
                                                                 "    ***       written\n"
                                                                 "    ^== ----  main c\n");
}

TEST(Pictures, NarrationFollowsTheTextAndDescribesTheSvgStep)
{
    // At 40 columns the first sentence breaks before "block,": indent and words so far take 34,
    // and the next word with its space would make 41. In the text picture the second entry starts
    // a line of its own; in the SVG a space joins the two.
    StepPicture step = ChangedStep();
    step.narration = {"b's len grows to 3 over the same block, whose slot 2 now holds \"x\".",
                      "Nothing <else> & nothing more."};
    const std::string text = TextPicture(step, false, 40);
    EXPECT_TRUE(text.ends_with("    ^== ----  main c\n"
                               "\n"
                               "  b's len grows to 3 over the same\n"
                               "  block, whose slot 2 now holds \"x\".\n"
                               "  Nothing <else> & nothing more.\n"))
        << text;
    const std::string svg = SvgStep(step);
    // Quotes, angle brackets and ampersands must be escaped here, as the narration becomes markup;
    // the text picture above keeps them as they are.
    EXPECT_NE(svg.find("<g>\n<title>step 3 of 5: b = a.Append(&quot;x&quot;)</title>\n"
                       "<desc>b's len grows to 3 over the same block, whose slot 2 now holds &quot;x&quot;. "
                       "Nothing &lt;else&gt; &amp; nothing more.</desc>\n"),
              std::string::npos)
        << svg;
    // No narration, no description.
    EXPECT_EQ(SvgStep(ChangedStep()).find("<desc>"), std::string::npos);
}

TEST(SvgPicture, MarksWhatTheStepChangedWithALegend)
{
    const std::string svg = SvgStep(ChangedStep());
    // "written key" is the legend's own sample, apart from the mark on the cell.
    for (const std::string_view mark :
         {"class=\"written\"", "class=\"written key\"", ">written by this step</text>",
          "class=\"new\">new</text>", "b  len 3 (was 2)  cap 4"}) {
        EXPECT_NE(svg.find(mark), std::string::npos) << mark;
    }
}

// The texts of a block of "aaa" in each slot, as memory is read for a
// picture (its first slots and its last), and at the slots a step wrote.
std::vector<SlotText> LongBlockTexts(std::int64_t slots, const std::vector<std::int64_t>& written)
{
    std::vector<std::int64_t> read = written;
    for (std::int64_t slot = 0; slot < std::min<std::int64_t>(slots, kLeadingSlots); ++slot) {
        read.push_back(slot);
    }
    read.push_back(slots - 1);
    // A written slot may also be a leading one or the last, as 1023 is in a block of 1024. Sorting
    // first brings such duplicates together, which std::unique needs to drop them.
    std::ranges::sort(read);
    read.erase(std::unique(read.begin(), read.end()), read.end());
    std::vector<SlotText> texts(read.size());
    std::ranges::transform(read, texts.begin(), [](std::int64_t slot) { return SlotText{1, slot, "aaa"}; });
    return texts;
}

std::vector<SlotWrite> Writes(const std::vector<std::int64_t>& slots)
{
    std::vector<SlotWrite> written(slots.size());
    std::ranges::transform(slots, written.begin(), [](std::int64_t slot) { return SlotWrite{1, slot}; });
    return written;
}

// The cells a long block keeps, with the slots the step wrote.
TEST(ChosenCells, KeepEverySlotTheStepWroteOfALongBlock)
{
    const struct {
        std::int64_t slots;
        std::vector<std::int64_t> written;
    } cases[] = {
        {100, {70}}, {100, {1}}, {100, {98}}, {100, {30, 60, 90}}, {1024, {512, 1000}}, {1024, {1023}},
    };
    for (const auto& [slots, written] : cases) {
        SCOPED_TRACE(testing::Message() << slots << " slots, " << written.size() << " written");
        const std::vector<CellPicture> cells =
            ChosenCells({1, slots}, LongBlockTexts(slots, written), slots, Writes(written));
        // A written slot must have a cell to itself; being inside a run, where omitted is above 0,
        // does not count.
        for (const std::int64_t slot : written) {
            EXPECT_TRUE(std::ranges::any_of(
                cells, [&](const CellPicture& cell) { return cell.slot == slot && cell.omitted == 0; }))
                << "slot " << slot;
        }
        // Within two rows of the terminal's picture, and every slot counted once.
        const std::size_t columns = std::accumulate(
            cells.begin(), cells.end(), std::size_t{0},
            [](std::size_t sum, const CellPicture& cell) { return sum + CellWidth(cell) + 1; });
        // The sum adds one column after a cell for the space that parts it from the next.
        EXPECT_LE(columns, 2 * 46U);
        // Walks the cells in order, next being the first slot not yet covered. A run from 5 that
        // omits 10 ends at 14, so the next cell must start at 15; a gap or an overlap breaks the
        // chain.
        std::int64_t next = 0;
        for (const CellPicture& cell : cells) {
            EXPECT_EQ(cell.slot, next);
            next = LastSlot(cell) + 1;
        }
        EXPECT_EQ(next, slots);
    }
}

// A step that wrote more slots than a row holds keeps the first that fit and
// marks the runs that hide the rest as written.
TEST(ChosenCells, MarkTheRunsThatHideWritesBeyondARow)
{
    std::vector<std::int64_t> writes;
    // Writes slots 0, 3, 6 and so on to 198, 67 in all.
    for (std::int64_t slot = 0; slot < 200; slot += 3) {
        writes.push_back(slot);
    }
    StepPicture step;
    step.frames = {{"main", {{"view", 200, 200, 1, std::nullopt, false}}}};
    step.written = Writes(writes);
    step.blocks = {{1, 200, ChosenCells({1, 200}, LongBlockTexts(200, writes), 200, step.written), false}};
    const StepLayout layout = LayOutStep(step, kWideColumns);
    ASSERT_EQ(layout.blocks.size(), 1U);
    const std::vector<CellPicture>& cells = step.blocks.front().cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Tells whether the cell's range holds a multiple of 3: either its first slot is one, or
        // the quotient by 3 rises before its last. Slots 4 to 5 give 1 and 1, so no write; slots 4
        // to 6 give 1 and 2, so slot 6 was written.
        const bool holdsAWrite = cells[i].slot % 3 == 0 || LastSlot(cells[i]) / 3 > cells[i].slot / 3;
        EXPECT_EQ(layout.blocks.front().cells[i].written, holdsAWrite) << "cell " << i;
    }
}

// A line breaks at a space, and a run of spaces there is the break: no
// line ends in a space or is spaces alone, which in a text picture would
// read as a blank line ending the heading.
TEST(Wrapped, BreaksAtSpacesAndDropsTheRunAtTheBreak)
{
    // The indent of a continued line counts towards its width: at 4 columns "abcdefghij" gives
    // four letters, then two a line. A word is split when it is too long for a line. Empty text
    // still gives one empty line, and spaces at the end of the text are dropped without starting
    // another.
    const struct {
        std::string_view text;
        std::size_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"one two three", 8, {"one two", "  three"}},
        {"one      two", 6, {"one", "  two"}},
        {"one              two", 8, {"one", "  two"}},
        {"one two   ", 7, {"one two"}},
        {"abcdefghij", 4, {"abcd", "  ef", "  gh", "  ij"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wrapped(c.text, c.columns, "  "), c.lines) << '"' << c.text << "\" at " << c.columns;
    }
}

}  // namespace
