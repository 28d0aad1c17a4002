/*
 * Checks which sentences a step's narration is planned to hold, their order and the values they
 * carry, before any of it is put into words. Facts reach PlanOf by two paths: a shipped script is
 * run through Explain, which hands over each step's facts, or two hand-built memory states are
 * compared by FactsOf, which allows growth that Append itself would not give. Expected sentences
 * set just the fields that matter, and the rest keep their defaults. PrintTo stands outside the
 * unnamed namespace because GoogleTest finds it through the namespace of Sentence.
 */
#include "narration_plan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "script_reader.h"

// A sentence as a failure shows it: its kind's number and the fields it set.
void PrintTo(const Sentence& sentence, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(sentence.kind);
    // Names and texts are left out when empty, but the numbers are always printed, so a 0 in a
    // failure may be a field that was not set.
    if (!sentence.routine.empty()) {
        *out << ", routine " << sentence.routine;
    }
    // The order is kept because it carries meaning: for a call the caller's view comes first and
    // the routine's copy second, so a swapped pair can be seen.
    for (const ViewRef& view : sentence.views) {
        *out << ", view " << view.frame << "'s " << view.name;
    }
    *out << ", block " << sentence.block << ", len " << sentence.len << ", cap " << sentence.cap << ", was "
         << sentence.was << ", slot " << sentence.slot << ", slots " << sentence.slots << ", texts "
         << sentence.texts;
    // Either text is enough to print both, so an old text with nothing written over it still
    // shows.
    if (!sentence.text.empty() || !sentence.oldText.empty()) {
        *out << ", text '" << sentence.text << "' over '" << sentence.oldText << "'";
    }
    for (const Sentence& clause : sentence.clauses) {
        *out << ", clause ";
        // A clause is a sentence too, so it prints in braces of its own; the recursion ends at a
        // sentence without clauses.
        PrintTo(clause, out);
    }
    *out << "}";
}

namespace {

using Kind = Sentence::Kind;

// The frame is part of the reference because main's view and a routine's copy can both be called
// `strSlice`, as they are in the demo.
ViewRef In(std::string_view frame, std::string_view name) { return {std::string(frame), std::string(name)}; }

// The plan of each step of a shipped script.
std::vector<NarrationPlan> PlansOf(std::string_view name)
{
    const ReadResult read = ReadScript(ShippedText(name));
    std::vector<NarrationPlan> plans;
    // The callback ignores the picture and the record, as a plan is made from the facts alone.
    // Plans are pushed as the steps run, so plans[i] belongs to step i + 1.
    const std::optional<RunError> error =
        Explain(read.script, [&plans](const StepPicture&, const StepFacts& facts, const StepRecord&) {
            plans.push_back(PlanOf(facts));
        });
    // A run that stopped early fails here, yet the plans so far are still returned: GoogleTest's
    // ASSERT macros cannot be used in a function that returns a value. Callers check the count
    // before they index.
    EXPECT_FALSE(error);
    return plans;
}

// The plan of a step that just prints: no frames named, the line, then the sentence that memory
// stays as it was. The line keeps its final newline, which the worded sentence does not show.
NarrationPlan Prints(std::string line)
{
    return {false, {{.kind = Kind::kPrints, .text = std::move(line)}, {.kind = Kind::kNothingChanges}}};
}

// What each of the demo's steps tells, decided before a word is made: the
// kinds are the sentences a learner reads, the fields the numbers in them.
TEST(NarrationPlan, DecidesTheDemosNineSteps)
{
    const ViewRef main = MainView("strSlice");
    // One plan a step, in the order of the run. framesNamed is true for the two calls, where main
    // and the routine each own a `strSlice`. The order inside a step follows the memory: in step 7
    // the copy has len 4 and cap 4, so block 3 gets 2 * 4 = 8 slots, "eee" goes into slot 4, the
    // old len, and the copy moves there with len 5. Only once that copy has gone is block 3
    // without a view and reclaimed.
    const NarrationPlan planned[] = {
        {false,
         {{.kind = Kind::kBlockMadeHoldingAll, .block = 1, .slots = 4, .texts = 4},
          {.kind = Kind::kViewMade, .views = {main}, .block = 1, .len = 4, .cap = 4}}},
        Prints("Before function UpdateSlice:  [aaa bbb ccc ddd]\n"),
        {true,
         {{.kind = Kind::kCallCopy,
           .routine = "UpdateSlice",
           .views = {main, In("UpdateSlice", "strSlice")},
           .block = 1},
          {.kind = Kind::kCopyCut,
           .views = {In("UpdateSlice", "strSlice")},
           .block = 1,
           .len = 2,
           .cap = 4,
           .was = 4},
          {.kind = Kind::kPrintsCopy, .routine = "UpdateSlice", .text = "[aaa bbb]\n"},
          {.kind = Kind::kCopyGoes, .routine = "UpdateSlice", .views = {In("UpdateSlice", "strSlice")}},
          {.kind = Kind::kArgumentUnchanged, .views = {main}, .block = 1, .len = 4, .cap = 4}}},
        Prints("After function UpdateSlice:  [aaa bbb ccc ddd]\n"),
        {false,
         {{.kind = Kind::kBlockMadeHoldingAll, .block = 2, .slots = 4, .texts = 4},
          {.kind = Kind::kViewMoved, .views = {main}, .block = 2, .len = 4, .cap = 4},
          {.kind = Kind::kReclaimed,
           .block = 1,
           .clauses = {{.kind = Kind::kNowRefersTo, .views = {main}, .block = 2}}}}},
        Prints("Before function GrowSlice:  [aaa bbb ccc ddd]\n"),
        {true,
         {{.kind = Kind::kCallCopy,
           .routine = "GrowSlice",
           .views = {main, In("GrowSlice", "strSlice")},
           .block = 2},
          {.kind = Kind::kBlockGrownFromFull,
           .views = {In("GrowSlice", "strSlice")},
           .block = 3,
           .cap = 4,
           .slots = 8,
           .texts = 4,
           .clauses = {{.kind = Kind::kTwiceTheCap, .cap = 4}}},
          {.kind = Kind::kWriteIntoNewBlock, .block = 3, .slot = 4, .text = "eee"},
          {.kind = Kind::kCopyMoved, .views = {In("GrowSlice", "strSlice")}, .block = 3, .len = 5, .cap = 8},
          {.kind = Kind::kPrintsCopy, .routine = "GrowSlice", .text = "[aaa bbb ccc ddd eee]\n"},
          {.kind = Kind::kCopyGoes, .routine = "GrowSlice", .views = {In("GrowSlice", "strSlice")}},
          {.kind = Kind::kArgumentUnchanged, .views = {main}, .block = 2, .len = 4, .cap = 4},
          {.kind = Kind::kReclaimed,
           .block = 3,
           .clauses = {{.kind = Kind::kGoneViews, .views = {In("GrowSlice", "strSlice")}}}}}},
        Prints("After function GrowSlice:  [aaa bbb ccc ddd]\n"),
        {false,
         {{.kind = Kind::kViewsGo, .routine = "main", .views = {main}},
          {.kind = Kind::kReclaimed, .block = 2, .clauses = {{.kind = Kind::kGoneViews, .views = {main}}}}}},
    };
    const std::vector<NarrationPlan> plans = PlansOf("demo_run");
    // A mismatch has to end the test, because the loop indexes `planned` by the size of `plans`.
    ASSERT_EQ(plans.size(), std::size(planned));
    for (std::size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(plans[i].framesNamed, planned[i].framesNamed) << "step " << i + 1;
        EXPECT_EQ(plans[i].sentences, planned[i].sentences) << "step " << i + 1;
    }
}

// An append with room writes in place, over the old text, and another view
// of main's that reaches the slot is told to show it.
TEST(NarrationPlan, DecidesASharedSlotWritten)
{
    const std::vector<NarrationPlan> plans = PlansOf("shared_slot_write");
    ASSERT_GE(plans.size(), 5U);
    const ViewRef copy = In("GrowSlice", "strSlice");
    // The view made comes first and its source second; `was` is the source's len, so this reads as
    // a cut from 4 to 2.
    EXPECT_EQ(plans[1].sentences,
              (std::vector<Sentence>{{.kind = Kind::kViewMadeCut,
                                      .views = {MainView("partSlice"), MainView("wholeSlice")},
                                      .block = 1,
                                      .len = 2,
                                      .cap = 4,
                                      .was = 4,
                                      .clauses = {{.kind = Kind::kCapKept, .cap = 4}}}}));
    // With len 2 below cap 4 the append needs no new block: it writes slot 2, the old len, and the
    // copy's len becomes 3. `wholeSlice` has len 4 and so shows slot 2, while `partSlice` stops at
    // len 2 and is told as unchanged.
    const std::vector<Sentence> grow{
        {.kind = Kind::kCallCopy, .routine = "GrowSlice", .views = {MainView("partSlice"), copy}, .block = 1},
        {.kind = Kind::kWriteInRoom,
         .views = {copy},
         .block = 1,
         .len = 2,
         .cap = 4,
         .slot = 2,
         .text = "eee",
         .oldText = "ccc"},
        {.kind = Kind::kAlsoShown, .views = {MainView("wholeSlice")}, .slot = 2, .text = "eee"},
        {.kind = Kind::kCopyGrows, .views = {copy}, .block = 1, .len = 3, .cap = 4, .was = 2},
        {.kind = Kind::kPrintsCopy, .routine = "GrowSlice", .text = "[aaa bbb eee]\n"},
        {.kind = Kind::kCopyGoes, .routine = "GrowSlice", .views = {copy}},
        {.kind = Kind::kArgumentUnchanged, .views = {MainView("partSlice")}, .block = 1, .len = 2, .cap = 4},
    };
    EXPECT_TRUE(plans[4].framesNamed);
    EXPECT_EQ(plans[4].sentences, grow);
}

MemoryState State(std::vector<ViewState> views, std::vector<BlockState> blocks, std::vector<SlotText> texts)
{
    // The one frame is main, so the views passed in must name main as theirs.
    return {{"main"}, std::move(views), std::move(blocks), std::move(texts)};
}

// The growth rule is told only where the recorded block has the slots it
// gives; a step that grew otherwise, as a faulty view would, is told
// without the rule.
TEST(NarrationPlan, TellsTheGrowthRuleOnlyWhereTheBlockFollowsIt)
{
    // Builds an append that grew to a block of any size: `t` is one longer than `s`, sits over
    // block 2 and has the text "x" in slot len. `s` stays over block 1, so nothing is reclaimed
    // and the first sentence is the one about growth.
    const auto grown = [](std::int64_t len, std::int64_t cap, std::int64_t slots) {
        const MemoryState before = State({{"main", "s", len, cap, 1}}, {{1, cap}}, {});
        MemoryState after = before;
        after.views.push_back({"main", "t", len + 1, slots, 2});
        after.blocks.push_back({2, slots});
        after.texts.push_back({2, len, "x"});
        return PlanOf(FactsOf(before, nullptr, after, "s", std::nullopt)).sentences.front();
    };
    // A full cap of 4 earns the clause with 8 slots, and a cap of 0 with len + 1 = 1 slot. The
    // case of 5 slots keeps the two rules apart: 4 + 1 would fit the second rule, but that one
    // holds only for a cap of 0.
    const struct {
        std::string_view why;
        Sentence told;
        std::vector<Sentence> clauses;
    } cases[] = {
        {"twice a full cap", grown(4, 4, 8), {{.kind = Kind::kTwiceTheCap, .cap = 4}}},
        {"a growth by half", grown(4, 4, 6), {}},
        {"one past the len where a cap of 4 asks for twice", grown(4, 4, 5), {}},
        {"one slot where the cap was 0", grown(0, 0, 1), {{.kind = Kind::kOnePastTheLen}}},
        {"two slots where the cap was 0", grown(0, 0, 2), {}},
    };
    for (const auto& [why, told, clauses] : cases) {
        SCOPED_TRACE(why);
        // The kind stays the same whether or not the rule holds; just the clause is dropped.
        EXPECT_EQ(told.kind, Kind::kBlockGrownFromFull);
        EXPECT_EQ(told.clauses, clauses);
    }
}

// A view made from another over the same block: cut, extended or copied,
// and the cap kept or cut, each its own sentence.
TEST(NarrationPlan, DecidesHowAViewCameFromAnother)
{
    const MemoryState before = State({{"main", "whole", 4, 4, 1}}, {{1, 4}}, {});
    const auto made = [&before](const ViewState& view, bool there) {
        MemoryState start = before;
        // The older view of the same name goes into the start alone. `after` is built from
        // `before`, so it holds that name once and the step reads as a view moved, not as a second
        // view.
        if (there) {
            start.views.push_back({"main", view.name, 1, 1, 1});
        }
        MemoryState after = before;
        after.views.push_back(view);
        return PlanOf(FactsOf(start, nullptr, after, "whole", std::nullopt)).sentences.front();
    };
    const ViewRef whole = MainView("whole");
    const ViewRef part = MainView("part");
    // In the last case the two old values have different owners: the sentence's `was` is `whole`'s
    // len, 4, but the clause's `was` is the cap `part` itself had, 1. The plain copy matches
    // `whole` in len and cap, so it has no clause.
    const struct {
        std::string_view why;
        Sentence told;
        Sentence planned;
    } cases[] = {
        {"a prefix that keeps the cap",
         made({"main", "part", 2, 4, 1}, false),
         {.kind = Kind::kViewMadeCut,
          .views = {part, whole},
          .block = 1,
          .len = 2,
          .cap = 4,
          .was = 4,
          .clauses = {{.kind = Kind::kCapKept, .cap = 4}}}},
        {"a prefix that cuts the cap",
         made({"main", "part", 2, 2, 1}, false),
         {.kind = Kind::kViewMadeCut,
          .views = {part, whole},
          .block = 1,
          .len = 2,
          .cap = 2,
          .was = 4,
          .clauses = {{.kind = Kind::kCapChanged, .views = {whole}, .cap = 2, .was = 4}}}},
        {"a copy",
         made({"main", "part", 4, 4, 1}, false),
         {.kind = Kind::kViewMadeAsCopy, .views = {part, whole}, .block = 1, .len = 4, .cap = 4, .was = 4}},
        {"a cut over a view of that name, whose cap it is told beside",
         made({"main", "part", 2, 4, 1}, true),
         {.kind = Kind::kViewMovedCut,
          .views = {part, whole},
          .block = 1,
          .len = 2,
          .cap = 4,
          .was = 4,
          .clauses = {{.kind = Kind::kCapChanged, .views = {part}, .cap = 4, .was = 1}}}},
    };
    for (const auto& [why, told, planned] : cases) {
        SCOPED_TRACE(why);
        EXPECT_EQ(told, planned);
    }
}

}  // namespace
