#ifndef EXPLAIN_LANGUAGE_SCRIPT_LANGUAGE_H
#define EXPLAIN_LANGUAGE_SCRIPT_LANGUAGE_H

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "script.h"

// The script language, written once: each operation's shape, its C++ form
// and the limits. The reader reads by these tables, each step's heading
// shows a statement in its C++ form, and --help words the language from
// them; a test checks that the manual page, the page and the README say the
// same.

// What an argument must be.
enum class ArgumentKind {
    kName,     // a view's name
    kCount,    // a whole number
    kText,     // a text in double quotes
    kOperand,  // a text or a name: what PrintLine prints
};

struct Parameter {
    ArgumentKind kind;
    std::string_view shown;  // as the grammar line shows it: other, COUNT, "text"
};

struct OperationSyntax {
    std::string_view word;  // empty for the copy, name = other
    Operation operation;
    bool givesView;  // written "name = WORD ...", else a statement of its own
    std::array<Parameter, 2> parameters;
    std::size_t parameterCount;
    // Whether the last parameter repeats, and whether it may be left out.
    enum class Repeat { kNo, kZeroOrMore, kOneOrMore };
    Repeat repeat;
    std::string_view help;  // what it does, for the grammar line
    // The statement as the C++ that does the same: %t the view assigned, %1
    // and %2 the arguments, %* all of them, a comma apart; a text quoted.
    std::string_view code;

    [[nodiscard]] constexpr std::span<const Parameter> Parameters() const
    {
        return std::span(parameters).first(parameterCount);
    }
};

// In the order --help lists them. A plain array, whose std::ranges::find
// gives a pointer with every standard library (libc++'s std::array gives a
// class iterator: the wasm build).
inline constexpr OperationSyntax kOperationSyntax[]{
    {"MakeList",
     Operation::kMakeList,
     true,
     {{{ArgumentKind::kText, R"("text")"}}},
     1,
     OperationSyntax::Repeat::kZeroOrMore,
     "a list of the texts, in a new block",
     "%t = StringSlice{%*}"},
    {"Prefix",
     Operation::kPrefix,
     true,
     {{{ArgumentKind::kName, "other"}, {ArgumentKind::kCount, "COUNT"}}},
     2,
     OperationSyntax::Repeat::kNo,
     "other's first COUNT slots, same block and cap",
     "%t = %1.Prefix(%2)"},
    {"Append",
     Operation::kAppend,
     true,
     {{{ArgumentKind::kName, "other"}, {ArgumentKind::kText, R"("text")"}}},
     2,
     OperationSyntax::Repeat::kNo,
     "other extended by the text",
     "%t = %1.Append(%2)"},
    {"",
     Operation::kCopy,
     true,
     {{{ArgumentKind::kName, "other"}}},
     1,
     OperationSyntax::Repeat::kNo,
     "a copy of the view other",
     "%t = %1"},
    {"UpdateSlice",
     Operation::kUpdateSlice,
     false,
     {{{ArgumentKind::kName, "name"}, {ArgumentKind::kText, R"("text")"}}},
     2,
     OperationSyntax::Repeat::kNo,
     "the routine, given a copy of name",
     "UpdateSlice(%*)"},
    {"GrowSlice",
     Operation::kGrowSlice,
     false,
     {{{ArgumentKind::kName, "name"}, {ArgumentKind::kText, R"("text")"}}},
     2,
     OperationSyntax::Repeat::kNo,
     "the routine, given a copy of name",
     "GrowSlice(%*)"},
    {"PrintLine",
     Operation::kPrintLine,
     false,
     {{{ArgumentKind::kOperand, R"("label: " name)"}}},
     1,
     OperationSyntax::Repeat::kOneOrMore,
     "one line of texts and views",
     "PrintLine(%*)"},
};

// The operation a word names; the copy has no word.
[[nodiscard]] const OperationSyntax* FindOperationSyntax(std::string_view word);

// The row of an operation.
[[nodiscard]] const OperationSyntax& SyntaxOf(Operation operation);

// The statement as the C++ that does the same, for its step's heading:
// "strSlice = wholeSlice.Prefix(2)".
[[nodiscard]] std::string CodeOf(const Statement& statement);

// The operation's word nearest a word that names none: the same but for
// case, or at most two letters added, dropped or changed. Far-off words get
// none.
[[nodiscard]] std::optional<std::string_view> NearestOperationWord(std::string_view word);

// What an argument of this kind is, for "expected ..." messages.
[[nodiscard]] std::string_view KindWording(ArgumentKind kind);

// "name = Prefix other COUNT      other's first COUNT slots, same block and cap":
// the statement's form, then what it does.
[[nodiscard]] std::string GrammarLine(const OperationSyntax& syntax);

// Every grammar line, in order, each ended by a line feed.
[[nodiscard]] std::string GrammarLines();

struct LimitSyntax {
    std::string_view subject;  // "a script"
    std::size_t most;
    std::string_view unit;  // "bytes"
};

// In the order the limits sentence names them; the rows of one subject
// together.
inline constexpr LimitSyntax kLimitSyntax[]{
    {"a script", script_limits::kScriptBytes, "bytes"},
    {"a script", script_limits::kStatements, "statements"},
    {"a script", script_limits::kViews, "views"},
    {"a list", script_limits::kTextsPerList, "texts"},
    {"a text", script_limits::kTextBytes, "bytes"},
    {"a name", script_limits::kNameBytes, "characters"},
    {"a block", static_cast<std::size_t>(script_limits::kSlotsPerBlock), "slots"},
    {"a printed line", script_limits::kLineBytes, "bytes"},
};

// "Limits: a script of 65536 bytes, 1000 statements and 16 views; a list of
// 64 texts; ...", on one line.
[[nodiscard]] std::string LimitsSentence();

// How many errors a script that does not read is told of, on one line.
[[nodiscard]] std::string ReportedErrorsSentence();

#endif
