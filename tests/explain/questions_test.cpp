/*
 * Checks the multiple-choice questions asked about each step of a script against a second, much
 * simpler model of names, views and blocks. PlainModel holds the memory as it was before a step:
 * Under tries the statement on a throwaway copy, by the real rules or with one misconception in
 * force, and Run then moves the model on. A step's questions must therefore be compared before
 * Run. AnswerOf turns an outcome into the same Answer type the options carry, and Sorted evens out
 * the order of views so the two can be compared. The later tests pass in altered memory and pin
 * the wording of the demo's questions.
 */
#include "questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "script_reader.h"

namespace {

// The memory of a run as this test keeps it, apart from the explainer: each
// view's numbers and each block's texts, blocks numbered as they are made.
struct PlainView {
    std::int64_t len = 0;
    std::int64_t cap = 0;
    // Make numbers blocks from 1, so 0 is free to mean no block of the model's own.
    int block = 0;
};

// Views hold a block's number and not its texts, so two views share memory exactly when their
// numbers are equal. The rules are handled as small departures inside the same code that runs the
// real step.
class PlainModel {
public:
    // What the statement does under the rule, or the real rules where it is
    // none, to the memory as it is now; the memory itself is left as it is.
    [[nodiscard]] StepOutcome Under(const std::optional<Misconception>& rule,
                                    const Statement& statement) const
    {
        PlainModel scratch = *this;
        return scratch.Step(rule, statement);
    }

    // The statement run by the real rules.
    void Run(const Statement& statement) { std::ignore = Step(std::nullopt, statement); }

private:
    // What an append comes to: the slot written and the view it returns. When fails is set, the
    // write is left empty and the result is the view unchanged.
    struct Grown {
        bool fails = false;
        WriteOutcome write;
        PlainView result;
    };

    // A block made during the step is named by 0 and its size, an older one by its number and size
    // 0. With two blocks known, block 3 of 8 slots becomes {0, 8} and block 2 becomes {2, 0}. A
    // rule may make more blocks than the real step does, so their raw numbers could not be
    // compared.
    [[nodiscard]] BlockOutcome Named(int block) const
    {
        return block > known_ ? BlockOutcome{0, static_cast<std::int64_t>(blocks_.at(block).size())}
                              : BlockOutcome{block, 0};
    }

    // Depends on known_, so it has to be called within the step it describes; after the next step
    // begins, the same block would count as an old one.
    [[nodiscard]] ViewOutcome Outcome(const PlainView& view) const
    {
        return {view.len, view.cap, Named(view.block)};
    }

    // The slots start out as blank texts. The count goes up first, so the number returned is also
    // the newest block's.
    int Make(std::int64_t slots)
    {
        blocks_[++made_] = std::vector<std::string>(static_cast<std::size_t>(slots));
        return made_;
    }

    // Appends to a view by the real rules unless the given rule bends them. The view must be a
    // copy and not an entry of views_, because growing under kOthersFollow rewrites those entries
    // while the view is still being read.
    Grown Append(const PlainView& view, const std::string& text, const std::optional<Misconception>& rule)
    {
        // Callers pass at least len + 1 slots, so the old texts fit and slot len exists for the
        // new one.
        const auto grow = [&](std::int64_t slots) {
            const int block = Make(slots);
            // Only the first len texts move over; what lies between len and cap in the old block
            // is not part of the view.
            std::ranges::copy(blocks_[view.block].begin(), blocks_[view.block].begin() + view.len,
                              blocks_[block].begin());
            blocks_[block][static_cast<std::size_t>(view.len)] = text;
            // Each name on the old block is moved to the new one with its own len kept: a view of
            // len 4, cap 4 becomes len 4, cap 8 when the block grows to 8 slots.
            if (rule == Misconception::kOthersFollow) {
                for (auto& [name, other] : views_) {
                    if (other.block == view.block) {
                        other = {other.len, slots, block};
                    }
                }
            }
            return Grown{false, {Named(block), view.len, false}, {view.len + 1, slots, block}};
        };
        // Doubling alone would leave an empty view with no slot, as 2 * 0 is 0; the maximum makes
        // that 1. A full view of 4 gets 8.
        const std::int64_t doubled = std::max(view.len + 1, 2 * view.cap);
        if (view.len < view.cap) {
            if (rule == Misconception::kAppendAlwaysNewBlock) {
                return grow(doubled);
            }
            // There is room, so the write goes into the shared block. If a has len 4 and b is its
            // prefix of 2, appending to b overwrites slot 2, which a still shows.
            blocks_[view.block][static_cast<std::size_t>(view.len)] = text;
            return {false, {Named(view.block), view.len, false}, {view.len + 1, view.cap, view.block}};
        }
        if (rule == Misconception::kAppendFailsWhenFull) {
            return {true, {}, view};
        }
        // The slot named is one past the end, so nothing is stored in the block; only the outcome
        // says where the write would land. A view of 4 in block 1 would become len 5, cap 5, still
        // block 1.
        if (rule == Misconception::kAppendWritesPastCap) {
            return {false, {Named(view.block), view.len, true}, {view.len + 1, view.len + 1, view.block}};
        }
        // For a full view of 4 this is 5 slots under kGrowsByOne and 8 otherwise.
        return grow(rule == Misconception::kGrowsByOne ? view.len + 1 : doubled);
    }

    // Lists the views that show the written slot. Being on the same block is not enough: with slot
    // 4 written, a view of len 4 ends at slot 3 and is left out, while one of len 5 is in.
    [[nodiscard]] std::vector<ViewRef> Seen(const WriteOutcome& write,
                                            const std::optional<PlainView>& copy) const
    {
        std::vector<ViewRef> seen;
        for (const auto& [name, view] : views_) {
            if (Named(view.block) == write.block && view.len > write.slot) {
                seen.push_back({"main", name});
            }
        }
        // The routine's own view is not in views_, so it is passed in apart and listed under the
        // routine's frame.
        if (copy && Named(copy->block) == write.block && copy->len > write.slot) {
            seen.push_back({routine_, "strSlice"});
        }
        return seen;
    }

    // Runs one statement on this object's memory and reports what it did. Rules come in only
    // through Under, on a scratch copy, so shortcuts that leave a block's texts unfilled under a
    // rule never reach a later step.
    StepOutcome Step(const std::optional<Misconception>& rule, const Statement& statement)
    {
        // Has to come before any Make, since this mark is what lets Named tell new blocks from old
        // ones.
        known_ = made_;
        StepOutcome outcome;
        const std::vector<Argument>& arguments = statement.arguments;
        // The lambda returns the view by value, so the caller keeps the numbers from before the
        // step even when the entry in views_ is replaced.
        const auto source = [&]() { return views_.at(arguments[0].text); };
        const auto copyOf = [&](const PlainView& view) {
            PlainView copy = view;
            // Copies up to cap and not just len, so the whole stretch the view can reach is
            // doubled, including texts beyond its end.
            if (rule == Misconception::kCopyCopiesBlock) {
                copy.block = Make(view.cap);
                std::ranges::copy(blocks_[view.block].begin(), blocks_[view.block].begin() + view.cap,
                                  blocks_[copy.block].begin());
            }
            return copy;
        };
        switch (statement.operation) {
        case Operation::kMakeList: {
            const auto texts = static_cast<std::int64_t>(arguments.size());
            int block = 0;
            // The rule only shows where the name already holds a view. The old block's number is
            // kept and its texts are left alone, as the outcome needs just the number.
            if (rule == Misconception::kAssignOverwritesBlock && views_.contains(statement.target)) {
                block = views_[statement.target].block;
            } else {
                block = Make(texts);
                for (std::size_t i = 0; i < arguments.size(); ++i) {
                    blocks_[block][i] = arguments[i].text;
                }
            }
            outcome.write = WriteOutcome{Named(block), 0, false};
            views_[statement.target] = {texts, texts, block};
            outcome.assigned = Outcome(views_[statement.target]);
            break;
        }
        case Operation::kCopy:
            views_[statement.target] = copyOf(source());
            outcome.assigned = Outcome(views_[statement.target]);
            break;
        // By the real rules only len changes: a prefix of 2 from a view of len 4, cap 4 is len 2,
        // cap 4 on the same block. The copying rule gives len 2, cap 2 on a new block.
        case Operation::kPrefix: {
            const std::int64_t count = arguments[1].count;
            PlainView cut = source();
            cut.len = count;
            if (rule == Misconception::kPrefixCopiesSlots) {
                cut = {count, count, Make(count)};
            }
            views_[statement.target] = cut;
            outcome.assigned = Outcome(cut);
            break;
        }
        case Operation::kAppend: {
            const Grown grown = Append(source(), arguments[1].text, rule);
            outcome.fails = grown.fails;
            if (!grown.fails) {
                // The target is stored before Seen runs, so the view just made counts among those
                // that show the new text.
                views_[statement.target] = grown.result;
                if (rule == Misconception::kAppendChangesSource) {
                    views_[arguments[0].text] = grown.result;
                }
                outcome.write = grown.write;
                outcome.seenBy = Seen(grown.write, std::nullopt);
                outcome.assigned = Outcome(grown.result);
            }
            break;
        }
        case Operation::kUpdateSlice:
        case Operation::kGrowSlice: {
            routine_ = statement.operation == Operation::kUpdateSlice ? "UpdateSlice" : "GrowSlice";
            const PlainView caller = source();
            PlainView copy = copyOf(caller);
            // The routine gets a blank block of its own, so nothing it writes can reach the
            // caller's.
            if (rule == Misconception::kRoutineChangesNothing) {
                copy.block = Make(caller.cap);
            }
            if (statement.operation == Operation::kUpdateSlice) {
                // The search reads the caller's block, not the copy's, because the copy's slots
                // may have just been made blank. The reference stays good through a later Make, as
                // adding to a std::map moves no elements.
                const std::vector<std::string>& texts = blocks_[caller.block];
                std::int64_t at = 0;
                // Stops at the first match, or at len where there is none, so a text beyond the
                // end is not found. Looking for "ccc" in "aaa" "bbb" "ccc" cuts the routine's view
                // to len 2; a missing text leaves it at 3.
                while (at < caller.len && texts[static_cast<std::size_t>(at)] != arguments[1].text) {
                    ++at;
                }
                copy.len = at;
                if (rule == Misconception::kPrefixCopiesSlots) {
                    copy = {at, at, Make(at)};
                }
            } else {
                const Grown grown = Append(copy, arguments[1].text, rule);
                outcome.fails = grown.fails;
                // A failed append ends the step with no view for the caller, and AnswerOf then
                // gives no answer about it.
                if (grown.fails) {
                    break;
                }
                copy = grown.result;
                outcome.write = grown.write;
                outcome.seenBy = Seen(grown.write, copy);
            }
            // Read again: a rule may have moved the caller's view.
            outcome.caller = Outcome(rule == Misconception::kByReference ? copy : source());
            break;
        }
        // Printing changes no memory, so the outcome stays empty.
        case Operation::kPrintLine:
            break;
        }
        return outcome;
    }

    // The views of main by name. A routine's view lives only inside Step.
    std::map<std::string, PlainView> views_;
    std::map<int, std::vector<std::string>> blocks_;
    int made_ = 0;
    int known_ = 0;  // the blocks there before the step
    // The frame name Seen gives the routine's view; Step sets it before Seen can need it.
    std::string routine_;
};

// The answer an outcome of this test's model gives the question, its views
// in the order of their names; none where it answers nothing.
std::optional<Answer> AnswerOf(Question::Kind kind, StepOutcome outcome,
                               const std::optional<std::string>& printed)
{
    std::ranges::sort(outcome.seenBy, {}, [](const ViewRef& view) {
        return std::pair{view.frame, view.name};
    });
    // An answer about a view needs a step that succeeded and a view to speak of. A new block
    // appears as number 0, and its size is told by the cap alone.
    const auto view = [&outcome](const std::optional<ViewOutcome>& held) -> std::optional<Answer> {
        if (outcome.fails || !held) {
            return std::nullopt;
        }
        return ViewAnswer{held->len, held->cap, held->block.number};
    };
    switch (kind) {
    case Question::Kind::kPrinted:
        // The rules change what is printed only by making the step fail; otherwise the text
        // recorded from the run stands for each of them.
        return PrintedAnswer{outcome.fails ? std::nullopt : printed};
    case Question::Kind::kWrite:
        return WriteAnswer{outcome.fails ? std::nullopt : outcome.write};
    case Question::Kind::kSeenBy:
        return outcome.fails ? std::nullopt : std::optional<Answer>(SeenByAnswer{outcome.seenBy});
    case Question::Kind::kCaller:
        return view(outcome.caller);
    case Question::Kind::kAssigned:
        return view(outcome.assigned);
    }
    return std::nullopt;
}

// An option's answer as this test's model gives it: its views in the order
// of their names.
std::optional<Answer> Sorted(Answer answer)
{
    // Only this kind of answer holds a list, whose order means nothing; the others pass through as
    // they are.
    if (auto* seen = std::get_if<SeenByAnswer>(&answer)) {
        std::ranges::sort(seen->views, {}, [](const ViewRef& view) {
            return std::pair{view.frame, view.name};
        });
    }
    return answer;
}

// Every question of every step of random scripts: two to four options, in
// distinct words and of distinct answers, exactly one right, which is what
// the step really did as this test's own model has it; each wrong option
// what its named rule gives that model, said with the rule's name.
TEST(Questions, HaveOneRightOptionAndWrongOnesFromTheirRules)
{
    // Gathered over the whole set of seeds, since one script need not bring up each rule or kind
    // of question.
    std::set<Misconception> offered;
    std::set<Question::Kind> asked;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string script = RandomScript(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + script);
        const ReadResult read = ReadScript(script);
        ASSERT_TRUE(read.errors.empty());
        // A fresh model for each script, stepped along with Explain so that it holds the memory
        // before the statement being asked about.
        PlainModel model;
        std::ignore = Explain(read.script, [&](const StepPicture& step, const StepFacts& facts,
                                               const StepRecord& record) {
            SCOPED_TRACE("step " + std::to_string(step.index) + ": " + step.code);
            const std::vector<Question> questions = QuestionsOf(record, facts);
            EXPECT_LE(questions.size(), kMostQuestions);
            if (record.statement == nullptr) {
                EXPECT_TRUE(questions.empty()) << "a question about main's return";
                return;
            }
            for (const Question& question : questions) {
                SCOPED_TRACE(question.prompt);
                asked.insert(question.kind);
                ASSERT_GE(question.options.size(), 2U);
                ASSERT_LE(question.options.size(), kMostOptions);
                EXPECT_EQ(std::ranges::count_if(question.options, &QuestionOption::right), 1);
                std::set<std::string> texts;
                const std::optional<Answer> real =
                    AnswerOf(question.kind, model.Under(std::nullopt, *record.statement), record.printed);
                for (const QuestionOption& option : question.options) {
                    SCOPED_TRACE(option.text);
                    EXPECT_TRUE(texts.insert(option.text).second) << "two options in the same words";
                    // The option counts itself, so 1 means no other has its answer. Different
                    // words alone would not show that.
                    EXPECT_EQ(std::ranges::count(question.options, option.answer, &QuestionOption::answer), 1)
                        << "two options of the same answer";
                    if (option.right) {
                        EXPECT_TRUE(option.misconceptions.empty());
                        EXPECT_EQ(Sorted(option.answer), real) << "not what the step did";
                        continue;
                    }
                    ASSERT_FALSE(option.misconceptions.empty());
                    // One wrong option may stand for several rules that lead to the same answer,
                    // so each of them is tried on the model.
                    for (const Misconception rule : option.misconceptions) {
                        offered.insert(rule);
                        const std::optional<Answer> ruled =
                            AnswerOf(question.kind, model.Under(rule, *record.statement), record.printed);
                        EXPECT_EQ(Sorted(option.answer), ruled)
                            << "not what its rule gives: " << RowOf(rule).name;
                        EXPECT_NE(ruled, real) << "a wrong option that is right";
                    }
                    EXPECT_TRUE(option.why.starts_with(
                        "If " + std::string(RowOf(option.misconceptions.front()).name)))
                        << option.why;
                }
            }
            // Comes after the questions: Under has to start from the memory before this statement.
            model.Run(*record.statement);
        });
    }
    // The scripts meet every rule and every kind of question, but the rules
    // that need the run before the step to show, which one step alone never
    // gives.
    const std::set<Misconception> wholeRunOnly{
        Misconception::kAssignLinksNames, Misconception::kSlotsPastLenEmpty, Misconception::kFreedWithMaker};
    for (const MisconceptionRow& row : kMisconceptions) {
        // Checks both ways: a rule outside the set must have been offered at least once, and one
        // inside it not at all.
        EXPECT_EQ(offered.contains(row.misconception), !wholeRunOnly.contains(row.misconception)) << row.name;
    }
    EXPECT_EQ(asked.size(), 5U);
}

// The right answer is read off what the step really did, never worked out
// by the rules: a view that grew by half, or a Prefix that cut the cap, shows
// in the right option.
class TakeTheRightAnswerFromTheRealStep : public testing::Test {
protected:
    // The question of the kind about the step, its memory after as a faulty
    // view would leave it; none if it is not asked.
    static std::optional<Question> Asked(const std::string& script, int stepIndex,
                                         const MemoryState& realAfter, Question::Kind kind)
    {
        const ReadResult read = ReadScript(script);
        std::optional<Question> asked;
        std::ignore =
            Explain(read.script, [&](const StepPicture&, const StepFacts&, const StepRecord& record) {
                if (record.index != stepIndex) {
                    return;
                }
                // The record is copied and only its memory changed, and the facts are worked out
                // again from the copy, so that they agree with the altered memory.
                StepRecord faulty = record;
                faulty.after = realAfter;
                faulty.during.reset();
                const std::vector<Question> questions = QuestionsOf(faulty, FactsOf(faulty));
                const auto found = std::ranges::find(questions, kind, &Question::kind);
                if (found != questions.end()) {
                    asked = *found;
                }
            });
        return asked;
    }

    static std::string Right(const std::optional<Question>& question)
    {
        return question ? std::ranges::find_if(question->options, &QuestionOption::right)->text : "";
    }

    static constexpr std::string_view kAppendToFull =
        "a = MakeList \"a\" \"b\" \"c\" \"d\"\nb = Append a \"x\"\n";
};

TEST_F(TakeTheRightAnswerFromTheRealStep, GrownByHalfOrCapCut)
{
    // Block 2 has 6 slots, half again the 4 of block 1, where the doubling rule would give 8. The
    // expected text must follow this memory and say 6.
    const MemoryState grownByHalf{{"main"},
                                  {{"main", "a", 4, 4, 1}, {"main", "b", 5, 6, 2}},
                                  {{1, 4}, {2, 6}},
                                  {{1, 3, "d"}, {1, 4, ""}, {2, 3, "d"}, {2, 4, "x"}}};
    EXPECT_EQ(Right(Asked(std::string(kAppendToFull), 2, grownByHalf, Question::Kind::kWrite)),
              "Into slot 4 of a new block of 6 slots");
    // Here b has cap 2, though a prefix by the real rules would keep the cap of 4.
    const MemoryState capCut{{"main"}, {{"main", "a", 4, 4, 1}, {"main", "b", 2, 2, 1}}, {{1, 4}}, {}};
    EXPECT_EQ(Right(Asked("a = MakeList \"a\" \"b\" \"c\" \"d\"\nb = Prefix a 2\n", 2, capCut,
                          Question::Kind::kAssigned)),
              "len 2, cap 2, block 1");
}

// A step that does what a wrong rule says (a full view grown by one slot):
// the rule's answer is the right one, offered once and marked right.
TEST_F(TakeTheRightAnswerFromTheRealStep, OnceWhereTheStepDoesWhatARuleSays)
{
    // A full view of 4 grown to 5 slots is just what kGrowsByOne predicts, so the real answer and
    // that rule's answer coincide.
    const MemoryState grownByOne{{"main"},
                                 {{"main", "a", 4, 4, 1}, {"main", "b", 5, 5, 2}},
                                 {{1, 4}, {2, 5}},
                                 {{1, 3, "d"}, {2, 3, "d"}, {2, 4, "x"}}};
    const struct {
        Question::Kind kind;
        Answer answer;
        std::string_view text;
    } cases[]{
        {Question::Kind::kWrite, WriteAnswer{WriteOutcome{{0, 5}, 4, false}},
         "Into slot 4 of a new block of 5 slots"},
        {Question::Kind::kAssigned, ViewAnswer{5, 5, 0}, "len 5, cap 5, a new block"},
    };
    for (const auto& want : cases) {
        SCOPED_TRACE(want.text);
        const std::optional<Question> question = Asked(std::string(kAppendToFull), 2, grownByOne, want.kind);
        // Stops this test before the question is read, as Asked returns none when that kind was
        // not asked.
        ASSERT_TRUE(question);
        EXPECT_GE(question->options.size(), 2U) << "only the right option";
        // Counted by answer and then by words, so a repeat would show even if it were worded
        // differently.
        EXPECT_EQ(std::ranges::count(question->options, want.answer, &QuestionOption::answer), 1);
        EXPECT_EQ(std::ranges::count(question->options, want.text, &QuestionOption::text), 1);
        const auto right = std::ranges::find_if(question->options, &QuestionOption::right);
        EXPECT_EQ(right->answer, want.answer);
        EXPECT_EQ(right->text, want.text);
    }
}

// The demo's questions as a learner reads them.
TEST(Questions, AskTheDemosStepsInWords)
{
    const ScriptRun run = RunOf(ShippedText("demo_run"));
    std::map<int, std::vector<std::string>> asked;
    // Where the right option stood in each question, taken from the order offered and not from the
    // sorted lines.
    std::set<std::size_t> rightPlaces;
    const ReadResult read = ReadScript(ShippedText("demo_run"));
    std::ignore = Explain(read.script, [&](const StepPicture&, const StepFacts& facts,
                                           const StepRecord& record) {
        for (const Question& question : QuestionsOf(record, facts)) {
            // The options in the order of their words, each marked right or wrong.
            std::vector<std::string> lines(question.options.size());
            std::ranges::transform(question.options, lines.begin(), [](const QuestionOption& option) {
                return (option.right ? "* " : "- ") + option.text + "\n";
            });
            rightPlaces.insert(static_cast<std::size_t>(
                std::ranges::find_if(question.options, &QuestionOption::right) - question.options.begin()));
            // Skips the two characters of the mark, so the order depends on the words alone and
            // gives no hint which is right. The expected texts below then hold however the options
            // are placed.
            std::ranges::sort(lines, {}, [](const std::string& line) { return line.substr(2); });
            std::string options;
            for (const std::string& line : lines) {
                options += line;
            }
            asked[record.index].push_back(question.prompt + "\n" + options);
        }
    });
    EXPECT_GT(rightPlaces.size(), 1U) << "the right option always at one place";
    // UpdateSlice cuts its own view to 2, but main's keeps len 4. The wrong option is what passing
    // by reference would give.
    EXPECT_EQ(asked[3], std::vector<std::string>{"What is main's `strSlice` once UpdateSlice returns?\n"
                                                 "- len 2, cap 4, block 1\n"
                                                 "* len 4, cap 4, block 1\n"});
    // The name already holds a view on block 1, so the rule that assignment overwrites the block
    // has something to show.
    EXPECT_EQ(asked[5], (std::vector<std::string>{"Where do the list's texts go?\n"
                                                  "* Into a new block of 4 slots\n"
                                                  "- Into block 1, over its texts\n",
                                                  "What is `strSlice` after this step?\n"
                                                  "* len 4, cap 4, a new block\n"
                                                  "- len 4, cap 4, block 1\n"}));
    // Block 2 is full with 4 texts, so the real append doubles to 8 and growing by one would give
    // 5. Main's view stays at len 4, cap 4; it would be len 4, cap 8 if other views followed, and
    // len 5, cap 8 by reference.
    EXPECT_EQ(asked[7], (std::vector<std::string>{"What does this step print?\n"
                                                  "- Nothing: the append stops with an error\n"
                                                  "* [aaa bbb ccc ddd eee]\n",
                                                  "Where does Append write \"eee\"?\n"
                                                  "- Into slot 4 of a new block of 5 slots\n"
                                                  "* Into slot 4 of a new block of 8 slots\n"
                                                  "- Into the slot just past the end of block 2\n",
                                                  "What is main's `strSlice` once GrowSlice returns?\n"
                                                  "* len 4, cap 4, block 2\n"
                                                  "- len 4, cap 8, a new block\n"
                                                  "- len 5, cap 8, a new block\n"}));
    // Uses contains because indexing the map would add the missing step.
    EXPECT_FALSE(asked.contains(2)) << "a PrintLine changes nothing any rule here is about";
    EXPECT_FALSE(asked.contains(9));
    // Shows that step 9 exists and is the last, so its lack of questions above is not just a
    // shorter run.
    EXPECT_EQ(run.steps.size(), 9U);
}

}  // namespace
