#include "narration_words.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "filled_pattern.h"

namespace {

using Kind = Sentence::Kind;

// A kind's pattern, and its pattern where it names more than one view.
// %r the routine; %v %w the first and second views, named with their
// frames where the plan names frames; %V %W the same without the frame,
// which the sentence has said; %j %J all of them, joined; %b the block as
// named, %# its number; %n len, %c cap, %f the len or cap a view had, %m
// how much longer len is than that ("one" for 1, else digits); %s
// the slot; %z the slots and %h the texts, counted; %t the text and %o the
// old one, quoted; %l the printed line; %L len and cap, %C with the block;
// %R and %F why Append writes in place or makes a block, of %v; %k the
// clauses, one after another; %y the clauses joined, in parentheses.
struct SentenceWording {
    Kind kind;
    std::string_view one;
    std::string_view many = {};
};

constexpr SentenceWording kSentenceWording[]{
    {Kind::kCallCopy, "%r gets a copy of %v as its own %W, over the same %b."},
    {Kind::kPrintsCopy, "%r prints its copy: %l."},
    {Kind::kPrints, "It prints \"%l\"."},
    {Kind::kNothingChanges, "Nothing in memory changes."},
    {Kind::kBlockMadeOfNoSlots, "A new %b is made, of no slots."},
    {Kind::kBlockMadeHoldingAll, "A new %b of %z holds the %h."},
    {Kind::kBlockMadeHolding, "A new %b of %z holds %h."},
    {Kind::kBlockGrownFromFull, "%F %b of %z%k and copies %h into it."},
    {Kind::kBlockGrown, "Append makes %b of %z%k and copies %h into it."},
    {Kind::kWriteIntoNewBlock, "Append writes %t into slot %s of %b."},
    {Kind::kWriteInRoom, "%R, so Append writes %t into slot %s of %b, where %o was."},
    {Kind::kSlotOverwritten, "Slot %s of %b now holds %t, where %o was."},
    {Kind::kAlsoShown, "%j shows slot %s, so it now shows %t too.",
     "%j show slot %s, so they now show %t too."},
    {Kind::kCopyCut, "It cuts its copy from len %f to len %n%k."},
    {Kind::kCopyGrows, "Its copy grows from len %f to len %n%k."},
    {Kind::kCopyKept, "Its copy keeps %L."},
    {Kind::kCopyMoved, "Its copy now refers to %b: %L."},
    {Kind::kViewCutInPlace, "%v is cut from len %f to %n, over the same %b%k."},
    {Kind::kViewExtendedInPlace, "%v is extended from len %f to %n, over the same %b%k."},
    {Kind::kViewMade, "%v is made over %b: %L."},
    {Kind::kViewMoved, "%v now refers to %b: %L."},
    {Kind::kViewMadeAsCopy, "%v is made over %b, a copy of %w: the same %L."},
    {Kind::kViewMovedAsCopy, "%v now refers to %b, a copy of %w: the same %L."},
    {Kind::kViewMadeCut, "%v is made over %b: len %n, cut from %w's %f%k."},
    {Kind::kViewMovedCut, "%v now refers to %b: len %n, cut from %w's %f%k."},
    {Kind::kViewMadeExtended, "%v is made over %b: len %n, %m more than %w's %f%k."},
    {Kind::kViewMovedExtended, "%v now refers to %b: len %n, %m more than %w's %f%k."},
    {Kind::kCopyGoes, "%r returns, and its copy %J goes."},
    {Kind::kViewsGo, "%r returns, and its view %J goes.", "%r returns, and its views %J go."},
    {Kind::kArgumentUnchanged, "%v is unchanged: %C."},
    {Kind::kArgumentNow, "%v is now %C."},
    {Kind::kArgumentGone, "%v is now gone."},
    {Kind::kReclaimed, "Block %# is reclaimed: no view refers to it any more%y."},
    {Kind::kCapKept, ", and the same cap, %c"},
    {Kind::kCapChanged, ", and cap %c where %v had %f"},
    {Kind::kTwiceTheCap, ", twice %c,"},
    {Kind::kOnePastTheLen, ", len + 1 as its cap was 0,"},
    {Kind::kNowRefersTo, "%v now refers to %b"},
    {Kind::kGoneViews, "%j is gone", "%j are gone"},
};

// A row for every kind, in the kinds' order, so that a kind is its row's index.
constexpr bool InKindOrder()
{
    for (std::size_t i = 0; i < std::size(kSentenceWording); ++i) {
        if (kSentenceWording[i].kind != static_cast<Kind>(i)) {
            return false;
        }
    }
    return kSentenceWording[std::size(kSentenceWording) - 1].kind == Kind::kGoneViews;
}
static_assert(InKindOrder());

// The letters the patterns fill, each a case of SentenceWords::Fill, and the
// percent sign that FilledPattern itself writes for "%%".
constexpr std::string_view kLetters = "rvVwWjJb#ncfmszhtolLCRFky%";

constexpr bool LettersKnown(std::string_view pattern)
{
    for (std::size_t at = pattern.find('%'); at != std::string_view::npos; at = pattern.find('%', at + 2)) {
        if (at + 1 == pattern.size() || kLetters.find(pattern[at + 1]) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

constexpr bool PatternsKnown()
{
    return std::ranges::all_of(kSentenceWording, [](const SentenceWording& row) {
        return LettersKnown(row.one) && LettersKnown(row.many);
    });
}
static_assert(PatternsKnown());

std::string InLine(const std::vector<std::string>& clauses)
{
    std::string all;
    for (const std::string& clause : clauses) {
        all += clause;
    }
    return all;
}

class SentenceWords {
public:
    explicit SentenceWords(bool named) : framesNamed(named) {}

    [[nodiscard]] std::string Of(const Sentence& sentence) const
    {
        const SentenceWording& row = kSentenceWording[static_cast<std::size_t>(sentence.kind)];
        const std::string_view pattern = sentence.views.size() > 1 && !row.many.empty() ? row.many : row.one;
        return FilledPattern(pattern, [this, &sentence](char what) { return Fill(sentence, what); });
    }

private:
    [[nodiscard]] std::string Fill(const Sentence& sentence, char what) const
    {
        switch (what) {
        case 'r':
            return sentence.routine;
        case 'v':
        case 'V':
        case 'w':
        case 'W':
            return Named(sentence.views.at(what == 'v' || what == 'V' ? 0 : 1), what == 'v' || what == 'w');
        case 'j':
        case 'J':
            return JoinedViews(sentence.views, what == 'j');
        case 'b':
            return BlockName(sentence.block);
        case '#':
            return std::to_string(sentence.block);
        case 'n':
            return std::to_string(sentence.len);
        case 'c':
            return std::to_string(sentence.cap);
        case 'f':
            return std::to_string(sentence.was);
        case 'm':
            return sentence.len - sentence.was == 1 ? "one" : std::to_string(sentence.len - sentence.was);
        case 's':
            return std::to_string(sentence.slot);
        case 'z':
            return Count(sentence.slots, "slot");
        case 'h':
            return Count(sentence.texts, "text");
        case 't':
            return SentenceText(sentence.text);
        case 'o':
            return SentenceText(sentence.oldText);
        case 'l':
            return ShownLine(sentence.text);
        case 'L':
            return LenCap(sentence.len, sentence.cap);
        case 'C':
            return LenCapBlock(
                {.frame = {}, .name = {}, .len = sentence.len, .cap = sentence.cap, .block = sentence.block});
        case 'R':
            return RoomClause(Fill(sentence, 'v'), sentence.len, sentence.cap);
        case 'F':
            return FullClause(Fill(sentence, 'v'), sentence.cap);
        case 'k':
            return InLine(WordedClauses(sentence));
        case 'y':
            return sentence.clauses.empty() ? "" : " (" + Joined(WordedClauses(sentence)) + ")";
        default:
            return {};
        }
    }

    [[nodiscard]] std::string JoinedViews(const std::vector<ViewRef>& views, bool withFrames) const
    {
        std::vector<std::string> names(views.size());
        std::ranges::transform(views, names.begin(),
                               [withFrames, this](const ViewRef& view) { return Named(view, withFrames); });
        return Joined(names);
    }

    [[nodiscard]] std::vector<std::string> WordedClauses(const Sentence& sentence) const
    {
        std::vector<std::string> worded(sentence.clauses.size());
        std::ranges::transform(sentence.clauses, worded.begin(),
                               [this](const Sentence& clause) { return Of(clause); });
        return worded;
    }

    [[nodiscard]] std::string Named(const ViewRef& view, bool withFrame) const
    {
        return ::Named(view, withFrame && framesNamed);
    }

    bool framesNamed;
};

}  // namespace

std::vector<std::string> Worded(const NarrationPlan& plan)
{
    const SentenceWords words(plan.framesNamed);
    std::vector<std::string> worded(plan.sentences.size());
    std::ranges::transform(plan.sentences, worded.begin(),
                           [&words](const Sentence& sentence) { return words.Of(sentence); });
    return worded;
}
