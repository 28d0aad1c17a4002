/*
 * Builds the help text from fixed passages and from sentences worded out of the program's own
 * tables, so that scripts, operations and limits are listed as the program has them. HelpText
 * joins them in reading order. The fixed raw strings already hold their line breaks, while the
 * generated sentences and the exit statuses pass through Wrapped. Each piece ends its own last
 * line, so the next can follow directly.
 */
#include "help_text.h"

#include <cstddef>
#include <string_view>

#include "script_language.h"
#include "shipped_scripts.h"

namespace {

// Ends just after the --script line, line feed included: HelpText puts the script names there,
// before the options that follow.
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
  --width=COLUMNS      pictures laid out for COLUMNS columns, 36 to 200 (80
                       unless told); under 80, for a narrow screen: each
                       view's fields under its name, a block's cells in rows
  --script=NAME        a script that comes with the program:
)";

// Its last line introduces the grammar lines that HelpText adds next.
constexpr std::string_view kHelpMoreOptions = R"(  --source-name=NAME   what errors call the script (its file, or <stdin>)
  --list-scripts       the names of the scripts that come with the program
                       (with a JSON format, their names and texts)
  --help               this text
  --version            the version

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
--format=json-lines writes {"step":{...}} a line for each step, with svg,
text, position, heading, alt, printedLine, width and height beside those
members, then {"end":{"errors":[...],"diagnostics":"..."}}.
)";

// Kept free of line feeds, because Wrapped breaks only at spaces and would count a line feed as
// part of a word.
constexpr std::string_view kHelpErrors =
    "Exit status: 0 success, 1 the script stopped on an error as it ran, 2 a usage error or a script that "
    "cannot be read, 3 out of memory, 4 standard output could not be written (whatever else went wrong). "
    "Errors go to standard error as FILE:LINE:COLUMN: error: message, then "
    "the line and a caret under the column.";

constexpr std::size_t kHelpWidth = 72;
// As wide as the option column above, so that the script names line up under the descriptions.
constexpr std::string_view kOptionIndent = "                       ";

// The text in lines of at most width columns, broken at spaces, each line
// starting with indent.
std::string Wrapped(std::string_view text, std::size_t width, std::string_view indent = "")
{
    std::string wrapped(indent);
    // Where the current line begins in wrapped, so that its length is wrapped.size() - lineStart,
    // indent included.
    std::size_t lineStart = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // Takes the word and the space after it. The last word has no space and empties the text,
        // which ends the loop.
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        // The first test asks whether the line already holds more than its indent, so a word wider
        // than the line is put there whole instead of leaving a bare indent. The second counts the
        // joining space: at width 72 with 66 used, a word of 5 makes 72 and stays, one of 6 moves
        // down.
        if (wrapped.size() > lineStart + indent.size() && wrapped.size() - lineStart + 1 + word.size() > width) {
            wrapped += '\n';
            lineStart = wrapped.size();
            wrapped += indent;
        } else if (wrapped.size() > lineStart + indent.size()) {
            wrapped += ' ';
        }
        wrapped += word;
    }
    // Even an empty text gives a line, of the indent alone.
    return wrapped + '\n';
}

// "demo_run (the default), shared_slot_write, ...": the first is the default.
std::string ScriptsSentence()
{
    std::string names;
    for (const ShippedScript& shipped : ShippedScripts()) {
        // The list is still empty only at the first script, so that one is called the default and
        // the others get a comma before them.
        names += names.empty() ? std::string(shipped.name) + " (the default)" : ", " + std::string(shipped.name);
    }
    return names;
}

}  // namespace

// The language's part, grammar and limits, is worded from its tables
// (script_language.h), as the manual page and the README must word it too.
std::string HelpText()
{
    std::string help(kHelpOptions);
    help += Wrapped(ScriptsSentence(), kHelpWidth, kOptionIndent);
    help += kHelpMoreOptions;
    for (const OperationSyntax& syntax : kOperationSyntax) {
        help += "  " + GrammarLine(syntax) + '\n';
    }
    help += kHelpPictures;
    // The extra line feed leaves a blank line before the exit statuses.
    help += Wrapped(LimitsSentence(), kHelpWidth) + '\n';
    // Joined before wrapping, so that the reported errors' sentence runs on in the same paragraph.
    return help + Wrapped(std::string(kHelpErrors) + ' ' + ReportedErrorsSentence(), kHelpWidth);
}
