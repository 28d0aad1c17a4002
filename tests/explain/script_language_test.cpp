#include "script_language.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "script_reader.h"

namespace {

// An argument of the kind, as a script would write it.
std::string_view SampleOf(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::kName:
    case ArgumentKind::kOperand:
        return "v";
    case ArgumentKind::kCount:
        return "2";
    case ArgumentKind::kText:
        return R"("t")";
    }
    return "";
}

// The operation's statement with its first `arguments` parameters.
std::string StatementOf(const OperationSyntax& syntax, std::size_t arguments)
{
    std::string line = syntax.givesView ? "x = " : "";
    line += syntax.word;
    for (std::size_t i = 0; i < arguments; ++i) {
        line += ' ';
        line += SampleOf(syntax.Parameters()[i].kind);
    }
    return line;
}

// Each row of the table is what the reader reads: its statement reads as
// that operation, one argument short or one too many does not.
TEST(OperationSyntax, TheReaderReadsEachOperationAsTheTableShapesIt)
{
    for (const OperationSyntax& syntax : kOperationSyntax) {
        const std::size_t count = syntax.Parameters().size();
        const std::string whole = StatementOf(syntax, count);
        SCOPED_TRACE(whole);
        const ReadResult read = ReadScript(whole);
        for (const ScriptError& error : read.errors) {
            ADD_FAILURE() << error.message;
        }
        ASSERT_TRUE(read.errors.empty());
        const Statement& statement = read.script.statements.front();
        EXPECT_EQ(statement.operation, syntax.operation);
        EXPECT_EQ(statement.target, syntax.givesView ? "x" : "");
        ASSERT_EQ(statement.arguments.size(), count);
        if (!syntax.word.empty()) {
            EXPECT_EQ(FindOperationSyntax(syntax.word), &syntax);
        }
        if (syntax.repeat != OperationSyntax::Repeat::kZeroOrMore && !syntax.word.empty()) {
            const ReadResult shorter = ReadScript(StatementOf(syntax, count - 1));
            ASSERT_EQ(shorter.errors.size(), 1U);
            EXPECT_EQ(shorter.errors[0].message,
                      "expected " + std::string(KindWording(syntax.Parameters().back().kind)) +
                          ", found the end of the line");
        }
        // (The copy with more after its name is a misspelt operation.)
        if (syntax.repeat == OperationSyntax::Repeat::kNo && !syntax.word.empty()) {
            const ReadResult longer = ReadScript(whole + " 7");
            ASSERT_EQ(longer.errors.size(), 1U);
            EXPECT_EQ(longer.errors[0].message, "the statement ends before the number 7");
        }
    }
}

// Whitespace runs made one space: prose wraps where each document likes.
std::string Normalized(std::string_view text)
{
    std::string normal;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!space) {
            normal += c;
        } else if (!normal.empty() && normal.back() != ' ') {
            normal += ' ';
        }
    }
    return normal;
}

// The documents that word the language by hand (the page's summary is made
// by the build, from --help): each must list the grammar
// lines --help builds from the table, those and no other, and give the
// limits sentence and the errors' cap as --help does.
class LanguageDocument : public testing::TestWithParam<std::string_view> {};

TEST_P(LanguageDocument, SaysWhatTheTablesSay)
{
    std::ifstream file(std::string(SLICE_SOURCE_DIR) + "/" + std::string(GetParam()), std::ios::binary);
    ASSERT_TRUE(file) << "cannot read " << GetParam();
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A checkout with CR LF line ends says the same.
    std::erase(text, '\r');

    const std::string lines = GrammarLines();
    EXPECT_NE(text.find(lines), std::string::npos)
        << GetParam() << " does not list the grammar lines, in order, as --help does:\n"
        << lines;
    // A line that looks like one (an operation's form, then three spaces and
    // what it does), perhaps after a tag: one for each row, none stale.
    const std::regex grammarLike(R"((\s*<[^>]+>)?(name = |[A-Z][A-Za-z]* )\S.*\S {3,}\S.*)");
    std::size_t found = 0;
    std::istringstream all(text);
    for (std::string line; std::getline(all, line);) {
        found += std::regex_match(line, grammarLike) ? 1U : 0U;
    }
    EXPECT_EQ(found, std::size(kOperationSyntax))
        << GetParam() << " lists a statement the table does not have";

    const std::string normal = Normalized(text);
    for (const std::string& sentence : {LimitsSentence(), ReportedErrorsSentence()}) {
        EXPECT_NE(normal.find(sentence), std::string::npos)
            << GetParam() << " does not say, as --help does: " << sentence;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, LanguageDocument,
                         testing::Values("packaging/slice_explain.1.in", "README.md"));

}  // namespace
