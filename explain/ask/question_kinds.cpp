/*
 * Turns a recorded step into the words of its questions: one table row per kind, each a set of
 * plain functions over the step. A row's asked function decides whether the kind applies; its
 * answer function then reduces the real outcome, and that of a wrong rule, to a comparable Answer.
 * The words functions print such a value as an option, while would, reason, is and also supply the
 * clauses OptionWhy joins into a sentence. An Answer must therefore go back only to the row that
 * made it. The functions change nothing in the step.
 */
#include "question_kinds.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "string_slice.h"
#include "vocabulary.h"

namespace {

// "a new block of 4 slots", "of 1 slot".
std::string NewBlockOf(std::int64_t slots) { return "a new block of " + Count(slots, "slot"); }

// The block a full view grows into, with the rule that sized it where the
// recorded block has the rule's slots: twice the cap, or one more than len
// where the cap was 0.
std::string GrownBlockOf(const NewBlockFact& grown)
{
    // The caller must pass a fact whose grownFrom is set, as AppendReason does by searching for
    // one.
    const ViewState& from = *grown.grownFrom;
    // The rule is quoted only when it accounts for the recorded size. A full view of cap 4 that
    // grew into 8 slots reads "a new block of twice the cap, 8 slots"; had the record 6 slots, the
    // words would be just "a new block of 6 slots".
    if (grown.slots != GrownBlockSlots(from.len, from.cap)) {
        return NewBlockOf(grown.slots);
    }
    const std::string slots = Count(grown.slots, "slot");
    // Doubling a cap of 0 would give 0, so that case is worded from len: len 0 and cap 0 give one
    // slot.
    return from.cap == 0 ? "a new block of one slot more than len " + std::to_string(from.len) + ", " + slots
                         : "a new block of twice the cap, " + slots;
}

// A list writes several texts at once, so the write question words it in the plural and names no
// slot.
bool Lists(const AskedStep& step) { return step.statement.operation == Operation::kMakeList; }

// A routine's append counts as well as a plain one, so both get the question of which views show
// the text.
bool Appends(const AskedStep& step)
{
    return step.statement.operation == Operation::kAppend ||
           step.statement.operation == Operation::kGrowSlice;
}

// A view of main's, with its frame where the step has two.
std::string MainNamed(const AskedStep& step, const std::string& name)
{
    return Named(MainView(name), step.facts.call.has_value());
}

// The text the step appends, as a sentence quotes it.
std::string Text(const AskedStep& step) { return SentenceText(step.statement.arguments.back().text); }

// Explains an append by the room its view had before the step: with len below cap the text fits in
// the same block, otherwise the view is full and the clause goes on to the block it grew into.
std::string AppendReason(const AskedStep& step)
{
    // The view is looked up among main's, in the memory before the step, since the step itself may
    // change its len and cap. For a routine's append this is the view passed, whose numbers the
    // routine's copy starts with.
    const ViewState* appended =
        FindView(step.record.before, {std::string(kMainFrame), step.statement.arguments[0].text, 0, 0, 0});
    // Without the view there are no numbers to quote, so the general rule stands alone.
    if (appended == nullptr) {
        return "Append follows its view's len and cap";
    }
    // In a routine's append it is the copy that grows, so the clause names the copy and not main's
    // view. This reads facts.call, which must be set for that operation.
    const std::string name = step.statement.operation == Operation::kGrowSlice
                                 ? step.facts.call->routine + "'s copy"
                                 : MainNamed(step, appended->name);
    if (appended->len < appended->cap) {
        return RoomClause(name, appended->len, appended->cap);
    }
    const std::vector<NewBlockFact>& made = step.facts.change.newBlocks;
    // A step may make blocks for other reasons; only one grown from a view explains this append.
    // If none is recorded, the sentence ends in a plain "a new block".
    const auto grown =
        std::ranges::find_if(made, [](const NewBlockFact& block) { return block.grownFrom.has_value(); });
    return FullClause(name, appended->cap) + " " +
           (grown != made.end() ? GrownBlockOf(*grown) : "a new block");
}

// What a PrintLine prints each view as: the views as they really are, which
// a rule held since an earlier step has made otherwise.
std::string PrintReason(const AskedStep& step)
{
    std::vector<std::string> views;
    for (const Argument& argument : step.statement.arguments) {
        const ViewState* view =
            argument.kind == Argument::Kind::kName
                ? FindView(step.record.before, {std::string(kMainFrame), argument.text, 0, 0, 0})
                : nullptr;
        // An argument that is no name, or names no view of main's, leaves this empty and is
        // skipped below.
        const std::string named =
            view != nullptr ? MainNamed(step, view->name) + " is " + LenCapBlock(*view) : "";
        // A view passed twice, as in printing the same name two times, is described once.
        if (view != nullptr && std::ranges::find(views, named) == views.end()) {
            views.push_back(named);
        }
    }
    return "PrintLine prints each view up to its len" +
           (views.empty() ? "" : ", and " + Joined(views) + " here");
}

// The real rule of the statement that decides what it does to memory.
std::string StatementReason(const AskedStep& step)
{
    // For a statement that prints or assigns, the same reason serves several kinds of question, so
    // it speaks of the operation and not of what was asked.
    switch (step.statement.operation) {
    case Operation::kMakeList:
        return "MakeList puts its texts in a new block";
    case Operation::kCopy:
        return "a copy shares the block of the view it copies";
    case Operation::kPrefix:
        return "Prefix keeps the view's block and cap";
    case Operation::kAppend:
    case Operation::kGrowSlice:
        return AppendReason(step);
    case Operation::kUpdateSlice:
        return "UpdateSlice prints its own copy, cut before the first " + Text(step) +
               " in it if there is one";
    case Operation::kPrintLine:
        return PrintReason(step);
    }
    return "";
}

// What the step prints.

std::optional<Answer> PrintedAnswerOf(const AskedStep& step, const StepOutcome& outcome)
{
    // Either way no line is printed, but the flag is kept so that the two causes stay different
    // answers with different words. Where both hold, the block gone is the one told.
    if (outcome.fails || outcome.blockGone) {
        return PrintedAnswer{std::nullopt, outcome.blockGone};
    }
    // The model knows the texts only in a whole run; one step alone prints
    // what the record did.
    return PrintedAnswer{outcome.printed ? outcome.printed : step.record.printed};
}

std::string PrintedWords(const AskedStep& /*step*/, const Answer& answer, Opening /*opening*/)
{
    // std::get throws if the answer holds another alternative, so only this kind's own answers may
    // come here.
    const auto& printed = std::get<PrintedAnswer>(answer);
    if (printed.line) {
        return ShownLine(*printed.line);
    }
    return printed.blockGone ? "Nothing: the step stops, as a view it reads is over a block gone"
                             : "Nothing: the append stops with an error";
}

std::string PrintedWould(const AskedStep& step, const Answer& wrong)
{
    const auto& printed = std::get<PrintedAnswer>(wrong);
    if (printed.line) {
        return "it would print " + PrintedWords(step, wrong, Opening::kSentence);
    }
    return printed.blockGone ? "the step would stop, as a view it reads would be over a block gone"
                             : "the append would stop with an error, and the step would print nothing";
}

// Where the text goes.

std::optional<Answer> WriteAnswerOf(const AskedStep& step, const StepOutcome& outcome)
{
    // A failed append is an answer in itself, a WriteAnswer with nothing in it, which WriteWords
    // words as "Nowhere". An outcome that simply writes nothing gives no answer, and so no option.
    if (outcome.fails) {
        // A step that prints: the question of what it prints tells it.
        return step.record.printed ? std::nullopt : std::optional<Answer>(WriteAnswer{});
    }
    return outcome.write ? std::optional<Answer>(WriteAnswer{outcome.write}) : std::nullopt;
}

std::string WriteWords(const AskedStep& step, const Answer& answer, Opening opening)
{
    const std::optional<WriteOutcome>& write = std::get<WriteAnswer>(answer).write;
    if (!write) {
        return "Nowhere: the append stops with an error";
    }
    const std::string into = opening == Opening::kOption ? "Into " : "into ";
    // Number 0 marks a block the step made, which has no name yet and is told by its size. A block
    // marked kNoSuchBlock would count as there too, but Nameable drops such answers before they
    // are worded.
    const bool there = write->block.number != 0;
    const std::string block = there ? BlockName(write->block.number) : NewBlockOf(write->block.slots);
    // The list case comes first because its texts fill a run of slots, so no single slot is named.
    // A block already there holds texts, which the list would replace.
    if (Lists(step)) {
        return into + block + (there ? ", over its texts" : "");
    }
    if (write->pastCap) {
        // The slot a rule that never grows would write: one the block does
        // not have, so named by where it would be.
        return into + "the slot just past the end of " + block;
    }
    return into + "slot " + std::to_string(write->slot) + " of " + block;
}

std::string WriteWould(const AskedStep& step, const Answer& wrong)
{
    if (!std::get<WriteAnswer>(wrong).write) {
        return "the append would stop with an error";
    }
    // The words are asked for as part of a sentence, which gives "into" in lower case after "would
    // go".
    return (Lists(step) ? "the texts" : Text(step)) + " would go " +
           WriteWords(step, wrong, Opening::kSentence);
}

std::string WriteIs(const AskedStep& step, const Answer& right)
{
    return (Lists(step) ? "they go " : "it goes ") + WriteWords(step, right, Opening::kSentence);
}

// Which views show the text written.

std::optional<Answer> SeenByAnswerOf(const AskedStep& /*step*/, const StepOutcome& outcome)
{
    // An empty list of views is a real answer, "no view", and differs from the missing answer of a
    // failed append.
    return outcome.fails ? std::nullopt : std::optional<Answer>(SeenByAnswer{outcome.seenBy});
}

std::string SeenByWords(const AskedStep& step, const Answer& answer, Opening opening)
{
    const std::vector<ViewRef>& views = std::get<SeenByAnswer>(answer).views;
    // Only this case depends on where the words stand, as views' names keep their own spelling at
    // the start of an option.
    if (views.empty()) {
        return opening == Opening::kOption ? "No view" : "no view";
    }
    std::vector<std::string> names;
    std::ranges::transform(views, std::back_inserter(names),
                           [&step](const ViewRef& view) { return Named(view, step.facts.call.has_value()); });
    return Joined(names);
}

// What a view is after the step.

std::optional<Answer> ViewAnswerOf(const std::optional<ViewOutcome>& view)
{
    // Only the block's number is kept, not a new block's size, so rules that differ in that size
    // alone give the same answer and share one option.
    return view ? std::optional<Answer>(ViewAnswer{view->len, view->cap, view->block.number}) : std::nullopt;
}

std::string ViewWords(const AskedStep& /*step*/, const Answer& answer, Opening /*opening*/)
{
    const auto& view = std::get<ViewAnswer>(answer);
    return LenCap(view.len, view.cap) + ", " + (view.block != 0 ? BlockName(view.block) : "a new block");
}

std::string ViewIs(const AskedStep& step, const Answer& right)
{
    return "it is " + ViewWords(step, right, Opening::kSentence);
}

// The name of main's view passed to the routine; the step must be a call. From here on the
// function hides the type of the same name, so code that needs the type, like PrintReason, has to
// stand above it.
const std::string& Argument(const AskedStep& step) { return step.facts.call->argument.name; }

// Whether a view showed the text the step appends, before it.
bool ShownBefore(const AskedStep& step)
{
    const std::string& text = step.statement.arguments.back().text;
    return std::ranges::any_of(step.record.before.texts, [&](const SlotText& slot) {
        return slot.text == text &&
               std::ranges::any_of(step.record.before.views, [&slot](const ViewState& view) {
                   // A view shows slots 0 to len - 1. Text in slot 2 is shown by a view of len 3
                   // over that block, but not by one of len 2, which leaves it in memory unseen.
                   return view.block == slot.block && view.len > slot.slot;
               });
    });
}

// What a routine's append wrote into a block it shares with the caller, and
// which of the caller's views show it: all the caller can see of the call.
std::string SharedWrite(const AskedStep& step)
{
    const std::optional<WriteOutcome>& write = step.real.write;
    // A write into a new block cannot be seen through the caller's views, so there is nothing to
    // add; OptionWhy leaves out an empty sentence.
    if (!write || write->block.number == 0) {
        return "";
    }
    std::vector<std::string> seen;
    for (const ViewRef& view : step.real.seenBy) {
        // The routine's own copy is left out: it is gone once the routine returns, and the
        // sentence is about what the caller sees.
        if (view.frame != step.facts.call->routine) {
            seen.push_back(Named(view, true));
        }
    }
    const std::string written = "But " + step.facts.call->routine + " writes " + Text(step) + " into slot " +
                                std::to_string(write->slot) + " of " + BlockName(write->block.number);
    // The write may land past the len of the caller's views. If main's only view over the block
    // has len 2 and the routine writes slot 2, the block has changed but no view of main's shows
    // it.
    if (seen.empty()) {
        return written + ", which no view of " + std::string(kMainFrame) + "'s shows";
    }
    // Returned without its full stop, which OptionWhy adds.
    return written + ", which " + Joined(seen) + (seen.size() == 1 ? " shows" : " show");
}

// The order matters beyond layout: QuestionsOf walks the rows from the top and stops at
// kMostQuestions, so an earlier kind takes a place before a later one. The lambdas must capture
// nothing, as the fields are plain function pointers.
const QuestionKindRow kKinds[]{
    {
        .kind = Question::Kind::kPrinted,
        .asked = [](const AskedStep& step) { return step.record.printed.has_value(); },
        .answer = PrintedAnswerOf,
        .prompt = [](const AskedStep&) { return std::string("What does this step print?"); },
        .words = PrintedWords,
        .would = PrintedWould,
        .reason = StatementReason,
        .is =
            [](const AskedStep& step, const Answer& right) {
                return "it prints " + PrintedWords(step, right, Opening::kSentence);
            },
    },
    {
        .kind = Question::Kind::kWrite,
        .asked =
            [](const AskedStep& step) {
                // An empty list has no texts to put anywhere.
                return step.real.write.has_value() && !(Lists(step) && step.statement.arguments.empty());
            },
        .answer = WriteAnswerOf,
        .prompt =
            [](const AskedStep& step) {
                return Lists(step) ? std::string("Where do the list's texts go?")
                                   : "Where does Append write " + Text(step) + "?";
            },
        .words = WriteWords,
        .would = WriteWould,
        .reason = StatementReason,
        .is = WriteIs,
    },
    {
        .kind = Question::Kind::kSeenBy,
        .asked = [](const AskedStep& step) { return step.real.write.has_value() && Appends(step); },
        .answer = SeenByAnswerOf,
        .prompt =
            [](const AskedStep& step) {
                // Where a view shows the text already, "show it" would be
                // true of that slot too: the slot written is named instead.
                return ShownBefore(step) ? "Which views show the slot Append writes " + Text(step) + " into?"
                                         : "Which views show " + Text(step) + " once it is written?";
            },
        .words = SeenByWords,
        .would =
            [](const AskedStep& step, const Answer& wrong) {
                return SeenByWords(step, wrong, Opening::kSentence) + " would show it";
            },
        .reason = StatementReason,
        .is =
            [](const AskedStep& step, const Answer& right) {
                return SeenByWords(step, right, Opening::kSentence) +
                       (std::get<SeenByAnswer>(right).views.size() == 1 ? " shows it" : " show it");
            },
    },
    {
        .kind = Question::Kind::kCaller,
        .asked = [](const AskedStep& step) { return step.real.caller.has_value(); },
        .answer =
            [](const AskedStep&, const StepOutcome& outcome) {
                // A failed append stops the step before the routine returns, so there is no view
                // after the call to describe.
                return outcome.fails ? std::nullopt : ViewAnswerOf(outcome.caller);
            },
        .prompt =
            [](const AskedStep& step) {
                return "What is " + MainNamed(step, Argument(step)) + " once " + step.facts.call->routine +
                       " returns?";
            },
        .words = ViewWords,
        .would =
            [](const AskedStep& step, const Answer& wrong) {
                return MainNamed(step, Argument(step)) + " would be " +
                       ViewWords(step, wrong, Opening::kSentence);
            },
        .reason =
            [](const AskedStep& step) {
                // The reason is about the call and not the statement inside it, because what the
                // routine does to its copy leaves the caller's view as it was. SharedWrite then
                // adds the write that does reach a shared block.
                return step.facts.call->routine + " changes only its own copy's len, cap and block";
            },
        .is =
            [](const AskedStep& step, const Answer& right) {
                // The whole view is compared before and after, so "still" is said only if nothing
                // in it changed.
                const bool kept = step.facts.call->argumentNow == step.facts.call->argument;
                return MainNamed(step, Argument(step)) + (kept ? " is still " : " is ") +
                       ViewWords(step, right, Opening::kSentence);
            },
        .also = SharedWrite,
    },
    {
        .kind = Question::Kind::kAssigned,
        .asked = [](const AskedStep& step) { return step.real.assigned.has_value(); },
        .answer =
            [](const AskedStep&, const StepOutcome& outcome) {
                // With a failed append the assignment never takes place, so the rule offers no
                // view here.
                return outcome.fails ? std::nullopt : ViewAnswerOf(outcome.assigned);
            },
        .prompt =
            [](const AskedStep& step) {
                return "What is " + MainNamed(step, step.statement.target) + " after this step?";
            },
        .words = ViewWords,
        .would =
            [](const AskedStep& step, const Answer& wrong) {
                return MainNamed(step, step.statement.target) + " would be " +
                       ViewWords(step, wrong, Opening::kSentence);
            },
        .reason = StatementReason,
        .is = ViewIs,
    },
};

}  // namespace

// The span looks into a table that lives as long as the program, so callers may keep it and the
// rows' addresses.
std::span<const QuestionKindRow> QuestionKinds() { return kKinds; }

const QuestionKindRow& KindRow(Question::Kind kind)
{
    const auto* const row = std::ranges::find(kKinds, kind, &QuestionKindRow::kind);
    // Each kind asked for must have a row in the table: the search gives the end otherwise, which
    // must not be read.
    assert(row != std::end(kKinds));
    return *row;
}
