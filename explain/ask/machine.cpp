/*
 * Follows slice statements on a small model of memory in which one rule may be wrong. Run clears
 * the marks of the last step and hands the statement to the method for its operation, which makes
 * or reuses blocks, stores the resulting view through Assign and reports what happened. Views name
 * blocks by index into blocks_, so blocks are never removed, only marked gone. Once a statement
 * can't be followed, fails or meets a gone block, the machine stays stopped. In a whole run,
 * NameBlocks belongs between one Run and the next, while the new blocks are still marked.
 */
#include "machine.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <utility>

#include "string_slice.h"

namespace {

constexpr std::string_view kRoutineView = "strSlice";

// Every operation but kUpdateSlice gives GrowSlice, so this is meant for the two routine calls
// alone, the only ones Run sends to Call.
std::string RoutineOf(Operation operation)
{
    return operation == Operation::kUpdateSlice ? "UpdateSlice" : "GrowSlice";
}

}  // namespace

Machine::Machine(const std::optional<Misconception>& rule) : rule_(rule) {}

Machine::Machine(const MemoryState& before, const std::optional<Misconception>& rule) : rule_(rule)
{
    // Recorded blocks get the right number of slots but no known texts. They have no maker either,
    // so Let can never mark them gone.
    std::ranges::transform(before.blocks, std::back_inserter(blocks_), [](const BlockState& block) {
        return Block{block.number, std::vector<std::string>(static_cast<std::size_t>(block.slots)),
                     false,        std::nullopt,
                     false,        false};
    });
    // The recorded block number becomes an index into blocks_, which holds the blocks in the same
    // order; each view's block must therefore be among before.blocks. Each view gets a link of its
    // own, so no names start out linked.
    for (const ViewState& view : before.views) {
        const auto block = std::ranges::find(before.blocks, view.block, &BlockState::number);
        views_.push_back({RefOf(view),
                          view.len,
                          view.cap,
                          static_cast<std::size_t>(std::distance(before.blocks.begin(), block)),
                          ++links_,
                          {}});
    }
}

// A block made in this step has no number yet and is told by its size: one of 3 slots gives {0,
// 3}, while an older block numbered 2 gives {2, 0}. The answer changes once the next Run clears
// madeNow.
BlockOutcome Machine::OutcomeOf(std::size_t block) const
{
    const Block& held = blocks_[block];
    return held.madeNow ? BlockOutcome{0, static_cast<std::int64_t>(held.texts.size())}
                        : BlockOutcome{held.number, 0};
}

ViewOutcome Machine::OutcomeOf(const View& view) const { return {view.len, view.cap, OutcomeOf(view.block)}; }

// The pointer is into views_, so adding a view may invalidate it. Callers copy what they need
// first, or call Find again after Assign.
Machine::View* Machine::Find(const ViewRef& ref)
{
    const auto found = std::ranges::find(views_, ref, &View::ref);
    return found == views_.end() ? nullptr : &*found;
}

// Returns an index because adding to blocks_ may move every block. The new block counts as having
// known texts; a caller that fills it from a block with unknown ones must copy that flag over.
std::size_t Machine::MakeBlock(std::vector<std::string> texts, const ViewRef& maker)
{
    blocks_.push_back({kNoSuchBlock, std::move(texts), true, maker, false, true});
    return blocks_.size() - 1;
}

// count may pass the view's len, as a prefix can, but not the block's slots. With texts a, b, c
// and slot 1 blank, a count of 2 gives a and an empty text; the block itself is unchanged.
std::vector<std::string> Machine::Shown(const View& view, std::int64_t count) const
{
    const Block& block = blocks_[view.block];
    assert(count >= 0 && static_cast<std::size_t>(count) <= block.texts.size());
    std::vector<std::string> texts(block.texts.begin(),
                                   block.texts.begin() + static_cast<std::ptrdiff_t>(count));
    for (const std::int64_t blank : view.blanks) {
        if (blank < count) {
            texts[static_cast<std::size_t>(blank)].clear();
        }
    }
    return texts;
}

std::string Machine::TextForm(const View& view) const
{
    // The view's text form is StringSlice's to say: one made of the texts
    // this machine holds says it.
    const std::vector<std::string> texts = Shown(view, view.len);
    const std::vector<std::string_view> elements(texts.begin(), texts.end());
    return StringSlice(elements).TextForm();
}

void Machine::Assign(const std::string& name, View value, const View* copied)
{
    View* const target = Find(MainView(name));
    // Runs before the view is replaced. The block about to be assigned is spared, since it may
    // have been made for this same name, as when a list is made or an append stays in place.
    if (rule_ == Misconception::kFreedWithMaker) {
        Let(MainView(name), value.block);
    }
    if (target == nullptr) {
        value.ref = MainView(name);
        // Links count from 1, leaving 0 to mean that no linking applies. Under kAssignLinksNames a
        // new name made by copying takes the link of the view copied, so a later assignment to
        // either reaches both.
        value.link = copied != nullptr && rule_ == Misconception::kAssignLinksNames ? copied->link : ++links_;
        views_.push_back(std::move(value));
        return;
    }
    // Read once before the loop, because the loop may change the target's own link while other
    // views are still to be compared with the old one.
    const int link = rule_ == Misconception::kAssignLinksNames ? target->link : 0;
    for (View& view : views_) {
        if (&view == target || (link != 0 && view.link == link && view.ref.frame == kMainFrame)) {
            view.len = value.len;
            view.cap = value.cap;
            view.block = value.block;
            view.blanks = value.blanks;
            // A copy is an assignment like any other: it assigns every name
            // linked to the target, and links them all to the one copied.
            if (link != 0 && copied != nullptr) {
                view.link = copied->link;
            }
        }
    }
}

// With no keptBlock, every block made for the maker goes. Views of a gone block stay in place, and
// the loss shows only when one of them is next read.
void Machine::Let(const ViewRef& maker, std::optional<std::size_t> keptBlock)
{
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        if (blocks_[block].maker == maker && block != keptBlock) {
            blocks_[block].gone = true;
        }
    }
}

std::vector<ViewRef> Machine::SeenBy(const WriteOutcome& write, std::size_t block) const
{
    std::vector<ViewRef> seen;
    for (const View& view : views_) {
        // A view sees the written slot only if its len reaches past it: for slot 2, a len of 3
        // does and a len of 2 does not. Callers store the appended view first, so it is counted as
        // well.
        if (view.block == block && view.len > write.slot) {
            seen.push_back(view.ref);
        }
    }
    return seen;
}

// Works out an append without assigning its result, which is left to the caller. The new text goes
// in slot len: with len 2 and cap 4 it is written to slot 2 of the same block, and the result has
// len 3 and cap 4. A full view needs a larger block unless a rule says otherwise. The one change
// to other views made here is under kOthersFollow.
std::optional<Machine::Appended> Machine::AppendTo(const View& view, const std::string& text,
                                                   const ViewRef& maker)
{
    const auto write = [&](std::size_t block) {
        if (blocks_[block].textsKnown) {
            blocks_[block].texts[static_cast<std::size_t>(view.len)] = text;
        }
    };
    View result = view;
    std::erase(result.blanks, view.len);
    result.len = view.len + 1;
    const auto grow = [&](std::int64_t slots) -> std::optional<Appended> {
        if (slots > script_limits::kSlotsPerBlock) {
            return std::nullopt;
        }
        // Only the texts the view shows move to the new block, with its blank slots already
        // emptied, which is why the result's blanks can be cleared below. Unknown texts are
        // replaced by empty ones to keep the slot count right.
        std::vector<std::string> texts = blocks_[view.block].textsKnown
                                             ? Shown(view, view.len)
                                             : std::vector<std::string>(static_cast<std::size_t>(view.len));
        texts.resize(static_cast<std::size_t>(slots));
        const std::size_t old = view.block;  // view may be one of views_, and follow too
        const std::size_t block = MakeBlock(std::move(texts), maker);
        blocks_[block].textsKnown = blocks_[old].textsKnown;
        write(block);
        if (rule_ == Misconception::kOthersFollow) {
            for (View& other : views_) {
                if (other.block == old) {
                    other.block = block;
                    other.cap = slots;
                }
            }
        }
        result.block = block;
        result.cap = slots;
        result.blanks.clear();
        return Appended{false, {OutcomeOf(block), view.len, false}, result};
    };
    if (view.len < view.cap) {
        if (rule_ == Misconception::kAppendAlwaysNewBlock) {
            return grow(GrownBlockSlots(view.len, view.cap));
        }
        write(view.block);
        return Appended{false, {OutcomeOf(view.block), view.len, false}, result};
    }
    if (rule_ == Misconception::kAppendWritesPastCap) {
        // Other views may have written past it already: the block only grows.
        std::vector<std::string>& texts = blocks_[view.block].texts;
        texts.resize(std::max(texts.size(), static_cast<std::size_t>(view.len + 1)));
        write(view.block);
        // The view stays full after writing past its end: len 4 and cap 4 become 5 and 5, so the
        // next append comes this way again.
        result.cap = result.len;
        return Appended{false, {OutcomeOf(view.block), view.len, true}, result};
    }
    if (rule_ == Misconception::kAppendFailsWhenFull) {
        return Appended{true, {}, view};
    }
    return grow(rule_ == Misconception::kGrowsByOne ? view.len + 1 : GrownBlockSlots(view.len, view.cap));
}

// A failing step or a gone block is still reported once, by the outcome returned here; each later
// call gives none.
std::optional<StepOutcome> Machine::Run(const Statement& statement,
                                        const std::optional<ViewState>& routineCopy)
{
    if (stopped_) {
        return std::nullopt;
    }
    // Cleared at the start of a step and not at its end, so that NameBlocks can still tell which
    // blocks the last step made.
    for (Block& block : blocks_) {
        block.madeNow = false;
    }
    std::optional<StepOutcome> outcome;
    switch (statement.operation) {
    case Operation::kMakeList:
        outcome = MakeList(statement);
        break;
    case Operation::kCopy:
    case Operation::kPrefix:
        outcome = Derive(statement);
        break;
    case Operation::kAppend:
        outcome = Append(statement);
        break;
    case Operation::kUpdateSlice:
    case Operation::kGrowSlice:
        outcome = Call(statement, routineCopy);
        break;
    case Operation::kPrintLine:
        outcome = Print(statement);
        break;
    }
    stopped_ = !outcome || outcome->fails || outcome->blockGone;
    return outcome;
}

StepOutcome Machine::MakeList(const Statement& statement)
{
    std::vector<std::string> texts;
    std::ranges::transform(statement.arguments, std::back_inserter(texts),
                           [](const Argument& text) { return text.text; });
    const auto count = static_cast<std::int64_t>(texts.size());
    const View* const was = Find(MainView(statement.target));
    std::size_t block = 0;
    // The new texts go over the old block, where any other view of it sees them too. The block
    // never shrinks: 2 texts over 4 slots replace slots 0 and 1 and leave the rest, while the new
    // view has len and cap 2.
    if (rule_ == Misconception::kAssignOverwritesBlock && was != nullptr) {
        block = was->block;
        std::vector<std::string>& held = blocks_[block].texts;
        held.resize(std::max(held.size(), texts.size()));
        std::ranges::copy(texts, held.begin());
    } else {
        block = MakeBlock(std::move(texts), MainView(statement.target));
    }
    Assign(statement.target, {{}, count, count, block, 0, {}}, nullptr);
    StepOutcome outcome;
    outcome.write = WriteOutcome{OutcomeOf(block), 0, false};
    outcome.assigned = OutcomeOf(*Find(MainView(statement.target)));
    return outcome;
}

std::optional<StepOutcome> Machine::Derive(const Statement& statement)
{
    const std::vector<Argument>& arguments = statement.arguments;
    const View* const found = Find(MainView(arguments[0].text));
    if (found == nullptr) {
        return std::nullopt;
    }
    // Copied because Assign may add to views_ and so invalidate found. Nothing here asks whether
    // the block is gone: deriving a view reads no text, so the run stops only when such a view is
    // appended to, passed to a routine or printed.
    const View source = *found;
    View made = source;
    if (statement.operation == Operation::kCopy) {
        if (rule_ == Misconception::kCopyCopiesBlock) {
            made.block = MakeBlock(blocks_[source.block].texts, MainView(statement.target));
            blocks_[made.block].textsKnown = blocks_[source.block].textsKnown;
        }
        Assign(statement.target, made, &source);
    } else {
        const std::int64_t count = arguments[1].count;
        // The bound is cap, not len: from len 2 and cap 4 a count of 3 is allowed and brings slot
        // 2 into view, while 5 stops the machine.
        if (count > source.cap) {
            return std::nullopt;
        }
        if (rule_ == Misconception::kPrefixCopiesSlots) {
            std::vector<std::string> texts = Shown(source, count);
            made = {{}, count, count, MakeBlock(std::move(texts), MainView(statement.target)), 0, {}};
            blocks_[made.block].textsKnown = blocks_[source.block].textsKnown;
        } else {
            made.len = count;
            std::erase_if(made.blanks, [count](std::int64_t slot) { return slot >= count; });
            if (rule_ == Misconception::kSlotsPastLenEmpty) {
                // Slots the source did not show are blank in this view alone. With a source len of
                // 2 and a count of 4, slots 2 and 3 are blanked, and the block keeps their texts
                // for other views.
                for (std::int64_t slot = source.len; slot < count; ++slot) {
                    made.blanks.push_back(slot);
                }
            }
        }
        Assign(statement.target, made, nullptr);
    }
    StepOutcome outcome;
    outcome.assigned = OutcomeOf(*Find(MainView(statement.target)));
    return outcome;
}

std::optional<StepOutcome> Machine::Append(const Statement& statement)
{
    const std::string& name = statement.arguments[0].text;
    const View* const found = Find(MainView(name));
    if (found == nullptr) {
        return std::nullopt;
    }
    StepOutcome outcome;
    if (!Readable(*found)) {
        outcome.blockGone = true;
        return outcome;
    }
    const std::optional<Appended> appended =
        AppendTo(*found, statement.arguments[1].text, MainView(statement.target));
    if (!appended) {
        return std::nullopt;
    }
    if (appended->fails) {
        outcome.fails = true;
        return outcome;
    }
    Assign(statement.target, appended->result, nullptr);
    // Both names get the same result, so the source's len grows too. This comes before SeenBy,
    // which then counts the source among the views that see the write.
    if (rule_ == Misconception::kAppendChangesSource && name != statement.target) {
        Assign(name, appended->result, nullptr);
    }
    outcome.write = appended->write;
    outcome.seenBy = SeenBy(appended->write, appended->result.block);
    outcome.assigned = OutcomeOf(*Find(MainView(statement.target)));
    return outcome;
}

// Runs the routine on a copy of the caller's view, kept last in views_ while the routine works so
// that it can follow a moved block and be counted by SeenBy. It is taken out again before the
// caller's view is reported.
std::optional<StepOutcome> Machine::Call(const Statement& statement,
                                         const std::optional<ViewState>& routineCopy)
{
    const std::string& name = statement.arguments[0].text;
    const std::string& text = statement.arguments[1].text;
    const View* const found = Find(MainView(name));
    if (found == nullptr || (!routineCopy && !blocks_[found->block].textsKnown)) {
        return std::nullopt;
    }
    StepOutcome outcome;
    if (!Readable(*found)) {
        outcome.blockGone = true;
        return outcome;
    }
    const ViewRef copyRef{RoutineOf(statement.operation), std::string(kRoutineView)};
    View copy = *found;
    copy.ref = copyRef;
    // Under either rule the routine works on a block of its own, so nothing it writes can reach
    // the caller's.
    if (rule_ == Misconception::kCopyCopiesBlock || rule_ == Misconception::kRoutineChangesNothing) {
        copy.block = MakeBlock(blocks_[found->block].texts, copyRef);
        blocks_[copy.block].textsKnown = blocks_[found->block].textsKnown;
    }
    if (statement.operation == Operation::kUpdateSlice) {
        // On recorded memory the texts are not known: the copy's len as the
        // routine printed it, since the search is no rule's concern.
        if (routineCopy) {
            copy.len = routineCopy->len;
        } else {
            const std::vector<std::string> texts = Shown(copy, copy.len);
            // The copy is cut just before the first match: searching a, b, c for b leaves a len of
            // 1. With no match the len stays as it was.
            copy.len = std::distance(texts.begin(), std::ranges::find(texts, text));
        }
        std::erase_if(copy.blanks, [&copy](std::int64_t slot) { return slot >= copy.len; });
        if (rule_ == Misconception::kPrefixCopiesSlots) {
            std::vector<std::string> texts = Shown(copy, copy.len);
            copy = {copyRef, copy.len, copy.len, MakeBlock(std::move(texts), copyRef), 0, {}};
            blocks_[copy.block].textsKnown = blocks_[found->block].textsKnown;
        }
        views_.push_back(copy);
    } else {
        views_.push_back(copy);
        const std::optional<Appended> appended = AppendTo(copy, text, copyRef);
        if (!appended) {
            return std::nullopt;
        }
        if (appended->fails) {
            outcome.fails = true;
            return outcome;
        }
        views_.back() = appended->result;
        outcome.write = appended->write;
        outcome.seenBy = SeenBy(appended->write, appended->result.block);
    }
    copy = views_.back();
    views_.pop_back();
    if (blocks_[copy.block].textsKnown) {
        outcome.printed = TextForm(copy) + '\n';
    }
    // The order matters from here: the text is taken while the routine's blocks still exist, then
    // the caller's view may change, then those blocks may go, and the caller is looked up last to
    // report all of it.
    if (rule_ == Misconception::kByReference) {
        Assign(name, copy, nullptr);
    }
    if (rule_ == Misconception::kFreedWithMaker) {
        Let(copyRef, std::nullopt);
    }
    outcome.caller = OutcomeOf(*Find(MainView(name)));
    return outcome;
}

std::optional<StepOutcome> Machine::Print(const Statement& statement)
{
    StepOutcome outcome;
    std::string line;
    bool known = true;
    for (const Argument& argument : statement.arguments) {
        if (&argument != statement.arguments.data()) {
            line += ' ';
        }
        if (argument.kind == Argument::Kind::kText) {
            line += argument.text;
            continue;
        }
        const View* const view = Find(MainView(argument.text));
        if (view == nullptr) {
            return std::nullopt;
        }
        if (!Readable(*view)) {
            outcome.blockGone = true;
            return outcome;
        }
        // One view with unknown texts leaves the whole line unknown, yet the loop goes on, so that
        // a missing view or a gone block further along is still noticed.
        known = known && blocks_[view->block].textsKnown;
        line += TextForm(*view);
        if (line.size() > script_limits::kLineBytes) {
            return std::nullopt;
        }
    }
    if (known) {
        outcome.printed = line + '\n';
    }
    return outcome;
}

// Pairs blocks in the order made, and only where the sizes agree. If the machine made blocks of 3
// and 4 slots and the real step one of 4 numbered 7, the first is passed over and the second
// becomes 7.
void Machine::NameBlocks(std::span<const NewBlockFact> made, const MemoryState& after)
{
    auto real = made.begin();
    for (Block& block : blocks_) {
        if (!block.madeNow) {
            continue;
        }
        if (real != made.end() && real->slots == static_cast<std::int64_t>(block.texts.size())) {
            block.number = real->block;
            ++real;
        }
    }
    // Runs after the naming above, so new numbers are checked against the real memory as well as
    // old ones.
    for (Block& block : blocks_) {
        if (block.number != kNoSuchBlock && !HasBlock(after, block.number)) {
            block.number = kNoSuchBlock;
        }
    }
}
