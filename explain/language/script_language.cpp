/*
 * Looks up, words and spells out statements from the tables kOperationSyntax and kLimitSyntax,
 * keeping no state of its own. A row's parameters and repeat mark become its usage text in the
 * help, while its code pattern, filled from a parsed statement, becomes the C++ form. Exact lookup
 * and the search for a near word go over the same rows, so a changed row shows in each of them.
 */
#include "script_language.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <numeric>
#include <vector>

#include "filled_pattern.h"
#include "quoted_text.h"

namespace {

// The grammar lines' second column starts here.
constexpr std::size_t kHelpColumn = 31;

// The cast matters because tolower is undefined for negative values other than EOF, which a plain
// char can hold.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein's distance between the two words, letters compared
// regardless of case.
std::size_t EditDistance(std::string_view from, std::string_view to)
{
    std::vector<std::size_t> previous(to.size() + 1);
    // Only two rows of the distance table are kept. The first says that making j letters out of
    // nothing takes j additions.
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t change = Lower(from[i - 1]) == Lower(to[j - 1]) ? 0 : 1;
            // The cheapest of dropping a letter of from, adding one of to, or changing one into
            // the other; "Apend" is 1 away from "Append".
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

std::string Usage(const OperationSyntax& syntax)
{
    std::string usage = syntax.givesView ? "name = " : "";
    usage += syntax.word;
    for (const Parameter& parameter : syntax.Parameters()) {
        // The copy has an empty word, so its usage already ends in the space after "="; this keeps
        // "name = other" from getting a second one.
        if (!usage.ends_with(' ')) {
            usage += ' ';
        }
        usage += parameter.shown;
    }
    if (syntax.repeat != OperationSyntax::Repeat::kNo) {
        usage += " ...";
    }
    return usage;
}

}  // namespace

const OperationSyntax& SyntaxOf(Operation operation)
{
    // Safe to dereference only while each Operation has a row in the table, as it does now.
    return *std::ranges::find(kOperationSyntax, operation, &OperationSyntax::operation);
}

std::string CodeOf(const Statement& statement)
{
    const std::vector<Argument>& arguments = statement.arguments;
    const auto spelled = [](const Argument& argument) {
        return argument.kind == Argument::Kind::kText    ? QuotedText(argument.text)
               : argument.kind == Argument::Kind::kCount ? std::to_string(argument.count)
                                                         : argument.text;
    };
    return FilledPattern(SyntaxOf(statement.operation).code, [&](char what) {
        if (what == 't') {
            return statement.target;
        }
        if (what != '*') {
            // '1' is index 0. A number past the arguments given yields an empty string.
            const auto at = static_cast<std::size_t>(what - '1');
            return at < arguments.size() ? spelled(arguments[at]) : std::string();
        }
        std::string all;
        for (const Argument& argument : arguments) {
            all += (all.empty() ? "" : ", ") + spelled(argument);
        }
        return all;
    });
}

const OperationSyntax* FindOperationSyntax(std::string_view word)
{
    // The copy's row has an empty word and would match here.
    if (word.empty()) {
        return nullptr;
    }
    const auto* found = std::ranges::find(kOperationSyntax, word, &OperationSyntax::word);
    return found == std::ranges::end(kOperationSyntax) ? nullptr : found;
}

std::optional<std::string_view> NearestOperationWord(std::string_view word)
{
    constexpr std::size_t kFarthest = 2;
    std::optional<std::string_view> nearest;
    // Starting at 3 lets in distances up to 2. Since only a smaller distance replaces the nearest,
    // a tie goes to the earlier row.
    std::size_t nearestDistance = kFarthest + 1;
    for (const OperationSyntax& syntax : kOperationSyntax) {
        // Any word of one or two letters would be within reach of the copy's empty word.
        if (syntax.word.empty()) {
            continue;
        }
        const std::size_t distance = EditDistance(word, syntax.word);
        if (distance < nearestDistance) {
            nearest = syntax.word;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::string_view KindWording(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::kName:
        return "a view name";
    case ArgumentKind::kCount:
        return "a count (a whole number, 0 or more)";
    case ArgumentKind::kText:
        return "a text in double quotes";
    case ArgumentKind::kOperand:
        return "a text or a view name to print";
    }
    return "";
}

std::string GrammarLine(const OperationSyntax& syntax)
{
    std::string line = Usage(syntax);
    // Pads to the help column, but leaves at least two spaces after a long usage: one of 25
    // characters gets 6 spaces, one of 30 gets 2.
    line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
    return line += syntax.help;
}

std::string GrammarLines()
{
    std::string lines;
    for (const OperationSyntax& syntax : kOperationSyntax) {
        lines += GrammarLine(syntax) + '\n';
    }
    return lines;
}

std::string LimitsSentence()
{
    std::string sentence = "Limits:";
    const std::span<const LimitSyntax> limits(kLimitSyntax);
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const LimitSyntax& limit = limits[i];
        // Rows are grouped by comparing neighbours, so a subject's rows must stay adjacent or it
        // would be introduced twice. A lone row is both first and last, and is treated as first.
        const bool first = i == 0 || limits[i - 1].subject != limit.subject;
        const bool last = i + 1 == limits.size() || limits[i + 1].subject != limit.subject;
        if (first) {
            sentence += i == 0 ? " " : "; ";
            sentence += limit.subject;
            sentence += " of ";
        } else {
            sentence += last ? " and " : ", ";
        }
        sentence += std::to_string(limit.most) + ' ';
        sentence += limit.unit;
    }
    return sentence + '.';
}

std::string ReportedErrorsSentence()
{
    return "A script that does not read gets an error for each bad line, up to " +
           std::to_string(script_limits::kReportedErrors) + ".";
}
