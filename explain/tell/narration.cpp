#include "narration.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "quoted_text.h"

namespace {

// A text in a sentence, quoted, and a printed line, at most this wide.
constexpr std::size_t kTextColumns = 24;
constexpr std::size_t kLineColumns = 60;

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
                "`, over the same block " + std::to_string(facts.call->argument.block) + ".");
        }
        TellChange(facts.change);
        if (facts.printed) {
            std::string line = *facts.printed;
            if (line.ends_with('\n')) {
                line.pop_back();
            }
            line = ShortenedMiddle(line, kLineColumns);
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
        return (facts.call ? view.frame + "'s " : "") + "`" + view.name + "`";
    }

    [[nodiscard]] bool IsCopy(const ViewFact& fact) const
    {
        return facts.call && !fact.was && fact.now.frame == facts.call->routine;
    }

    static std::string Numbers(const ViewState& view)
    {
        return "len " + std::to_string(view.len) + ", cap " + std::to_string(view.cap) + ", block " +
               std::to_string(view.block);
    }

    static std::string Count(std::int64_t n, std::string_view what)
    {
        return (n == 0 ? "no" : std::to_string(n)) + " " + std::string(what) + (n == 1 ? "" : "s");
    }

    static std::string Joined(const std::vector<std::string>& names)
    {
        std::string joined;
        for (std::size_t i = 0; i < names.size(); ++i) {
            joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        return joined;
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
                    ? Named(argument) + " is unchanged: " + Numbers(argument) + "."
                    : Named(argument) + " is now " +
                          (facts.call->argumentNow ? Numbers(*facts.call->argumentNow) : "gone") + ".");
        }
        for (const ReclaimFact& reclaimed : change.reclaimed) {
            TellReclaimed(reclaimed);
        }
    }

    void TellNewBlock(const NewBlockFact& made)
    {
        const std::string block = "block " + std::to_string(made.block) + " of " + Count(made.slots, "slot");
        if (!made.grownFrom) {
            Say(made.slots == 0 ? "A new block " + std::to_string(made.block) + " is made, of no slots."
                                : "A new " + block + " holds " + (made.held == made.slots ? "the " : "") +
                                      Count(made.held, "text") + ".");
            return;
        }
        const ViewState& grown = *made.grownFrom;
        const std::string cap = std::to_string(grown.cap);
        // The rule, read off the numbers: twice the full cap, or one slot
        // more than the len when there was no room at all.
        std::string rule;
        if (grown.cap > 0 && made.slots == 2 * grown.cap) {
            rule = ", twice " + cap + ",";
        } else if (grown.cap == 0 && made.slots == grown.len + 1) {
            rule = ", len + 1 as its cap was 0,";
        }
        const std::string why = grown.len == grown.cap
                                    ? Named(grown) + " is full (len = cap = " + cap + "), so Append makes "
                                    : "Append makes ";
        Say(why + block + rule + " and copies " + Count(made.held > 0 ? made.held - 1 : 0, "text") +
            " into it.");
    }

    void TellWrite(const ChangeFacts& change, const WriteFact& write)
    {
        const std::string text = ShortQuotedText(write.text, kTextColumns);
        const std::string where =
            "slot " + std::to_string(write.slot) + " of block " + std::to_string(write.block);
        const auto writer = std::ranges::find_if(change.views, [&write](const ViewFact& fact) {
            return fact.from && fact.from->block == write.block && fact.from->len == write.slot;
        });
        if (!write.was) {
            Say("Append writes " + text + " into " + where + ".");
        } else if (writer != change.views.end() && writer->from->len < writer->from->cap) {
            const ViewState appended = AppendedTo(*writer);
            Say(Named(appended) + " has room (len " + std::to_string(appended.len) + " < cap " +
                std::to_string(appended.cap) + "), so Append writes " + text + " into " + where + ", where " +
                ShortQuotedText(*write.was, kTextColumns) + " was.");
        } else {
            Say("Slot " + std::to_string(write.slot) + " of block " + std::to_string(write.block) +
                " now holds " + text + ", where " + ShortQuotedText(*write.was, kTextColumns) + " was.");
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
        const std::string block = "block " + std::to_string(now.block);
        const std::string len = "len " + std::to_string(now.len);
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
                Say("Its copy keeps " + len + ", cap " + std::to_string(now.cap) + ".");
                return;
            case ViewFact::Kind::kMoved:
            case ViewFact::Kind::kMade:
                Say("Its copy now refers to " + block + ": " + len + ", cap " + std::to_string(now.cap) +
                    ".");
                return;
            }
        }
        const std::string subject = Named(now);
        const std::string lenCap = len + ", cap " + std::to_string(now.cap);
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
                names.push_back("`" + gone[end].name + "`");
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
                reasons.push_back(Named(*now) + " now refers to block " + std::to_string(now->block));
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
