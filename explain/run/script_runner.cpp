#include "script_runner.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "print_line.h"
#include "slice_routines.h"
#include "string_slice.h"

namespace {

// The name each routine gives its own copy of the view.
constexpr std::string_view kRoutineView = "strSlice";

class Runner {
public:
    Runner(const Script& toRun, RunObserver* watching)
        : script(toRun), observer(watching), views(toRun.viewNames.size())
    {
        live.reserve(script_limits::kViews + 1);
        frames.reserve(2);
        frames.push_back(kMainFrame);
    }

    std::optional<RunError> Run()
    {
        for (const Statement& statement : script.statements) {
            printed.reset();
            if (auto error = Execute(statement)) {
                return error;
            }
        }
        // main returns, and its views go with it.
        printed.reset();
        frames.clear();
        live.clear();
        for (std::optional<StringSlice>& view : views) {
            view.reset();
        }
        Observe(Moment::Kind::kMainReturned, nullptr);
        return std::nullopt;
    }

private:
    std::optional<RunError> Execute(const Statement& statement)
    {
        const std::vector<Argument>& arguments = statement.arguments;
        switch (statement.operation) {
        case Operation::kMakeList: {
            std::vector<std::string_view> texts(arguments.size());
            std::ranges::transform(arguments, texts.begin(),
                                   [](const Argument& text) { return std::string_view(text.text); });
            return Assign(statement, StringSlice(texts));
        }
        case Operation::kCopy:
        case Operation::kPrefix:
        case Operation::kAppend:
            return Derive(statement);
        case Operation::kUpdateSlice:
        case Operation::kGrowSlice:
            return Call(statement);
        case Operation::kPrintLine:
            return Print(statement);
        }
        return std::nullopt;
    }

    std::optional<RunError> Derive(const Statement& statement)
    {
        const Argument& source = statement.arguments[0];
        const StringSlice* view = Find(source);
        if (view == nullptr) {
            return NoSuchView(source);
        }
        if (statement.operation == Operation::kCopy) {
            // Assigned as a copy, not made and moved: assigning a view over
            // the block it already shares then leaves the block's count of
            // owners alone, as the same statement in C++ does.
            return Assign(statement, *view);
        }
        const Argument& operand = statement.arguments[1];
        if (statement.operation == Operation::kPrefix) {
            if (operand.count > view->Cap()) {
                return RunError{RunError::Kind::kPrefixPastCap, operand.where, source.text, operand.count,
                                view->Cap()};
            }
            return Assign(statement, view->Prefix(operand.count));
        }
        if (GrowsTooLarge(*view)) {
            return TooLarge(*view, source);
        }
        return Assign(statement, view->Append(operand.text));
    }

    std::optional<RunError> Call(const Statement& statement)
    {
        const Argument& name = statement.arguments[0];
        const StringSlice* view = Find(name);
        if (view == nullptr) {
            return NoSuchView(name);
        }
        const std::string_view text = statement.arguments[1].text;
        const std::string_view routine =
            statement.operation == Operation::kUpdateSlice ? "UpdateSlice" : "GrowSlice";
        // Looked at where the routine prints, with its own copy as it holds it.
        const auto print = [&](const StringSlice& strSlice) {
            printed = FormLine(strSlice);
            frames.push_back(routine);
            live.push_back({routine, kRoutineView, &strSlice});
            Observe(Moment::Kind::kRoutinePrints, &statement);
            live.pop_back();
            frames.pop_back();
        };
        if (statement.operation == Operation::kUpdateSlice) {
            UpdateSlice(*view, text, print);
        } else {
            if (GrowsTooLarge(*view)) {
                return TooLarge(*view, name);
            }
            GrowSlice(*view, text, print);
        }
        Observe(Moment::Kind::kRoutineReturned, &statement);
        return std::nullopt;
    }

    std::optional<RunError> Print(const Statement& statement)
    {
        std::vector<LineOperand> operands;
        operands.reserve(statement.arguments.size());
        for (const Argument& argument : statement.arguments) {
            if (argument.kind == Argument::Kind::kText) {
                operands.emplace_back(std::string_view(argument.text));
            } else if (const StringSlice* view = Find(argument)) {
                operands.emplace_back(std::cref(*view));
            } else {
                return NoSuchView(argument);
            }
        }
        if (const std::size_t size = LineSize(operands); size > script_limits::kLineBytes) {
            return RunError{RunError::Kind::kLineTooLong,
                            statement.where,
                            {},
                            static_cast<std::int64_t>(size),
                            static_cast<std::int64_t>(script_limits::kLineBytes)};
        }
        printed = FormLineFrom(operands);
        Observe(Moment::Kind::kStatementRan, &statement);
        return std::nullopt;
    }

    // Takes a new view by value and moves it in, an existing one by reference
    // and copies it.
    template <typename View>
    std::optional<RunError> Assign(const Statement& statement, View&& value)
    {
        std::optional<StringSlice>& view = views[statement.targetView];
        if (!view) {
            if (live.size() == script_limits::kViews) {
                return RunError{RunError::Kind::kTooManyViews,
                                statement.where,
                                {},
                                0,
                                static_cast<std::int64_t>(script_limits::kViews)};
            }
            view = std::forward<View>(value);
            live.push_back({kMainFrame, script.viewNames[statement.targetView], &*view});
        } else {
            view = std::forward<View>(value);
        }
        Observe(Moment::Kind::kStatementRan, &statement);
        return std::nullopt;
    }

    void Observe(Moment::Kind kind, const Statement* statement) const
    {
        if (observer != nullptr) {
            observer->Observe({kind, statement, frames, live, printed ? &*printed : nullptr});
        }
    }

    // Append makes a new block when the view is full; it must stay in bounds.
    static bool GrowsTooLarge(const StringSlice& view)
    {
        return view.GrownCap() > script_limits::kSlotsPerBlock;
    }

    // The errors are made apart from the statements they stop, so that what
    // every statement runs stays small: a copy is little more than its
    // dispatch.
    static RunError TooLarge(const StringSlice& view, const Argument& name)
    {
        return {RunError::Kind::kBlockTooLarge, name.where, name.text, view.GrownCap(),
                script_limits::kSlotsPerBlock};
    }

    static RunError NoSuchView(const Argument& name)
    {
        return {RunError::Kind::kNoSuchView, name.where, name.text, 0, 0};
    }

    [[nodiscard]] const StringSlice* Find(const Argument& name) const
    {
        const std::optional<StringSlice>& view = views[name.view];
        return view ? &*view : nullptr;
    }

    const Script& script;
    RunObserver* observer;
    // main's views, by the index of their name; those not yet made are empty.
    std::vector<std::optional<StringSlice>> views;
    // What an observer is shown: the routines running, and the views alive,
    // main's in the order they were made, then the copy of the routine running.
    std::vector<std::string_view> frames;
    std::vector<LiveView> live;
    std::optional<std::string> printed;  // the line this step printed
};

}  // namespace

std::optional<RunError> RunScript(const Script& script, RunObserver* observer)
{
    return Runner(script, observer).Run();
}
