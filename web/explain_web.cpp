// The explainer as the page runs it: a WASI command that runs a script with
// the explainer's own reader, runner and SVG renderer, and writes for the
// page's JavaScript one JSON document: each step (its code, the line it
// printed, its picture), or the errors that stopped the script, worded and
// shown as slice_explain shows them. The page draws and words nothing itself.
//
// Usage: explain_web --list          the shipped scripts, names and texts
//        explain_web --script=NAME   a shipped script, as slice_explain --script=NAME runs it
//        explain_web - SOURCE        the script on standard input, which errors call SOURCE
// Exit status as slice_explain's: 0 success, 1 an error as the script ran,
// 2 a usage error or a script that does not read.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_reader.h"
#include "script_runner.h"
#include "shipped_scripts.h"
#include "svg_picture.h"

namespace {

// The standard library has no JSON writer, and escaping strings is all this
// program needs of one.
void AppendJsonString(std::string& out, std::string_view text)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += kHex[byte >> 4U];
            out += kHex[byte & 0xfU];
        } else {
            out += c;
        }
    }
    out += '"';
}

// "key": (a comma before it but for the first member of an object).
void AppendKey(std::string& out, std::string_view key)
{
    if (out.back() != '{') {
        out += ',';
    }
    AppendJsonString(out, key);
    out += ':';
}

void Write(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string ListJson()
{
    std::string json = "{";
    AppendKey(json, "scripts");
    json += '[';
    for (const ShippedScript& script : ShippedScripts()) {
        json += json.back() == '[' ? "{" : ",{";
        AppendKey(json, "name");
        AppendJsonString(json, script.name);
        AppendKey(json, "text");
        AppendJsonString(json, script.text);
        json += '}';
    }
    return json + "]}\n";
}

// The errors as slice_explain writes them (text), and each one's place.
void AppendErrors(std::string& json, std::string_view stage, const std::string& text,
                  std::span<const ScriptError> errors)
{
    json += '{';
    AppendKey(json, "stage");
    AppendJsonString(json, stage);
    AppendKey(json, "text");
    AppendJsonString(json, text);
    AppendKey(json, "errors");
    json += '[';
    for (const ScriptError& error : errors) {
        json += json.back() == '[' ? "{" : ",{";
        AppendKey(json, "line");
        json += std::to_string(error.where.line);
        AppendKey(json, "column");
        json += std::to_string(error.where.column);
        AppendKey(json, "message");
        AppendJsonString(json, error.message);
        json += '}';
    }
    json += "]}";
}

// Every step that ran, then the error, if one stopped the script.
int Explain(std::string_view sourceName, std::string_view source)
{
    std::string json = "{";
    AppendKey(json, "steps");
    json += '[';
    const ReadResult read = ReadScript(source);
    std::optional<ScriptError> error;
    if (read.errors.empty()) {
        error = RunScript(read.script, [&json](const StepPicture& step) {
            json += json.back() == '[' ? "{" : ",{";
            AppendKey(json, "index");
            json += std::to_string(step.index);
            AppendKey(json, "count");
            json += std::to_string(step.count);
            AppendKey(json, "code");
            AppendJsonString(json, step.code);
            AppendKey(json, "printed");
            if (step.printed) {
                AppendJsonString(json, *step.printed);
            } else {
                json += "null";
            }
            AppendKey(json, "svg");
            AppendJsonString(json, SvgStep(step));
            json += '}';
        });
    }
    json += ']';
    AppendKey(json, "error");
    if (!read.errors.empty()) {
        AppendErrors(json, "read", FormatScriptErrors(sourceName, source, read.errors, read.stoppedEarly),
                     read.errors);
        Write(json + "}\n");
        return 2;
    }
    if (error) {
        AppendErrors(json, "run", FormatScriptError(sourceName, source, *error), std::span(&*error, 1));
    } else {
        json += "null";
    }
    Write(json + "}\n");
    return error ? 1 : 0;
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
    std::fputs("usage: explain_web --list | --script=NAME | - SOURCE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--list") {
        Write(ListJson());
        return 0;
    }
    constexpr std::string_view kScriptOption = "--script=";
    if (arguments.size() == 1 && arguments[0].starts_with(kScriptOption)) {
        const std::string_view name = arguments[0].substr(kScriptOption.size());
        const auto scripts = ShippedScripts();
        const auto script = std::ranges::find(scripts, name, &ShippedScript::name);
        return script == scripts.end() ? Usage() : Explain(std::string(name) + ".slice", script->text);
    }
    if (arguments.size() == 2 && arguments[0] == "-") {
        return Explain(arguments[1], ReadStandardInput());
    }
    return Usage();
}
