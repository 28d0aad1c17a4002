#ifndef DEMO_PRINT_LINE_H
#define DEMO_PRINT_LINE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "standard_output.h"
#include "string_slice.h"

namespace line_operand {
inline std::size_t Size(std::string_view text) noexcept { return text.size(); }
inline std::size_t Size(const StringSlice& slice) noexcept { return slice.TextFormSize(); }
inline void AppendTo(std::string& line, std::string_view text) { line += text; }
inline void AppendTo(std::string& line, const StringSlice& slice) { slice.AppendTextForm(line); }
}  // namespace line_operand

// One line of output: the operands (texts as they are, views in their text
// form) one space apart, then a bare line feed. The line is sized once, so
// forming it allocates at most once.
template <typename First, typename... Rest>
[[nodiscard]] std::string FormLine(const First& first, const Rest&... rest)
{
    std::string line;
    line.reserve((line_operand::Size(first) + ... + (1 + line_operand::Size(rest))) + 1);
    line_operand::AppendTo(line, first);
    ((line += ' ', line_operand::AppendTo(line, rest)), ...);
    line += '\n';
    return line;
}

// Forms the whole line first, so that it reaches standard output in one write.
template <typename... Operands>
void PrintLine(const Operands&... operands)
{
    WriteStandardOutput(FormLine(operands...));
}

#endif
