/*
 * Turns a step's facts into an ordered list of plain sentence values, with no wording yet. PlanOf
 * sets the order: the call, the changes up to the picture, the line printed, then the changes on
 * return. Both sets of changes go through AddChange, which hands each kind of fact to a helper
 * that picks the sentence kind and fills the fields that kind tells. Clauses are sentences too,
 * nested in the one they qualify.
 */
#include "narration_plan.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

#include "string_slice.h"

namespace {

using Kind = Sentence::Kind;

bool Empty(const ChangeFacts& facts)
{
    return facts.newBlocks.empty() && facts.writes.empty() && facts.views.empty() && facts.gone.empty() &&
           facts.reclaimed.empty();
}

// A routine's own copy of the view it was given: made by the call, in the
// routine's frame.
bool IsCopy(const StepFacts& facts, const ViewFact& fact)
{
    // A view with no earlier state in the routine's frame can only have come with the call, so it
    // is told as the routine's copy rather than as a view made.
    return facts.call && !fact.was && fact.now.frame == facts.call->routine;
}

// A sentence of a view's len and cap over its block.
Sentence ViewSentence(Kind kind, const ViewState& view)
{
    return {.kind = kind, .views = {RefOf(view)}, .block = view.block, .len = view.len, .cap = view.cap};
}

Sentence CallSentence(const StepFacts& facts)
{
    // Needs a step with a call; PlanOf checks that before asking for this sentence.
    const CallFact& call = *facts.call;
    const auto copy = std::ranges::find_if(facts.change.views,
                                           [&facts](const ViewFact& fact) { return IsCopy(facts, fact); });
    // If no changed view shows the copy, the argument's own name stands in for the copy's.
    const std::string& copyName = copy != facts.change.views.end() ? copy->now.name : call.argument.name;
    return {.kind = Kind::kCallCopy,
            .routine = call.routine,
            .views = {RefOf(call.argument), {call.routine, copyName}},
            .block = call.argument.block};
}

// The words of the growth rule, where the recorded block has the slots the
// rule gives; a block grown otherwise is told without them.
std::vector<Sentence> GrowthClauses(const NewBlockFact& made, const ViewState& grown)
{
    if (made.slots != GrownBlockSlots(grown.len, grown.cap)) {
        return {};
    }
    // The cap of 0 is split off because twice 0 would not explain a block that has slots; there
    // the rule is told as len + 1.
    if (grown.cap == 0) {
        return {{.kind = Kind::kOnePastTheLen}};
    }
    return {{.kind = Kind::kTwiceTheCap, .cap = grown.cap}};
}

Sentence NewBlockSentence(const NewBlockFact& made)
{
    if (!made.grownFrom) {
        // No slots is tested first: with 0 held of 0 slots the next test would also match and tell
        // of a block holding all its texts.
        const Kind kind = made.slots == 0           ? Kind::kBlockMadeOfNoSlots
                          : made.held == made.slots ? Kind::kBlockMadeHoldingAll
                                                    : Kind::kBlockMadeHolding;
        return {.kind = kind, .block = made.block, .slots = made.slots, .texts = made.held};
    }
    const ViewState& grown = *made.grownFrom;
    // The texts held include the one being appended, which has its own write sentence, so one is
    // taken off. A block holding 5 after an append to a full view of len 4 is told as copying 4.
    return {.kind = grown.len == grown.cap ? Kind::kBlockGrownFromFull : Kind::kBlockGrown,
            .views = {RefOf(grown)},
            .block = made.block,
            .cap = grown.cap,
            .slots = made.slots,
            .texts = made.held > 0 ? made.held - 1 : 0,
            .clauses = GrowthClauses(made, grown)};
}

// The write itself, and who else now shows the text.
std::vector<Sentence> WriteSentences(const ChangeFacts& change, const WriteFact& write)
{
    // This kind stands when the slot had no earlier text; the tests below change it when there was
    // one.
    Sentence written{.kind = Kind::kWriteIntoNewBlock,
                     .block = write.block,
                     .slot = write.slot,
                     .text = write.text,
                     .oldText = write.was.value_or("")};
    // An append writes at the len of the view it starts from, so the writer is the view whose
    // source had that len over this block. A write to slot 3 matches a source of len 3.
    const auto writer = std::ranges::find_if(change.views, [&write](const ViewFact& fact) {
        return fact.from && fact.from->block == write.block && fact.from->len == write.slot;
    });
    // The source must have had room: len 3 with cap 4 counts as an append in place. Without such a
    // writer the write is told as a plain overwrite.
    if (write.was && writer != change.views.end() && writer->from->len < writer->from->cap) {
        const ViewState appended = AppendedTo(*writer);
        written.kind = Kind::kWriteInRoom;
        written.views = {RefOf(appended)};
        written.len = appended.len;
        written.cap = appended.cap;
    } else if (write.was) {
        written.kind = Kind::kSlotOverwritten;
    }
    std::vector<Sentence> told{std::move(written)};
    if (!write.alsoShownBy.empty()) {
        Sentence shown{.kind = Kind::kAlsoShown, .slot = write.slot, .text = write.text};
        std::ranges::transform(write.alsoShownBy, std::back_inserter(shown.views), RefOf);
        told.push_back(std::move(shown));
    }
    return told;
}

// The cap beside the view it came from: the same (told only where keptKind
// says), or what it became.
std::vector<Sentence> CapClauses(const ViewFact& fact, std::optional<Kind> keptKind)
{
    // A view still over its old block is compared with its own earlier cap, otherwise with its
    // source's. In that second case fact.from must be set.
    const ViewState& base = fact.was && fact.was->block == fact.now.block ? *fact.was : *fact.from;
    // With a base cap of 8 and a cap of 4 now, the clause carries cap 4 and was 8.
    if (base.cap != fact.now.cap) {
        return {{.kind = Kind::kCapChanged, .views = {RefOf(base)}, .cap = fact.now.cap, .was = base.cap}};
    }
    if (keptKind) {
        return {{.kind = *keptKind, .cap = fact.now.cap}};
    }
    return {};
}

// A len that changed, from was, beside the cap.
Sentence LenChangeSentence(Kind kind, const ViewFact& fact, std::int64_t was)
{
    Sentence changed = ViewSentence(kind, fact.now);
    changed.was = was;
    // Passing no kept kind leaves an unchanged cap unmentioned.
    changed.clauses = CapClauses(fact, std::nullopt);
    return changed;
}

Sentence CopySentence(const ViewFact& fact)
{
    // Cut and extended copies read from->len, so those kinds need a source; moved and made ones
    // are told by their new block alone.
    switch (fact.kind) {
    case ViewFact::Kind::kCut:
        return LenChangeSentence(Kind::kCopyCut, fact, fact.from->len);
    case ViewFact::Kind::kExtended:
        return LenChangeSentence(Kind::kCopyGrows, fact, fact.from->len);
    case ViewFact::Kind::kCopied:
        return ViewSentence(Kind::kCopyKept, fact.now);
    case ViewFact::Kind::kMoved:
    case ViewFact::Kind::kMade:
        break;
    }
    return ViewSentence(Kind::kCopyMoved, fact.now);
}

// A view the step made from another, or made again over one of its name.
Sentence ViewFromSentence(const ViewFact& fact)
{
    // An earlier state of the same name selects the "moved" kinds, and its absence the "made"
    // ones.
    const bool there = fact.was.has_value();
    Sentence changed = ViewSentence(there ? Kind::kViewMoved : Kind::kViewMade, fact.now);
    switch (fact.kind) {
    case ViewFact::Kind::kMade:
    case ViewFact::Kind::kMoved:
        // Returns before the lines after the switch, which read fact.from; these kinds name no
        // source.
        return changed;
    case ViewFact::Kind::kCopied:
        changed.kind = there ? Kind::kViewMovedAsCopy : Kind::kViewMadeAsCopy;
        break;
    case ViewFact::Kind::kCut:
        changed.kind = there ? Kind::kViewMovedCut : Kind::kViewMadeCut;
        changed.clauses = CapClauses(fact, Kind::kCapKept);
        break;
    case ViewFact::Kind::kExtended:
        changed.kind = there ? Kind::kViewMovedExtended : Kind::kViewMadeExtended;
        changed.clauses = CapClauses(fact, Kind::kCapKept);
        break;
    }
    // The source becomes the second view and its len the was, so a view of len 2 cut from one of
    // len 5 carries len 2 and was 5.
    changed.views.push_back(RefOf(*fact.from));
    changed.was = fact.from->len;
    return changed;
}

Sentence ViewChangeSentence(const StepFacts& facts, const ViewFact& fact)
{
    if (IsCopy(facts, fact)) {
        return CopySentence(fact);
    }
    // A view cut or extended in place: its own len before and after.
    if (fact.was && fact.from && SameName(*fact.was, *fact.from) && fact.was->block == fact.now.block) {
        // A view copied in place matches neither kind and falls through to ViewFromSentence.
        if (fact.kind == ViewFact::Kind::kCut) {
            return LenChangeSentence(Kind::kViewCutInPlace, fact, fact.was->len);
        }
        if (fact.kind == ViewFact::Kind::kExtended) {
            return LenChangeSentence(Kind::kViewExtendedInPlace, fact, fact.was->len);
        }
    }
    return ViewFromSentence(fact);
}

// The views gone, a sentence for each run of one frame's.
std::vector<Sentence> GoneSentences(const StepFacts& facts, const std::vector<ViewState>& gone)
{
    std::vector<Sentence> told;
    // The inner loop does the advancing, and moves at least one view because the first one matches
    // its own frame. Only neighbours are grouped, so views of one frame must stand together to
    // share a sentence.
    for (std::size_t first = 0; first < gone.size();) {
        const std::string& frame = gone[first].frame;
        Sentence went{.kind = facts.call && frame == facts.call->routine ? Kind::kCopyGoes : Kind::kViewsGo,
                      .routine = frame};
        for (; first < gone.size() && gone[first].frame == frame; ++first) {
            went.views.push_back(RefOf(gone[first]));
        }
        told.push_back(std::move(went));
    }
    return told;
}

// Main's view the routine was given, once it returned.
Sentence ArgumentSentence(const CallFact& call)
{
    // An empty argumentNow compares unequal, so a view that is gone passes on to the next test.
    // Equality covers frame, name, len, cap and block.
    if (call.argumentNow == call.argument) {
        return ViewSentence(Kind::kArgumentUnchanged, call.argument);
    }
    if (!call.argumentNow) {
        return {.kind = Kind::kArgumentGone, .views = {RefOf(call.argument)}};
    }
    Sentence now = ViewSentence(Kind::kArgumentNow, *call.argumentNow);
    // The sentence names the view as it was given, with the len, cap and block it has now.
    now.views = {RefOf(call.argument)};
    return now;
}

// A block reclaimed, with why for each view that referred to it last: the
// ones that refer elsewhere now, then the ones gone, together.
Sentence ReclaimedSentence(const ReclaimFact& reclaimed)
{
    Sentence told{.kind = Kind::kReclaimed, .block = reclaimed.block};
    Sentence gone{.kind = Kind::kGoneViews};
    // lastViews and lastViewsNow are parallel: entry i of the second is what became of view i, and
    // is empty if that view is gone.
    for (std::size_t i = 0; i < reclaimed.lastViews.size(); ++i) {
        if (const std::optional<ViewState>& now = reclaimed.lastViewsNow[i]) {
            told.clauses.push_back({.kind = Kind::kNowRefersTo, .views = {RefOf(*now)}, .block = now->block});
        } else {
            gone.views.push_back(RefOf(reclaimed.lastViews[i]));
        }
    }
    if (!gone.views.empty()) {
        told.clauses.push_back(std::move(gone));
    }
    return told;
}

void Add(std::vector<Sentence>& sentences, std::vector<Sentence> more)
{
    std::ranges::move(more, std::back_inserter(sentences));
}

// A change's sentences: blocks made, slots written, views changed, views
// gone, main's view given to a routine that returned, blocks reclaimed.
void AddChange(std::vector<Sentence>& sentences, const StepFacts& facts, const ChangeFacts& change)
{
    std::ranges::transform(change.newBlocks, std::back_inserter(sentences), NewBlockSentence);
    for (const WriteFact& write : change.writes) {
        Add(sentences, WriteSentences(change, write));
    }
    std::ranges::transform(change.views, std::back_inserter(sentences),
                           [&facts](const ViewFact& fact) { return ViewChangeSentence(facts, fact); });
    Add(sentences, GoneSentences(facts, change.gone));
    // The address tells which of the two changes this is, so callers must pass facts.onReturn
    // itself, not a copy of it.
    if (facts.call && &change == &facts.onReturn) {
        sentences.push_back(ArgumentSentence(*facts.call));
    }
    std::ranges::transform(change.reclaimed, std::back_inserter(sentences), ReclaimedSentence);
}

}  // namespace

NarrationPlan PlanOf(const StepFacts& facts)
{
    std::vector<Sentence> sentences;
    if (facts.call) {
        sentences.push_back(CallSentence(facts));
    }
    AddChange(sentences, facts, facts.change);
    // Placed between the two changes because the routine prints before its views go.
    if (facts.printed) {
        sentences.push_back({.kind = facts.call ? Kind::kPrintsCopy : Kind::kPrints,
                             .routine = facts.call ? facts.call->routine : "",
                             .text = *facts.printed});
    }
    AddChange(sentences, facts, facts.onReturn);
    // A call has its own sentence, so it rules this one out. A printed line does not: a step that
    // only prints gets both sentences.
    if (Empty(facts.change) && Empty(facts.onReturn) && !facts.call) {
        sentences.push_back({.kind = Kind::kNothingChanges});
    }
    return {facts.call.has_value(), std::move(sentences)};
}
