#ifndef EXPLAIN_ASK_MISCONCEPTIONS_H
#define EXPLAIN_ASK_MISCONCEPTIONS_H

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "memory_state.h"
#include "script.h"
#include "vocabulary.h"

// The wrong rules a learner may hold about views passed by value, each named
// and documented, each a change to the view's real rules. A question's wrong
// options are what such a rule gives when it is applied to the memory before
// the step: never a hand-written guess.

enum class Misconception {
    kByReference,            // a routine's changes reach the caller's view
    kCopyCopiesBlock,        // copying a view copies its block
    kAppendAlwaysNewBlock,   // Append always makes a new block
    kAppendWritesPastCap,    // Append never makes a new block: it writes past cap
    kAppendFailsWhenFull,    // Append never makes a new block: a full view cannot grow
    kPrefixCopiesSlots,      // Prefix copies its slots into a block of its own
    kGrowsByOne,             // a full view grows by one slot
    kAssignOverwritesBlock,  // assigning a new list to a view writes it into the view's block
    kAssignLinksNames,       // assigning a view links the two names
    kAppendChangesSource,    // Append changes the view it reads
    kRoutineChangesNothing,  // a routine can change nothing the caller sees
    kSlotsPastLenEmpty,      // slots past len are empty
    kOthersFollow,           // other views follow a view into its new block
    kFreedWithMaker,         // a block is freed when the view that made it goes
};

struct MisconceptionRow {
    Misconception misconception;
    std::string_view name;  // the rule as a learner would hold it
};

inline constexpr MisconceptionRow kMisconceptions[]{
    {Misconception::kByReference, "a routine's changes reach the caller's view"},
    {Misconception::kCopyCopiesBlock, "copying a view copies its block"},
    {Misconception::kAppendAlwaysNewBlock, "Append always makes a new block"},
    {Misconception::kAppendWritesPastCap, "Append never makes a new block"},
    {Misconception::kAppendFailsWhenFull, "a full view cannot be appended to"},
    {Misconception::kPrefixCopiesSlots, "Prefix copies its slots"},
    {Misconception::kGrowsByOne, "a full view grows by one slot"},
    {Misconception::kAssignOverwritesBlock, "assigning a list overwrites the view's block"},
    {Misconception::kAssignLinksNames, "assigning a view links the two names"},
    {Misconception::kAppendChangesSource, "Append changes the view it reads"},
    {Misconception::kRoutineChangesNothing, "a routine can change nothing the caller sees"},
    {Misconception::kSlotsPastLenEmpty, "slots past len are empty"},
    {Misconception::kOthersFollow, "other views follow a view into its new block"},
    {Misconception::kFreedWithMaker, "a block is freed when the view that made it goes"},
};

// What each rule does, in the order of kMisconceptions: the manual page
// gives them (a test holds it to these); the program itself needs only the
// names, so this table stays out of it.
inline constexpr std::string_view kMisconceptionRules[]{
    "passed by reference: what the routine does to its copy, the caller's has too",
    "a copy, a routine's included, gets a new block of its own with the same texts",
    "even with room, Append copies into a new block of twice the cap",
    "a full view's Append writes the slot past its cap, in the same block",
    "Append on a full view stops with an error, and nothing is printed",
    "Prefix makes a new block of just its COUNT slots, len = cap = COUNT",
    "Append on a full view makes a new block of len + 1 slots",
    "name = MakeList writes its texts into the block name was over",
    "after name = other, assigning either name assigns both",
    "name = Append other TEXT gives other the appended view too",
    "a routine's Append writes into a block of the routine's own, which no view of the caller's shows",
    "a view Prefix extends past the len of the view it reads shows empty texts there",
    "when Append makes a new block, every other view over the old block moves into it",
    "once the view a block was made for is assigned again, or its routine returns, the block is gone, and a "
    "view still over it cannot be read",
};
static_assert(std::size(kMisconceptionRules) == std::size(kMisconceptions));

[[nodiscard]] const MisconceptionRow& RowOf(Misconception misconception);

// A block as an outcome names it: one that was there before the step, by
// its number, or one the step made, by its size.
struct BlockOutcome {
    // A block there before; 0 for a new one; kNoSuchBlock for one that a
    // wrong rule made and the real run has not, which no picture names.
    int number = 0;
    std::int64_t slots = 0;  // a new block's
    bool operator==(const BlockOutcome&) const = default;
};

inline constexpr int kNoSuchBlock = -1;

struct ViewOutcome {
    std::int64_t len = 0;
    std::int64_t cap = 0;
    BlockOutcome block;
    bool operator==(const ViewOutcome&) const = default;
};

// Where a step writes a text.
struct WriteOutcome {
    BlockOutcome block;
    std::int64_t slot = 0;
    bool pastCap = false;  // past the cap of the view that wrote it
    bool operator==(const WriteOutcome&) const = default;
};

// What a step does, as a question asks about it, under one set of rules.
struct StepOutcome {
    bool fails = false;                   // an append stops with an error
    bool blockGone = false;               // a view the step reads is over a block already gone
    std::optional<WriteOutcome> write;    // the text an append writes, or the texts of a list
    std::vector<ViewRef> seenBy;          // the views that show the text written
    std::optional<ViewOutcome> caller;    // main's view once the routine called has returned
    std::optional<ViewOutcome> assigned;  // the view a statement assigns, after it
    std::optional<std::string> printed;   // the line printed, where the model knows the texts
    bool operator==(const StepOutcome&) const = default;
};

#endif
