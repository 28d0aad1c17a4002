#include "misconceptions.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "string_slice.h"

namespace {

// A view of the model: its numbers, and its block as an outcome names it.
struct ModelView {
    ViewRef ref;
    ViewOutcome view;
};

// The view's real growth when full.
std::int64_t Grown(const ViewOutcome& view) { return GrownBlockSlots(view.len, view.cap); }

struct Appended {
    bool fails = false;
    WriteOutcome write;
    ViewOutcome result;
};

// Append of one text to the view, by the real rules but for the one the
// misconception changes.
Appended AppendTo(const ViewOutcome& view, const std::optional<Misconception>& rule)
{
    const auto in = [&view](BlockOutcome block, bool pastCap) {
        return WriteOutcome{block, view.len, pastCap};
    };
    const auto grown = [&](std::int64_t slots) {
        const BlockOutcome block{0, slots};
        return Appended{false, in(block, false), {view.len + 1, slots, block}};
    };
    if (view.len < view.cap) {
        if (rule == Misconception::kAppendAlwaysNewBlock) {
            return grown(Grown(view));
        }
        return {false, in(view.block, false), {view.len + 1, view.cap, view.block}};
    }
    if (rule == Misconception::kAppendWritesPastCap) {
        return {false, in(view.block, true), {view.len + 1, view.len + 1, view.block}};
    }
    if (rule == Misconception::kAppendFailsWhenFull) {
        return {true, {}, view};
    }
    return grown(rule == Misconception::kGrowsByOne ? view.len + 1 : Grown(view));
}

class Model {
public:
    Model(const MemoryState& before, const std::optional<Misconception>& rule) : rule_(rule)
    {
        std::ranges::transform(before.views, std::back_inserter(views_), [](const ViewState& view) {
            return ModelView{RefOf(view), {view.len, view.cap, {view.block, 0}}};
        });
    }

    [[nodiscard]] std::optional<ViewOutcome> Main(const std::string& name) const
    {
        const auto found = std::ranges::find(views_, MainView(name), &ModelView::ref);
        return found == views_.end() ? std::nullopt : std::optional(found->view);
    }

    void Assign(const std::string& name, const ViewOutcome& view)
    {
        const auto found = std::ranges::find(views_, MainView(name), &ModelView::ref);
        if (found == views_.end()) {
            views_.push_back({MainView(name), view});
        } else {
            found->view = view;
        }
    }

    // The views that show the slot written.
    [[nodiscard]] std::vector<ViewRef> SeenBy(const WriteOutcome& write) const
    {
        std::vector<ViewRef> seen;
        for (const ModelView& held : views_) {
            if (held.view.block == write.block && held.view.len > write.slot) {
                seen.push_back(held.ref);
            }
        }
        return seen;
    }

    std::optional<StepOutcome> Run(const Statement& statement, const std::optional<ViewState>& routineCopy)
    {
        switch (statement.operation) {
        case Operation::kMakeList:
            return MakeList(statement);
        case Operation::kCopy:
        case Operation::kPrefix:
            return CopyOrPrefix(statement);
        case Operation::kAppend:
            return Append(statement);
        case Operation::kUpdateSlice:
        case Operation::kGrowSlice:
            return Call(statement, routineCopy);
        case Operation::kPrintLine:
            break;
        }
        return std::nullopt;
    }

private:
    [[nodiscard]] StepOutcome MakeList(const Statement& statement) const
    {
        const auto texts = static_cast<std::int64_t>(statement.arguments.size());
        const std::optional<ViewOutcome> was = Main(statement.target);
        const BlockOutcome block =
            rule_ == Misconception::kAssignOverwritesBlock && was ? was->block : BlockOutcome{0, texts};
        StepOutcome outcome;
        outcome.write = WriteOutcome{block, 0, false};
        outcome.assigned = ViewOutcome{texts, texts, block};
        return outcome;
    }

    [[nodiscard]] std::optional<StepOutcome> CopyOrPrefix(const Statement& statement) const
    {
        const std::vector<Argument>& arguments = statement.arguments;
        const std::optional<ViewOutcome> source = Main(arguments[0].text);
        if (!source) {
            return std::nullopt;
        }
        ViewOutcome made = *source;
        if (statement.operation == Operation::kCopy) {
            if (rule_ == Misconception::kCopyCopiesBlock) {
                made.block = {0, source->cap};
            }
        } else if (rule_ == Misconception::kPrefixCopiesSlots) {
            made = {arguments[1].count, arguments[1].count, {0, arguments[1].count}};
        } else {
            made.len = arguments[1].count;
        }
        StepOutcome outcome;
        outcome.assigned = made;
        return outcome;
    }

    std::optional<StepOutcome> Append(const Statement& statement)
    {
        const std::optional<ViewOutcome> source = Main(statement.arguments[0].text);
        if (!source) {
            return std::nullopt;
        }
        const Appended appended = AppendTo(*source, rule_);
        StepOutcome outcome;
        if (appended.fails) {
            outcome.fails = true;
            return outcome;
        }
        Assign(statement.target, appended.result);
        outcome.write = appended.write;
        outcome.seenBy = SeenBy(appended.write);
        outcome.assigned = appended.result;
        return outcome;
    }

    std::optional<StepOutcome> Call(const Statement& statement, const std::optional<ViewState>& routineCopy)
    {
        const std::optional<ViewOutcome> argument = Main(statement.arguments[0].text);
        if (!argument || !routineCopy) {
            return std::nullopt;
        }
        StepOutcome outcome;
        ViewOutcome copy = *argument;
        if (rule_ == Misconception::kCopyCopiesBlock) {
            copy.block = {0, argument->cap};
        }
        if (statement.operation == Operation::kUpdateSlice) {
            // The cut itself is the routine's search, which no rule here is
            // about: the copy's len as the routine printed it.
            copy.len = routineCopy->len;
            if (rule_ == Misconception::kPrefixCopiesSlots) {
                copy = {copy.len, copy.len, {0, copy.len}};
            }
        } else {
            const Appended appended = AppendTo(copy, rule_);
            if (appended.fails) {
                outcome.fails = true;
                return outcome;
            }
            copy = appended.result;
            outcome.write = appended.write;
            views_.push_back({RefOf(*routineCopy), copy});
            outcome.seenBy = SeenBy(appended.write);
        }
        outcome.caller = rule_ == Misconception::kByReference ? copy : *argument;
        return outcome;
    }

    std::optional<Misconception> rule_;
    std::vector<ModelView> views_;
};

}  // namespace

const MisconceptionRow& RowOf(Misconception misconception)
{
    return *std::ranges::find(kMisconceptions, misconception, &MisconceptionRow::misconception);
}

std::optional<StepOutcome> OutcomeUnder(const std::optional<Misconception>& misconception,
                                        const Statement& statement, const MemoryState& before,
                                        const std::optional<ViewState>& routineCopy)
{
    return Model(before, misconception).Run(statement, routineCopy);
}
