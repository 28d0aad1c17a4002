// Shows, step by step, the memory a run of StringSlice views uses: each
// routine's frame with its views, each block with its slots, drawn from the
// real views as the run goes. Runs slice_demo's own run, a shipped example
// or a script of the reader's.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console.h"
#include "json_document.h"
#include "out_of_memory.h"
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

constexpr std::string_view kHelp = R"(Usage: slice_explain [OPTION]... [FILE]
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
  --script=NAME      a script that comes with the program: demo_run (the
                     default), shared_slot_write, two_appends_to_full,
                     raw_elements
  --help             this text
  --version          the version

A script, one statement a line; "#" starts a comment:
  name = MakeList "text" ...     a list of the texts, in a new block
  name = Prefix other COUNT      other's first COUNT slots, same block and cap
  name = Append other "text"     other extended by the text
  name = other                   a copy of the view other
  UpdateSlice name "text"        the routine, given a copy of name
  GrowSlice name "text"          the routine, given a copy of name
  PrintLine "label: " name ...   one line of texts and views
Texts are in double quotes, printable ASCII, with \" and \\ for a quote
and a backslash.

In the pictures, ("text") is a slot past every view's len; under a block,
^ marks a view's first slot, = the slots it shows, - the rest up to its cap.

Limits: a script of 65536 bytes, 1000 statements and 16 views; a list of
64 texts of 256 bytes; a block of 1024 slots; a line of 1048576 bytes.

--format=json writes {"steps":[...],"errors":[...]}, a step a line. A
step: index, count, code, printed (null if nothing), narration (sentences),
frames (routine; views: name, len, cap, block, lenBefore (null if len did
not change), made), blocks (number, slots, made; cells: slot, omitted,
text, shown), written (block, slot), reclaimed, reclaimedOnReturn; svg
with json+svg. An error, which standard error gets too: stage (read or
run), file, line, column, message, and text, standard error's line.

Exit status: 0 success, 1 the script stopped on an error as it ran, 2 a
usage error or a script that cannot be read, 3 out of memory, 4 standard
output could not be written (whatever else went wrong).
)";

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

void ReportScriptError(const Source& source, const ScriptError& error)
{
    Diagnose(FormatScriptError(source.name, error) + "\n");
}

int Explain(const CommandLine& commandLine, const Source& source, Output& output)
{
    using Format = CommandLine::Format;
    const bool json = commandLine.format == Format::kJson || commandLine.format == Format::kJsonSvg;
    JsonRunDocument document(commandLine.format == Format::kJsonSvg);
    const ReadResult read = ReadScript(source.text);
    if (read.error) {
        ReportScriptError(source, *read.error);
        if (json) {
            output.Write(document.End(source.name, ErrorStage::kRead, read.error));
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
            output.Write((step.index > 1 && !commandLine.step ? "\n" : "") + TextPicture(step, colour));
        }
    };
    const std::optional<ScriptError> error = RunScript(read.script, onStep);
    // What ran is shown whole, even when an error stopped the run.
    if (svg && (!kept.empty() || !commandLine.step)) {
        output.Write(kept.size() == 1 && commandLine.step ? SvgStep(kept.front()) : SvgDocument(kept));
    }
    if (json) {
        output.Write(document.End(source.name, ErrorStage::kRun, error));
    }
    if (error) {
        ReportScriptError(source, *error);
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
        output.Write(kHelp);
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
