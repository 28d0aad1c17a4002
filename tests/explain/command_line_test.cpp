/*
 * Checks how ParseCommandLine turns a list of arguments into either a filled commandLine or an
 * error text. Apart from the single command line that sets a source name, the tests are tables: a
 * row holds the arguments and what should come of them, and a loop parses each row afresh, so no
 * state passes between rows. The loops that expect success first assert that there is no error and
 * only then compare fields. The loop that expects failure compares the whole message, so the
 * wording is part of what is held fixed here.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Format = CommandLine::Format;
using Action = CommandLine::Action;

// The empty row pins the defaults: run, text, no step, an empty script name, no file, 80 columns.
// Other rows pin how arguments combine: of two --format options the last counts, options may stand
// before or after one another, and after "--" an argument that begins with dashes is a file name,
// as "--odd-name" shows.
TEST(ParseCommandLine, ReadsOptionsAndTheScriptToRun)
{
    const struct {
        std::vector<std::string_view> arguments;
        Action action;
        Format format;
        // Written {} for no --step, which is not the same as step 1: an empty optional equals only
        // another empty one.
        std::optional<int> step;
        // Not an optional, unlike file: an empty name stands for no --script given.
        std::string_view script;
        // A lone "-" is expected back as it was given, neither refused as an option nor dropped.
        std::optional<std::string_view> file;
        // Rows that leave this out expect 80, so only the --width rows spell it. 200 is the widest
        // value taken; the table of errors refuses 201.
        int columns = 80;
    } cases[] = {
        {{}, Action::kRun, Format::kText, {}, "", {}},
        {{"--format=svg", "my.slice"}, Action::kRun, Format::kSvg, {}, "", "my.slice"},
        {{"--step=7", "--format=text", "-"}, Action::kRun, Format::kText, 7, "", "-"},
        {{"--format=json", "--step=2"}, Action::kRun, Format::kJson, 2, "", {}},
        {{"--format=svg", "--format=json+svg"}, Action::kRun, Format::kJsonSvg, {}, "", {}},
        {{"--script=raw_elements"}, Action::kRun, Format::kText, {}, "raw_elements", {}},
        {{"--", "--odd-name"}, Action::kRun, Format::kText, {}, "", "--odd-name"},
        {{"--help"}, Action::kHelp, Format::kText, {}, "", {}},
        {{"--version"}, Action::kVersion, Format::kText, {}, "", {}},
        {{"--width=36", "--format=svg"}, Action::kRun, Format::kSvg, {}, "", {}, 36},
        {{"--width=200"}, Action::kRun, Format::kText, {}, "", {}, 200},
        {{"--format=json-lines", "-"}, Action::kRun, Format::kJsonLines, {}, "", "-"},
        {{"--list-scripts", "--format=json"}, Action::kListScripts, Format::kJson, {}, "", {}},
    };
    // The names bind to the struct's members by position, so a member added or moved there must be
    // added or moved here too.
    for (const auto& [arguments, action, format, step, script, file, columns] : cases) {
        // The rows share the same expectations below, so without the arguments in the trace a
        // failure would not tell which row it came from.
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLineResult parsed = ParseCommandLine(arguments);
        // The message after << is evaluated only when the assertion fails, so the error is read
        // only when there is one. A failure here ends the whole test, leaving the later rows
        // unrun.
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.commandLine.action, action);
        EXPECT_EQ(parsed.commandLine.format, format);
        EXPECT_EQ(parsed.commandLine.step, step);
        EXPECT_EQ(parsed.commandLine.script, script);
        EXPECT_EQ(parsed.commandLine.file, file);
        EXPECT_EQ(parsed.commandLine.columns, columns);
        // No row passes --source-name, so the name must stay unset whatever else is given.
        EXPECT_FALSE(parsed.commandLine.sourceName);
    }
}

TEST(ParseCommandLine, TakesTheNameErrorsGiveTheScript)
{
    const std::vector<std::string_view> arguments{"--source-name=script", "-"};
    const CommandLineResult parsed = ParseCommandLine(arguments);
    ASSERT_FALSE(parsed.error) << *parsed.error;
    EXPECT_EQ(parsed.commandLine.sourceName, "script");
    EXPECT_EQ(parsed.commandLine.file, "-");
}

// The rows sit close to the edges: widths 29 and 201 around the range 30 to 200, and seed
// 18446744073709551616, one more than 64 bits hold. A number with anything after it, such as 2x,
// is refused whole. An error after --help still counts. A bad answer is named by its place from 1:
// in "2,0,1" the 0 is answer 2, and in "1," the empty text after the comma is.
TEST(ParseCommandLine, SaysWhatIsWrongWithABadCommandLine)
{
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--format=png"}, "unknown format 'png': text, svg, json, json+svg or json-lines"},
        {{"--format=svg+json"}, "unknown format 'svg+json': text, svg, json, json+svg or json-lines"},
        {{"--format"}, "unknown option '--format'"},
        {{"--step=0"}, "--step takes a step number, 1 or more, not '0'"},
        {{"--step=2x"}, "--step takes a step number, 1 or more, not '2x'"},
        {{"--step=99999999999"}, "--step takes a step number, 1 or more, not '99999999999'"},
        {{"--width=29"}, "--width takes a number of columns from 30 to 200, not '29'"},
        {{"--width=201"}, "--width takes a number of columns from 30 to 200, not '201'"},
        {{"--width=wide"}, "--width takes a number of columns from 30 to 200, not 'wide'"},
        {{"--width="}, "--width takes a number of columns from 30 to 200, not ''"},
        {{"--script=nope"},
         "no script named 'nope': one of demo_run, shared_slot_write, two_appends_to_full, "
         "two_appends_to_grown, old_block_lives_on, raw_elements"},
        {{"a.slice", "b.slice"}, "more than one script given: 'a.slice' and 'b.slice'"},
        {{"--script=demo_run", "a.slice"}, "both --script and a script file given"},
        {{"--predict", "--format=json"},
         "--predict asks in the terminal, with text pictures: it takes no other --format"},
        {{"--predict", "--step=3"}, "--predict asks before every step: it takes no --step"},
        {{"--predict", "-"},
         "--predict reads the answers from standard input: give the script as a file or --script"},
        {{"--seed=-1"}, "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed=18446744073709551616"},
         "--seed takes a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--seed=7x"}, "--seed takes a whole number from 0 to 18446744073709551615, not '7x'"},
        {{"--seed="}, "--seed takes a whole number from 0 to 18446744073709551615, not ''"},
        {{"--seed"}, "unknown option '--seed'"},
        {{"--predict=lines"}, "--predict takes steps or output, not 'lines'"},
        {{"--predict="}, "--predict takes steps or output, not ''"},
        {{"--predict=output", "--format=json"},
         "--predict asks in the terminal, with text pictures: it takes no other --format"},
        {{"--predict=output", "-"},
         "--predict reads the answers from standard input: give the script as a file or --script"},
        {{"--format=json", "--answers="}, "--answers takes option numbers from 1, comma-separated, not ''"},
        {{"--format=json", "--answers=2,0,1"},
         "--answers takes option numbers from 1, comma-separated: '0' (answer 2) is not one"},
        {{"--format=json", "--answers=1,x"},
         "--answers takes option numbers from 1, comma-separated: 'x' (answer 2) is not one"},
        {{"--format=json", "--answers=1,"},
         "--answers takes option numbers from 1, comma-separated: '' (answer 2) is not one"},
        {{"--format=json", "--answers= 1"},
         "--answers takes option numbers from 1, comma-separated: ' 1' (answer 1) is not one"},
        {{"--format=json", "--answers=99999999999"},
         "--answers takes option numbers from 1, comma-separated: '99999999999' (answer 1) is not one"},
        {{"--answers=1"},
         "--answers gives the JSON document a diagnosis: it takes --format=json, json+svg or json-lines"},
        {{"--format=svg", "--answers=1"},
         "--answers gives the JSON document a diagnosis: it takes --format=json, json+svg or json-lines"},
        {{"--format=json", "--step=2", "--answers=1"},
         "--answers diagnoses the answers across the whole run: it takes no --step"},
        {{"--answers"}, "unknown option '--answers'"},
    };
    for (const auto& [arguments, error] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLineResult parsed = ParseCommandLine(arguments);
        // Must be an ASSERT: the next line dereferences the error, which is undefined when there
        // is none.
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(*parsed.error, error);
    }
}

// The seed of the options' order: the default unless told, with --predict
// and with the JSON formats alike, to its edges.
TEST(ParseCommandLine, TakesTheSeedOfTheOptionsOrder)
{
    const struct {
        std::vector<std::string_view> arguments;
        // Unsigned and 64 bits wide, so that the largest seed, 18446744073709551615, fits; the
        // rows reach from there down to 0.
        std::uint64_t seed;
    } cases[] = {
        {{}, kDefaultSeed},
        {{"--predict"}, kDefaultSeed},
        {{"--seed=0"}, 0},
        {{"--predict", "--seed=42"}, 42},
        {{"--format=json", "--seed=7"}, 7},
        {{"--format=json-lines", "--seed=18446744073709551615"}, 18446744073709551615U},
        {{"--seed=3", "--seed=5"}, 5},
    };
    for (const auto& [arguments, seed] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLineResult parsed = ParseCommandLine(arguments);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.commandLine.seed, seed);
    }
}

// What --predict asks of: each step unless told, the last one given
// counting.
TEST(ParseCommandLine, TakesWhatPredictAsksOf)
{
    const struct {
        std::vector<std::string_view> arguments;
        bool predict;
        // Has a value even without --predict, where kSteps is expected. A bare --predict after
        // --predict=output sets it back to kSteps rather than leaving the earlier choice.
        PredictMode mode;
    } cases[] = {
        {{}, false, PredictMode::kSteps},
        {{"--predict"}, true, PredictMode::kSteps},
        {{"--predict=steps"}, true, PredictMode::kSteps},
        {{"--predict=output"}, true, PredictMode::kOutput},
        {{"--predict=output", "--predict=steps"}, true, PredictMode::kSteps},
        {{"--predict=output", "--predict"}, true, PredictMode::kSteps},
    };
    for (const auto& [arguments, predict, mode] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLineResult parsed = ParseCommandLine(arguments);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.commandLine.predict, predict);
        EXPECT_EQ(parsed.commandLine.predictMode, mode);
    }
}

// The answers, as the learner numbers the options, with each JSON format;
// the last list given counts.
TEST(ParseCommandLine, TakesTheAnswersToDiagnose)
{
    const struct {
        std::vector<std::string_view> arguments;
        // Numbers stay as typed, from 1: "2" gives 2, not index 1. A later list replaces the
        // earlier one, so "1,1" and then "12" gives {12}. No --answers gives nullopt, never an
        // empty list, since "--answers=" is an error. One row puts --answers before its --format,
        // so whether the two fit can be judged only once all arguments are read.
        std::optional<std::vector<std::size_t>> answers;
    } cases[] = {
        {{"--format=json"}, std::nullopt},
        {{"--format=json", "--answers=2"}, std::vector<std::size_t>{2}},
        {{"--answers=1,3,2,4", "--format=json+svg"}, std::vector<std::size_t>{1, 3, 2, 4}},
        {{"--format=json-lines", "--answers=1,1", "--answers=12"}, std::vector<std::size_t>{12}},
    };
    for (const auto& [arguments, answers] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLineResult parsed = ParseCommandLine(arguments);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.commandLine.answers, answers);
    }
}

}  // namespace
