#include "vocabulary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A list's separators fall between its words alone: none before the first,
// "and" before the last only.
TEST(Vocabulary, JoinsAnyNumberOfWords)
{
    const struct {
        std::vector<std::string> words;
        std::string_view joined;
    } cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "b"}, "a and b"},
        {{"a", "b", "c"}, "a, b and c"},
        {{"a", "b", "c", "d"}, "a, b, c and d"},
    };
    for (const auto& [words, joined] : cases) {
        EXPECT_EQ(Joined(words), joined) << words.size() << " words";
    }
}

TEST(Vocabulary, CountsInWords)
{
    const struct {
        std::int64_t n;
        std::string_view counted;
    } cases[] = {{0, "no slots"}, {1, "1 slot"}, {2, "2 slots"}, {12, "12 slots"}};
    for (const auto& [n, counted] : cases) {
        EXPECT_EQ(Count(n, "slot"), counted) << n;
    }
}

// Only the one line feed a printed line ends in goes; a line shown is cut
// to its columns after it went, so the feed takes none of them.
TEST(Vocabulary, ShowsAPrintedLineWithoutItsLineFeed)
{
    const struct {
        std::string_view printed;
        std::string_view line;
    } cases[] = {{"", ""}, {"\n", ""}, {"[a b]\n", "[a b]"}, {"[a b]", "[a b]"}, {"a\n\n", "a\n"}};
    for (const auto& [printed, line] : cases) {
        EXPECT_EQ(LineOf(printed), line) << printed;
    }
    const std::string exact(kLineColumns, 'x');
    EXPECT_EQ(ShownLine(exact + "\n"), exact);
    const std::string shown = ShownLine(exact + "y\n");
    EXPECT_EQ(shown.size(), kLineColumns);
    EXPECT_NE(shown.find("..."), std::string::npos);
}

TEST(Vocabulary, NamesAViewWithItsFrameOnlyWhereAsked)
{
    EXPECT_EQ(Named(MainView("s"), false), "`s`");
    EXPECT_EQ(Named(MainView("s"), true), "main's `s`");
    EXPECT_EQ(Named({"GrowSlice", "s"}, true), "GrowSlice's `s`");
}

}  // namespace
