/*
 * Turns the program's arguments into a CommandLine, or into one message saying what is wrong with
 * them. ParseCommandLine first takes the arguments one at a time, checking each value by itself,
 * and then checks the combinations, so the order of the options does not matter to those rules.
 * Small helpers split "--option=value" and read whole numbers within a range. The first problem
 * found ends the parsing, and its message is set in the result's error, so callers should look at
 * that before using the rest.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "shipped_scripts.h"

namespace {

// The "=" must come straight after the option's name: "--step=3" gives "3", "--steps=3" gives
// nothing for --step, and "--step=" gives an empty value that the caller has to judge. The result
// is a view into the argument.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view option)
{
    if (argument.starts_with(option) && argument.size() > option.size() && argument[option.size()] == '=') {
        return argument.substr(option.size() + 1);
    }
    return std::nullopt;
}

// A whole decimal number from least to most, else nothing.
std::optional<int> NumberIn(std::string_view text, int least, int most)
{
    int number = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end must be reached as well, or "80x" would pass as 80. An empty text, a leading space,
    // a plus sign or a number too big for an int also gives nothing.
    if (status != std::errc{} || end != text.data() + text.size() || number < least || number > most) {
        return std::nullopt;
    }
    return number;
}

std::string ShippedNames()
{
    std::string names;
    for (const ShippedScript& shipped : ShippedScripts()) {
        names += (names.empty() ? "" : ", ") + std::string(shipped.name);
    }
    return names;
}

// What --predict=MODE asks of.
std::optional<PredictMode> PredictModeOf(std::string_view mode)
{
    if (mode == "steps") {
        return PredictMode::kSteps;
    }
    if (mode == "output") {
        return PredictMode::kOutput;
    }
    return std::nullopt;
}

// What --answers cannot go with: it gives the JSON document a diagnosis of
// the whole run.
std::optional<std::string> AnswersError(const CommandLine& line)
{
    using Format = CommandLine::Format;
    // Without --answers there is nothing to check, and the other options are free of these rules.
    if (!line.answers) {
        return std::nullopt;
    }
    if (line.format != Format::kJson && line.format != Format::kJsonSvg &&
        line.format != Format::kJsonLines) {
        return "--answers gives the JSON document a diagnosis: it takes --format=json, json+svg or "
               "json-lines";
    }
    if (line.step) {
        return "--answers diagnoses the answers across the whole run: it takes no --step";
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> WidthColumns(std::string_view text) { return NumberIn(text, kMinColumns, kMaxColumns); }

// Reads "2,1" as the numbers 2 and 1, in the order given and with repeats kept. Whether a number
// fits its question is not checked here. On an error, numbers still holds the items before the bad
// one, so error has to be looked at first.
AnswersList ParseAnswers(std::string_view list)
{
    AnswersList answers;
    constexpr std::string_view kTakes = "--answers takes option numbers from 1, comma-separated";
    if (list.empty()) {
        answers.error = std::string(kTakes) + ", not ''";
        return answers;
    }
    // The bound is <= so that the empty item after a final comma is read and refused: for "1," the
    // second pass starts at 2, the list's size. Without a further comma, find's npos is cut to the
    // size, and the next start is beyond it.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        const std::optional<int> number = NumberIn(item, 1, std::numeric_limits<int>::max());
        if (!number) {
            answers.error = std::string(kTakes) + ": '" + std::string(item) + "' (answer " +
                            std::to_string(answers.numbers.size() + 1) + ") is not one";
            return answers;
        }
        answers.numbers.push_back(static_cast<std::size_t>(*number));
        start = comma + 1;
    }
    return answers;
}

CommandLineResult ParseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLineResult result;
    CommandLine& line = result.commandLine;
    // Returns a copy of the result as it stands, with the options read so far still in it.
    const auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // A lone "-" counts as a script, and after "--" so does everything, which lets a file's
        // name begin with a dash. Only one script may be given, while a repeated option replaces
        // its earlier value.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            if (line.file) {
                return fail("more than one script given: '" + std::string(*line.file) + "' and '" +
                            std::string(argument) + "'");
            }
            line.file = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad option later is still an error, and the last of
            // --help, --version and --list-scripts decides the action.
            line.action = CommandLine::Action::kHelp;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::kVersion;
        } else if (argument == "--predict") {
            // ValueOf finds nothing without an "=", so the bare option needs its own test; it
            // means the same as --predict=steps.
            line.predict = true;
            line.predictMode = PredictMode::kSteps;
        } else if (const auto mode = ValueOf(argument, "--predict")) {
            const std::optional<PredictMode> predictMode = PredictModeOf(*mode);
            if (!predictMode) {
                return fail("--predict takes steps or output, not '" + std::string(*mode) + "'");
            }
            line.predict = true;
            line.predictMode = *predictMode;
        } else if (argument == "--list-scripts") {
            line.action = CommandLine::Action::kListScripts;
        } else if (const auto format = ValueOf(argument, "--format")) {
            using Format = CommandLine::Format;
            constexpr std::pair<std::string_view, Format> kFormats[] = {{"text", Format::kText},
                                                                        {"svg", Format::kSvg},
                                                                        {"json", Format::kJson},
                                                                        {"json+svg", Format::kJsonSvg},
                                                                        {"json-lines", Format::kJsonLines}};
            const auto* const found =
                std::ranges::find(kFormats, *format, &std::pair<std::string_view, Format>::first);
            if (found == std::end(kFormats)) {
                return fail("unknown format '" + std::string(*format) +
                            "': text, svg, json, json+svg or json-lines");
            }
            line.format = found->second;
        } else if (const auto step = ValueOf(argument, "--step")) {
            // Only the number's form is checked; whether the run has that many steps is not known
            // here.
            const std::optional<int> number = NumberIn(*step, 1, std::numeric_limits<int>::max());
            if (!number) {
                return fail("--step takes a step number, 1 or more, not '" + std::string(*step) + "'");
            }
            line.step = number;
        } else if (const auto width = ValueOf(argument, "--width")) {
            const std::optional<int> columns = WidthColumns(*width);
            if (!columns) {
                return fail("--width takes a number of columns from " + std::to_string(kMinColumns) + " to " +
                            std::to_string(kMaxColumns) + ", not '" + std::string(*width) + "'");
            }
            line.columns = *columns;
        } else if (const auto seed = ValueOf(argument, "--seed")) {
            const auto [end, status] = std::from_chars(seed->data(), seed->data() + seed->size(), line.seed);
            // from_chars stops at the first character that is no digit, so "12x" reads 12 and is
            // refused only because x is left over.
            if (status != std::errc{} || end != seed->data() + seed->size()) {
                return fail("--seed takes a whole number from 0 to " +
                            std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not '" +
                            std::string(*seed) + "'");
            }
        } else if (const auto script = ValueOf(argument, "--script")) {
            const auto shipped = ShippedScripts();
            // Looked up now, so that a misspelt name is answered with the list of names there are.
            if (std::ranges::find(shipped, *script, &ShippedScript::name) == shipped.end()) {
                return fail("no script named '" + std::string(*script) + "': one of " + ShippedNames());
            }
            line.script = *script;
        } else if (const auto list = ValueOf(argument, "--answers")) {
            AnswersList answers = ParseAnswers(*list);
            if (answers.error) {
                return fail(*answers.error);
            }
            line.answers = std::move(answers.numbers);
        } else if (const auto name = ValueOf(argument, "--source-name")) {
            line.sourceName = *name;
        } else {
            return fail("unknown option '" + std::string(argument) + "'");
        }
    }
    // From here on the rules concern pairs of options, so they wait until all the arguments have
    // been read.
    if (line.file && !line.script.empty()) {
        return fail("both --script and a script file given");
    }
    // With --answers, --predict=MODE only says which questions they answer.
    const bool asks = line.predict && !line.answers;
    if (asks && line.format != CommandLine::Format::kText) {
        return fail("--predict asks in the terminal, with text pictures: it takes no other --format");
    }
    // Tests predict and not asks, so --step is refused with --predict even when --answers is
    // given.
    if (line.predict && line.step) {
        return fail("--predict asks before every step: it takes no --step");
    }
    // The script and the typed answers would both come from standard input. With --answers nothing
    // is typed, so "-" is allowed. An absent file compares unequal to "-".
    if (asks && line.file == "-") {
        return fail("--predict reads the answers from standard input: give the script as a file or --script");
    }
    if (const std::optional<std::string> answersError = AnswersError(line)) {
        return fail(*answersError);
    }
    return result;
}
