#ifndef EXPLAIN_TELL_STEP_FACTS_H
#define EXPLAIN_TELL_STEP_FACTS_H

#include <optional>
#include <string>
#include <vector>

#include "memory_state.h"
#include "step_record.h"

// What a step did, as facts that the memory before, during and after it
// bear out: each one a comparison of two recorded states, never read off the
// statement's operation, so that a view that grew or was cut wrongly is told
// as it really is.

// A view the step made or changed.
struct ViewFact {
    enum class Kind {
        kMade,      // over a new block of its own texts, from no other view
        kCopied,    // the same block, len and cap as the view it came from
        kCut,       // the same block, a shorter len
        kExtended,  // the same block, a longer len
        kMoved,     // over another block than the view it came from
    };
    Kind kind = Kind::kMade;
    ViewState now;
    std::optional<ViewState> was;   // the view of that name before, if any
    std::optional<ViewState> from;  // the view the step read, which it came from
};

// A block the step made.
struct NewBlockFact {
    int block = 0;
    std::int64_t slots = 0;
    std::int64_t held = 0;  // the texts in it: the longest len of a view over it
    // The view Append grew out of, as it was: its copy's len and cap.
    std::optional<ViewState> grownFrom;
};

// A slot the step wrote.
struct WriteFact {
    int block = 0;
    std::int64_t slot = 0;
    std::string text;
    std::optional<std::string> was;  // none in a block the step made
    // The views the step left as they were that now show the new text.
    std::vector<ViewState> alsoShownBy;
};

// A block reclaimed, and the views that referred to it last.
struct ReclaimFact {
    int block = 0;
    std::vector<ViewState> lastViews;                    // as they were
    std::vector<std::optional<ViewState>> lastViewsNow;  // each now, or none when it is gone
};

// What changed from one state to the next.
struct ChangeFacts {
    std::vector<NewBlockFact> newBlocks;
    std::vector<WriteFact> writes;
    std::vector<ViewFact> views;
    std::vector<ViewState> gone;  // views that went, as they were
    std::vector<ReclaimFact> reclaimed;
};

// A routine called with a copy of one of main's views.
struct CallFact {
    std::string routine;
    ViewState argument;                    // main's view, before the call
    std::optional<ViewState> argumentNow;  // the same after the routine returned
};

struct StepFacts {
    // Up to the picture: to the routine's print in a call, else to the end.
    ChangeFacts change;
    std::optional<CallFact> call;
    ChangeFacts onReturn;  // a call's, from its print to its return
    std::optional<std::string> printed;
};

// The facts of one step: before it, during a routine's call as the routine
// prints (none for a step that calls no routine), and after it. operand is
// main's view the step reads, if any; printed, the line it printed.
[[nodiscard]] StepFacts FactsOf(const MemoryState& before, const MemoryState* during,
                                const MemoryState& after, const std::optional<std::string>& operand,
                                const std::optional<std::string>& printed);

// The same, of a recorded step.
[[nodiscard]] StepFacts FactsOf(const StepRecord& step);

// Whether the two are the same frame's view of one name.
[[nodiscard]] bool SameName(const ViewState& a, const ViewState& b);

// The view an append was made on: the view the step read, or, in a
// routine, its copy of that view, which had the same len and cap.
[[nodiscard]] ViewState AppendedTo(const ViewFact& fact);

#endif
