/*
 * Checks how script text becomes statements or worded errors, and how those errors are laid out
 * for a person to read. ReadScript gets a source, and the ReadResult it gives back is compared
 * with the statements, or with the line, column and message, expected for it. The last tests go on
 * to FormatScriptErrors and FormatScriptError, which turn such errors into text. Lines and columns
 * count from 1 and columns count bytes, so editing a source string here can move the numbers
 * expected for it.
 */
#include "script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using Kind = Argument::Kind;

// Builds sources that sit exactly on a limit or one past it; zero times gives an empty string.
std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

TEST(ReadScript, ReadsEachStatementWithItsArgumentsAndPositions)
{
    const ReadResult read =
        ReadScript("# a comment line\n"
                   "wholeSlice = MakeList \"aaa\" \"a \\\"b\\\" \\\\ [c]\"  # after a statement\n"
                   "\r\n"
                   "partSlice = Prefix wholeSlice 2\r\n"
                   "  partSlice = Append partSlice \"eee\"\n"
                   "copy_2 = partSlice\n"
                   "UpdateSlice copy_2 \"\"\n"
                   "GrowSlice\tcopy_2 \"eee\"\n"
                   "PrintLine \"label: \" wholeSlice \"#not a comment\"");
    ASSERT_TRUE(read.errors.empty()) << read.errors.front().message;
    const std::vector<Statement>& statements = read.script.statements;
    // Stops the test on a wrong count, as the loop below indexes expected by the number of
    // statements read.
    ASSERT_EQ(statements.size(), 7U);

    const struct {
        Operation operation;
        std::string_view target;
        std::vector<Kind> kinds;
        std::vector<std::string_view> texts;
        SourcePosition where;
    } expected[] = {
        {Operation::kMakeList, "wholeSlice", {Kind::kText, Kind::kText}, {"aaa", R"(a "b" \ [c])"}, {2, 1}},
        {Operation::kPrefix, "partSlice", {Kind::kName, Kind::kCount}, {"wholeSlice", "2"}, {4, 1}},
        {Operation::kAppend, "partSlice", {Kind::kName, Kind::kText}, {"partSlice", "eee"}, {5, 3}},
        {Operation::kCopy, "copy_2", {Kind::kName}, {"partSlice"}, {6, 1}},
        {Operation::kUpdateSlice, "", {Kind::kName, Kind::kText}, {"copy_2", ""}, {7, 1}},
        {Operation::kGrowSlice, "", {Kind::kName, Kind::kText}, {"copy_2", "eee"}, {8, 1}},
        {Operation::kPrintLine,
         "",
         {Kind::kText, Kind::kName, Kind::kText},
         {"label: ", "wholeSlice", "#not a comment"},
         {9, 1}},
    };
    for (std::size_t i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "statement " << i);
        const Statement& statement = statements[i];
        EXPECT_EQ(statement.operation, expected[i].operation);
        EXPECT_EQ(statement.target, expected[i].target);
        EXPECT_EQ(statement.where.line, expected[i].where.line);
        EXPECT_EQ(statement.where.column, expected[i].where.column);
        ASSERT_EQ(statement.arguments.size(), expected[i].kinds.size());
        for (std::size_t j = 0; j < statement.arguments.size(); ++j) {
            const Argument& argument = statement.arguments[j];
            EXPECT_EQ(argument.kind, expected[i].kinds[j]);
            // A count is compared by its parsed number, turned back into digits so that it can
            // share the texts column: Prefix's 2 compares as "2".
            EXPECT_EQ(argument.kind == Kind::kCount ? std::to_string(argument.count) : argument.text,
                      expected[i].texts[j]);
        }
    }
    // "partSlice = Prefix wholeSlice " is 30 characters, so the count starts at column 31.
    EXPECT_EQ(statements[1].arguments[1].where.column, 31);
    // Each name has one index, which the runner keeps its view by.
    EXPECT_EQ(read.script.viewNames, (std::vector<std::string>{"wholeSlice", "partSlice", "copy_2"}));
    // Indexes follow the order in which names first appear, whether as a target or an argument:
    // partSlice is 1 and copy_2 is 2.
    EXPECT_EQ(statements[1].targetView, 1U);
    EXPECT_EQ(statements[1].arguments[0].view, 0U);
    EXPECT_EQ(statements[4].arguments[0].view, 2U);
}

TEST(ReadScript, EmptyAndCommentOnlyScriptsHaveNoStatements)
{
    for (const std::string_view source : {""sv, "\n\n"sv, "# only\n   # comments"sv, " \t \r\n"sv}) {
        const ReadResult read = ReadScript(source);
        EXPECT_TRUE(read.errors.empty());
        EXPECT_TRUE(read.script.statements.empty());
    }
}

TEST(ReadScript, NamesTheLineColumnAndFaultOfABadScript)
{
    // The longest text and name allowed. The cases below use each on a first line that must pass,
    // then add one character on the second, so the error's line shows that the limit itself is
    // accepted.
    const std::string maxText(256, 't');
    const std::string maxName(32, 'n');
    // Misspelt operations are matched without regard to case: UPDATESLICE differs from UpdateSlice
    // in nine letters, far past the two that PrntLin is allowed, and still gets the guess. Rows
    // that run into the end of the line expect the column one past the last character: "x = Prefix
    // y" has 12, so 13.
    const struct {
        // Owns its bytes, as some rows are built at run time. The row with a zero byte gives its
        // length, because a string made from the literal alone would end before the zero and be a
        // valid script.
        std::string source;
        int line;
        // Two worked columns: the 65th text comes after the 12 characters of "x = MakeList" and 64
        // texts of 4 bytes, spaces included, so its quote is at 12 + 256 + 2 = 270. After 65536
        // comment signs the newline is the byte too many, at 65537.
        int column;
        std::string_view message;
    } cases[] = {
        {"x = MakeList \"aaa", 1, 14, "missing closing quote: the text runs to the end of the line"},
        {"Frobnicate x", 1, 1, "unknown operation 'Frobnicate'"},
        {"x = Prefx y 1", 1, 5, "unknown operation 'Prefx'; did you mean 'Prefix'?"},
        {"x = prefix y 1", 1, 5, "unknown operation 'prefix'; did you mean 'Prefix'?"},
        {"x = Apend y \"a\"", 1, 5, "unknown operation 'Apend'; did you mean 'Append'?"},
        {"x = MakeLists \"a\"", 1, 5, "unknown operation 'MakeLists'; did you mean 'MakeList'?"},
        {"Growslice x \"a\"", 1, 1, "unknown operation 'Growslice'; did you mean 'GrowSlice'?"},
        {"UPDATESLICE x \"a\"", 1, 1, "unknown operation 'UPDATESLICE'; did you mean 'UpdateSlice'?"},
        {"PrntLin \"a\"", 1, 1, "unknown operation 'PrntLin'; did you mean 'PrintLine'?"},
        {"printline", 1, 1,
         "'printline' alone does nothing: expected an operation, or 'printline = ...'; did you mean "
         "'PrintLine'?"},
        // Three letters or more away, or no operation's at all: no guess.
        {"x = Pre y 1", 1, 5, "unknown operation 'Pre'"},
        {"x = Appendix y \"a\"", 1, 5, "unknown operation 'Appendix'; did you mean 'Append'?"},
        {"x = Appending y \"a\"", 1, 5, "unknown operation 'Appending'"},
        {"Print x", 1, 1, "unknown operation 'Print'"},
        {"Printer", 1, 1, "'Printer' alone does nothing: expected an operation, or 'Printer = ...'"},
        {"x = Slice y 2", 1, 5, "unknown operation 'Slice'"},
        {"x", 1, 1, "'x' alone does nothing: expected an operation, or 'x = ...'"},
        {"x =", 1, 4, "expected MakeList, Prefix, Append or a view name, found the end of the line"},
        {"x = Prefix y 99999999999999999999", 1, 14, "this number does not fit in a 64-bit count"},
        {"x = Prefix y -1", 1, 14, "expected a count (a whole number, 0 or more), found '-'"},
        {"x = Prefix y", 1, 13, "expected a count (a whole number, 0 or more), found the end of the line"},
        {"x = Append y eee", 1, 14, "expected a text in double quotes, found 'eee'"},
        {"x = MakeList 'aaa'", 1, 14, "expected a text in double quotes, found '''"},
        {R"(UpdateSlice x "a" "b")", 1, 19, "the statement ends before a text"},
        {"x = y z", 1, 5, "unknown operation 'y'"},
        {"GrowSlice x \"a\" 2", 1, 17, "the statement ends before the number 2"},
        {"PrintLine", 1, 10, "expected a text or a view name to print, found the end of the line"},
        {"PrintLine x = y", 1, 13, "expected a text or a view name to print, found '='"},
        {"x = Prefix Append 2", 1, 12, "'Append' is an operation, not a view name"},
        {"PrintLine GrowSlice", 1, 11, "'GrowSlice' is an operation, not a view name"},
        {"Prefix x 2", 1, 1, "'Prefix' gives a view: assign it, as in 'name = Prefix ...'"},
        {"x = UpdateSlice y \"a\"", 1, 5, "'UpdateSlice' prints and gives no view to assign"},
        {R"(x = MakeList "a\nb")", 1, 16, R"(unknown escape in a text: only \" and \\ are escapes)"},
        {R"(x = MakeList "a\)", 1, 16, R"(unknown escape in a text: only \" and \\ are escapes)"},
        {"x = MakeList \"a\tb\"", 1, 16, "unexpected byte 0x09 in a text: a text holds printable ASCII only"},
        {"x = MakeList \"\xC3\xA9\"", 1, 15,
         "unexpected byte 0xC3 in a text: a text holds printable ASCII only"},
        {std::string("x = y\0", 6), 1, 6, "unexpected byte 0x00: a script holds printable ASCII only"},
        {"x = y\rz = y", 1, 6, "unexpected byte 0x0D: a script holds printable ASCII only"},
        {"# one\r\n\r\nx = Foo y", 3, 5, "unknown operation 'Foo'"},
        {"x = MakeList \"" + maxText + "\"\ny = MakeList \"" + maxText + "t\"", 2, 14,
         "a text is at most 256 bytes"},
        {maxName + " = y\n" + maxName + "n = y", 2, 1, "a name is at most 32 characters"},
        {"x = MakeList" + Repeated(" \"a\"", 65), 1, 270, "a list is made of at most 64 texts"},
        {Repeated("x = y\n", 1000) + "x = y", 1001, 1, "a script holds at most 1000 statements"},
        {Repeated("#", 65536) + "\n", 1, 65537, "a script is at most 65536 bytes"},
    };
    for (const auto& [source, line, column, message] : cases) {
        // Cut short so that a failure in the 65536-byte case does not flood the trace.
        SCOPED_TRACE(source.substr(0, 60));
        const ReadResult read = ReadScript(source);
        // One fault gives one error, even where the rest of the line would not parse either.
        ASSERT_EQ(read.errors.size(), 1U);
        EXPECT_FALSE(read.stoppedEarly);
        EXPECT_EQ(read.errors[0].message, message);
        EXPECT_EQ(read.errors[0].where.line, line);
        EXPECT_EQ(read.errors[0].where.column, column);
    }
}

TEST(ReadScript, GoesOnAtTheNextLineToTellEachBadLine)
{
    // PrintLine z is no error although z's own statement failed: the reader does not check that a
    // view exists, which is left to the run.
    const ReadResult read = ReadScript("x = MakeList \"a\"\n"
                                       "y = Prefx x 1\n"
                                       "PrintLine x\n"
                                       "z = MakeList \"open\n"
                                       "\n"
                                       "GrowSlice x 2 \"b\"\n"
                                       "PrintLine z\n");
    const struct {
        int line;
        int column;
        std::string_view message;
    } expected[] = {
        {2, 5, "unknown operation 'Prefx'; did you mean 'Prefix'?"},
        {4, 14, "missing closing quote: the text runs to the end of the line"},
        {6, 13, "expected a text in double quotes, found the number 2"},
    };
    ASSERT_EQ(read.errors.size(), std::size(expected));
    EXPECT_FALSE(read.stoppedEarly);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(read.errors[i].where.line, expected[i].line);
        EXPECT_EQ(read.errors[i].where.column, expected[i].column);
        EXPECT_EQ(read.errors[i].message, expected[i].message);
    }
}

// The cap on the errors told, and on the statements read: each told once.
TEST(ReadScript, StopsAfterTheCapOfErrors)
{
    // Taken from the constant, but the notice checked at the end spells out 20, so a change of the
    // cap must change that text too.
    const std::size_t cap = script_limits::kReportedErrors;
    const struct {
        std::string source;
        std::size_t errors;
        bool stoppedEarly;
        int lastLine;
    } cases[] = {
        {Repeated("x\n", cap), cap, false, static_cast<int>(cap)},
        {Repeated("x\n", cap + 1), cap, true, static_cast<int>(cap)},
        {Repeated("x = y\nx\n", cap + 5), cap, true, static_cast<int>(2 * cap)},
        // The statements' limit is told at the first line past it; the lines
        // after it are still checked, and the limit not told again.
        {Repeated("x = y\n", 1003) + "x\nx = y\n", 2, false, 1004},
    };
    for (const auto& [source, errors, stoppedEarly, lastLine] : cases) {
        SCOPED_TRACE(source.substr(0, 20));
        const ReadResult read = ReadScript(source);
        ASSERT_EQ(read.errors.size(), errors);
        EXPECT_EQ(read.stoppedEarly, stoppedEarly);
        EXPECT_EQ(read.errors.back().where.line, lastLine);
    }
    const ReadResult stopped = ReadScript(Repeated("x\n", cap + 1));
    EXPECT_TRUE(FormatScriptErrors("case.slice", "", stopped.errors, stopped.stoppedEarly)
                    .ends_with("\ncase.slice: error: too many errors; stopping after 20\n"));
}

// The caret stands under the byte named whatever a tab's width: each byte
// before it that is a tab stays a tab.
TEST(FormatScriptError, ShowsTheLineAndACaretUnderTheColumn)
{
    // Bytes that are not printable become one question mark each, so the caret still lands by byte
    // count and an escape sequence does not reach the terminal. A carriage return at the line's
    // end is left out. A line past the source shows nothing, while a column past the line's end is
    // pulled back: 99 in "x = y" puts the caret at 6.
    const struct {
        std::string_view source;
        SourcePosition where;
        std::string_view shown;  // after "case.slice:LINE:COLUMN: error: message\n"
    } cases[] = {
        {"x = y\nx = MakeList \"aaa", {2, 14}, "x = MakeList \"aaa\n             ^\n"},
        {"\tPrintLine\t\"a\"  \tGrowSlice",
         {1, 18},
         "\tPrintLine\t\"a\"  \tGrowSlice\n\t         \t     \t^\n"},
        {"PrintLine\r\nx = y", {1, 10}, "PrintLine\n         ^\n"},
        {"x = MakeList \"\xC3\xA9\x1B[2J\"", {1, 15}, "x = MakeList \"???[2J\"\n              ^\n"},
        {"x = y", {3, 1}, ""},
        {"x = y", {1, 99}, "x = y\n     ^\n"},
    };
    for (const auto& [source, where, shown] : cases) {
        SCOPED_TRACE(source);
        // Built from the position asked for, so it still says column 99 where the caret was pulled
        // back.
        const std::string head = "case.slice:" + std::to_string(where.line) + ":" +
                                 std::to_string(where.column) + ": error: what\n";
        EXPECT_EQ(FormatScriptError("case.slice", source, {where, "what"}), head + std::string(shown));
    }
}

}  // namespace
