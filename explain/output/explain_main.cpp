#include "explain_main.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line.h"
#include "explain_pipeline.h"
#include "json_document.h"
#include "questions.h"
#include "script_reader.h"
#include "shipped_scripts.h"
#include "step_layout.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

struct Source {
    std::string name;  // as errors name it
    std::string text;
};

// One run's streams. Once a write to standard output fails, nothing more is
// written to it; the run goes on, so that its own errors are still
// reported, and ends with why.
class Output {
public:
    Output(const ExplainProgram& program, Console& console) : program_(program), console_(console) {}

    void Write(std::string_view bytes)
    {
        if (!failure_) {
            failure_ = console_.Write(bytes);
        }
    }

    void Diagnose(std::string_view text) const { console_.Diagnose(text); }

    [[nodiscard]] int UsageError(std::string_view message) const
    {
        const std::string name(program_.name);
        Diagnose(name + ": " + std::string(message) + "\nTry '" + name + " --help' for more information.\n");
        return kUsageError;
    }

    // The exit status: status, unless some of the output was lost.
    int Finish(int status)
    {
        if (!failure_) {
            failure_ = console_.Finish();
        }
        if (!failure_) {
            return status;
        }
        Diagnose(std::string(program_.name) + ": cannot write standard output: " + *failure_ + "\n");
        return kOutputError;
    }

private:
    const ExplainProgram& program_;
    Console& console_;
    std::optional<std::string> failure_;
};

bool IsJson(CommandLine::Format format)
{
    using Format = CommandLine::Format;
    return format == Format::kJson || format == Format::kJsonSvg || format == Format::kJsonLines;
}

std::string ScriptNames()
{
    std::string names;
    for (const ShippedScript& shipped : ShippedScripts()) {
        names += std::string(shipped.name) + '\n';
    }
    return names;
}

// The script the command line names: a file, standard input, or a shipped
// one; or the usage error's words.
std::optional<Source> SourceOf(const CommandLine& commandLine, Console& console, std::string& error)
{
    Source source;
    if (commandLine.file) {
        const std::string_view path = *commandLine.file;
        ReadFileResult read = console.Read(path, script_limits::kScriptBytes);
        if (read.error) {
            error = "cannot read '" + std::string(path) + "': " + *read.error;
            return std::nullopt;
        }
        source = {path == "-" ? "<stdin>" : std::string(path), std::move(read.bytes)};
    } else {
        const std::string_view name = commandLine.script.empty() ? "demo_run" : commandLine.script;
        for (const ShippedScript& shipped : ShippedScripts()) {
            if (shipped.name == name) {
                source = {std::string(name) + ".slice", std::string(shipped.text)};
            }
        }
    }
    if (commandLine.sourceName) {
        source.name = *commandLine.sourceName;
    }
    return source;
}

// Asks the questions of each step before it is shown, reads each answer a
// line at a time, and says whether it was right, or what rule it followed
// and which decides instead; keeps the score. Once the answers end, it asks
// no more and nothing more is shown.
class Predictor {
public:
    Predictor(Output& output, Console& console, int columns)
        : output_(output), console_(console), columns_(columns)
    {
    }

    [[nodiscard]] bool Ended() const { return ended_; }

    // Asks the step's questions; false once the answers have ended.
    bool Ask(const StepPicture& step, const std::vector<Question>& questions)
    {
        if (ended_ || questions.empty()) {
            return !ended_;
        }
        output_.Write(std::string(step.index > 1 ? "\n" : "") + "Before " + StepHeading(step) + step.code +
                      "\n" +
                      (step.index > 1 ? "Before it, memory is as the picture above shows.\n"
                                      : "Before it, memory holds nothing.\n"));
        for (const Question& question : questions) {
            std::string asked = "\n" + question.prompt + "\n";
            for (std::size_t i = 0; i < question.options.size(); ++i) {
                asked += "  " + std::to_string(i + 1) + ". " + question.options[i].text + "\n";
            }
            output_.Write(asked);
            const std::optional<std::size_t> answer = Answer(question.options.size());
            if (!answer) {
                ended_ = true;
                output_.Write("\nThe answers have ended: no more steps are shown.\n");
                return false;
            }
            const QuestionOption& chosen = question.options[*answer];
            ++asked_;
            right_ += chosen.right ? 1 : 0;
            std::string verdict;
            for (const std::string& line : Wrapped(chosen.right ? "Right." : "Not so. " + chosen.why,
                                                   static_cast<std::size_t>(columns_))) {
                verdict += line + "\n";
            }
            output_.Write(verdict);
        }
        output_.Write("\n");
        return true;
    }

    void Score()
    {
        output_.Write("\nYou predicted " + std::to_string(right_) + " of " + std::to_string(asked_) +
                      " right.\n");
    }

private:
    // An option's number, asked for again until one is given; none at the
    // end of the answers.
    std::optional<std::size_t> Answer(std::size_t options)
    {
        const std::string range = "1 to " + std::to_string(options);
        for (;;) {
            output_.Write("Your answer (" + range + "): ");
            const std::optional<std::string> line = console_.ReadLine();
            if (!line) {
                return std::nullopt;
            }
            // Answers piped in are shown, so that the run reads whole.
            if (!console_.AnswersTyped()) {
                output_.Write(*line + "\n");
            }
            std::size_t number = 0;
            const std::string_view text = *line;
            const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (status == std::errc{} && end == text.data() + text.size() && number >= 1 &&
                number <= options) {
                return number - 1;
            }
            output_.Write("'" + std::string(text.substr(0, 20)) +
                          "' is not an answer: give the number of one, " + range + ".\n");
        }
    }

    Output& output_;
    Console& console_;
    int columns_;
    bool ended_ = false;
    int asked_ = 0;
    int right_ = 0;
};

int RunInto(const CommandLine& commandLine, const Source& source, Output& output, Console& console)
{
    using Format = CommandLine::Format;
    const bool json = IsJson(commandLine.format);
    JsonRunDocument document({.svg = commandLine.format == Format::kJsonSvg,
                              .lines = commandLine.format == Format::kJsonLines,
                              .columns = commandLine.columns});
    const ReadResult read = ReadScript(source.text);
    if (!read.errors.empty()) {
        output.Diagnose(FormatScriptErrors(source.name, source.text, read.errors, read.stoppedEarly));
        if (json) {
            output.Write(
                document.End(source.name, source.text, ErrorStage::kRead, read.errors, read.stoppedEarly));
        }
        return kUsageError;
    }
    const int count = static_cast<int>(read.script.statements.size()) + 1;
    if (commandLine.step && *commandLine.step > count) {
        return output.UsageError("there is no step " + std::to_string(*commandLine.step) + ": the run has " +
                                 std::to_string(count) + " steps");
    }
    const bool svg = commandLine.format == Format::kSvg;
    const bool colour = commandLine.format == Format::kText && console.ColourWanted();
    // SVG is one document, so its steps are kept, laid out, until the run
    // ends; text and JSON are written a step at a time, as soon as each is
    // drawn.
    std::vector<StepLayout> kept;
    Predictor predictor(output, console, commandLine.columns);
    const auto onStep = [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
        if (commandLine.step && step.index != *commandLine.step) {
            return;
        }
        if (svg) {
            kept.push_back(LayOutStep(step, commandLine.columns));
        } else if (json) {
            output.Write(document.Step(step, QuestionsOf(record, facts)));
        } else if (commandLine.predict) {
            const std::vector<Question> questions = QuestionsOf(record, facts);
            if (predictor.Ask(step, questions)) {
                output.Write((step.index > 1 && questions.empty() ? "\n" : "") +
                             TextPicture(step, colour, commandLine.columns));
            }
        } else {
            output.Write((step.index > 1 && !commandLine.step ? "\n" : "") +
                         TextPicture(step, colour, commandLine.columns));
        }
    };
    const std::optional<RunError> stopped = Explain(read.script, onStep);
    const std::optional<ScriptError> error = stopped ? std::optional(Worded(*stopped)) : std::nullopt;
    if (commandLine.predict) {
        predictor.Score();
    }
    // What ran is shown whole, even when an error stopped the run.
    if (svg && (!kept.empty() || !commandLine.step)) {
        output.Write(SvgDocument(kept, commandLine.columns));
    }
    if (json) {
        output.Write(document.End(
            source.name, source.text, ErrorStage::kRun,
            error ? std::span<const ScriptError>(&*error, 1) : std::span<const ScriptError>(), false));
    }
    if (error) {
        output.Diagnose(FormatScriptError(source.name, source.text, *error));
        return kRunError;
    }
    return kSuccess;
}

}  // namespace

int ExplainMain(std::span<const std::string_view> arguments, const ExplainProgram& program, Console& console)
{
    Output output(program, console);
    const CommandLineResult parsed = ParseCommandLine(arguments);
    if (parsed.error) {
        return output.UsageError(*parsed.error);
    }
    const CommandLine& commandLine = parsed.commandLine;
    switch (commandLine.action) {
    case CommandLine::Action::kHelp:
        output.Write(program.help != nullptr
                         ? program.help()
                         : "Usage: " + std::string(program.name) +
                               " [OPTION]... [FILE]\nThe options of slice_explain --help.\n");
        return output.Finish(kSuccess);
    case CommandLine::Action::kVersion:
        output.Write(std::string(program.name) + " " + std::string(program.version) + "\n");
        return output.Finish(kSuccess);
    case CommandLine::Action::kListScripts:
        output.Write(IsJson(commandLine.format) ? ScriptsJson() : ScriptNames());
        return output.Finish(kSuccess);
    case CommandLine::Action::kRun:
        break;
    }
    std::string error;
    const std::optional<Source> source = SourceOf(commandLine, console, error);
    if (!source) {
        return output.UsageError(error);
    }
    return output.Finish(RunInto(commandLine, *source, output, console));
}
