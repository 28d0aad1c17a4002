/*
 * Checks the words a learner reads for a step and that they are true of the memory. Shipped
 * scripts are run whole and their narration compared with literal text, hand-built states go
 * through FactsOf to Sentences, and a hand-written plan goes straight to Worded, which tests the
 * wording apart from the planning. Random scripts have no expected text, so NarrationCheck
 * compares each step's facts with the pictures instead. LinesOf puts each sentence on a line of
 * its own, so an empty string means there were none.
 */
#include "narration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "narration_check.h"
#include "narration_words.h"
#include "quoted_text.h"
#include "script_reader.h"
#include "string_slice.h"

namespace {

// The demo's nine steps as told: the numbers all come from the views and
// blocks, so a change to how the view grows or cuts shows here.
TEST(StepNarration, TellsTheDemosNineSteps)
{
    // Each step's sentences, a line each, in parentheses: one string a step.
    const std::string_view told[] = {
        ("A new block 1 of 4 slots holds the 4 texts.\n"
         "`strSlice` is made over block 1: len 4, cap 4.\n"),

        ("It prints \"Before function UpdateSlice:  [aaa bbb ccc ddd]\".\n"
         "Nothing in memory changes.\n"),

        ("UpdateSlice gets a copy of main's `strSlice` as its own `strSlice`, over the same block 1.\n"
         "It cuts its copy from len 4 to len 2.\n"
         "UpdateSlice prints its copy: [aaa bbb].\n"
         "UpdateSlice returns, and its copy `strSlice` goes.\n"
         "main's `strSlice` is unchanged: len 4, cap 4, block 1.\n"),

        ("It prints \"After function UpdateSlice:  [aaa bbb ccc ddd]\".\n"
         "Nothing in memory changes.\n"),

        ("A new block 2 of 4 slots holds the 4 texts.\n"
         "`strSlice` now refers to block 2: len 4, cap 4.\n"
         "Block 1 is reclaimed: no view refers to it any more (`strSlice` now refers to block 2).\n"),

        ("It prints \"Before function GrowSlice:  [aaa bbb ccc ddd]\".\n"
         "Nothing in memory changes.\n"),

        ("GrowSlice gets a copy of main's `strSlice` as its own `strSlice`, over the same block 2.\n"
         "GrowSlice's `strSlice` is full (len = cap = 4), so Append makes block 3 of 8 slots, twice 4, "
         "and copies 4 texts into it.\n"
         "Append writes \"eee\" into slot 4 of block 3.\n"
         "Its copy now refers to block 3: len 5, cap 8.\n"
         "GrowSlice prints its copy: [aaa bbb ccc ddd eee].\n"
         "GrowSlice returns, and its copy `strSlice` goes.\n"
         "main's `strSlice` is unchanged: len 4, cap 4, block 2.\n"
         "Block 3 is reclaimed: no view refers to it any more (GrowSlice's `strSlice` is gone).\n"),

        ("It prints \"After function GrowSlice:  [aaa bbb ccc ddd]\".\n"
         "Nothing in memory changes.\n"),

        ("main returns, and its view `strSlice` goes.\n"
         "Block 2 is reclaimed: no view refers to it any more (`strSlice` is gone).\n"),
    };
    const ScriptRun run = RunOf(ShippedText("demo_run"));
    // The loop below reads run.steps by the size of `told`, so a shorter run must end the test
    // here.
    ASSERT_EQ(run.steps.size(), std::size(told));
    for (std::size_t i = 0; i < std::size(told); ++i) {
        EXPECT_EQ(LinesOf(run.steps[i].narration), told[i]) << "step " << i + 1;
    }
    // Step 7 is the call of GrowSlice. Only the append's own write, block 3 slot 4, counts as
    // written; the 4 texts copied into the new block do not. Block 3 is second in the picture and
    // marked as made, although the same step also reclaims it.
    EXPECT_EQ(run.steps[6].written, (std::vector<SlotWrite>{{3, 4}}));
    EXPECT_TRUE(run.steps[6].blocks[1].made);
}

// An append with room writes the shared slot, and the whole view, which the
// call was not given, shows it.
TEST(StepNarration, TellsWhoElseSeesASharedSlotWritten)
{
    const ScriptRun run = RunOf(ShippedText("shared_slot_write"));
    // Covers both reads below, steps[4] and steps[1].
    ASSERT_GE(run.steps.size(), 5U);
    const StepPicture& grow = run.steps[4];
    // `wholeSlice` has len 4 and reaches slot 2, so it is named as showing the new text.
    // `partSlice` shares the block too, but its len of 2 covers slots 0 and 1, so it is told as
    // unchanged.
    EXPECT_EQ(
        LinesOf(grow.narration),
        "GrowSlice gets a copy of main's `partSlice` as its own `strSlice`, over the same block 1.\n"
        "GrowSlice's `strSlice` has room (len 2 < cap 4), so Append writes \"eee\" into slot 2 of block 1, "
        "where \"ccc\" was.\n"
        "main's `wholeSlice` shows slot 2, so it now shows \"eee\" too.\n"
        "Its copy grows from len 2 to len 3.\n"
        "GrowSlice prints its copy: [aaa bbb eee].\n"
        "GrowSlice returns, and its copy `strSlice` goes.\n"
        "main's `partSlice` is unchanged: len 2, cap 4, block 1.\n");
    EXPECT_EQ(grow.written, (std::vector<SlotWrite>{{1, 2}}));
    // Step 2 calls no routine, so its views are named without "main's" in front.
    EXPECT_EQ(LinesOf(run.steps[1].narration),
              "`partSlice` is made over block 1: len 2, cut from `wholeSlice`'s 4, and the same cap, 4.\n");
}

// Being in the unnamed namespace, this does not clash with the helper of the same name in the plan
// tests, even if both are linked into one program.
MemoryState State(std::vector<ViewState> views, std::vector<BlockState> blocks, std::vector<SlotText> texts)
{
    return {{"main"}, std::move(views), std::move(blocks), std::move(texts)};
}

// The narration reads its numbers off the memory: a view that grew or was cut
// wrongly is told as it is, so the fault shows in the words.
TEST(StepNarration, TellsAFaultyGrowthOrCutAsItIs)
{
    // Len and cap are both 4, so an append to this view has to make a new block.
    const MemoryState full = State({{"main", "strSlice", 4, 4, 1}}, {{1, 4}}, {{1, 3, "ddd"}});
    // Leaves `strSlice` over block 1 and adds a view of len 5 over a new block 2, with "eee" in
    // slot 4. The size of the block is the caller's choice, so growth other than doubling can be
    // told.
    const auto grown = [&full](std::int64_t slots) {
        MemoryState after = full;
        after.views.push_back({"main", "grown", 5, slots, 2});
        after.blocks.push_back({2, slots});
        after.texts.push_back({2, 4, "eee"});
        return after;
    };
    const MemoryState empty = State({{"main", "none", 0, 0, 1}}, {{1, 0}}, {});
    const MemoryState whole = State({{"main", "wholeSlice", 4, 4, 1}}, {{1, 4}}, {{1, 3, "ddd"}});
    // The cap of 3 leaves two slots past the len of 1, which lets a Prefix reach beyond what `p`
    // shows.
    const MemoryState shortView = State({{"main", "p", 1, 3, 1}}, {{1, 3}}, {{1, 0, "aaa"}});
    // The len is 2 each time and only the cap varies: 4 keeps the source's cap, 2 cuts it.
    const auto cut = [&whole](std::int64_t cap) {
        MemoryState after = whole;
        after.views.push_back({"main", "partSlice", 2, cap, 1});
        return after;
    };
    // The words follow the recorded numbers. From a cap of 4, 8 slots are told as "twice 4", but 6
    // slots are told without a reason. From a cap of 0, 1 slot is explained as len + 1, and with a
    // len of 0 no texts are copied. A `q` of len 3 made from a `p` of len 1 is told as 3 - 1 = 2
    // more.
    const struct {
        std::string_view why;
        MemoryState before;
        MemoryState after;
        std::string operand;
        std::string told;  // the first sentence
    } cases[] = {
        {"doubling, as Append grows", full, grown(8), "strSlice",
         "`strSlice` is full (len = cap = 4), so Append makes block 2 of 8 slots, twice 4, and copies 4 "
         "texts "
         "into it."},
        {"a growth by half", full, grown(6), "strSlice",
         "`strSlice` is full (len = cap = 4), so Append makes block 2 of 6 slots and copies 4 texts into "
         "it."},
        {"one slot for a view with no room at all", empty,
         State({{"main", "none", 0, 0, 1}, {"main", "one", 1, 1, 2}}, {{1, 0}, {2, 1}}, {{2, 0, "x"}}),
         "none",
         "`none` is full (len = cap = 0), so Append makes block 2 of 1 slot, len + 1 as its cap was 0, and "
         "copies no texts into it."},
        {"a Prefix keeps the cap", whole, cut(4), "wholeSlice",
         "`partSlice` is made over block 1: len 2, cut from `wholeSlice`'s 4, and the same cap, 4."},
        {"a Prefix past len, by two", shortView,
         State({{"main", "p", 1, 3, 1}, {"main", "q", 3, 3, 1}}, {{1, 3}}, {{1, 0, "aaa"}}), "p",
         "`q` is made over block 1: len 3, 2 more than `p`'s 1, and the same cap, 3."},
        {"a Prefix that cuts the cap", whole, cut(2), "wholeSlice",
         "`partSlice` is made over block 1: len 2, cut from `wholeSlice`'s 4, and cap 2 where `wholeSlice` "
         "had 4."},
    };
    for (const auto& [why, before, after, operand, told] : cases) {
        SCOPED_TRACE(why);
        const StepFacts facts = FactsOf(before, nullptr, after, operand, std::nullopt);
        const std::vector<std::string> sentences = Sentences(facts);
        // front() on an empty vector is undefined, so an empty result ends the test, along with
        // the cases after it.
        ASSERT_FALSE(sentences.empty());
        EXPECT_EQ(sentences.front(), told);
        // Runs only for the cases that made a block; a Prefix makes none. The new block is last in
        // `after`, which is why back() is the one to compare with.
        for (const NewBlockFact& made : facts.change.newBlocks) {
            EXPECT_EQ(made.slots, after.blocks.back().slots);
        }
    }
}

// Where a sentence names more than one view it takes its plural, and a list
// of reasons is joined as one.
TEST(StepNarration, WordsManyViewsInThePlural)
{
    using Kind = Sentence::Kind;
    const ViewRef a = MainView("a");
    const ViewRef b = MainView("b");
    // No step lies behind this plan. framesNamed is true, so views are told with their frame,
    // except where main returns: there the sentence has already named main. The two clauses test
    // the joining: one view takes "refers", two views take "are gone", and "and" links the
    // reasons.
    const NarrationPlan plan{
        true,
        {{.kind = Kind::kAlsoShown, .views = {a, b}, .slot = 1, .text = "x"},
         {.kind = Kind::kViewsGo, .routine = "main", .views = {a, b, MainView("c")}},
         {.kind = Kind::kReclaimed,
          .block = 2,
          .clauses = {{.kind = Kind::kNowRefersTo, .views = {a}, .block = 3},
                      {.kind = Kind::kGoneViews, .views = {{"GrowSlice", "s"}, {"GrowSlice", "t"}}}}}}};
    EXPECT_EQ(LinesOf(Worded(plan)),
              "main's `a` and main's `b` show slot 1, so they now show \"x\" too.\n"
              "main returns, and its views `a`, `b` and `c` go.\n"
              "Block 2 is reclaimed: no view refers to it any more (main's `a` now refers to block 3 and "
              "GrowSlice's `s` and GrowSlice's `t` are gone).\n");
}

// Every claim of every step's facts holds in the pictures before and after
// it, and every change they show is claimed.
TEST(StepNarration, EveryClaimHoldsInRandomScripts)
{
    // Counts each kind of fact over all the seeds together, since a single short script need not
    // reach them all.
    std::map<std::string, int> seen;
    // The seeds are fixed, and the trace prints the seed with its script, so a failing script can
    // be read and run again.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string script = RandomScript(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + script);
        const ReadResult read = ReadScript(script);
        // Reports each error's message first, because the ASSERT after it ends the test.
        for (const ScriptError& error : read.errors) {
            ADD_FAILURE() << error.message;
        }
        ASSERT_TRUE(read.errors.empty());
        // One checker for each script: Check is handed just the current picture, so what came
        // before must be kept from the earlier calls. Steps have to be given in order and scripts
        // must not share a checker.
        NarrationCheck check;
        const std::optional<RunError> error =
            Explain(read.script, [&](const StepPicture& step, const StepFacts& facts, const StepRecord&) {
                // Check returns its complaints, so an empty text means that the step's claims
                // held.
                EXPECT_EQ(LinesOf(check.Check(step, facts)), "") << "step " << step.index;
                for (const WriteFact& write : facts.change.writes) {
                    // A write with an old text replaced something in a slot, seen by other views
                    // or not; one without an old text is counted as a new block's slot.
                    ++seen[write.was
                               ? (write.alsoShownBy.empty() ? "a slot written" : "a slot another view shows")
                               : "a new block's slot"];
                }
                for (const ViewFact& fact : facts.change.views) {
                    // The kind's number is the key, so the list after the loop must follow any
                    // change to the enum.
                    ++seen["a view " + std::to_string(static_cast<int>(fact.kind))];
                }
                // A block made by a list has no grownFrom and is not counted here.
                seen["a grown block"] += static_cast<int>(
                    std::ranges::count_if(facts.change.newBlocks, [](const NewBlockFact& made) {
                        return made.grownFrom.has_value();
                    }));
                seen["a block reclaimed"] += static_cast<int>(facts.change.reclaimed.size());
                // Blocks that lose their last view when a routine returns are held apart from
                // those the step's own change frees, so each path is counted by itself.
                seen["a block reclaimed on return"] += static_cast<int>(facts.onReturn.reclaimed.size());
            });
        // The streamed message is evaluated only when the check fails, so `error` is dereferenced
        // only when it holds a value.
        EXPECT_FALSE(error) << Worded(*error).message;
    }
    // The scripts reach every kind of fact.
    for (const std::string_view fact :
         {"a slot written", "a slot another view shows", "a new block's slot", "a view 0", "a view 1",
          "a view 2", "a view 3", "a view 4", "a grown block", "a block reclaimed",
          "a block reclaimed on return"}) {
        // operator[] adds a missing key with the value 0, so a kind that no script reached fails
        // the comparison by name.
        EXPECT_GT(seen[std::string(fact)], 0) << fact;
    }
}

}  // namespace
