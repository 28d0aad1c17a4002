#include "slice_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stdout_capture.h"

namespace {

using namespace std::string_view_literals;

// What a caller can see of its view: it must be the same after a call.
struct Seen {
    std::int64_t len;
    std::int64_t cap;
    const std::string* first;
    std::string form;
    bool operator==(const Seen&) const = default;
};

const std::vector<std::string_view> kFour{"aaa", "bbb", "ccc", "ddd"};

// The caller's view over a list: all of it, or its first `shown` elements,
// the rest being slots it has room for but does not show.
StringSlice CallerOf(const StringSlice& whole, std::optional<std::int64_t> shown)
{
    return shown ? whole.Prefix(*shown) : whole;
}

Seen SeenOf(const StringSlice& slice) { return {slice.Len(), slice.Cap(), slice.data(), slice.TextForm()}; }

// Calls a routine with the caller's view and returns the line it printed; the
// caller's view must be as it was before the call.
std::string LineOf(void (*routine)(StringSlice, std::string_view), const StringSlice& caller,
                   std::string_view text)
{
    const Seen before = SeenOf(caller);
    StdoutCapture capture;
    routine(caller, text);
    std::string line = capture.Text();
    EXPECT_EQ(SeenOf(caller), before) << "the caller's view changed";
    return line;
}

TEST(UpdateSlice, PrintsItsCopyCutBeforeTheFirstExactMatch)
{
    const struct {
        const char* why;
        std::vector<std::string_view> list;
        std::string_view cmpStr;
        std::string_view line;
        // How many of the list's elements the caller's view shows, when not
        // all: the rest are slots it has room for but does not show.
        std::optional<std::int64_t> shown = std::nullopt;
    } cases[] = {
        {"match inside", kFour, "ccc", "[aaa bbb]\n"},
        {"match at element 0", kFour, "aaa", "[]\n"},
        {"match at the last element", kFour, "ddd", "[aaa bbb ccc]\n"},
        {"no match", kFour, "zzz", "[aaa bbb ccc ddd]\n"},
        {"two matches: the first counts", {"aaa", "ccc", "bbb", "ccc"}, "ccc", "[aaa]\n"},
        {"prefix of an element", kFour, "cc", "[aaa bbb ccc ddd]\n"},
        {"element is a prefix of it", kFour, "ccc ", "[aaa bbb ccc ddd]\n"},
        {"letter case differs", kFour, "CCC", "[aaa bbb ccc ddd]\n"},
        {"empty text, empty element", {"aaa", "", "bbb"}, "", "[aaa]\n"},
        {"empty text, no empty element", kFour, "", "[aaa bbb ccc ddd]\n"},
        {"empty view", {}, "aaa", "[]\n"},
        // Compared by length and bytes, never as C strings, which would end
        // at the NUL and match the empty element.
        {"text holding a NUL byte", {"aaa", "", "\0"sv, "a\0b"sv}, "\0"sv, "[aaa ]\n"},
        {"NUL inside the text", {"a", "a\0c"sv, "a\0b"sv}, "a\0b"sv, "[a a\0c]\n"sv},
        {"match only past len", kFour, "ddd", "[aaa bbb]\n", 2},
        {"match inside len and past it", {"aaa", "ccc", "bbb", "ccc"}, "ccc", "[aaa]\n", 3},
        {"nothing shown, match past len", kFour, "bbb", "[]\n", 0},
    };
    for (const auto& [why, list, cmpStr, line, shown] : cases) {
        SCOPED_TRACE(why);
        const StringSlice whole(list);
        const StringSlice caller = CallerOf(whole, shown);
        EXPECT_EQ(LineOf(UpdateSlice, caller, cmpStr), line);
        EXPECT_TRUE(std::ranges::equal(whole, list)) << "it only reads, so every slot stays as it was";
    }
}

TEST(GrowSlice, PrintsItsExtendedCopyAndWritesOnlyASlotPastTheCallersLen)
{
    const struct {
        const char* why;
        std::vector<std::string_view> list;
        std::string_view appStr;
        std::string_view line;
        // Every slot of the caller's block afterwards.
        std::string_view block;
        // How many of the list's elements the caller's view shows, when not
        // all: the rest are free slots, the first of which an append writes.
        std::optional<std::int64_t> shown = std::nullopt;
    } cases[] = {
        {"full: a new block, the caller's untouched", kFour, "eee", "[aaa bbb ccc ddd eee]\n",
         "[aaa bbb ccc ddd]"},
        {"empty and full: a new block", {}, "eee", "[eee]\n", "[]"},
        {"two free slots: the first is written", kFour, "eee", "[aaa bbb eee]\n", "[aaa bbb eee ddd]", 2},
        {"one free slot: it is written", kFour, "eee", "[aaa bbb ccc eee]\n", "[aaa bbb ccc eee]", 3},
        {"nothing shown: slot 0 is written", kFour, "eee", "[eee]\n", "[eee bbb ccc ddd]", 0},
    };
    for (const auto& [why, list, appStr, line, block, shown] : cases) {
        SCOPED_TRACE(why);
        const StringSlice whole(list);
        const StringSlice caller = CallerOf(whole, shown);
        EXPECT_EQ(LineOf(GrowSlice, caller, appStr), line);
        EXPECT_EQ(whole.TextForm(), block);
        // A second call finds the caller's view as the first did.
        EXPECT_EQ(LineOf(GrowSlice, caller, appStr), line);
    }
}

// The routines hand their own copy to the print they are given, where they
// print it: the explainer draws the copy there.
TEST(RoutinePrint, GetsTheRoutinesOwnCopyWhileTheRoutineHoldsIt)
{
    const StringSlice caller{"aaa", "bbb", "ccc", "ddd"};
    std::optional<Seen> copy;
    BlockWatch copysBlock;
    const auto keep = [&](const StringSlice& strSlice) {
        copy = SeenOf(strSlice);
        copysBlock = strSlice.Watch();
        EXPECT_TRUE(copysBlock.Alive());
    };

    UpdateSlice(caller, "ccc", keep);
    EXPECT_EQ(copy, (Seen{2, 4, caller.data(), "[aaa bbb]"}));
    EXPECT_TRUE(copysBlock.SameBlock(caller.Watch()));

    GrowSlice(caller, "eee", keep);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->len, 5);
    EXPECT_EQ(copy->cap, 8);
    EXPECT_EQ(copy->form, "[aaa bbb ccc ddd eee]");
    // The new block was the copy's alone: gone once GrowSlice returned.
    EXPECT_FALSE(copysBlock.SameBlock(caller.Watch()));
    EXPECT_FALSE(copysBlock.Alive());
}

}  // namespace
