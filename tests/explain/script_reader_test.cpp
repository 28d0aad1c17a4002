#include "script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using Kind = Argument::Kind;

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
    ASSERT_FALSE(read.error) << read.error->message;
    const std::vector<Statement>& statements = read.script.statements;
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
            EXPECT_EQ(argument.kind == Kind::kCount ? std::to_string(argument.count) : argument.text,
                      expected[i].texts[j]);
        }
    }
    EXPECT_EQ(statements[1].arguments[1].where.column, 31);
    // Each name has one index, which the runner keeps its view by.
    EXPECT_EQ(read.script.viewNames, (std::vector<std::string>{"wholeSlice", "partSlice", "copy_2"}));
    EXPECT_EQ(statements[1].targetView, 1U);
    EXPECT_EQ(statements[1].arguments[0].view, 0U);
    EXPECT_EQ(statements[4].arguments[0].view, 2U);
}

TEST(ReadScript, EmptyAndCommentOnlyScriptsHaveNoStatements)
{
    for (const std::string_view source : {""sv, "\n\n"sv, "# only\n   # comments"sv, " \t \r\n"sv}) {
        const ReadResult read = ReadScript(source);
        EXPECT_FALSE(read.error);
        EXPECT_TRUE(read.script.statements.empty());
    }
}

TEST(ReadScript, NamesTheLineColumnAndFaultOfABadScript)
{
    const std::string maxText(256, 't');
    const std::string maxName(32, 'n');
    const struct {
        std::string source;
        int line;
        int column;
        std::string_view message;
    } cases[] = {
        {"x = MakeList \"aaa", 1, 14, "missing closing quote: the text runs to the end of the line"},
        {"Frobnicate x", 1, 1, "unknown operation 'Frobnicate'"},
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
        SCOPED_TRACE(source.substr(0, 60));
        const ReadResult read = ReadScript(source);
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->message, message);
        EXPECT_EQ(read.error->where.line, line);
        EXPECT_EQ(read.error->where.column, column);
    }
}

TEST(FormatScriptError, PlacesTheErrorAsCompilersDo)
{
    EXPECT_EQ(FormatScriptError("case.slice", {{3, 14}, "missing closing quote"}),
              "case.slice:3:14: missing closing quote");
}

}  // namespace
