// Shows, step by step, the memory a run of StringSlice views uses: each
// routine's frame with its views, each block with its slots, drawn from the
// real views as the run goes. Runs slice_demo's own run, a shipped example
// or a script of the reader's.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console.h"
#include "json_document.h"
#include "out_of_memory.h"
#include "script_language.h"
#include "script_reader.h"
#include "script_runner.h"
#include "shipped_scripts.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

constexpr std::string_view kProgram = "slice_explain";

// What the exit status says.
enum Status : int {
    kSuccess = 0,
    kRunError = 1,    // the script broke a rule of the view or a limit as it ran
    kUsageError = 2,  // a bad command line, a script that cannot be read, or one that does not parse
    // kOutOfMemoryStatus, 3: memory ran out
    kOutputError = 4,  // standard output could not be written, whatever else happened
};

constexpr std::string_view kHelpOptions = R"(Usage: slice_explain [OPTION]... [FILE]
Shows, step by step, what a run of StringSlice views does in memory: each
routine's frame with its views (len, cap, and an arrow to the first slot),
and each block with its slots, drawn from the real views.

With no FILE, runs slice_demo's own run. FILE is a script of view
operations, one a line; - reads it from standard input.

  --format=text      pictures for the terminal, in 80 columns (the default)
  --format=svg       one SVG document with every step
  --format=json      one JSON document with every step, for programs
  --format=json+svg  the same, with each step's SVG picture in it
  --step=K           step K alone
  --width=COLUMNS    pictures laid out for COLUMNS columns, 36 to 200 (80
                     unless told); under 80, for a narrow screen: each
                     view's fields under its name, a block's cells in rows
  --script=NAME      a script that comes with the program: demo_run (the
                     default), shared_slot_write, two_appends_to_full,
                     raw_elements
  --help             this text
  --version          the version

A script, one statement a line; "#" starts a comment:
)";

constexpr std::string_view kHelpPictures =
    R"(Texts are in double quotes, printable ASCII, with \" and \\ for a quote
and a backslash.

In the pictures, ("text") is a slot past every view's len and ..N.. stands
for N slots left out; under a block, ^ marks a view's first slot, = the
slots it shows, - the rest up to its cap, and ~ left-out slots its len ends
among (it shows the first few of them, not all); * marks the slots the
step wrote, "new" a block or view it made, and (was N) a len it changed.

--format=json writes {"steps":[...],"errors":[...]}, a step a line. A
step: index, count, code, printed (null if nothing), narration (sentences),
frames (routine; views: name, len, cap, block, lenBefore (null if len did
not change), made), blocks (number, slots, made; cells: slot, omitted,
text, shown), written (block, slot), reclaimed, reclaimedOnReturn; svg
with json+svg. An error, which standard error gets too: stage (read or
run), file, line, column, message, and text (its line and caret as
standard error shows them); diagnostics: all standard error got for them.
)";

constexpr std::string_view kHelpErrors =
    "Exit status: 0 success, 1 the script stopped on an error as it ran, 2 a usage error or a script that "
    "cannot be read, 3 out of memory, 4 standard output could not be written (whatever else went wrong). "
    "Errors go to standard error as FILE:LINE:COLUMN: error: message, then "
    "the line and a caret under the column.";

constexpr std::size_t kHelpWidth = 72;

// The text in lines of at most width columns, broken at spaces.
std::string Wrapped(std::string_view text, std::size_t width)
{
    std::string wrapped;
    std::size_t lineStart = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        if (wrapped.size() > lineStart && wrapped.size() - lineStart + 1 + word.size() > width) {
            wrapped += '\n';
            lineStart = wrapped.size();
        } else if (wrapped.size() > lineStart) {
            wrapped += ' ';
        }
        wrapped += word;
    }
    return wrapped + '\n';
}

// The language's part, grammar and limits, is worded from its tables
// (script_language.h), as the manual page and the README must word it too.
std::string HelpText()
{
    std::string help(kHelpOptions);
    for (const OperationSyntax& syntax : kOperationSyntax) {
        help += "  " + GrammarLine(syntax) + '\n';
    }
    help += kHelpPictures;
    help += Wrapped(LimitsSentence(), kHelpWidth) + '\n';
    return help + Wrapped(std::string(kHelpErrors) + ' ' + ReportedErrorsSentence(), kHelpWidth);
}

struct Source {
    std::string name;  // as errors name it
    std::string text;
};

// Where nothing else can be said: a failure to write it is not reported.
void Diagnose(const std::string& text) { static_cast<void>(WriteAll(stderr, text)); }

// Standard output. Once a write fails, nothing more is written to it; the run
// goes on, so that its own errors are still reported, and ends with why.
class Output {
public:
    void Write(std::string_view bytes)
    {
        if (!failure_) {
            failure_ = WriteAll(stdout, bytes);
        }
    }

    // The exit status: status, unless some of the output was lost.
    int Finish(int status)
    {
        if (!failure_) {
            failure_ = FlushChecked(stdout);
        }
        if (!failure_) {
            return status;
        }
        Diagnose(std::string(kProgram) + ": cannot write standard output: " + *failure_ + "\n");
        return kOutputError;
    }

private:
    std::optional<std::string> failure_;
};

int UsageError(std::string_view message)
{
    Diagnose(std::string(kProgram) + ": " + std::string(message) + "\nTry '" + std::string(kProgram) +
             " --help' for more information.\n");
    return kUsageError;
}

int Explain(const CommandLine& commandLine, const Source& source, Output& output)
{
    using Format = CommandLine::Format;
    const bool json = commandLine.format == Format::kJson || commandLine.format == Format::kJsonSvg;
    JsonRunDocument document({.svg = commandLine.format == Format::kJsonSvg, .columns = commandLine.columns});
    const ReadResult read = ReadScript(source.text);
    if (!read.errors.empty()) {
        Diagnose(FormatScriptErrors(source.name, source.text, read.errors, read.stoppedEarly));
        if (json) {
            output.Write(
                document.End(source.name, source.text, ErrorStage::kRead, read.errors, read.stoppedEarly));
        }
        return kUsageError;
    }
    const int count = static_cast<int>(read.script.statements.size()) + 1;
    if (commandLine.step && *commandLine.step > count) {
        return UsageError("there is no step " + std::to_string(*commandLine.step) + ": the run has " +
                          std::to_string(count) + " steps");
    }
    const bool svg = commandLine.format == Format::kSvg;
    const bool colour = commandLine.format == Format::kText && ColourWanted();
    // SVG is one document, so its steps are kept until the run ends; text
    // and JSON are written a step at a time, as soon as each is drawn.
    std::vector<StepPicture> kept;
    const auto onStep = [&](const StepPicture& step) {
        if (commandLine.step && step.index != *commandLine.step) {
            return;
        }
        if (svg) {
            kept.push_back(step);
        } else if (json) {
            output.Write(document.Step(step));
        } else {
            output.Write((step.index > 1 && !commandLine.step ? "\n" : "") +
                         TextPicture(step, colour, commandLine.columns));
        }
    };
    const std::optional<ScriptError> error = RunScript(read.script, onStep);
    // What ran is shown whole, even when an error stopped the run.
    if (svg && (!kept.empty() || !commandLine.step)) {
        output.Write(kept.size() == 1 && commandLine.step ? SvgStep(kept.front(), commandLine.columns)
                                                          : SvgDocument(kept, commandLine.columns));
    }
    if (json) {
        output.Write(document.End(
            source.name, source.text, ErrorStage::kRun,
            error ? std::span<const ScriptError>(&*error, 1) : std::span<const ScriptError>(), false));
    }
    if (error) {
        Diagnose(FormatScriptError(source.name, source.text, *error));
        return kRunError;
    }
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    InstallOutOfMemoryExit(kProgram);
    UseBinaryStandardStreams();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult parsed = ParseCommandLine(arguments);
    if (parsed.error) {
        return UsageError(*parsed.error);
    }
    const CommandLine& commandLine = parsed.commandLine;
    Output output;
    if (commandLine.action == CommandLine::Action::kHelp) {
        output.Write(HelpText());
        return output.Finish(kSuccess);
    }
    if (commandLine.action == CommandLine::Action::kVersion) {
        output.Write(std::string(kProgram) + " " SLICE_VERSION "\n");
        return output.Finish(kSuccess);
    }
    Source source;
    if (commandLine.file) {
        const std::string_view path = *commandLine.file;
        ReadFileResult read = ReadFileBytes(path, script_limits::kScriptBytes);
        if (read.error) {
            return UsageError("cannot read '" + std::string(path) + "': " + *read.error);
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
    const int status = Explain(commandLine, source, output);
    return output.Finish(status);
}
