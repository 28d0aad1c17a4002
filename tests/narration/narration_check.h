/*
 * Flattens each picture into a list of views and a map of blocks, then compares that with the
 * state kept from the previous call. A step that calls a routine is checked in two halves: from
 * the kept state to the picture with the routine's frame open, then from that picture to what is
 * left once the frame has gone. For each half the told facts are tested against both states, and
 * then both states are searched for changes no fact mentions. Mismatches are collected rather than
 * stopping the check, and the state after the step becomes the starting point of the next call.
 */
#ifndef TESTS_NARRATION_NARRATION_CHECK_H
#define TESTS_NARRATION_NARRATION_CHECK_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "narration.h"
#include "quoted_text.h"
#include "step_facts.h"
#include "step_picture.h"

// Holds each step's narration to the memory as its picture shows it: every
// claim of its facts must hold there, read off the picture's frames and
// cells apart from how the facts compared the states, and every change
// there must be claimed. For the tests and the fuzzer; steps are given in
// order, from the first.
class NarrationCheck {
public:
    // What is wrong with the step's facts; nothing when they hold.
    std::vector<std::string> Check(const StepPicture& step, const StepFacts& facts)
    {
        // Problems belong to one step, while last carries over between calls. Skipping a step or
        // giving steps out of order would compare a picture with the wrong earlier state.
        problems.clear();
        const Seen drawn = SeenIn(step);
        // The first frame stays for the whole run, so a second one means a routine is open in this
        // picture.
        const bool call = step.frames.size() > 1;
        Expect(call == facts.call.has_value(), "a call told where the picture shows none, or the reverse");
        // On the first step last is empty, so every view and block drawn must be told as new.
        CheckChange(facts.change, last, drawn, step.reclaimed);
        Seen after = drawn;
        if (call) {
            // The routine's frame goes as it returns, and the blocks it
            // alone held with it; main's views stay as they were.
            std::erase_if(after.views,
                          [&](const ViewState& view) { return view.frame != step.frames[0].routine; });
            for (const int block : step.reclaimedOnReturn) {
                after.blocks.erase(block);
            }
            // The picture with the frame open is the before state here. A block the routine made
            // and alone held is thus new in the first half and reclaimed in this one, and neither
            // half has to tell of a block it never saw.
            CheckChange(facts.onReturn, drawn, after, step.reclaimedOnReturn);
            const ViewState& argument = facts.call->argument;
            // Looked up in last, which still holds the state before the step, because the argument
            // is the caller's view as it stood when the call began.
            Expect(Has(last.views, argument),
                   "the call's argument " + argument.name + " is not a view before it");
            Expect(facts.call->argumentNow == argument, "main's view " + argument.name + " told as changed");
        } else {
            Expect(facts.onReturn.views.empty() && facts.onReturn.gone.empty() &&
                       facts.onReturn.writes.empty() && facts.onReturn.newBlocks.empty() &&
                       facts.onReturn.reclaimed.empty(),
                   "a return told where no routine was called");
        }
        Expect(facts.printed == step.printed, "the printed line told is not the one printed");
        // The facts' writes are reduced to block and slot and compared as vectors, so order and
        // count must agree with the step's list too. Only the first half's writes enter into it.
        std::vector<SlotWrite> written(facts.change.writes.size());
        std::ranges::transform(facts.change.writes, written.begin(), [](const WriteFact& write) {
            return SlotWrite{write.block, write.slot};
        });
        Expect(step.written == written, "the step's written slots are not those its facts tell");
        Expect(step.narration == Sentences(facts), "the step's narration is not its facts' sentences");
        // The state moves on even when problems were found, so one wrong step does not make the
        // following ones fail for the same reason. After a call it holds no view of the routine's
        // frame.
        last = std::move(after);
        return problems;
    }

private:
    // One moment of memory, without the picture's layout. A view is identified by its frame and
    // name together, a block by its number.
    struct Seen {
        std::vector<ViewState> views;
        std::map<int, BlockPicture> blocks;
    };

    static Seen SeenIn(const StepPicture& step)
    {
        Seen seen;
        for (const FramePicture& frame : step.frames) {
            for (const ViewPicture& view : frame.views) {
                seen.views.push_back({frame.routine, view.name, view.len, view.cap, view.block});
            }
        }
        for (const BlockPicture& block : step.blocks) {
            seen.blocks[block.number] = block;
        }
        return seen;
    }

    // Finds the view with the same frame and name, whatever its len, cap and block now are. The
    // pointer is into the given vector and is null when there is no such view.
    static const ViewState* Named(const std::vector<ViewState>& views, const ViewState& like)
    {
        const auto found = std::ranges::find_if(views, [&like](const ViewState& view) {
            return view.frame == like.frame && view.name == like.name;
        });
        return found == views.end() ? nullptr : &*found;
    }

    // Stricter than Named: the view must be there and equal in full. A view that went from len 4
    // to len 2 is still Named in the later state, but its old value is no longer one it Has.
    static bool Has(const std::vector<ViewState>& views, const ViewState& view)
    {
        const ViewState* found = Named(views, view);
        return found != nullptr && *found == view;
    }

    // The slot's text as drawn, when the picture draws it whole.
    static std::optional<std::string> Drawn(const Seen& seen, int block, std::int64_t slot)
    {
        const auto found = seen.blocks.find(block);
        if (found == seen.blocks.end()) {
            return std::nullopt;
        }
        const std::vector<CellPicture>& cells = found->second.cells;
        // A cell that stands for omitted slots, or whose text contains a quoted ellipsis, does not
        // show the full text. It yields nothing, and callers then skip the comparison instead of
        // reporting a difference they can't see.
        const auto whole = std::ranges::find_if(cells, [slot](const CellPicture& cell) {
            return cell.omitted == 0 && cell.slot == slot && cell.text.find("\"...\"") == std::string::npos;
        });
        return whole == cells.end() ? std::nullopt : std::optional<std::string>(whole->text);
    }

    // Records a failure and carries on, so one call can report several problems. The message is
    // built even when the condition holds, so its parts must be valid to read either way.
    void Expect(bool holds, const std::string& what)
    {
        if (!holds) {
            problems.push_back(what);
        }
    }

    // Tests the told facts one by one against the two states, then hands over to
    // CheckNothingLeftOut for the opposite direction. Both are needed: true facts may be
    // incomplete, and a complete list may hold false ones.
    void CheckChange(const ChangeFacts& change, const Seen& before, const Seen& after,
                     const std::vector<int>& reclaimedSeen)
    {
        for (const NewBlockFact& made : change.newBlocks) {
            const std::string block = "block " + std::to_string(made.block);
            Expect(!before.blocks.contains(made.block), block + " told as new was there before");
            const auto now = after.blocks.find(made.block);
            Expect(now != after.blocks.end() && now->second.slots == made.slots,
                   block + " is not there with the " + std::to_string(made.slots) + " slots told");
            // The texts held are the largest len among the views over the block. With views of len
            // 2 and 5 over it the fact must say 5; with no view over it, 0.
            std::int64_t held = 0;
            for (const ViewState& view : after.views) {
                held = view.block == made.block ? std::max(held, view.len) : held;
            }
            Expect(held == made.held, block + " told to hold " + std::to_string(made.held) + " texts");
            if (made.grownFrom) {
                ViewState grown = *made.grownFrom;
                // Frame and name are left out of the match. A routine's own parameter is not among
                // the views before the call, but the caller's view it was copied from has the same
                // len, cap and block.
                const bool read = std::ranges::any_of(before.views, [&grown](const ViewState& view) {
                    return view.len == grown.len && view.cap == grown.cap && view.block == grown.block;
                });
                Expect(read, block + " told as grown from a view that was not there");
            }
        }
        for (const WriteFact& write : change.writes) {
            const std::string slot =
                "slot " + std::to_string(write.slot) + " of block " + std::to_string(write.block);
            const std::optional<std::string> was = Drawn(before, write.block, write.slot);
            const std::optional<std::string> now = Drawn(after, write.block, write.slot);
            // An earlier text can be told only for a block that existed before. This rests on the
            // block, not on the drawn text, so it is checked even where the slot's cell was
            // omitted.
            Expect(write.was.has_value() == before.blocks.contains(write.block),
                   slot + " told as written in a new block, or the reverse");
            if (now) {
                Expect(*now == QuotedText(write.text), slot + " does not hold the text told");
            }
            if (was && now) {
                Expect(*was != *now, slot + " told as written did not change");
            }
            // A view shows a slot only when its len is greater than the slot's index: slot 2 is
            // shown at len 3 but not at len 2. The view itself must be equal before and after,
            // since only the text under it changed.
            for (const ViewState& view : write.alsoShownBy) {
                Expect(Has(before.views, view) && Has(after.views, view) && view.block == write.block &&
                           view.len > write.slot,
                       view.name + " told to show " + slot + " does not, or changed");
            }
        }
        for (const ViewFact& fact : change.views) {
            const ViewState& now = fact.now;
            Expect(Has(after.views, now), now.name + " is not as told after the step");
            // A view told with an earlier state must have had exactly that state and now differ
            // from it. One told without must have had no view of its frame and name before.
            Expect(fact.was ? Has(before.views, *fact.was) && !(*fact.was == now) : !Named(before.views, now),
                   now.name + " is not as told before the step");
            if (fact.from) {
                Expect(Has(before.views, *fact.from), now.name + " told as from a view that was not there");
            }
            // Also false when there is no source view, so the cases below read from only after
            // this has proved it is set.
            const bool sameBlock = fact.from && fact.from->block == now.block;
            switch (fact.kind) {
            case ViewFact::Kind::kMade:
                Expect(!fact.from, now.name + " told as made from nothing came from a view");
                break;
            case ViewFact::Kind::kMoved:
                Expect(fact.from && !sameBlock, now.name + " told as over another block is not");
                break;
            case ViewFact::Kind::kCopied:
                Expect(sameBlock && fact.from->len == now.len, now.name + " told as a copy is not");
                break;
            // Over the same block the kind follows from the two lens: from len 4, a result of len
            // 2 is cut, 4 is copied and 5 is extended. A result over another block is moved,
            // whatever its len.
            case ViewFact::Kind::kCut:
                Expect(sameBlock && fact.from->len > now.len, now.name + " told as cut is not");
                break;
            case ViewFact::Kind::kExtended:
                Expect(sameBlock && fact.from->len < now.len, now.name + " told as extended is not");
                break;
            }
        }
        for (const ViewState& view : change.gone) {
            Expect(Has(before.views, view) && !Named(after.views, view), view.name + " told as gone is not");
        }
        for (const ReclaimFact& reclaimed : change.reclaimed) {
            const std::string block = "block " + std::to_string(reclaimed.block);
            Expect(before.blocks.contains(reclaimed.block) && !after.blocks.contains(reclaimed.block) &&
                       std::ranges::find(reclaimedSeen, reclaimed.block) != reclaimedSeen.end(),
                   block + " told as reclaimed is not");
            Expect(reclaimed.lastViews.size() == reclaimed.lastViewsNow.size(),
                   block + "'s last views miscounted");
            // The two lists are parallel, entry i of each being the same view before and after. A
            // difference in size is only recorded above, so the loop stops at the shorter one to
            // stay in bounds.
            for (std::size_t i = 0; i < reclaimed.lastViews.size() && i < reclaimed.lastViewsNow.size();
                 ++i) {
                const ViewState& was = reclaimed.lastViews[i];
                const std::optional<ViewState>& now = reclaimed.lastViewsNow[i];
                Expect(Has(before.views, was) && was.block == reclaimed.block,
                       was.name + " told as " + block + "'s last view was not over it");
                // A last view either lives on over a different block or has no successor of its
                // frame and name at all.
                Expect(now ? Has(after.views, *now) && now->block != reclaimed.block
                           : !Named(after.views, was),
                       was.name + " is not where told after " + block + " went");
            }
            Expect(std::ranges::none_of(after.views,
                                        [&](const ViewState& view) { return view.block == reclaimed.block; }),
                   block + " told as reclaimed still has a view");
        }
        CheckNothingLeftOut(change, before, after, reclaimedSeen);
    }

    // Every change the pictures show is told.
    void CheckNothingLeftOut(const ChangeFacts& change, const Seen& before, const Seen& after,
                             const std::vector<int>& reclaimedSeen)
    {
        // Frame and name are enough to find the fact here, because CheckChange has already
        // compared its contents with both states.
        for (const ViewState& view : after.views) {
            const bool told = std::ranges::any_of(change.views, [&view](const ViewFact& fact) {
                return fact.now.frame == view.frame && fact.now.name == view.name;
            });
            Expect(Has(before.views, view) || told, view.name + " changed untold");
        }
        for (const ViewState& view : before.views) {
            const bool told =
                std::ranges::any_of(change.gone, [&view](const ViewState& gone) { return gone == view; });
            Expect(Named(after.views, view) || told, view.name + " went untold");
        }
        for (const auto& [drawn, block] : after.blocks) {
            const int number = drawn;  // a binding no lambda can capture with Clang 14
            Expect(before.blocks.contains(number) ||
                       std::ranges::find(change.newBlocks, number, &NewBlockFact::block) !=
                           change.newBlocks.end(),
                   "block " + std::to_string(number) + " made untold");
            // A change of text counts only where both states draw the slot whole. The cells of a
            // new block have no earlier text, so telling of the block is enough and its slots need
            // no writes of their own.
            for (const CellPicture& cell : block.cells) {
                const std::optional<std::string> was = Drawn(before, number, cell.slot);
                const std::optional<std::string> now = Drawn(after, number, cell.slot);
                const bool told = std::ranges::any_of(change.writes, [&](const WriteFact& write) {
                    return write.block == number && write.slot == cell.slot;
                });
                Expect(!was || !now || *was == *now || told, "slot " + std::to_string(cell.slot) +
                                                                 " of block " + std::to_string(number) +
                                                                 " written untold");
            }
        }
        for (const auto& [number, block] : before.blocks) {
            const bool told =
                std::ranges::find(change.reclaimed, number, &ReclaimFact::block) != change.reclaimed.end();
            Expect(after.blocks.contains(number) || told,
                   "block " + std::to_string(number) + " reclaimed untold");
        }
        // Every told block was already looked up in the step's list, so the count covers the other
        // direction: two blocks listed and one told fails here, even if the untold one was never
        // in the before state.
        Expect(change.reclaimed.size() == reclaimedSeen.size(), "the blocks reclaimed are not those told");
    }

    Seen last;
    std::vector<std::string> problems;
};

#endif
