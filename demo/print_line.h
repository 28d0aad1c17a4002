#ifndef DEMO_PRINT_LINE_H
#define DEMO_PRINT_LINE_H

#include <cstddef>
#include <functional>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

// An operand of a line whose operands are chosen at run time.
using LineOperand = std::variant<std::string_view, std::reference_wrapper<const StringSlice>>;

namespace line_operand {
inline std::size_t SizeOf(const LineOperand& operand) noexcept
{
    if (const auto* text = std::get_if<std::string_view>(&operand)) {
        return Size(*text);
    }
    return Size(std::get<std::reference_wrapper<const StringSlice>>(operand).get());
}
inline void AppendOperand(std::string& line, const LineOperand& operand)
{
    if (const auto* text = std::get_if<std::string_view>(&operand)) {
        AppendTo(line, *text);
    } else {
        AppendTo(line, std::get<std::reference_wrapper<const StringSlice>>(operand).get());
    }
}
}  // namespace line_operand

// The line's length in bytes, line feed included, for operands chosen at run
// time; so that a caller can refuse a line too long to form.
[[nodiscard]] inline std::size_t LineSize(std::span<const LineOperand> operands) noexcept
{
    // A space between neighbours, and the line feed: one byte an operand.
    return std::accumulate(
        operands.begin(), operands.end(), operands.size(),
        [](std::size_t size, const LineOperand& operand) { return size + line_operand::SizeOf(operand); });
}

// The line FormLine gives, for operands chosen at run time.
[[nodiscard]] inline std::string FormLineFrom(std::span<const LineOperand> operands)
{
    std::string line;
    line.reserve(LineSize(operands));
    for (const LineOperand& operand : operands) {
        if (&operand != operands.data()) {
            line += ' ';
        }
        line_operand::AppendOperand(line, operand);
    }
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
