#ifndef EXPLAIN_LANGUAGE_SCRIPT_H
#define EXPLAIN_LANGUAGE_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A script as the reader gives it to the runner: one statement a line, each
// an operation on named views, already checked for its shape.

// Where a piece of the script starts: 1-based line and column (in bytes).
struct SourcePosition {
    int line = 1;
    int column = 1;
};

// The limits that keep a script's memory and pictures bounded.
namespace script_limits {
inline constexpr std::size_t kScriptBytes = 64 * 1024;
inline constexpr std::size_t kStatements = 1000;
inline constexpr std::size_t kTextsPerList = 64;
inline constexpr std::size_t kTextBytes = 256;
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kViews = 16;
inline constexpr std::int64_t kSlotsPerBlock = 1024;
inline constexpr std::size_t kLineBytes = 1024 * 1024;
// A script that does not read: the errors it is told of, the rest left out.
inline constexpr std::size_t kReportedErrors = 20;
}  // namespace script_limits

enum class Operation {
    kMakeList,     // name = MakeList "text" ...
    kCopy,         // name = other
    kPrefix,       // name = Prefix other count
    kAppend,       // name = Append other "text"
    kUpdateSlice,  // UpdateSlice name "text"
    kGrowSlice,    // GrowSlice name "text"
    kPrintLine,    // PrintLine "text" | name ...
};

struct Argument {
    enum class Kind { kText, kName, kCount };
    Kind kind = Kind::kText;
    std::string text;  // the text's bytes, unescaped; or the name
    std::int64_t count = 0;
    SourcePosition where;
    std::size_t view = 0;  // a name's index in Script::viewNames
};

struct Statement {
    Operation operation = Operation::kPrintLine;
    SourcePosition where;        // the statement's first character
    std::string target;          // the view assigned, for the assignments
    std::size_t targetView = 0;  // its index in Script::viewNames
    std::vector<Argument> arguments;
};

struct Script {
    std::vector<Statement> statements;
    // Every name the script uses, each once: the runner keeps its views by
    // these indices, so that running a statement looks no name up.
    std::vector<std::string> viewNames;
};

#endif
