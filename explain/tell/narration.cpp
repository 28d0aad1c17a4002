#include "narration.h"

#include <algorithm>
#include <cstddef>

#include "string_slice.h"
#include "vocabulary.h"

namespace {

bool Empty(const ChangeFacts& facts)
{
    return facts.newBlocks.empty() && facts.writes.empty() && facts.views.empty() && facts.gone.empty() &&
           facts.reclaimed.empty();
}

// Sentences, with the step's call, if any, for naming views: in a call,
// each view is named with its frame, as both frames may use one name.
class Narrator {
public:
    explicit Narrator(const StepFacts& told) : facts(told) {}

    std::vector<std::string> Tell()
    {
        if (facts.call) {
            const auto copy = std::ranges::find_if(facts.change.views,
                                                   [this](const ViewFact& fact) { return IsCopy(fact); });
            Say(facts.call->routine + " gets a copy of " + Named(facts.call->argument) + " as its own `" +
                (copy != facts.change.views.end() ? copy->now.name : facts.call->argument.name) +
                "`, over the same " + BlockName(facts.call->argument.block) + ".");
        }
        TellChange(facts.change);
        if (facts.printed) {
            const std::string line = ShownLine(*facts.printed);
            Say(facts.call ? facts.call->routine + " prints its copy: " + line + "."
                           : "It prints \"" + line + "\".");
        }
        TellChange(facts.onReturn);
        if (Empty(facts.change) && Empty(facts.onReturn) && !facts.call) {
            Say("Nothing in memory changes.");
        }
        return std::move(sentences);
    }

private:
    void Say(std::string sentence) { sentences.push_back(std::move(sentence)); }

    [[nodiscard]] std::string Named(const ViewState& view) const
    {
        return ::Named(RefOf(view), facts.call.has_value());
    }

    [[nodiscard]] bool IsCopy(const ViewFact& fact) const
    {
        return facts.call && !fact.was && fact.now.frame == facts.call->routine;
    }

    void TellChange(const ChangeFacts& change)
    {
        for (const NewBlockFact& made : change.newBlocks) {
            TellNewBlock(made);
        }
        for (const WriteFact& write : change.writes) {
            TellWrite(change, write);
        }
        for (const ViewFact& fact : change.views) {
            TellView(fact);
        }
        TellGone(change.gone);
        if (facts.call && &change == &facts.onReturn) {
            const ViewState& argument = facts.call->argument;
            Say(facts.call->argumentNow == argument
                    ? Named(argument) + " is unchanged: " + LenCapBlock(argument) + "."
                    : Named(argument) + " is now " +
                          (facts.call->argumentNow ? LenCapBlock(*facts.call->argumentNow) : "gone") + ".");
        }
        for (const ReclaimFact& reclaimed : change.reclaimed) {
            TellReclaimed(reclaimed);
        }
    }

    void TellNewBlock(const NewBlockFact& made)
    {
        const std::string block = BlockName(made.block) + " of " + Count(made.slots, "slot");
        if (!made.grownFrom) {
            Say(made.slots == 0 ? "A new " + BlockName(made.block) + " is made, of no slots."
                                : "A new " + block + " holds " + (made.held == made.slots ? "the " : "") +
                                      Count(made.held, "text") + ".");
            return;
        }
        const ViewState& grown = *made.grownFrom;
        const std::string cap = std::to_string(grown.cap);
        // The rule's words only where the recorded block has the slots it
        // gives: twice the cap, or one more than the len where the cap was 0.
        std::string rule;
        if (made.slots == GrownBlockSlots(grown.len, grown.cap)) {
            rule = grown.cap == 0 ? ", len + 1 as its cap was 0," : ", twice " + cap + ",";
        }
        const std::string why =
            grown.len == grown.cap ? FullClause(Named(grown), grown.cap) + " " : "Append makes ";
        Say(why + block + rule + " and copies " + Count(made.held > 0 ? made.held - 1 : 0, "text") +
            " into it.");
    }

    void TellWrite(const ChangeFacts& change, const WriteFact& write)
    {
        const std::string text = SentenceText(write.text);
        const std::string where = "slot " + std::to_string(write.slot) + " of " + BlockName(write.block);
        const auto writer = std::ranges::find_if(change.views, [&write](const ViewFact& fact) {
            return fact.from && fact.from->block == write.block && fact.from->len == write.slot;
        });
        if (!write.was) {
            Say("Append writes " + text + " into " + where + ".");
        } else if (writer != change.views.end() && writer->from->len < writer->from->cap) {
            const ViewState appended = AppendedTo(*writer);
            Say(RoomClause(Named(appended), appended.len, appended.cap) + ", so Append writes " + text +
                " into " + where + ", where " + SentenceText(*write.was) + " was.");
        } else {
            Say("Slot " + std::to_string(write.slot) + " of " + BlockName(write.block) + " now holds " +
                text + ", where " + SentenceText(*write.was) + " was.");
        }
        if (!write.alsoShownBy.empty()) {
            std::vector<std::string> names(write.alsoShownBy.size());
            std::ranges::transform(write.alsoShownBy, names.begin(),
                                   [this](const ViewState& view) { return Named(view); });
            const bool one = names.size() == 1;
            Say(Joined(names) + (one ? " shows" : " show") + " slot " + std::to_string(write.slot) + ", so " +
                (one ? "it now shows " : "they now show ") + text + " too.");
        }
    }

    void TellView(const ViewFact& fact)
    {
        const ViewState& now = fact.now;
        const std::string block = BlockName(now.block);
        const std::string len = "len " + std::to_string(now.len);
        const std::string lenCap = LenCap(now.len, now.cap);
        if (IsCopy(fact)) {
            const std::string from = fact.from ? std::to_string(fact.from->len) : "";
            switch (fact.kind) {
            case ViewFact::Kind::kCut:
                Say("It cuts its copy from len " + from + " to " + len + CapClause(fact, "") + ".");
                return;
            case ViewFact::Kind::kExtended:
                Say("Its copy grows from len " + from + " to " + len + CapClause(fact, "") + ".");
                return;
            case ViewFact::Kind::kCopied:
                Say("Its copy keeps " + lenCap + ".");
                return;
            case ViewFact::Kind::kMoved:
            case ViewFact::Kind::kMade:
                Say("Its copy now refers to " + block + ": " + lenCap + ".");
                return;
            }
        }
        const std::string subject = Named(now);
        // A view cut or extended in place: its own len before and after.
        if (fact.was && fact.from && SameName(*fact.was, *fact.from) && fact.was->block == now.block &&
            (fact.kind == ViewFact::Kind::kCut || fact.kind == ViewFact::Kind::kExtended)) {
            Say(subject + (fact.kind == ViewFact::Kind::kCut ? " is cut" : " is extended") + " from len " +
                std::to_string(fact.was->len) + " to " + std::to_string(now.len) + ", over the same " +
                block + CapClause(fact, "") + ".");
            return;
        }
        const std::string opening = subject + (fact.was ? " now refers to " : " is made over ") + block;
        switch (fact.kind) {
        case ViewFact::Kind::kMade:
        case ViewFact::Kind::kMoved:
            Say(opening + ": " + lenCap + ".");
            return;
        case ViewFact::Kind::kCopied:
            Say(opening + ", a copy of " + Named(*fact.from) + ": the same " + lenCap + ".");
            return;
        case ViewFact::Kind::kCut:
            Say(opening + ": " + len + ", cut from " + Named(*fact.from) + "'s " +
                std::to_string(fact.from->len) + CapClause(fact, ", and the same cap, ") + ".");
            return;
        case ViewFact::Kind::kExtended:
            Say(opening + ": " + len + ", one more than " + Named(*fact.from) + "'s " +
                std::to_string(fact.from->len) + CapClause(fact, ", and the same cap, ") + ".");
            return;
        }
    }

    // The cap beside the view it came from: the same, or what it became.
    [[nodiscard]] std::string CapClause(const ViewFact& fact, std::string_view same) const
    {
        const ViewState& base = fact.was && fact.was->block == fact.now.block ? *fact.was : *fact.from;
        if (base.cap == fact.now.cap) {
            return same.empty() ? "" : std::string(same) + std::to_string(fact.now.cap);
        }
        return ", and cap " + std::to_string(fact.now.cap) + " where " + Named(base) + " had " +
               std::to_string(base.cap);
    }

    void TellGone(const std::vector<ViewState>& gone)
    {
        for (std::size_t first = 0; first < gone.size();) {
            const std::string& frame = gone[first].frame;
            std::vector<std::string> names;
            std::size_t end = first;
            for (; end < gone.size() && gone[end].frame == frame; ++end) {
                names.push_back(::Named(RefOf(gone[end]), false));
            }
            const bool one = names.size() == 1;
            if (facts.call && frame == facts.call->routine) {
                Say(frame + " returns, and its copy " + Joined(names) + " goes.");
            } else {
                Say(frame + " returns, and its " + (one ? "view " : "views ") + Joined(names) +
                    (one ? " goes." : " go."));
            }
            first = end;
        }
    }

    void TellReclaimed(const ReclaimFact& reclaimed)
    {
        std::vector<std::string> goneNames;
        std::vector<std::string> reasons;
        for (std::size_t i = 0; i < reclaimed.lastViews.size(); ++i) {
            const std::optional<ViewState>& now = reclaimed.lastViewsNow[i];
            if (now) {
                reasons.push_back(Named(*now) + " now refers to " + BlockName(now->block));
            } else {
                goneNames.push_back(Named(reclaimed.lastViews[i]));
            }
        }
        if (!goneNames.empty()) {
            reasons.push_back(Joined(goneNames) + (goneNames.size() == 1 ? " is gone" : " are gone"));
        }
        Say("Block " + std::to_string(reclaimed.block) + " is reclaimed: no view refers to it any more" +
            (reasons.empty() ? "" : " (" + Joined(reasons) + ")") + ".");
    }

    const StepFacts& facts;
    std::vector<std::string> sentences;
};

}  // namespace

std::vector<std::string> Sentences(const StepFacts& facts) { return Narrator(facts).Tell(); }
