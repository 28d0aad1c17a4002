#ifndef DEMO_PRINT_LINE_H
#define DEMO_PRINT_LINE_H

#include <string>
#include <string_view>

#include "slice/string_slice.h"

namespace line_operand {
inline void AppendTo(std::string& line, std::string_view text) { line += text; }
inline void AppendTo(std::string& line, const StringSlice& slice) { line += slice.TextForm(); }
}  // namespace line_operand

// One line of output: the operands (texts as they are, views in their text
// form) one space apart, then a bare line feed.
template <typename First, typename... Rest>
[[nodiscard]] std::string FormLine(const First& first, const Rest&... rest)
{
    std::string line;
    line_operand::AppendTo(line, first);
    ((line += ' ', line_operand::AppendTo(line, rest)), ...);
    line += '\n';
    return line;
}

// Hands the line to standard output in a single write; the outcome is ignored.
void WriteStandardOutput(const std::string& line);

// Forms the whole line first, so that it reaches standard output in one write.
template <typename... Operands>
void PrintLine(const Operands&... operands)
{
    WriteStandardOutput(FormLine(operands...));
}

#endif
