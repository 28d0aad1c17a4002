// What print_line.h promises a line costs: one allocation to form it (none
// where it fits the string's own buffer) and one write to print it. A program
// of its own: its operator new counts every allocation (tests/alloc), and the
// writer here, linked in place of standard_output's, records every write.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "print_line.h"
#include "replaced_new.h"
#include "standard_output.h"

namespace {

std::vector<std::string> writes;

}  // namespace

void WriteStandardOutput(std::string_view bytes) noexcept { writes.emplace_back(bytes); }

namespace {

const StringSlice kFour{"aaa", "bbb", "ccc", "ddd"};
const StringSlice kTwoOfFour = kFour.Prefix(2);

// Lines shorter than the small-string buffer, as long as it and longer, so
// that a line sized short shows as a second allocation wherever it must grow.
TEST(FormLine, AllocatesOnlyOncePerLine)
{
#if defined(_MSC_VER) && _ITERATOR_DEBUG_LEVEL != 0
    GTEST_SKIP() << "MSVC's checked iterators allocate a proxy for every string";
#endif
    const std::size_t smallBuffer = std::string().capacity();
    const struct {
        std::string (*form)();
        const char* why;
    } cases[] = {
        {[] { return FormLine(StringSlice{}); }, "shorter than the buffer"},
        {[] { return FormLine(std::string(std::string().capacity() - 1, 'x')); },
         "fills the buffer, with its line feed"},
        {[] { return FormLine(std::string(std::string().capacity(), 'x')); }, "one past the buffer"},
        {[] { return FormLine("Before function UpdateSlice: ", kFour); }, "a label and a view"},
        {[] { return FormLine(kTwoOfFour, "", kFour); }, "a view with hidden slots, an empty text"},
    };
    for (const auto& [form, why] : cases) {
        SCOPED_TRACE(why);
        const std::size_t before = AllocationCount();
        const std::string line = form();
        const std::size_t allocations = AllocationCount() - before;
        EXPECT_EQ(allocations, line.size() > smallBuffer ? 1U : 0U) << line.size() << " bytes";
    }
}

TEST(PrintLine, HandsTheWholeLineToTheWriterInOneCall)
{
    writes.clear();
    PrintLine("Label: ", kFour);
    PrintLine(kTwoOfFour);
    PrintLine(StringSlice{});
    EXPECT_EQ(writes, (std::vector<std::string>{"Label:  [aaa bbb ccc ddd]\n", "[aaa bbb]\n", "[]\n"}));
}

}  // namespace
