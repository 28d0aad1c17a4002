/*
 * Builds the whole --help text as one string, appended front to back. The hand-broken option text
 * is held in raw strings, while widths, the default seed, script names, grammar, routine listings,
 * marks, JSON members and limits come from the tables and constants of other headers. HelpText
 * fills the @...@ marks with numbers, puts the generated parts between the fixed ones, and passes
 * the longer prose through Paragraph, which wraps it.
 */
#include "help_text.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "json_members.h"
#include "marks.h"
#include "option_order.h"
#include "picture_width.h"
#include "routine_code.h"
#include "script_language.h"
#include "shipped_scripts.h"
#include "step_layout.h"

namespace {

// HelpText looks up @MIN@, @MAX@ and @WIDE@ here and hands the position found straight to replace,
// so each mark must stay in the text: for a missing one, replace throws std::out_of_range. Only
// the first of each is filled. The text must end with the --script line, because the script names
// are appended right after it.
constexpr std::string_view kHelpOptions = R"(Usage: slice_explain [OPTION]... [FILE]
Shows, step by step, what a run of StringSlice views does in memory: each
routine's frame with its views (len, cap, and an arrow to the first slot),
and each block with its slots, drawn from the real views.

With no FILE, runs slice_demo's own run. FILE is a script of view
operations, one a line; - reads it from standard input.

  --format=text        pictures for the terminal, in 80 columns (the default)
  --format=svg         one SVG document with every step
  --format=json        one JSON document with every step, for programs
  --format=json+svg    the same, with each step's SVG picture in it
  --format=json-lines  a JSON object a line, a step as each is drawn, with
                       its pictures (as the page reads them)
  --step=K             step K alone
  --width=COLUMNS      pictures laid out for COLUMNS columns, @MIN@ to @MAX@ (@WIDE@
                       unless told); under 80, for a narrow screen: each
                       view's fields under its name, a block's cells in rows
  --script=NAME        a script that comes with the program:
)";

// Follows the script names, so it begins with an option and no blank line. @SEED@ must stay in it
// for the same reason as the width marks, and its last line introduces the grammar lines that
// HelpText appends next.
constexpr std::string_view kHelpMoreOptions =
    R"(  --predict            before each step that prints or changes memory, ask
                       what it will do, a routine's code shown before the
                       first question about it; the answers, an option's
                       number a line, come from standard input; the
                       verdicts follow the step's last answer
  --predict=MODE       steps: the same; output: show main's statements
                       and the routines' code alone, ask which line each
                       line the run prints is, then give the verdicts and
                       show the run from the step of the first line wrong
  --seed=N             the order of the options of each question, for
                       --predict and the JSON formats, drawn from N, 0 or
                       more (@SEED@ unless told); the same N, the same order
  --answers=LIST       with a JSON format: a learner's answers, an option's
                       number (from 1) for each question in turn (with
                       --predict=output, each line question),
                       comma-separated; the document gets their diagnosis
  --source-name=NAME   what errors call the script (its file, or <stdin>)
  --list-scripts       the names of the scripts that come with the program
                       (with a JSON format, their names and texts)
  --help               this text
  --version            the version

A script, one statement a line; "#" starts a comment:
)";

// The line break right after the opening parenthesis is part of the text and sets a blank line
// after the grammar. In a raw string the backslashes print as they stand.
constexpr std::string_view kHelpTexts =
    R"(
Texts are in double quotes, printable ASCII, with \" and \\ for a quote
and a backslash.

)";

// Has no line breaks of its own: it is wrapped together with the sentence on reported errors.
constexpr std::string_view kHelpErrors =
    "Exit status: 0 success, 1 the script stopped on an error as it ran, 2 a usage error or a script that "
    "cannot be read, 3 out of memory, 4 standard output could not be written (whatever else went wrong). "
    "Errors go to standard error as FILE:LINE:COLUMN: error: message, then "
    "the line and a caret under the column.";

// The full width of a wrapped line, its indent included.
constexpr std::size_t kHelpWidth = 72;
constexpr std::string_view kOptionIndent = "                       ";

// The text in lines of at most width columns, broken at spaces, each line
// starting with indent.
std::string Paragraph(std::string_view text, std::string_view indent = "")
{
    std::string paragraph;
    // The indent is taken off the width first, so that indent and words together fit: 12 columns
    // of indent leave 60 for words. The indent must be shorter than kHelpWidth, since the
    // subtraction is unsigned.
    for (const std::string& line : Wrapped(text, kHelpWidth - indent.size())) {
        paragraph += std::string(indent) + line + '\n';
    }
    return paragraph;
}

// Each mark, then what it means, wrapped beside it.
std::string MarksLegend()
{
    // Room for two spaces, the mark and its padding. A mark may take at most 10 bytes, as the
    // padding count is unsigned and would wrap round past that.
    constexpr std::size_t kMarkColumns = 12;
    std::string legend;
    for (const MarkMeaning& mark : MarkLegend()) {
        // A mark of 3 bytes gets 7 spaces after it: 2 + 3 + 7 = 12.
        const std::string first = "  " + mark.mark + std::string(kMarkColumns - 2 - mark.mark.size(), ' ');
        const std::string lines = Paragraph(mark.meaning, std::string(kMarkColumns, ' '));
        // Paragraph indents its first line like the others; dropping those 12 columns lets the
        // mark stand in their place, while later lines keep their indent. The meaning must give at
        // least one line, or substr throws.
        legend += first + lines.substr(kMarkColumns);
    }
    return legend;
}

std::string JsonWords()
{
    using namespace json_members;
    // The member names and notes come from the json_members tables, so a member added there shows
    // up here as well. kEnd is worded once, for both formats.
    return "--format=json writes {\"steps\":[...],\"errors\":[...],\"diagnostics\":...}, a step a line. A "
           "step: " +
           MembersSentence(kStep) + "; with json+svg, also " + MembersSentence(kStepSvg) + ". " +
           "The end: " + MembersSentence(kEnd) +
           "; an error goes to standard error too. --format=json-lines writes {\"step\":{...}} a line for "
           "each step, each also with " +
           MembersSentence(kStepShown) + ", then {\"end\":{...}}.";
}

// What --answers adds to the JSON.
std::string DiagnosisWords()
{
    return "With --answers, the document also has \"diagnosis\" after the steps (json-lines: a line "
           "{\"diagnosis\":{...}} before the end): " +
           MembersSentence(json_members::kDiagnosis) + ".";
}

// "demo_run (the default), shared_slot_write, ...": the first is the default.
std::string ScriptsSentence()
{
    std::string names;
    for (const ShippedScript& shipped : ShippedScripts()) {
        // "(the default)" goes to whichever script is first in the table, so reordering the table
        // changes what the help calls the default.
        names +=
            names.empty() ? std::string(shipped.name) + " (the default)" : ", " + std::string(shipped.name);
    }
    return names;
}

}  // namespace

// The language's part, grammar and limits, is worded from its tables
// (script_language.h), as the manual page and the README must word it too.
std::string HelpText()
{
    std::string help(kHelpOptions);
    // The widths, from the layout's own limits.
    for (const auto& [mark, columns] : {std::pair{"@MIN@", kMinColumns}, std::pair{"@MAX@", kMaxColumns},
                                        std::pair{"@WIDE@", kWideColumns}}) {
        // Looked up afresh for each mark, since a number is seldom as long as the mark it replaces
        // and moves the text after it.
        const std::size_t at = help.find(mark);
        help.replace(at, std::string_view(mark).size(), std::to_string(columns));
    }
    help += Paragraph(ScriptsSentence(), kOptionIndent);
    std::string more(kHelpMoreOptions);
    constexpr std::string_view kSeedMark = "@SEED@";
    more.replace(more.find(kSeedMark), kSeedMark.size(), std::to_string(kDefaultSeed));
    help += more;
    for (const OperationSyntax& syntax : kOperationSyntax) {
        help += "  " + GrammarLine(syntax) + '\n';
    }
    help += kHelpTexts;
    for (const RoutineCode& routine : RoutineCodes()) {
        help += RoutineListing(routine) + '\n';
    }
    help += "In the pictures:\n";
    help += MarksLegend() + '\n';
    // Joined by a space before wrapping, so the two run on as one paragraph. Paragraph ends its
    // last line itself; the added line feed makes the blank line after it.
    help += Paragraph(JsonWords() + ' ' + DiagnosisWords()) + '\n';
    help += Paragraph(LimitsSentence()) + '\n';
    // No extra line feed here, so the help ends with the last line's own.
    return help + Paragraph(std::string(kHelpErrors) + ' ' + ReportedErrorsSentence());
}
