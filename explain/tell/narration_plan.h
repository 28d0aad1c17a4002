#ifndef EXPLAIN_TELL_NARRATION_PLAN_H
#define EXPLAIN_TELL_NARRATION_PLAN_H

#include <cstdint>
#include <string>
#include <vector>

#include "step_facts.h"
#include "vocabulary.h"

// Which sentences a step's facts need, and what each says, as plain values:
// decided here, worded by narration_words, so that what is told can be
// checked apart from how it is worded.
struct Sentence {
    // A sentence, or a clause that one of them holds (the last few).
    enum class Kind {
        kCallCopy,             // the routine gets a copy of views[0], its own views[1], over block
        kPrintsCopy,           // the routine prints its copy: text, the line printed
        kPrints,               // the step prints text
        kNothingChanges,       // a step that changed no memory and called no routine
        kBlockMadeOfNoSlots,   // block, of no slots
        kBlockMadeHoldingAll,  // block of slots, every slot one of its texts
        kBlockMadeHolding,     // block of slots, holding texts
        kBlockGrownFromFull,   // views[0], full at cap, makes block of slots and copies texts
        kBlockGrown,           // the same from a view that was not full
        kWriteIntoNewBlock,    // text into slot of block
        kWriteInRoom,          // views[0], len < cap, writes text into slot of block over oldText
        kSlotOverwritten,      // slot of block now holds text over oldText
        kAlsoShown,            // views show slot, and so text
        kCopyCut,              // the routine's copy cut from len was to len
        kCopyGrows,            // its copy grows from len was to len
        kCopyKept,             // its copy keeps len and cap
        kCopyMoved,            // its copy now refers to block, with len and cap
        kViewCutInPlace,       // views[0] cut from len was to len, over the same block
        kViewExtendedInPlace,  // views[0] extended from len was to len, over the same block
        kViewMade,             // views[0] made over block, with len and cap
        kViewMoved,            // views[0], which was there, now refers to block
        kViewMadeAsCopy,       // views[0] made over block as a copy of views[1]
        kViewMovedAsCopy,      // the same of a view that was there
        kViewMadeCut,          // views[0] made over block, len, cut from views[1]'s was
        kViewMovedCut,         // the same of a view that was there
        kViewMadeExtended,     // views[0] made over block, len, more than views[1]'s was
        kViewMovedExtended,    // the same of a view that was there
        kCopyGoes,             // the routine returns, and its copy views[0] goes
        kViewsGo,              // routine returns, and its views go
        kArgumentUnchanged,    // views[0], main's view the routine was given, as it was: len, cap, block
        kArgumentNow,          // views[0] now: len, cap, block
        kArgumentGone,         // views[0] gone
        kReclaimed,            // block reclaimed; clauses say why

        kCapKept,        // clause: cap, the same as the view it came from
        kCapChanged,     // clause: cap, where views[0] had was
        kTwiceTheCap,    // clause: a grown block's slots, twice cap
        kOnePastTheLen,  // clause: a grown block's slots, len + 1 where the cap was 0
        kNowRefersTo,    // clause: views[0], one that referred to it last, now refers to block
        kGoneViews,      // clause: views, the others that referred to it last, are gone
    };
    // Every field has its default, so that a sentence sets only the ones its
    // kind tells.
    Kind kind = Kind::kNothingChanges;
    std::string routine{};
    std::vector<ViewRef> views{};
    int block = 0;
    std::int64_t len = 0;
    std::int64_t cap = 0;
    std::int64_t was = 0;  // the len or the cap a view had
    std::int64_t slot = 0;
    std::int64_t slots = 0;
    std::int64_t texts = 0;
    std::string text{};  // a text written, or the line printed, as it is
    std::string oldText{};
    std::vector<Sentence> clauses{};  // its cap, the growth rule, or why a block was reclaimed
    bool operator==(const Sentence&) const = default;
};

struct NarrationPlan {
    // In a call each view is named with its frame, as both frames may hold
    // a view of one name.
    bool framesNamed = false;
    std::vector<Sentence> sentences;
    bool operator==(const NarrationPlan&) const = default;
};

// The sentences of the step, in the order a learner reads them: the call,
// what changed up to the picture, the line printed, what changed as the
// routine returned.
[[nodiscard]] NarrationPlan PlanOf(const StepFacts& facts);

#endif
