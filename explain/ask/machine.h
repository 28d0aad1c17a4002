#ifndef EXPLAIN_ASK_MACHINE_H
#define EXPLAIN_ASK_MACHINE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "memory_state.h"
#include "misconceptions.h"
#include "script.h"
#include "step_facts.h"
#include "vocabulary.h"

// The ask stage's own model of memory, run by the view's real rules but for
// the one a misconception changes: apart from StringSlice, so that a wrong
// rule can be followed at all. It runs either one statement on the memory
// before a step as it was recorded (whose texts it does not know), or a
// whole script from its start, where its memory drifts from the real one.
class Machine {
public:
    // A whole run, from empty memory.
    explicit Machine(const std::optional<Misconception>& rule);
    // One step, on the memory before it.
    Machine(const MemoryState& before, const std::optional<Misconception>& rule);

    // What the statement does, and does to this memory; none where the model
    // does not follow it (an error the real rules would also stop at), after
    // which the machine has stopped. routineCopy is the routine's own copy as
    // it printed, for a call run on recorded memory, whose texts the search
    // would need.
    std::optional<StepOutcome> Run(const Statement& statement,
                                   const std::optional<ViewState>& routineCopy = std::nullopt);

    // After a step of a whole run: the blocks the real step made, in the
    // order it made them, give the machine's blocks of the step the numbers
    // the pictures name them by; a block the real run no longer has, no
    // picture names.
    void NameBlocks(std::span<const NewBlockFact> made, const MemoryState& after);

    [[nodiscard]] bool Stopped() const { return stopped_; }

private:
    struct Block {
        int number = 0;                  // as an outcome names it
        std::vector<std::string> texts;  // every slot's; empty where not known
        bool textsKnown = true;
        std::optional<ViewRef> maker;  // the view it was made for
        bool gone = false;
        bool madeNow = false;
    };
    struct View {
        ViewRef ref;
        std::int64_t len = 0;
        std::int64_t cap = 0;
        std::size_t block = 0;             // an index into blocks_
        int link = 0;                      // views of one link are assigned together
        std::vector<std::int64_t> blanks;  // slots this view shows empty
    };
    struct Appended {
        bool fails = false;  // the rule stops the append
        WriteOutcome write;
        View result;
    };

    [[nodiscard]] BlockOutcome OutcomeOf(std::size_t block) const;
    [[nodiscard]] ViewOutcome OutcomeOf(const View& view) const;
    [[nodiscard]] View* Find(const ViewRef& ref);
    // The first count texts the view shows: its blank slots empty.
    [[nodiscard]] std::vector<std::string> Shown(const View& view, std::int64_t count) const;
    [[nodiscard]] std::string TextForm(const View& view) const;
    [[nodiscard]] bool Readable(const View& view) const { return !blocks_[view.block].gone; }
    [[nodiscard]] std::vector<ViewRef> SeenBy(const WriteOutcome& write, std::size_t block) const;
    std::size_t MakeBlock(std::vector<std::string> texts, const ViewRef& maker);
    // Assigns main's view of that name, made with copied where the statement
    // copies a view, and every view linked to it where a rule links them.
    void Assign(const std::string& name, View value, const View* copied);
    // The view goes or is assigned again: where a block dies with the view
    // it was made for, the blocks made for it but keptBlock.
    void Let(const ViewRef& maker, std::optional<std::size_t> keptBlock);
    // None where the block would grow past the limits.
    std::optional<Appended> AppendTo(const View& view, const std::string& text, const ViewRef& maker);

    StepOutcome MakeList(const Statement& statement);
    std::optional<StepOutcome> Derive(const Statement& statement);
    std::optional<StepOutcome> Append(const Statement& statement);
    std::optional<StepOutcome> Call(const Statement& statement, const std::optional<ViewState>& routineCopy);
    std::optional<StepOutcome> Print(const Statement& statement);

    std::optional<Misconception> rule_;
    std::vector<Block> blocks_;
    std::vector<View> views_;  // main's, in the order first assigned; then a routine's copy
    int links_ = 0;
    bool stopped_ = false;
};

#endif
