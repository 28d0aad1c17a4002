/*
 * Checks what running a script yields: the steps drawn, the error that ends a run, and the moments
 * an observer is shown. RunOf gives a ScriptRun whose steps hold frames, views and blocks as they
 * stood then, and ViewsIn and CellTexts cut a step down to the parts compared. RunScript is also
 * called directly on what ReadScript gives, with an observer and without. A run that ends well
 * closes with a step for main's return, so the last statement's step is the one before the last.
 */
#include "script_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cell_choice.h"
#include "explain_test_support.h"
#include "script_reader.h"

namespace {

// Copies the views of the first frame with this routine's name. With no such frame the list is
// empty, so a comparison fails instead of reading past the end.
std::vector<ViewPicture> ViewsIn(const StepPicture& step, std::string_view routine)
{
    const auto frame = std::ranges::find(step.frames, routine, &FramePicture::routine);
    return frame == step.frames.end() ? std::vector<ViewPicture>{} : frame->views;
}

// CellLabel puts a slot that no view shows in parentheses, so these texts tell content and
// visibility at once: ("") is an empty slot past every len.
std::vector<std::string> CellTexts(const BlockPicture& block)
{
    std::vector<std::string> texts(block.cells.size());
    std::ranges::transform(block.cells, texts.begin(), CellLabel);
    return texts;
}

std::string ExpectedDemoOutput()
{
    // Binary mode keeps the bytes as stored, with no newline translation. A file that cannot be
    // opened reads as an empty string, which then fails the comparison with the run's output.
    std::ifstream in(SLICE_DEMO_EXPECTED_OUTPUT, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's run, drawn from the real views: each number here comes from a
// view or block, so a change to how the view grows or cuts shows here.
TEST(RunScript, DrawsTheDemosNineStepsFromTheViewsThemselves)
{
    const ScriptRun run = RunOf(ShippedText("demo_run"));
    ASSERT_FALSE(run.error);
    ASSERT_EQ(run.steps.size(), 9U);

    std::string printed;
    for (const StepPicture& step : run.steps) {
        EXPECT_EQ(step.count, 9);
        printed += step.printed.value_or("");
    }
    EXPECT_EQ(printed, ExpectedDemoOutput());
    EXPECT_EQ(run.steps[0].index, 1);
    EXPECT_EQ(run.steps[8].index, 9);

    // The routine works on its own copy of the view: its len drops to 2 while main's stays 4 over
    // the same block 1, so all four cells are still shown.
    const StepPicture& update = run.steps[2];
    EXPECT_EQ(update.code, "UpdateSlice(strSlice, \"ccc\")");
    EXPECT_EQ(ViewsIn(update, "main"),
              (std::vector<ViewPicture>{{"strSlice", 4, 4, 1, std::nullopt, false}}));
    EXPECT_EQ(ViewsIn(update, "UpdateSlice"),
              (std::vector<ViewPicture>{{"strSlice", 2, 4, 1, std::nullopt, true}}));
    ASSERT_EQ(update.blocks.size(), 1U);
    EXPECT_EQ(CellTexts(update.blocks[0]),
              (std::vector<std::string>{"\"aaa\"", "\"bbb\"", "\"ccc\"", "\"ddd\""}));

    // The assignment moves strSlice to block 2. Nothing else views block 1, so it is reclaimed in
    // this step; its number is not used again, and the next block is 3.
    const StepPicture& remade = run.steps[4];
    EXPECT_EQ(remade.code, "strSlice = StringSlice{\"aaa\", \"bbb\", \"ccc\", \"ddd\"}");
    EXPECT_EQ(remade.reclaimed, std::vector<int>{1});
    EXPECT_EQ(ViewsIn(remade, "main"), (std::vector<ViewPicture>{{"strSlice", 4, 4, 2, std::nullopt, true}}));

    // A fifth text does not fit in cap 4, so the append makes block 3 with twice the slots, five
    // filled and three empty. The routine's copy alone views it, so it is reclaimed when the call
    // returns.
    const StepPicture& grow = run.steps[6];
    EXPECT_EQ(ViewsIn(grow, "GrowSlice"),
              (std::vector<ViewPicture>{{"strSlice", 5, 8, 3, std::nullopt, true}}));
    ASSERT_EQ(grow.blocks.size(), 2U);
    EXPECT_EQ(grow.blocks[1].number, 3);
    EXPECT_EQ(grow.blocks[1].slots, 8);
    EXPECT_EQ(CellTexts(grow.blocks[1]), (std::vector<std::string>{"\"aaa\"", "\"bbb\"", "\"ccc\"", "\"ddd\"",
                                                                   "\"eee\"", "(\"\")", "(\"\")", "(\"\")"}));
    EXPECT_TRUE(grow.reclaimed.empty());
    EXPECT_EQ(grow.reclaimedOnReturn, std::vector<int>{3});

    EXPECT_EQ(run.steps[7].blocks.size(), 1U);
    const StepPicture& end = run.steps[8];
    EXPECT_EQ(end.code, "return");
    EXPECT_TRUE(end.frames.empty());
    EXPECT_TRUE(end.blocks.empty());
    EXPECT_EQ(end.reclaimed, std::vector<int>{2});
}

TEST(RunScript, ShowsAnAppendWithRoomInTheSharedBlock)
{
    const ScriptRun run = RunOf(ShippedText("shared_slot_write"));
    ASSERT_FALSE(run.error);
    // The routine's copy of partSlice grows to len 3 within cap 4, so no block is made: "eee"
    // lands in slot 2 of block 1, where the whole list, len 4, shows it too. With no new block,
    // the return reclaims nothing.
    const StepPicture& grow = run.steps[4];
    EXPECT_EQ(grow.code, "GrowSlice(partSlice, \"eee\")");
    EXPECT_EQ(ViewsIn(grow, "GrowSlice"),
              (std::vector<ViewPicture>{{"strSlice", 3, 4, 1, std::nullopt, true}}));
    ASSERT_EQ(grow.blocks.size(), 1U);
    EXPECT_EQ(CellTexts(grow.blocks[0]),
              (std::vector<std::string>{"\"aaa\"", "\"bbb\"", "\"eee\"", "\"ddd\""}));
    EXPECT_TRUE(grow.reclaimedOnReturn.empty());
    EXPECT_EQ(run.steps[6].printed, "Whole list after function GrowSlice:  [aaa bbb eee ddd]\n");
}

TEST(RunScript, MarksSlotsPastEveryLenAndShortensLongBlocksAndTexts)
{
    const std::string longText(200, 'x');
    // After a = b both views have len 1, so slots 1 and 2 of the first block are past them. The
    // 700 appends bring a to len 701, and its block doubles from 3 slots: 3, 6, 12, up to 384,
    // then 768.
    const ScriptRun run = RunOf("a = MakeList \"" + longText + "\" \"bbb\" \"ccc\"\n" + "b = Prefix a 1\n" +
                                "a = b\n" + Repeated("a = Append a \"z\"\n", 700));
    ASSERT_FALSE(run.error);
    const StepPicture& cut = run.steps[2];
    ASSERT_EQ(cut.blocks.size(), 1U);
    const std::vector<CellPicture>& cells = cut.blocks[0].cells;
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_TRUE(cells[0].shown);
    EXPECT_FALSE(cells[1].shown);
    EXPECT_NE(cells[0].text.find("\"...\""), std::string::npos) << cells[0].text;
    EXPECT_LE(cells[0].text.size(), 20U);

    const StepPicture& last = run.steps[run.steps.size() - 2];
    const BlockPicture& longBlock = last.blocks.back();
    EXPECT_EQ(longBlock.slots, 768);
    EXPECT_LE(longBlock.cells.size(), 12U);
    EXPECT_EQ(longBlock.cells.back().slot, 767);
    // With len 701 the view a ends at slot 700, so slot 767 is spare room.
    EXPECT_FALSE(longBlock.cells.back().shown);
    const auto omitted =
        std::ranges::find_if(longBlock.cells, [](const CellPicture& cell) { return cell.omitted > 0; });
    ASSERT_NE(omitted, longBlock.cells.end());
}

TEST(RunScript, RefusesWhatWouldBreakARuleOrALimitBeforeRunningIt)
{
    // 64 texts of 256 letters print as 16384 letters, 63 spaces and 2 brackets: 16449 bytes.
    // Printed 70 times, with 69 spaces between and a newline, that makes 1151500, past the limit
    // of 1048576, while the script itself is short enough to be read.
    const std::string fullList = "x = MakeList" + Repeated(" \"" + std::string(256, 'w') + "\"", 64) + "\n";
    // 64 texts and 960 appends: a full block of 1024 slots.
    const std::string fullBlock =
        "x = MakeList" + Repeated(" \"a\"", 64) + "\n" + Repeated("x = Append x \"a\"\n", 960);
    const struct {
        std::string source;
        int line;
        int column;
        std::string_view message;
        // The refused statement adds no step, and there is none for main's return.
        std::size_t stepsBefore;
    } cases[] = {
        {"PrintLine x", 1, 11, "there is no view named 'x'", 0},
        {"x = MakeList\ny = z", 2, 5, "there is no view named 'z'", 1},
        {"UpdateSlice x \"a\"", 1, 13, "there is no view named 'x'", 0},
        {"x = MakeList \"a\"\ny = Prefix x 2", 2, 14, "Prefix 2 is longer than x's cap, 1", 1},
        {"x = MakeList\ny = Prefix x 1", 2, 14, "Prefix 1 is longer than x's cap, 0", 1},
        {fullBlock + "x = Append x \"a\"", 962, 12,
         "appending to x would make a block of 2048 slots; a block holds at most 1024", 961},
        {fullBlock + "GrowSlice x \"a\"", 962, 11,
         "appending to x would make a block of 2048 slots; a block holds at most 1024", 961},
        {"v = MakeList\na=v\nb=v\nc=v\nd=v\ne=v\nf=v\ng=v\nh=v\ni=v\nj=v\nk=v\nl=v\nm=v\nn=v\no=v\np=v", 17,
         1, "a script holds at most 16 views", 16},
        {fullList + "PrintLine" + Repeated(" x", 70), 2, 1,
         "this line would be 1151500 bytes; a line is at most 1048576", 1},
    };
    for (const auto& [source, line, column, message, stepsBefore] : cases) {
        SCOPED_TRACE(source.substr(0, 40));
        const ScriptRun run = RunOf(source);
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->message, message);
        EXPECT_EQ(run.error->where.line, line);
        EXPECT_EQ(run.error->where.column, column);
        EXPECT_EQ(run.steps.size(), stepsBefore);

        // Unwatched, the run stops in the same place.
        const std::optional<RunError> unseen = RunScript(ReadScript(source).script);
        ASSERT_TRUE(unseen);
        EXPECT_EQ(Worded(*unseen).message, message);
    }
}

// What an observer is shown of the demo's run: a moment as each statement
// runs, two for a call (as the routine prints its copy, which it still
// holds, and once it has returned), and main's return with nothing left.
TEST(RunScript, ShowsAnObserverEachMomentWithTheViewsAliveThen)
{
    // Writes a moment as one line: its kind as a number, the count of frames, the views with their
    // frame and len, then any text printed. The number is the enumerator's value, so reordering
    // the kinds would change the expected lines. What it keeps is its own strings, so nothing in
    // seen refers to a view after Observe returns.
    class Recording final : public RunObserver {
    public:
        std::vector<std::string> seen;
        void Observe(const Moment& moment) override
        {
            std::string views;
            for (const LiveView& live : moment.views) {
                views += std::string(live.frame) + " " + std::string(live.name) + " " +
                         std::to_string(live.view->Len()) + "; ";
            }
            seen.push_back(std::to_string(static_cast<int>(moment.kind)) + " " +
                           std::to_string(moment.frames.size()) + ": " + views +
                           (moment.printed != nullptr ? *moment.printed : ""));
        }
    };
    Recording recording;
    const ReadResult read = ReadScript(ShippedText("demo_run"));
    ASSERT_FALSE(RunScript(read.script, &recording));
    // Eleven moments for nine steps: six plain statements, two calls of two moments, and the
    // return. A call's second moment repeats the printed text, with the routine's view gone.
    const std::vector<std::string> expected{
        "0 1: main strSlice 4; ",
        "0 1: main strSlice 4; Before function UpdateSlice:  [aaa bbb ccc ddd]\n",
        "1 2: main strSlice 4; UpdateSlice strSlice 2; [aaa bbb]\n",
        "2 1: main strSlice 4; [aaa bbb]\n",
        "0 1: main strSlice 4; After function UpdateSlice:  [aaa bbb ccc ddd]\n",
        "0 1: main strSlice 4; ",
        "0 1: main strSlice 4; Before function GrowSlice:  [aaa bbb ccc ddd]\n",
        "1 2: main strSlice 4; GrowSlice strSlice 5; [aaa bbb ccc ddd eee]\n",
        "2 1: main strSlice 4; [aaa bbb ccc ddd eee]\n",
        "0 1: main strSlice 4; After function GrowSlice:  [aaa bbb ccc ddd]\n",
        "3 0: ",
    };
    EXPECT_EQ(recording.seen, expected);
}

// (was N) stands only beside a view that was there before the step, and
// gives that view's own len before it.
TEST(RunScript, MarksALenChangedOnlyBesideTheViewThatHadIt)
{
    // The first row takes b from len 2 to 3, so 2 is expected although its source a has len 4.
    // Where the len stays the same there is no earlier len to tell, even if the block is new.
    const struct {
        std::string_view why;
        std::string script;
        std::string_view view;
        std::optional<std::int64_t> lenBefore;
    } cases[] = {
        {"a view reassigned keeps its own earlier len, not its source's",
         "a = MakeList \"1\" \"2\" \"3\" \"4\"\nb = Prefix a 2\nb = Prefix a 3\n", "b", 2},
        {"a view the step made has none", "a = MakeList \"1\" \"2\"\nb = Prefix a 1\nc = Append b \"x\"\n",
         "c", std::nullopt},
        {"a view made by Prefix has none", "a = MakeList \"1\" \"2\"\nb = Prefix a 1\n", "b", std::nullopt},
        {"a view cut in place", "a = MakeList \"1\" \"2\" \"3\"\na = Prefix a 1\n", "a", 3},
        {"a view moved to a new block of the same len has none", "a = MakeList \"1\"\na = MakeList \"2\"\n",
         "a", std::nullopt},
        {"a view moved to a new block keeps its own earlier len", "a = MakeList \"1\"\na = Append a \"2\"\n",
         "a", 1},
    };
    for (const auto& [why, script, view, lenBefore] : cases) {
        SCOPED_TRACE(why);
        const ScriptRun run = RunOf(script);
        ASSERT_GE(run.steps.size(), 2U);
        const std::vector<ViewPicture> views = ViewsIn(run.steps[run.steps.size() - 2], "main");
        const auto found = std::ranges::find(views, view, &ViewPicture::name);
        ASSERT_NE(found, views.end());
        EXPECT_EQ(found->lenBefore, lenBefore);
    }
    // A routine's copy is made by its call: it has no earlier len either.
    const ScriptRun demo = RunOf(ShippedText("demo_run"));
    EXPECT_EQ(ViewsIn(demo.steps[2], "UpdateSlice").front().lenBefore, std::nullopt);
}

}  // namespace
