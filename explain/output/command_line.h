#ifndef EXPLAIN_OUTPUT_COMMAND_LINE_H
#define EXPLAIN_OUTPUT_COMMAND_LINE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "option_order.h"
#include "picture_width.h"

// What --predict asks of: each step before it is shown (--predict,
// --predict=steps), or each line the run prints, the code alone shown first
// (--predict=output).
enum class PredictMode { kSteps, kOutput };

// What slice_explain, or the page's explain_web, was asked to do.
struct CommandLine {
    // kJsonSvg: the JSON document with each step's SVG picture in it;
    // kJsonLines: a JSON object a line, each step with its pictures, as the
    // page reads them.
    enum class Format { kText, kSvg, kJson, kJsonSvg, kJsonLines };
    enum class Action { kRun, kHelp, kVersion, kListScripts };
    Action action = Action::kRun;
    Format format = Format::kText;
    std::optional<int> step;                        // only this step, from 1
    int columns = kWideColumns;                     // the width the pictures are laid out for
    std::string_view script;                        // a shipped script's name; empty for a file
    std::optional<std::string_view> file;           // a file, or "-" for standard input
    std::optional<std::string_view> sourceName;     // what errors call the script, where told
    bool predict = false;                           // ask before each step, answers from standard input
    PredictMode predictMode = PredictMode::kSteps;  // what --predict asks of
    std::uint64_t seed = kDefaultSeed;              // picks the order of each question's options
    // --answers: an option's number, from 1, for each question in turn
    // (each step's, or with --predict=output each line question), which a
    // JSON document's diagnosis reads as a learner's answers.
    std::optional<std::vector<std::size_t>> answers;
};

// Whether --answers answers the line questions (--predict=output), not the
// steps'.
[[nodiscard]] inline bool AnswersLines(const CommandLine& line)
{
    return line.predict && line.predictMode == PredictMode::kOutput;
}

struct CommandLineResult {
    CommandLine commandLine;
    std::optional<std::string> error;  // a usage error, in words
};

// The columns --width=COLUMNS names: a whole number from kMinColumns to
// kMaxColumns, else nothing.
[[nodiscard]] std::optional<int> WidthColumns(std::string_view text);

// The option numbers --answers=LIST gives: each a whole number from 1,
// comma-separated; else what is wrong with the list, in words.
struct AnswersList {
    std::vector<std::size_t> numbers;
    std::optional<std::string> error;
};
[[nodiscard]] AnswersList ParseAnswers(std::string_view list);

// The arguments after the program's name.
[[nodiscard]] CommandLineResult ParseCommandLine(std::span<const std::string_view> arguments);

#endif
