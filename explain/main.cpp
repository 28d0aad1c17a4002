// Shows, step by step, the memory a run of StringSlice views uses: each
// routine's frame with its views, each block with its slots, drawn from the
// real views as the run goes. Runs slice_demo's own run, a shipped example
// or a script of the reader's.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console.h"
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
};

constexpr std::string_view kHelp = R"(Usage: slice_explain [OPTION]... [FILE]
Shows, step by step, what a run of StringSlice views does in memory: each
routine's frame with its views (len, cap, and an arrow to the first slot),
and each block with its slots, drawn from the real views.

With no FILE, runs slice_demo's own run. FILE is a script of view
operations, one a line; - reads it from standard input.

  --format=text    pictures for the terminal, in 80 columns (the default)
  --format=svg     one SVG document with every step
  --step=K         step K alone
  --width=COLUMNS  pictures laid out for COLUMNS columns, 36 to 200 (80
                   unless told); under 80, for a narrow screen: each
                   view's fields under its name, a block's cells in rows
  --script=NAME    a script that comes with the program: demo_run (the
                   default), shared_slot_write, two_appends_to_full,
                   raw_elements
  --help           this text
  --version        the version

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

In the pictures, ("text") is a slot past every view's len and ..N.. stands
for N slots left out; under a block, ^ marks a view's first slot, = the
slots it shows, - the rest up to its cap, and ~ left-out slots its len ends
among (it shows the first few of them, not all); * marks the slots the
step wrote, "new" a block or view it made, and (was N) a len it changed.

Limits: a script of 65536 bytes, 1000 statements and 16 views; a list of
64 texts of 256 bytes; a block of 1024 slots; a line of 1048576 bytes.

Exit status: 0 success, 1 the script stopped on an error as it ran, 2 a
usage error or a script that cannot be read, 3 out of memory.
)";

struct Source {
    std::string name;  // as errors name it
    std::string text;
};

int UsageError(std::string_view message)
{
    WriteAll(stderr, std::string(kProgram) + ": " + std::string(message) + "\nTry '" + std::string(kProgram) +
                         " --help' for more information.\n");
    return kUsageError;
}

void ReportScriptError(const Source& source, const ScriptError& error)
{
    WriteAll(stderr, FormatScriptError(source.name, error) + "\n");
}

int Explain(const CommandLine& commandLine, const Source& source)
{
    const ReadResult read = ReadScript(source.text);
    if (read.error) {
        ReportScriptError(source, *read.error);
        return kUsageError;
    }
    const int count = static_cast<int>(read.script.statements.size()) + 1;
    if (commandLine.step && *commandLine.step > count) {
        return UsageError("there is no step " + std::to_string(*commandLine.step) + ": the run has " +
                          std::to_string(count) + " steps");
    }
    const bool svg = commandLine.format == CommandLine::Format::kSvg;
    const bool colour = !svg && ColourWanted();
    // SVG is one document, so its steps are kept until the run ends; text
    // is written a step at a time, as soon as each is drawn.
    std::vector<StepPicture> kept;
    const auto onStep = [&](const StepPicture& step) {
        if (commandLine.step && step.index != *commandLine.step) {
            return;
        }
        if (svg) {
            kept.push_back(step);
        } else {
            WriteAll(stdout, (step.index > 1 && !commandLine.step ? "\n" : "") +
                                 TextPicture(step, colour, commandLine.columns));
        }
    };
    const std::optional<ScriptError> error = RunScript(read.script, onStep);
    // What ran is shown whole, even when an error stopped the run.
    if (svg && (!kept.empty() || !commandLine.step)) {
        WriteAll(stdout, kept.size() == 1 && commandLine.step ? SvgStep(kept.front(), commandLine.columns)
                                                              : SvgDocument(kept, commandLine.columns));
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
    if (commandLine.action == CommandLine::Action::kHelp) {
        WriteAll(stdout, kHelp);
        return kSuccess;
    }
    if (commandLine.action == CommandLine::Action::kVersion) {
        WriteAll(stdout, std::string(kProgram) + " " SLICE_VERSION "\n");
        return kSuccess;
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
    return Explain(commandLine, source);
}
