// The explainer as the page runs it: a WASI command that runs a script with
// the explainer's own reader, runner and SVG renderer, and writes for the
// page's JavaScript the JSON document slice_explain --format=json+svg
// writes: each step, with its picture (also as text, for a reader who cannot
// see it), and the error that stopped the script, worded as slice_explain
// words it. The page draws and words nothing itself. Each step is written as
// soon as it is drawn, a line of its own, so that the page shows the first
// steps of a long script while the rest are still drawn.
//
// Usage: explain_web --list                     the shipped scripts, names and texts
//        explain_web [WIDTH] --script=NAME      a shipped script, as slice_explain --script=NAME runs it
//        explain_web [WIDTH] - SOURCE           the script on standard input, which errors call SOURCE
// WIDTH is --width=COLUMNS, as slice_explain takes it: a phone's page asks
// for the narrow layout.
// Exit status as slice_explain's: 0 success, 1 an error as the script ran,
// 2 a usage error or a script that does not read.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "json_document.h"
#include "out_of_memory.h"
#include "picture_layout.h"
#include "script_reader.h"
#include "script_runner.h"
#include "shipped_scripts.h"

namespace {

void Write(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string ListJson()
{
    JsonWriter json;
    json.BeginObject().Key("scripts").BeginArray();
    for (const ShippedScript& script : ShippedScripts()) {
        json.BeginObject().Key("name").String(script.name).Key("text").String(script.text).EndObject();
    }
    json.EndArray().EndObject().LineFeed();
    return json.Take();
}

// Every step that ran, then the error, if one stopped the script.
int Explain(std::string_view sourceName, std::string_view source, int columns)
{
    JsonRunDocument document({.svg = true, .text = true, .columns = columns});
    const ReadResult read = ReadScript(source);
    std::optional<ScriptError> error;
    if (read.errors.empty()) {
        error = RunScript(read.script, [&](const StepPicture& step) { Write(document.Step(step)); });
    }
    const bool readError = !read.errors.empty();
    const std::span<const ScriptError> errors =
        readError ? std::span<const ScriptError>(read.errors)
                  : (error ? std::span<const ScriptError>(&*error, 1) : std::span<const ScriptError>());
    Write(document.End(sourceName, source, readError ? ErrorStage::kRead : ErrorStage::kRun, errors,
                       read.stoppedEarly));
    if (errors.empty()) {
        return 0;
    }
    return readError ? 2 : 1;
}

// Standard input, up to one byte past the reader's limit, so that the reader
// reports a script that is too long.
std::string ReadStandardInput()
{
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while (bytes.size() <= script_limits::kScriptBytes &&
           (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

int Usage()
{
    std::fputs("usage: explain_web --list | [--width=COLUMNS] --script=NAME | [--width=COLUMNS] - SOURCE\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    InstallOutOfMemoryExit("explain_web");
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--list") {
        Write(ListJson());
        return 0;
    }
    int columns = kTerminalColumns;
    constexpr std::string_view kWidthOption = "--width=";
    if (!arguments.empty() && arguments[0].starts_with(kWidthOption)) {
        const std::optional<int> width = WidthColumns(arguments[0].substr(kWidthOption.size()));
        if (!width) {
            return Usage();
        }
        columns = *width;
        arguments.erase(arguments.begin());
    }
    constexpr std::string_view kScriptOption = "--script=";
    if (arguments.size() == 1 && arguments[0].starts_with(kScriptOption)) {
        const std::string_view name = arguments[0].substr(kScriptOption.size());
        const auto scripts = ShippedScripts();
        const auto script = std::ranges::find(scripts, name, &ShippedScript::name);
        return script == scripts.end() ? Usage()
                                       : Explain(std::string(name) + ".slice", script->text, columns);
    }
    if (arguments.size() == 2 && arguments[0] == "-") {
        return Explain(arguments[1], ReadStandardInput(), columns);
    }
    return Usage();
}
