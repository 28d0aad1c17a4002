#include "questions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "quoted_text.h"

namespace {

// A text in a question, quoted, and a printed line, at most this wide.
constexpr std::size_t kTextColumns = 24;
constexpr std::size_t kLineColumns = 60;

const NewBlockFact* NewBlock(const StepFacts& facts, int block)
{
    const auto found = std::ranges::find(facts.change.newBlocks, block, &NewBlockFact::block);
    return found == facts.change.newBlocks.end() ? nullptr : &*found;
}

// A block of the step's memory as an outcome names it.
BlockOutcome BlockOf(const StepFacts& facts, int block)
{
    const NewBlockFact* made = NewBlock(facts, block);
    return made != nullptr ? BlockOutcome{0, made->slots} : BlockOutcome{block, 0};
}

ViewOutcome ViewOf(const StepFacts& facts, const ViewState& view)
{
    return {view.len, view.cap, BlockOf(facts, view.block)};
}

// What the step really did, read off its record and facts.
StepOutcome RealOutcome(const StepRecord& step, const StepFacts& facts)
{
    StepOutcome real;
    const Statement& statement = *step.statement;
    if (statement.operation == Operation::kMakeList) {
        for (const NewBlockFact& made : facts.change.newBlocks) {
            if (!made.grownFrom) {
                real.write = WriteOutcome{{0, made.slots}, 0, false};
            }
        }
    } else if (!facts.change.writes.empty()) {
        const WriteFact& write = facts.change.writes.front();
        real.write = WriteOutcome{BlockOf(facts, write.block), write.slot, false};
        for (const ViewState& view : step.Shown().views) {
            if (view.block == write.block && view.len > write.slot) {
                real.seenBy.push_back(view.frame + " " + view.name);
            }
        }
    }
    if (facts.call && facts.call->argumentNow) {
        real.caller = ViewOf(facts, *facts.call->argumentNow);
    }
    if (!statement.target.empty()) {
        const ViewState* assigned = FindView(step.after, {"main", statement.target, 0, 0, 0});
        if (assigned != nullptr) {
            real.assigned = ViewOf(facts, *assigned);
        }
    }
    return real;
}

std::string Number(std::int64_t n) { return std::to_string(n); }

// An answer inside a sentence: its first word small where it is one of the
// questions' own ("Into", "No view", ...), not a name.
std::string Lowered(std::string answer)
{
    if (answer.starts_with("Into") || answer.starts_with("No")) {
        answer.front() = static_cast<char>(answer.front() - 'A' + 'a');
    }
    return answer;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return joined;
}

class Asker {
public:
    Asker(const StepRecord& step, const StepFacts& facts)
        : step_(step), facts_(facts), statement_(*step.statement), real_(RealOutcome(step, facts))
    {
        if (facts.call) {
            const std::vector<ViewState>& views = step.Shown().views;
            const auto copy = std::ranges::find(views, facts.call->routine, &ViewState::frame);
            if (copy != views.end()) {
                routineCopy_ = *copy;
            }
        }
        baseline_ = OutcomeUnder(std::nullopt, statement_, step.before, routineCopy_);
    }

    std::vector<Question> Ask()
    {
        std::vector<Question> questions;
        if (!baseline_) {
            return questions;
        }
        const bool appends =
            statement_.operation == Operation::kAppend || statement_.operation == Operation::kGrowSlice;
        for (const Question::Kind kind :
             {Question::Kind::kPrinted, Question::Kind::kWrite, Question::Kind::kSeenBy,
              Question::Kind::kCaller, Question::Kind::kAssigned}) {
            const bool asks = kind == Question::Kind::kPrinted  ? step_.printed.has_value()
                              : kind == Question::Kind::kWrite  ? real_.write.has_value()
                              : kind == Question::Kind::kSeenBy ? real_.write.has_value() && appends
                              : kind == Question::Kind::kCaller ? real_.caller.has_value()
                                                                : real_.assigned.has_value();
            if (!asks || questions.size() == kMostQuestions) {
                continue;
            }
            Question question = Ask(kind);
            if (question.options.size() >= 2) {
                // The right one, asked first, moves to a place the step and
                // the question pick.
                const std::size_t place =
                    (static_cast<std::size_t>(step_.index) + questions.size()) % question.options.size();
                std::swap(question.options.front(), question.options[place]);
                questions.push_back(std::move(question));
            }
        }
        return questions;
    }

private:
    // The outcome's answer to the question, in words; equal words, equal
    // answers.
    [[nodiscard]] std::string Answer(Question::Kind kind, const StepOutcome& outcome) const
    {
        switch (kind) {
        case Question::Kind::kPrinted:
            return outcome.fails ? "Nothing: the append stops with an error" : PrintedLine();
        case Question::Kind::kWrite:
            return outcome.fails ? "Nowhere: the append stops with an error" : Where(*outcome.write);
        case Question::Kind::kSeenBy:
            return outcome.fails ? "" : Seen(outcome.seenBy);
        case Question::Kind::kCaller:
            return outcome.fails ? "" : Held(*outcome.caller);
        case Question::Kind::kAssigned:
            return outcome.fails ? "" : Held(*outcome.assigned);
        }
        return "";
    }

    // Whether the misconception's outcome bears on the question: what it
    // gives differs from what the real rules give the same model.
    [[nodiscard]] bool Bears(Question::Kind kind, const StepOutcome& outcome) const
    {
        if (outcome.fails != baseline_->fails) {
            return kind == Question::Kind::kPrinted || (kind == Question::Kind::kWrite && !step_.printed);
        }
        switch (kind) {
        case Question::Kind::kPrinted:
            return false;
        case Question::Kind::kWrite:
            return outcome.write != baseline_->write;
        case Question::Kind::kSeenBy:
            return outcome.seenBy != baseline_->seenBy;
        case Question::Kind::kCaller:
            return outcome.caller != baseline_->caller;
        case Question::Kind::kAssigned:
            return outcome.assigned != baseline_->assigned;
        }
        return false;
    }

    Question Ask(Question::Kind kind)
    {
        Question question{kind, Prompt(kind), {{Answer(kind, real_), true, real_, std::nullopt, ""}}};
        for (const MisconceptionRow& row : kMisconceptions) {
            if (question.options.size() == kMostOptions) {
                break;
            }
            const std::optional<StepOutcome> outcome =
                OutcomeUnder(row.misconception, statement_, step_.before, routineCopy_);
            if (!outcome || !Bears(kind, *outcome)) {
                continue;
            }
            std::string text = Answer(kind, *outcome);
            if (text.empty() ||
                std::ranges::find(question.options, text, &QuestionOption::text) != question.options.end()) {
                continue;
            }
            std::string why = "If " + std::string(row.name) + ", " + Would(kind, text) + ". In fact " +
                              Reason(kind) + ": " + Is(kind, question.options.front().text) + ".";
            question.options.push_back({std::move(text), false, *outcome, row.misconception, std::move(why)});
        }
        return question;
    }

    [[nodiscard]] std::string Prompt(Question::Kind kind) const
    {
        switch (kind) {
        case Question::Kind::kPrinted:
            return "What does this step print?";
        case Question::Kind::kWrite:
            return statement_.operation == Operation::kMakeList ? "Where do the list's texts go?"
                                                                : "Where does Append write " + Text() + "?";
        case Question::Kind::kSeenBy:
            return "Which views show " + Text() + " once it is written?";
        case Question::Kind::kCaller:
            return "What is " + Named("main", facts_.call->argument.name) + " once " + facts_.call->routine +
                   " returns?";
        case Question::Kind::kAssigned:
            return "What is " + Named("main", statement_.target) + " after this step?";
        }
        return "";
    }

    // What the wrong rule would make of the step, and what the step is.
    [[nodiscard]] std::string Would(Question::Kind kind, const std::string& answer) const
    {
        const std::string lower = Lowered(answer);
        switch (kind) {
        case Question::Kind::kPrinted:
            return "the append would stop with an error, and the step would print nothing";
        case Question::Kind::kWrite:
            return answer.starts_with("Nowhere") ? "the append would stop with an error"
                                                 : Written() + " would go " + lower;
        case Question::Kind::kSeenBy:
            return lower + " would show it";
        case Question::Kind::kCaller:
            return Named("main", facts_.call->argument.name) + " would be " + answer;
        case Question::Kind::kAssigned:
            return Named("main", statement_.target) + " would be " + answer;
        }
        return "";
    }

    [[nodiscard]] std::string Written() const
    {
        return statement_.operation == Operation::kMakeList ? "the texts" : Text();
    }

    [[nodiscard]] std::string Is(Question::Kind kind, const std::string& answer) const
    {
        const std::string lower = Lowered(answer);
        switch (kind) {
        case Question::Kind::kPrinted:
            return "it prints " + answer;
        case Question::Kind::kWrite:
            return (statement_.operation == Operation::kMakeList ? "they go " : "it goes ") + lower;
        case Question::Kind::kSeenBy:
            return lower + (real_.seenBy.size() == 1 ? " shows it" : " show it");
        case Question::Kind::kCaller:
        case Question::Kind::kAssigned:
            return "it is " + answer;
        }
        return "";
    }

    // The real rule that decides the answer, with this step's numbers.
    [[nodiscard]] std::string Reason(Question::Kind kind) const
    {
        if (kind == Question::Kind::kCaller) {
            return facts_.call->routine + " changes only its own copy of " +
                   Named("main", facts_.call->argument.name);
        }
        switch (statement_.operation) {
        case Operation::kMakeList:
            return "MakeList puts its texts in a new block";
        case Operation::kCopy:
            return "a copy shares the block of the view it copies";
        case Operation::kPrefix:
            return "Prefix keeps the view's block and cap";
        case Operation::kAppend:
        case Operation::kGrowSlice:
            return AppendReason();
        case Operation::kUpdateSlice:
        case Operation::kPrintLine:
            break;
        }
        return "";
    }

    [[nodiscard]] std::string AppendReason() const
    {
        const bool call = statement_.operation == Operation::kGrowSlice;
        const ViewState* appended = FindView(step_.before, {"main", statement_.arguments[0].text, 0, 0, 0});
        if (appended == nullptr) {
            return "Append follows its view's len and cap";
        }
        const std::string name = call ? facts_.call->routine + "'s copy" : Named("main", appended->name);
        if (appended->len < appended->cap) {
            return name + " has room (len " + Number(appended->len) + " < cap " + Number(appended->cap) + ")";
        }
        const auto grown = std::ranges::find_if(
            facts_.change.newBlocks, [](const NewBlockFact& made) { return made.grownFrom.has_value(); });
        return name + " is full (len = cap = " + Number(appended->cap) + "), so Append makes a new block" +
               (grown != facts_.change.newBlocks.end() ? " of " + Number(grown->slots) + " slots" : "");
    }

    [[nodiscard]] std::string Named(const std::string& frame, const std::string& name) const
    {
        return (facts_.call ? frame + "'s " : "") + "`" + name + "`";
    }

    [[nodiscard]] std::string Text() const
    {
        return ShortQuotedText(statement_.arguments.back().text, kTextColumns);
    }

    [[nodiscard]] std::string PrintedLine() const
    {
        std::string_view line = *step_.printed;
        line.remove_suffix(line.ends_with('\n') ? 1 : 0);
        return ShortenedMiddle(line, kLineColumns);
    }

    [[nodiscard]] static std::string Held(const ViewOutcome& view)
    {
        return "len " + Number(view.len) + ", cap " + Number(view.cap) + ", " +
               (view.block.number != 0 ? "block " + Number(view.block.number) : std::string("a new block"));
    }

    [[nodiscard]] std::string Where(const WriteOutcome& write) const
    {
        const std::string block = write.block.number != 0
                                      ? "block " + Number(write.block.number)
                                      : "a new block of " + Number(write.block.slots) + " slots";
        if (statement_.operation == Operation::kMakeList) {
            return "Into " + block + (write.block.number != 0 ? ", over its texts" : "");
        }
        return "Into slot " + Number(write.slot) + " of " + block +
               (write.pastCap ? ", past the view's cap" : "");
    }

    [[nodiscard]] std::string Seen(std::vector<std::string> views) const
    {
        if (views.empty()) {
            return "No view";
        }
        for (std::string& view : views) {
            const std::size_t space = view.find(' ');
            view = Named(view.substr(0, space), view.substr(space + 1));
        }
        return Joined(views);
    }

    const StepRecord& step_;
    const StepFacts& facts_;
    const Statement& statement_;
    StepOutcome real_;
    std::optional<ViewState> routineCopy_;
    std::optional<StepOutcome> baseline_;
};

}  // namespace

std::vector<Question> QuestionsOf(const StepRecord& step, const StepFacts& facts)
{
    if (step.statement == nullptr) {
        return {};
    }
    return Asker(step, facts).Ask();
}
