#include "script_runner.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "memory_picture.h"
#include "print_line.h"
#include "quoted_text.h"
#include "slice_routines.h"
#include "step_narration.h"
#include "string_slice.h"

namespace {

constexpr std::string_view kMain = "main";
// The name each routine gives its own copy of the view.
constexpr std::string_view kRoutineView = "strSlice";

// The step as the C++ that does the same, for its heading.
std::string CodeOf(const Statement& statement)
{
    const std::vector<Argument>& arguments = statement.arguments;
    const auto spelled = [](const Argument& argument) {
        return argument.kind == Argument::Kind::kText    ? QuotedText(argument.text)
               : argument.kind == Argument::Kind::kCount ? std::to_string(argument.count)
                                                         : argument.text;
    };
    const auto joined = [&](std::size_t from) {
        std::string list;
        for (std::size_t i = from; i < arguments.size(); ++i) {
            list += (i == from ? "" : ", ") + spelled(arguments[i]);
        }
        return list;
    };
    const std::string assigned = statement.target + " = ";
    switch (statement.operation) {
    case Operation::kMakeList:
        return assigned + "StringSlice{" + joined(0) + "}";
    case Operation::kCopy:
        return assigned + arguments[0].text;
    case Operation::kPrefix:
        return assigned + arguments[0].text + ".Prefix(" + spelled(arguments[1]) + ")";
    case Operation::kAppend:
        return assigned + arguments[0].text + ".Append(" + spelled(arguments[1]) + ")";
    case Operation::kUpdateSlice:
        return "UpdateSlice(" + joined(0) + ")";
    case Operation::kGrowSlice:
        return "GrowSlice(" + joined(0) + ")";
    case Operation::kPrintLine:
        break;
    }
    return "PrintLine(" + joined(0) + ")";
}

class Runner {
public:
    Runner(const Script& toRun, const StepFactsShown& stepShown)
        : script(toRun), onStep(stepShown), views(toRun.viewNames.size())
    {
    }

    std::optional<ScriptError> Run()
    {
        const int count = static_cast<int>(script.statements.size()) + 1;
        for (const Statement& statement : script.statements) {
            if (onStep) {
                step = StepPicture{};
                step.count = count;
            }
            step.index = ++index;
            if (auto error = Execute(statement)) {
                return error;
            }
        }
        // main returns, and its views go with it.
        step = StepPicture{};
        step.index = count;
        step.count = count;
        step.code = "return";
        read = nullptr;
        for (std::optional<StringSlice>& view : views) {
            view.reset();
        }
        if (onStep) {
            Show({});
        }
        return std::nullopt;
    }

private:
    std::optional<ScriptError> Execute(const Statement& statement)
    {
        const std::vector<Argument>& arguments = statement.arguments;
        if (onStep) {
            step.code = CodeOf(statement);
            read =
                !arguments.empty() && arguments[0].kind == Argument::Kind::kName ? arguments.data() : nullptr;
        }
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

    std::optional<ScriptError> Derive(const Statement& statement)
    {
        const Argument& source = statement.arguments[0];
        const StringSlice* view = Find(source);
        if (view == nullptr) {
            return Unknown(source);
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
                return PastCap(source, operand, *view);
            }
            return Assign(statement, view->Prefix(operand.count));
        }
        if (GrowsTooLarge(*view)) {
            return TooLarge(*view, source);
        }
        return Assign(statement, view->Append(operand.text));
    }

    std::optional<ScriptError> Call(const Statement& statement)
    {
        const Argument& name = statement.arguments[0];
        const StringSlice* view = Find(name);
        if (view == nullptr) {
            return Unknown(name);
        }
        const std::string_view text = statement.arguments[1].text;
        const std::string_view routine =
            statement.operation == Operation::kUpdateSlice ? "UpdateSlice" : "GrowSlice";
        // Drawn where the routine prints, from its own copy as it holds it.
        std::optional<MemoryState> during;
        const auto print = [&](const StringSlice& strSlice) {
            step.printed = FormLine(strSlice);
            if (onStep) {
                std::vector<Frame> frames = MainFrame();
                frames.push_back({routine, {{kRoutineView, &strSlice}}});
                during = memory.Capture(frames, &shown);
                step.written = WrittenSlots(NarrateStep(shown, nullptr, *during, ReadName(), std::nullopt));
                memory.Draw(frames, step);
            }
        };
        if (statement.operation == Operation::kUpdateSlice) {
            UpdateSlice(*view, text, print);
        } else {
            if (GrowsTooLarge(*view)) {
                return TooLarge(*view, name);
            }
            GrowSlice(*view, text, print);
        }
        if (onStep) {
            MemoryState after = memory.Capture(MainFrame(), &*during);
            step.reclaimedOnReturn = memory.Reclaimed();
            const StepFacts facts = NarrateStep(shown, &*during, after, ReadName(), step.printed);
            Tell(facts, std::move(after));
        }
        return std::nullopt;
    }

    std::optional<ScriptError> Print(const Statement& statement)
    {
        std::vector<LineOperand> operands;
        operands.reserve(statement.arguments.size());
        for (const Argument& argument : statement.arguments) {
            if (argument.kind == Argument::Kind::kText) {
                operands.emplace_back(std::string_view(argument.text));
            } else if (const StringSlice* view = Find(argument)) {
                operands.emplace_back(std::cref(*view));
            } else {
                return Unknown(argument);
            }
        }
        if (const std::size_t size = LineSize(operands); size > script_limits::kLineBytes) {
            return TooLong(statement, size);
        }
        step.printed = FormLineFrom(operands);
        if (onStep) {
            Show(MainFrame());
        }
        return std::nullopt;
    }

    // Takes a new view by value and moves it in, an existing one by reference
    // and copies it.
    template <typename View>
    std::optional<ScriptError> Assign(const Statement& statement, View&& value)
    {
        std::optional<StringSlice>& view = views[statement.targetView];
        if (!view) {
            if (made.size() == script_limits::kViews) {
                return TooManyViews(statement);
            }
            made.push_back(statement.targetView);
        }
        view = std::forward<View>(value);
        if (onStep) {
            Show(MainFrame());
        }
        return std::nullopt;
    }

    // Append makes a new block when the view is full; it must stay in bounds.
    static bool GrowsTooLarge(const StringSlice& view)
    {
        return view.GrownCap() > script_limits::kSlotsPerBlock;
    }

    static ScriptError TooLarge(const StringSlice& view, const Argument& name)
    {
        return {name.where, "appending to " + name.text + " would make a block of " +
                                std::to_string(view.GrownCap()) + " slots; a block holds at most " +
                                std::to_string(script_limits::kSlotsPerBlock)};
    }

    [[nodiscard]] const StringSlice* Find(const Argument& name) const
    {
        const std::optional<StringSlice>& view = views[name.view];
        return view ? &*view : nullptr;
    }

    // The errors are made apart from the statements they stop, so that what
    // every statement runs stays small: a copy is little more than its
    // dispatch.
    static ScriptError PastCap(const Argument& source, const Argument& count, const StringSlice& view)
    {
        return {count.where, "Prefix " + std::to_string(count.count) + " is longer than " + source.text +
                                 "'s cap, " + std::to_string(view.Cap())};
    }

    static ScriptError TooManyViews(const Statement& statement)
    {
        return {statement.where,
                "a script holds at most " + std::to_string(script_limits::kViews) + " views"};
    }

    static ScriptError TooLong(const Statement& line, std::size_t size)
    {
        return {line.where, "this line would be " + std::to_string(size) + " bytes; a line is at most " +
                                std::to_string(script_limits::kLineBytes)};
    }

    static ScriptError Unknown(const Argument& name)
    {
        return {name.where, "there is no view named '" + name.text + "'"};
    }

    [[nodiscard]] std::vector<Frame> MainFrame() const
    {
        Frame frame{kMain, {}};
        for (const std::size_t name : made) {
            frame.views.push_back({script.viewNames[name], &*views[name]});
        }
        return {frame};
    }

    // The step done outside any routine: drawn and told as it stands now.
    void Show(const std::vector<Frame>& frames)
    {
        MemoryState after = memory.Capture(frames, &shown);
        const StepFacts facts = NarrateStep(shown, nullptr, after, ReadName(), step.printed);
        step.written = WrittenSlots(facts);
        memory.Draw(frames, step);
        Tell(facts, std::move(after));
    }

    // The drawn step, marked and told, handed on; after is the memory the
    // next step starts from.
    void Tell(const StepFacts& facts, MemoryState after)
    {
        MarkChanges(facts, step);
        step.narration = Sentences(facts);
        shown = std::move(after);
        onStep(step, facts);
    }

    [[nodiscard]] std::optional<std::string> ReadName() const
    {
        return read != nullptr ? std::optional<std::string>(read->text) : std::nullopt;
    }

    const Script& script;
    const StepFactsShown& onStep;
    // main's views, by the index of their name; those not yet made are empty.
    std::vector<std::optional<StringSlice>> views;
    // The views made so far, in the order they were: main's frame lists them so.
    std::vector<std::size_t> made;
    MemoryPicture memory;
    StepPicture step;
    int index = 0;
    // For the narration, kept only while steps are shown: the memory as the
    // last step left it, and the view the step reads.
    MemoryState shown;
    const Argument* read = nullptr;
};

}  // namespace

std::optional<ScriptError> RunScript(const Script& script,
                                     const std::function<void(const StepPicture&)>& onStep)
{
    StepFactsShown shown;
    if (onStep) {
        shown = [&onStep](const StepPicture& step, const StepFacts&) { onStep(step); };
    }
    return Runner(script, shown).Run();
}

std::optional<ScriptError> RunScriptWithFacts(const Script& script, const StepFactsShown& onStep)
{
    return Runner(script, onStep).Run();
}
