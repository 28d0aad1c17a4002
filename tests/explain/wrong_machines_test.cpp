/*
 * Tests the machines that run a script under a mistaken rule by reducing each step's outcome to a
 * short sentence, such as "prints [a b]" with its line feed or "stops", and comparing sentences.
 * The random-script test runs a RuleModel per rule beside the machines, over the statements that
 * the real run reports through Explain's callback. The other two tests go through PrintedUnder,
 * which gathers one run's lines and ends them with the reason where the run stops. Machines and
 * models carry their state from statement to statement, so they must be stepped in script order
 * and made afresh for each script.
 */
#include "wrong_machines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "machine.h"
#include "script_reader.h"

namespace {

// What a run makes of a step, as a learner would say it: the line it
// prints, or why the run stops there.
constexpr std::string_view kPrints = "prints ";
// Begins with kPrints too, so a step that prints nothing passes the starts_with(kPrints) tests
// below and counts as a run that goes on. Code that wants real lines alone has to rule this one
// out first.
constexpr std::string_view kNothing = "prints nothing";
constexpr std::string_view kStops = "stops";  // where the rules stop it too: past a cap or a limit
constexpr std::string_view kFails = "fails";
constexpr std::string_view kGone = "reads a block gone";

// The line keeps its line feed, so a step that prints an empty line ("prints " and a feed) stays
// distinct from one that prints no line.
std::string Prints(const std::optional<std::string>& line)
{
    return line ? std::string(kPrints) + *line : std::string(kNothing);
}

// The reasons for stopping are looked at before the printed line: a failed step with no line would
// otherwise be told as "prints nothing" and taken for a run that goes on.
std::string Told(const std::optional<StepOutcome>& outcome)
{
    if (!outcome) {
        return std::string(kStops);
    }
    if (outcome->fails) {
        return std::string(kFails);
    }
    if (outcome->blockGone) {
        return std::string(kGone);
    }
    return Prints(outcome->printed);
}

// A whole run under one rule as this test has it, from the rule's words
// alone and apart from the explainer: main's views by name, each block its
// texts.
class RuleModel {
public:
    // With no rule the model follows the real rules, which gives the baseline held against the
    // real run.
    explicit RuleModel(std::optional<Misconception> rule) : rule_(rule) {}

    // Carries out one statement and tells its outcome, changing the views and blocks on the way.
    // Names are looked up with at(), which throws for a name not yet assigned, so statements must
    // come in script order. A step that stops returns before its result is assigned.
    std::string Run(const Statement& statement)
    {
        const std::vector<Argument>& arguments = statement.arguments;
        switch (statement.operation) {
        case Operation::kMakeList:
            return MakeList(statement);
        case Operation::kCopy: {
            View copy = views_.at(arguments[0].text);
            if (Is(Misconception::kCopyCopiesBlock)) {
                // Copies all the block's slots, those past len too, so that the copy's cap still
                // fits its new block.
                copy.block = Make(blocks_[copy.block].texts, statement.target);
            }
            // Names the view copied, which Set needs to link the two names; results that are not
            // plain copies pass nullptr.
            Set(statement.target, copy, &arguments[0].text);
            return std::string(kNothing);
        }
        case Operation::kPrefix: {
            const View source = views_.at(arguments[0].text);
            const std::int64_t count = arguments[1].count;
            // The bound is cap, not len: a prefix may be longer than its source and then shows
            // slots past the source's len.
            if (count > source.cap) {
                return std::string(kStops);
            }
            View cut = source;
            cut.len = count;
            // Blanks at or past the new len must go, since Shown uses them as indexes into exactly
            // len texts.
            std::erase_if(cut.blanks, [count](std::int64_t slot) { return slot >= count; });
            if (Is(Misconception::kPrefixCopiesSlots)) {
                std::vector<std::string> texts = blocks_[source.block].texts;
                texts.resize(static_cast<std::size_t>(count));
                // The new block has just count slots, so cap becomes count as well: Prefix to 1 of
                // a two-slot list gives len 1, cap 1, and the next append finds no room.
                cut = {Make(texts, statement.target), count, count, {}};
            }
            // With len 1 and count 2, slot 1 becomes a blank and the view prints as "[a ]". The
            // block keeps its text, so other views over it still show that slot.
            for (std::int64_t slot = source.len; Is(Misconception::kSlotsPastLenEmpty) && slot < count;
                 ++slot) {
                cut.blanks.insert(slot);
            }
            Set(statement.target, cut, nullptr);
            return std::string(kNothing);
        }
        case Operation::kAppend: {
            const std::string& name = arguments[0].text;
            const View source = views_.at(name);
            // Copy and Prefix do not ask this: a view of a block gone can be passed on, and the
            // run stops where the slots are read.
            if (Gone(source)) {
                return std::string(kGone);
            }
            bool fails = false;
            const std::optional<View> appended = Append(source, arguments[1].text, statement.target, fails);
            // Both must be tested, because Append hands back a view when it fails and no view when
            // it passes the slot limit.
            if (!appended || fails) {
                return std::string(fails ? kFails : kStops);
            }
            Set(statement.target, *appended, nullptr);
            if (Is(Misconception::kAppendChangesSource)) {
                Set(name, *appended, nullptr);
            }
            return std::string(kNothing);
        }
        case Operation::kUpdateSlice:
        case Operation::kGrowSlice:
            return Call(statement);
        case Operation::kPrintLine:
            return Print(statement);
        }
        return std::string(kStops);
    }

private:
    // Shown reads the first len texts of the block, so len must not exceed the block's number of
    // slots, and blanks must lie below len.
    struct View {
        std::size_t block = 0;
        std::int64_t len = 0;
        std::int64_t cap = 0;
        std::set<std::int64_t> blanks;  // slots shown empty
    };
    // The size of texts is the block's number of slots, with unwritten ones held as empty strings.
    // A freed block is marked gone but stays in blocks_, so the indexes views hold remain valid.
    struct Block {
        std::vector<std::string> texts;
        std::string maker;  // the view it was made for
        bool gone = false;
    };

    // An empty optional equals no value, so with no rule every such test is false.
    [[nodiscard]] bool Is(Misconception rule) const { return rule_ == rule; }
    [[nodiscard]] bool Gone(const View& view) const { return blocks_[view.block].gone; }

    // Takes the texts by value, so a caller may pass those of a block already in blocks_: the copy
    // is made before push_back can move the elements. References into blocks_ must not be kept
    // across a call.
    std::size_t Make(std::vector<std::string> texts, const std::string& maker)
    {
        blocks_.push_back({std::move(texts), maker, false});
        return blocks_.size() - 1;
    }

    [[nodiscard]] std::vector<std::string> Shown(const View& view) const
    {
        // Copies the texts first, so blanking a slot changes what this view shows and not the
        // block.
        std::vector<std::string> texts(blocks_[view.block].texts.begin(),
                                       blocks_[view.block].texts.begin() + view.len);
        for (const std::int64_t blank : view.blanks) {
            texts[static_cast<std::size_t>(blank)].clear();
        }
        return texts;
    }

    [[nodiscard]] std::string Form(const View& view) const
    {
        std::string form;
        for (const std::string& text : Shown(view)) {
            form += " " + text;
        }
        // Each text brings a leading space, and the first is cut off. With no texts there is
        // nothing to cut, and substr(1) on an empty string would throw.
        return "[" + (form.empty() ? form : form.substr(1)) + "]";
    }

    // Marks the blocks made for maker as gone, save the kept one. An empty kept equals no index,
    // so then none is spared.
    void Free(const std::string& maker, std::optional<std::size_t> kept)
    {
        for (std::size_t block = 0; block < blocks_.size(); ++block) {
            if (blocks_[block].maker == maker && block != kept) {
                blocks_[block].gone = true;
            }
        }
    }

    // name = value, where copied names the view a copy is of.
    void Set(const std::string& name, const View& value, const std::string* copied)
    {
        if (Is(Misconception::kFreedWithMaker)) {
            // The new value's block may have been made for this same name a moment ago, so it is
            // spared. In "a = MakeList, b = a, a = MakeList", the first block goes and b is left
            // reading it.
            Free(name, value.block);
        }
        std::vector<std::string> names{name};
        if (Is(Misconception::kAssignLinksNames)) {
            // Every name linked to name is assigned with it, and a copy
            // links them all to the one copied.
            if (!link_.contains(name)) {
                link_[name] = ++links_;
            }
            // Held as a copy because the loop may change link_[name] itself; comparing with the
            // changed number would miss the rest of the group.
            const int link = link_[name];
            names.clear();
            for (auto& [other, its] : link_) {
                if (its == link) {
                    names.push_back(other);
                    // Say a has link 1 and b link 2. "c = b" gives c the new link 3, then moves it
                    // to 2; "c = a" then finds b and c under 2, moves both to 1 and assigns both
                    // a's view.
                    its = copied != nullptr ? link_.at(*copied) : link;
                }
            }
        }
        for (const std::string& assigned : names) {
            views_[assigned] = value;
        }
    }

    std::string MakeList(const Statement& statement)
    {
        std::vector<std::string> texts(statement.arguments.size());
        std::ranges::transform(statement.arguments, texts.begin(), &Argument::text);
        const auto count = static_cast<std::int64_t>(texts.size());
        // Len and cap both equal the number of texts, so an empty list has cap 0 and its first
        // append finds no room.
        View made{0, count, count, {}};
        const auto was = views_.find(statement.target);
        if (Is(Misconception::kAssignOverwritesBlock) && was != views_.end()) {
            made.block = was->second.block;
            std::vector<std::string>& held = blocks_[made.block].texts;
            // Grows the block where the new list is longer but does not shrink it, since other
            // views may still show the later slots. Writing "x" over a block of a, b, c leaves x,
            // b, c.
            held.resize(std::max(held.size(), texts.size()));
            std::ranges::copy(texts, held.begin());
        } else {
            made.block = Make(texts, statement.target);
        }
        Set(statement.target, made, nullptr);
        return std::string(kNothing);
    }

    // The view appended to; none where the run stops.
    std::optional<View> Append(const View& view, const std::string& text, const std::string& maker,
                               bool& fails)
    {
        const bool room = view.len < view.cap;
        const auto slot = static_cast<std::size_t>(view.len);
        View appended = view;
        ++appended.len;
        if (room && !Is(Misconception::kAppendAlwaysNewBlock)) {
            // Writes into the shared block, so any other view over it whose len is greater than
            // slot shows the new text too.
            blocks_[view.block].texts[slot] = text;
            return appended;
        }
        if (!room && Is(Misconception::kAppendFailsWhenFull)) {
            fails = true;
            return view;
        }
        if (!room && Is(Misconception::kAppendWritesPastCap)) {
            std::vector<std::string>& texts = blocks_[view.block].texts;
            // Models the write past cap as one more slot of the same block. The max keeps slots
            // that another view's append has already added: with four slots and slot 2 written,
            // the size stays 4 and not 3.
            texts.resize(std::max(texts.size(), slot + 1));
            texts[slot] = text;
            appended.cap = appended.len;
            return appended;
        }
        // Twice the cap, but at least one slot more than len, which matters for cap 0: len 0 gives
        // 1 slot. For len 2, cap 2 the real rule gives 4 slots and kGrowsByOne gives 3.
        const std::int64_t slots =
            !room && Is(Misconception::kGrowsByOne) ? view.len + 1 : std::max(view.len + 1, 2 * view.cap);
        // Returning no view with fails left false makes the caller tell this as "stops", not
        // "fails".
        if (slots > script_limits::kSlotsPerBlock) {
            return std::nullopt;
        }
        // Takes the texts as the view shows them, so blanks become truly empty slots in the new
        // block, and the view returned needs no blanks of its own.
        std::vector<std::string> texts = Shown(view);
        texts.resize(static_cast<std::size_t>(slots));
        texts[slot] = text;
        const std::size_t block = Make(texts, maker);
        // Moves the views over the old block to the new one with its cap, but leaves their len.
        // The view passed in must not be an entry of views_: moving that entry would change
        // view.block mid-loop, and later views would no longer match.
        for (auto& [name, other] : views_) {
            if (Is(Misconception::kOthersFollow) && other.block == view.block) {
                other.block = block;
                other.cap = slots;
            }
        }
        return View{block, view.len + 1, slots, {}};
    }

    std::string Call(const Statement& statement)
    {
        const std::string& name = statement.arguments[0].text;
        const std::string& text = statement.arguments[1].text;
        const View caller = views_.at(name);
        if (Gone(caller)) {
            return std::string(kGone);
        }
        const bool update = statement.operation == Operation::kUpdateSlice;
        // Labels blocks as made for the routine's own view, so that under kFreedWithMaker they go
        // when the routine returns.
        const std::string own = update ? "UpdateSlice's strSlice" : "GrowSlice's strSlice";
        View copy = caller;
        // Under kRoutineChangesNothing, only GrowSlice needs a block of its own, since UpdateSlice
        // changes its copy's len and writes no slot. GrowSlice b "x" on a one-slot prefix of [a b]
        // then prints "[a x]" while a still prints "[a b]".
        if (Is(Misconception::kCopyCopiesBlock) || (!update && Is(Misconception::kRoutineChangesNothing))) {
            copy.block = Make(blocks_[caller.block].texts, own);
        }
        if (update) {
            const std::vector<std::string> texts = Shown(copy);
            // The new len is the position of the first match: "b" in [a b c] gives 1. With no
            // match find returns the end, and the len stays as it was.
            copy.len = std::distance(texts.begin(), std::ranges::find(texts, text));
            std::erase_if(copy.blanks, [&copy](std::int64_t slot) { return slot >= copy.len; });
        } else {
            bool fails = false;
            const std::optional<View> appended = Append(copy, text, own, fails);
            if (!appended || fails) {
                return std::string(fails ? kFails : kStops);
            }
            copy = *appended;
        }
        const std::string line = Form(copy) + "\n";
        if (Is(Misconception::kByReference)) {
            // Otherwise the caller's len, cap and block stay as they were, and the copy's changes
            // to them end with the call.
            Set(name, copy, nullptr);
        }
        if (Is(Misconception::kFreedWithMaker)) {
            Free(own, std::nullopt);
        }
        return Prints(line);
    }

    std::string Print(const Statement& statement)
    {
        std::string line;
        for (const Argument& argument : statement.arguments) {
            // Comparing addresses finds the first argument. Testing whether line is empty would
            // drop the space after a first argument that is an empty text.
            if (&argument != statement.arguments.data()) {
                line += ' ';
            }
            if (argument.kind == Argument::Kind::kText) {
                line += argument.text;
                continue;
            }
            const View& view = views_.at(argument.text);
            if (Gone(view)) {
                // Gives up the whole line, including arguments already formed, so a step that
                // reads a block gone prints no part of it.
                return std::string(kGone);
            }
            line += Form(view);
        }
        return Prints(line + "\n");
    }

    std::optional<Misconception> rule_;
    std::map<std::string, View> views_;
    std::vector<Block> blocks_;
    std::map<std::string, int> link_;  // names of one link are assigned together
    int links_ = 0;
};

// Every rule's whole-run machine, stepped with the real run, prints at each
// step what this test's model of the rule prints, and stops where it stops;
// with no rule, a machine prints what the real run printed.
TEST(WrongMachines, PrintWhatEachRuleGivesOverRandomScripts)
{
    constexpr std::size_t kRules = std::size(kMisconceptions);
    // Gathered over all the seeds, for the check after the loop that the scripts made every rule
    // differ from the real run at least once.
    std::set<Misconception> shownWrong;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string script = RandomScript(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + script);
        const ReadResult read = ReadScript(script);
        ASSERT_TRUE(read.errors.empty());
        WrongMachines machines;
        Machine plain(std::nullopt);
        RuleModel plainModel(std::nullopt);
        std::vector<RuleModel> models;
        // Models stand in the order of kMisconceptions, so one index serves the rows, models,
        // outcomes and both flag vectors.
        std::ranges::transform(kMisconceptions, std::back_inserter(models),
                               [](const MisconceptionRow& row) { return RuleModel(row.misconception); });
        // A rule's run is followed until it stops, or first disagrees with
        // its model, after which every step would.
        std::vector<bool> stopped(kRules, false);
        std::vector<bool> parted(kRules, false);
        const std::optional<RunError> error = Explain(
            read.script, [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
                SCOPED_TRACE("step " + std::to_string(step.index) + ": " + step.code);
                // Stepped before the test for a statement, so the machines receive the records
                // without one as well.
                const std::vector<RuleOutcome> whole = machines.Step(record, facts);
                if (record.statement == nullptr) {
                    EXPECT_TRUE(whole.empty());
                    return;
                }
                const std::string real = Prints(record.printed);
                // The baseline is checked from both sides: if the model with no rule strays from
                // the real run, a disagreement under a rule says little about that rule.
                EXPECT_EQ(Told(plain.Run(*record.statement)), real) << "the machine with no rule";
                EXPECT_EQ(plainModel.Run(*record.statement), real) << "this test's model with no rule";
                // Guards the indexing below. Inside the lambda a failed ASSERT leaves this
                // callback alone, not the whole test.
                ASSERT_EQ(whole.size(), kRules);
                for (std::size_t rule = 0; rule < kRules; ++rule) {
                    const MisconceptionRow& row = kMisconceptions[rule];
                    EXPECT_EQ(whole[rule].rule, row.misconception);
                    if (stopped[rule] || parted[rule]) {
                        // Once a run has stopped, its machine must give no outcome for later
                        // statements. After a disagreement nothing more is asked of it.
                        EXPECT_TRUE(parted[rule] || !whole[rule].outcome)
                            << "a stopped run went on: " << row.name;
                        continue;
                    }
                    const std::string told = Told(whole[rule].outcome);
                    // Runs the model once per statement while the rule is followed; a second call
                    // would apply the statement twice.
                    const std::string modelled = models[rule].Run(*record.statement);
                    EXPECT_EQ(told, modelled) << row.name;
                    // A stop, a failure or a block gone counts as a difference here, as a
                    // different line does.
                    if (told != real) {
                        shownWrong.insert(row.misconception);
                    }
                    parted[rule] = told != modelled;
                    stopped[rule] = !told.starts_with(kPrints);
                }
            });
        EXPECT_FALSE(error) << "a random script stopped";
    }
    // The scripts reach what every rule changes.
    for (const MisconceptionRow& row : kMisconceptions) {
        EXPECT_TRUE(shownWrong.contains(row.misconception)) << "never printed otherwise: " << row.name;
    }
}

// What a run prints, a line an entry: under the rule, by its whole-run
// machine stepped with the real run; with none, the real run's lines. Where
// the rule's run stops, why it does, and nothing after.
std::vector<std::string> PrintedUnder(std::string_view source, std::optional<Misconception> rule)
{
    const ReadResult read = ReadScript(source);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(read.errors.empty());
    std::vector<std::string> lines;
    WrongMachines machines;
    bool stopped = false;
    std::ignore =
        Explain(read.script, [&](const StepPicture&, const StepFacts& facts, const StepRecord& record) {
            const std::vector<RuleOutcome> whole = machines.Step(record, facts);
            if (record.statement == nullptr || stopped) {
                return;
            }
            std::string told = Prints(record.printed);
            if (rule) {
                // The rule must be among the outcomes, as the iterator is dereferenced without a
                // test for the end.
                told = Told(std::ranges::find(whole, *rule, &RuleOutcome::rule)->outcome);
            }
            stopped = !told.starts_with(kPrints);
            // Steps that print nothing add no entry. This test comes first because kNothing would
            // also pass the kPrints test and be cut up as a line.
            if (told != kNothing) {
                // Takes off the prefix and the line feed: "prints [a]" with its feed has 11
                // characters, and 11 - 7 - 1 leaves the 3 of "[a]". A reason for stopping is kept
                // whole.
                lines.push_back(told.starts_with(kPrints)
                                    ? told.substr(kPrints.size(), told.size() - kPrints.size() - 1)
                                    : told);
            }
        });
    return lines;
}

// Each rule's telling case: a short script whose lines the rule, held from
// its start, gets wrong.
TEST(WrongMachines, PrintEachRulesTellingCase)
{
    // The two lists can differ in length: under the rule a run may end early, with the reason as
    // its last entry.
    const struct {
        Misconception rule;
        std::string_view script;
        std::vector<std::string> real;
        std::vector<std::string> ruled;
    } cases[]{
        {Misconception::kAssignLinksNames,
         "a = MakeList \"a\"\nb = a\na = MakeList \"x\"\nPrintLine b\n",
         {"[a]"},
         {"[x]"}},
        // Linked to b, c takes b along when it is linked to a.
        {Misconception::kAssignLinksNames,
         "a = MakeList \"a\"\nb = MakeList \"b\"\nc = b\nc = a\nPrintLine b\n",
         {"[b]"},
         {"[a]"}},
        {Misconception::kAppendChangesSource,
         "a = MakeList \"a\"\nb = Append a \"x\"\nPrintLine a\n",
         {"[a]"},
         {"[a x]"}},
        {Misconception::kRoutineChangesNothing,
         "a = MakeList \"a\" \"b\"\nb = Prefix a 1\nGrowSlice b \"x\"\nPrintLine a\n",
         {"[a x]", "[a x]"},
         {"[a x]", "[a b]"}},
        {Misconception::kSlotsPastLenEmpty,
         "a = MakeList \"a\" \"b\"\nb = Prefix a 1\nc = Prefix b 2\nPrintLine c\n",
         {"[a b]"},
         {"[a ]"}},
        // b, over a's block, follows into the block made for c, so that
        // its append writes the slot c shows.
        {Misconception::kOthersFollow,
         "a = MakeList \"a\"\nb = a\nc = Append a \"x\"\nd = Append b \"y\"\nPrintLine c\n",
         {"[a x]"},
         {"[a y]"}},
        {Misconception::kFreedWithMaker,
         "a = MakeList \"a\"\nb = a\na = MakeList \"x\"\nPrintLine b\nPrintLine \"end\"\n",
         {"[a]", "end"},
         {std::string(kGone)}},
        // a's append writes slot 2 of the block c has grown to four slots,
        // and leaves c's fourth to it.
        {Misconception::kAppendWritesPastCap,
         "a = MakeList \"a\" \"b\"\nb = Append a \"c\"\nc = Append b \"d\"\nd = Append a \"e\"\n"
         "e = Append c \"f\"\nPrintLine c\n",
         {"[a b c d]"},
         {"[a b e d]"}},
    };
    for (const auto& want : cases) {
        SCOPED_TRACE(std::string(RowOf(want.rule).name) + ":\n" + std::string(want.script));
        // Checks the real lines too, so that a case cannot pass with a wrong idea of what the
        // script really prints.
        EXPECT_EQ(PrintedUnder(want.script, std::nullopt), want.real);
        EXPECT_EQ(PrintedUnder(want.script, want.rule), want.ruled);
    }
}

// Each rule is shown wrong by a shipped script: one whose lines the rule,
// held from its start, gets otherwise; so that a learner found to hold any
// of them has a script to run that shows it.
TEST(WrongMachines, EveryRuleIsShownWrongByAShippedScript)
{
    for (const MisconceptionRow& row : kMisconceptions) {
        EXPECT_TRUE(std::ranges::any_of(ShippedScripts(),
                                        [&row](const ShippedScript& script) {
                                            // Compares the whole lists, so a run that stops early
                                            // under the rule also counts as shown wrong.
                                            return PrintedUnder(script.text, row.misconception) !=
                                                   PrintedUnder(script.text, std::nullopt);
                                        }))
            << "no shipped script shows wrong: " << row.name;
    }
}

}  // namespace
