/*
 * Pins the exact bytes of a line, first as the string FormLine builds, then from a list of
 * operands, and last as captured from standard output.
 */
#include "print_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stdout_capture.h"

namespace {

using namespace std::string_view_literals;

TEST(FormLine, JoinsOperandsOneSpaceApartAndEndsWithABareLineFeed)
{
    const StringSlice list{"aaa", "bbb"};
    EXPECT_EQ(FormLine("alone"), "alone\n");
    EXPECT_EQ(FormLine(list), "[aaa bbb]\n");
    EXPECT_EQ(FormLine(StringSlice{}), "[]\n");
    // The separator is added even after an operand that ends in a space.
    EXPECT_EQ(FormLine("Label: ", list), "Label:  [aaa bbb]\n");
    // An empty operand still gets its separators, hence two spaces between the lists.
    EXPECT_EQ(FormLine(list, "", list), "[aaa bbb]  [aaa bbb]\n");
    // The sv literals keep the NUL, which a plain C string would end at. The carriage return
    // passes through as an ordinary byte.
    EXPECT_EQ(FormLine("a\0b"sv, "\r"sv), "a\0b \r\n"sv);
}

TEST(FormLineFrom, GivesTheLineFormLineGivesForTheSameOperands)
{
    const StringSlice list{"aaa", "bbb"};
    const StringSlice empty;
    const struct {
        // std::cref refers to a slice without copying it, so list and empty are named locals that
        // outlive the table.
        std::vector<LineOperand> operands;
        std::string line;
    } cases[] = {
        {{"alone"sv}, FormLine("alone")},
        {{std::cref(list)}, FormLine(list)},
        {{"Label: "sv, std::cref(list)}, FormLine("Label: ", list)},
        {{std::cref(list), ""sv, std::cref(empty)}, FormLine(list, "", empty)},
    };
    for (const auto& [operands, line] : cases) {
        EXPECT_EQ(FormLineFrom(operands), line);
        EXPECT_EQ(LineSize(operands), line.size());
    }
}

TEST(PrintLine, WritesTheWholeLineToStandardOutput)
{
    StdoutCapture capture;
    PrintLine("Label: ", StringSlice{"aaa", "bbb"});
    PrintLine(StringSlice{});
    EXPECT_EQ(capture.Text(), "Label:  [aaa bbb]\n[]\n");
}

}  // namespace
