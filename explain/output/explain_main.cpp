/*
 * Takes a run from its arguments to its exit status. ExplainMain parses the command line, answers
 * the informational actions at once, and otherwise loads a Source, picks a writer for the format
 * and hands both to RunInto. RunInto parses the script, checks the options that depend on its
 * contents, and only then lets the steps flow to the writer. Errors in the script go both to the
 * error stream and to the writer's End, so the written document can tell of them too.
 */
#include "explain_main.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "command_line.h"
#include "explain_pipeline.h"
#include "given_answers.h"
#include "json_document.h"
#include "output_streams.h"
#include "run_writer.h"
#include "script_reader.h"
#include "shipped_scripts.h"
#include "writer_choice.h"

namespace {

// Owns its strings, which the errors' wording and the writer's End both draw on. The name need not
// be a path: it is "<stdin>" for "-" and "demo_run.slice" for the default script.
struct Source {
    std::string name;  // as errors name it
    std::string text;
};

// What --help, --version and --list-scripts answer.
std::string AnswerOf(const CommandLine& commandLine, const ExplainProgram& program)
{
    using Format = CommandLine::Format;
    switch (commandLine.action) {
    case CommandLine::Action::kHelp:
        return program.help != nullptr ? program.help()
                                       : "Usage: " + std::string(program.name) +
                                             " [OPTION]... [FILE]\nThe options of slice_explain --help.\n";
    case CommandLine::Action::kVersion:
        return std::string(program.name) + " " + std::string(program.version) + "\n";
    // Only the list is left to answer below: ExplainMain does not come here for kRun, which is
    // named to keep the switch complete.
    case CommandLine::Action::kListScripts:
    case CommandLine::Action::kRun:
        break;
    }
    // Any of the JSON formats gets the list as JSON; text and SVG get one name a line.
    if (commandLine.format == Format::kJson || commandLine.format == Format::kJsonSvg ||
        commandLine.format == Format::kJsonLines) {
        return ScriptsJson();
    }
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
        // The length is not judged here: as many as kScriptBytes + 1 bytes can come back, and they
        // go on to ReadScript as they are.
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
    // Replaces the name for a file and a shipped script alike, but only after loading, so a file
    // that cannot be read is reported by its real path.
    if (commandLine.sourceName) {
        source.name = *commandLine.sourceName;
    }
    return source;
}

// The script read and run into the writer, each error on the error stream;
// the status the run ends with.
int RunInto(const CommandLine& commandLine, const Source& source, OutputStreams& output, RunWriter& writer)
{
    const ReadResult read = ReadScript(source.text);
    // No step has been written at this point, so the writer gets its End alone, with every error
    // found.
    if (!read.errors.empty()) {
        output.Diagnose(FormatScriptErrors(source.name, source.text, read.errors, read.stoppedEarly));
        writer.End({source.name, source.text, ErrorStage::kRead, read.errors, read.stoppedEarly});
        return kUsageError;
    }
    // A run has one step more than the script has statements: with 3 statements, step 4 is
    // accepted and step 5 refused. The check comes before the run because WriteRun merely skips
    // steps that do not match, and would show nothing without a word.
    const int count = static_cast<int>(read.script.statements.size()) + 1;
    if (commandLine.step && *commandLine.step > count) {
        return output.UsageError("there is no step " + std::to_string(*commandLine.step) + ": the run has " +
                                 std::to_string(count) + " steps");
    }
    if (commandLine.answers) {
        // Counts the questions by running the script once beforehand, so a bad answer is refused
        // before any step is written.
        if (const std::optional<std::string> problem = AnswersProblem(
                read.script, commandLine.seed, *commandLine.answers, AnswersLines(commandLine))) {
            return output.UsageError(*problem);
        }
    }
    const std::optional<RunError> stopped = WriteRun(read.script, commandLine.step, commandLine.seed, writer);
    const std::optional<ScriptError> error = stopped ? std::optional(Worded(*stopped)) : std::nullopt;
    // The span points into the local error rather than copying it, so error has to outlive this
    // call. A run that reached its end passes an empty span.
    writer.End({source.name, source.text, ErrorStage::kRun,
                error ? std::span<const ScriptError>(&*error, 1) : std::span<const ScriptError>()});
    if (error) {
        output.Diagnose(FormatScriptError(source.name, source.text, *error));
        return kRunError;
    }
    return kSuccess;
}

}  // namespace

int ExplainMain(std::span<const std::string_view> arguments, const ExplainProgram& program, Console& console)
{
    OutputStreams output(program.name, console);
    const CommandLineResult parsed = ParseCommandLine(arguments);
    if (parsed.error) {
        return output.UsageError(*parsed.error);
    }
    const CommandLine& commandLine = parsed.commandLine;
    // Comes before the check of --predict and before any script is read, so --help works whatever
    // else was asked for.
    if (commandLine.action != CommandLine::Action::kRun) {
        output.Write(AnswerOf(commandLine, program));
        return output.Finish(kSuccess);
    }
    // Refused before the source is loaded, so standard input is not read for a run that cannot
    // take place.
    if (commandLine.predict && program.predict == nullptr) {
        return output.UsageError("--predict asks in a terminal, which " + std::string(program.name) +
                                 " has not");
    }
    std::string error;
    const std::optional<Source> source = SourceOf(commandLine, console, error);
    if (!source) {
        return output.UsageError(error);
    }
    const std::unique_ptr<RunWriter> writer = WriterFor(commandLine, program, output, console);
    // The run's status passes through Finish, as output that could not be written overrides it
    // with kOutputError. The writer is still alive then, and is destroyed before the output it was
    // given.
    return output.Finish(RunInto(commandLine, *source, output, *writer));
}
