/*
 * Exercises StringSlice, a view with a length and a capacity over a block of string slots that
 * several views may share. Tests compare data() pointers to tell a shared block from a new one,
 * and read the elements or the text form to see what an append or a prefix did. The rule checked
 * throughout is that a full view appends into a fresh block, while a view with room overwrites the
 * next slot of the block it shares. Later tests cover growth, block lifetime through BlockWatch,
 * and the debug bounds checks.
 */
#include "string_slice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Copies the texts out, so a result taken before an append would not follow later writes to the
// shared slots.
Texts Elements(const StringSlice& slice) { return {slice.begin(), slice.end()}; }

const Texts kFour{"aaa", "bbb", "ccc", "ddd"};

TEST(StringSliceMake, HoldsTheTextsInANewFullBlock)
{
    const StringSlice slice{"aaa", "bbb", "ccc", "ddd"};
    EXPECT_EQ(slice.Len(), 4);
    EXPECT_EQ(slice.Cap(), 4);
    EXPECT_EQ(Elements(slice), kFour);
    EXPECT_EQ(slice[2], "ccc");

    // Both slices are alive here, so different addresses do mean different blocks.
    const StringSlice same{"aaa", "bbb", "ccc", "ddd"};
    EXPECT_NE(same.data(), slice.data());
}

TEST(StringSliceMake, EmptyViewsHaveNoElementsAndNoRoom)
{
    for (const StringSlice& empty : {StringSlice{}, StringSlice(std::span<const std::string_view>{})}) {
        EXPECT_EQ(empty.Len(), 0);
        EXPECT_EQ(empty.Cap(), 0);
        EXPECT_EQ(empty.begin(), empty.end());
    }
}

TEST(StringSliceTextForm, ShowsElementsRawOneSpaceApartInBrackets)
{
    using namespace std::string_view_literals;
    // The last case needs the sv suffix on both sides: a plain literal converted to a string_view
    // would end at its first NUL.
    const struct {
        std::vector<std::string_view> elements;
        std::string_view form;
    } cases[] = {
        {{}, "[]"},
        {{"aaa"}, "[aaa]"},
        {{"aaa", "bbb"}, "[aaa bbb]"},
        {{"aaa", "bbb", "ccc", "ddd", "eee"}, "[aaa bbb ccc ddd eee]"},
        // Raw elements do not always show where one ends and the next begins.
        {{""}, "[]"},
        {{"", ""}, "[ ]"},
        {{"a b", "c"}, "[a b c]"},
        {{"]", "["}, "[] []"},
        {{"a\0b"sv, "\"q\"", "\t"}, "[a\0b \"q\" \t]"sv},
    };
    for (const auto& [elements, form] : cases) {
        SCOPED_TRACE(testing::PrintToString(elements));
        const StringSlice slice(elements);
        EXPECT_EQ(slice.TextForm(), form);
        // For {"aaa", "bbb"} the size is 3 + 3 for the texts, 1 for the space and 2 for the
        // brackets: 9.
        EXPECT_EQ(slice.TextFormSize(), form.size());
        // Starting from a non-empty string shows that the form is added after what is there rather
        // than replacing it.
        std::string line = "line: ";
        slice.AppendTextForm(line);
        EXPECT_EQ(line, "line: " + std::string(form));
    }
    EXPECT_EQ(StringSlice{}.TextForm(), "[]");
}

TEST(StringSlicePrefix, KeepsTheFirstSlotAndCapAndNeverChangesTheSource)
{
    const StringSlice source{"aaa", "bbb", "ccc", "ddd"};

    // Unlike a default-made view, an empty prefix still has its block and room for 4.
    const StringSlice empty = source.Prefix(0);
    EXPECT_EQ(empty.Len(), 0);
    EXPECT_EQ(empty.Cap(), 4);
    EXPECT_EQ(empty.data(), source.data());
    EXPECT_EQ(empty.TextForm(), "[]");

    StringSlice copy = source;
    copy = copy.Prefix(2);
    EXPECT_EQ(copy.TextForm(), "[aaa bbb]");
    EXPECT_EQ(copy.data(), source.data());
    EXPECT_EQ(source.Len(), 4);
    EXPECT_EQ(source.Cap(), 4);
    EXPECT_EQ(Elements(source), kFour);

    // The cut elements are only hidden: a longer prefix shows them again.
    EXPECT_EQ(copy.Prefix(4).TextForm(), "[aaa bbb ccc ddd]");
}

TEST(StringSlicePrefix, SlotsNeverWrittenHoldTheEmptyText)
{
    const StringSlice grown = StringSlice{"aaa"}.Append("bbb").Append("ccc");
    // Without a spare slot the loop below would run zero times and pass without checking anything.
    // Doubling takes the cap from 1 to 2 to 4, which leaves one slot past the 3 elements.
    ASSERT_GT(grown.Cap(), grown.Len());
    const StringSlice whole = grown.Prefix(grown.Cap());
    for (std::int64_t i = grown.Len(); i < whole.Len(); ++i) {
        EXPECT_EQ(whole[i], "");
    }
}

TEST(StringSliceAppend, FullViewCopiesIntoANewBlockAndLeavesTheOldOneAlone)
{
    const StringSlice source{"aaa", "bbb", "ccc", "ddd"};
    const StringSlice copy = source;

    const StringSlice grown = source.Append("eee");
    EXPECT_EQ(grown.Len(), 5);
    EXPECT_GE(grown.Cap(), 5);
    EXPECT_EQ(grown.TextForm(), "[aaa bbb ccc ddd eee]");
    EXPECT_NE(grown.data(), source.data());

    for (const StringSlice* old : {&source, &copy}) {
        EXPECT_EQ(old->Len(), 4);
        EXPECT_EQ(old->Cap(), 4);
        EXPECT_EQ(old->data(), source.data());
        EXPECT_EQ(Elements(*old), kFour);
    }
}

TEST(StringSliceAppend, TwoAppendsToOneFullViewMakeTwoSeparateBlocks)
{
    const StringSlice source{"aaa", "bbb"};
    // The source is full, with 2 of 2 slots used. Had it room, the second append would write over
    // the slot that the first one filled.
    const StringSlice withE = source.Append("eee");
    const StringSlice withF = source.Append("fff");
    EXPECT_NE(withE.data(), withF.data());
    EXPECT_EQ(withE.TextForm(), "[aaa bbb eee]");
    EXPECT_EQ(withF.TextForm(), "[aaa bbb fff]");
}

TEST(StringSliceAppend, ViewWithRoomWritesTheSharedSlotSeenByViewsReachingIt)
{
    // A view of n elements over a block of four: 4 - n free slots, the last
    // case with exactly one.
    for (const std::int64_t n : {0, 1, 2, 3}) {
        SCOPED_TRACE(n);
        // Made anew in each round, since the append below overwrites one of its slots.
        const StringSlice whole{"aaa", "bbb", "ccc", "ddd"};
        const StringSlice part = whole.Prefix(n);
        // With n at 0 there is nothing shorter, and a prefix of -1 would be out of bounds.
        const StringSlice shorter = whole.Prefix(n > 0 ? n - 1 : 0);

        const StringSlice appended = part.Append("xxx");
        EXPECT_EQ(appended.data(), whole.data());
        EXPECT_EQ(appended.Len(), n + 1);
        EXPECT_EQ(appended.Cap(), 4);

        // With n = 2, "xxx" replaces "ccc": the whole view reads aaa bbb xxx ddd, the appended one
        // aaa bbb xxx, and the part still aaa bbb.
        Texts slots = kFour;
        slots[static_cast<std::size_t>(n)] = "xxx";
        EXPECT_EQ(Elements(whole), slots);  // reaches the slot
        EXPECT_EQ(Elements(appended), Texts(slots.begin(), slots.begin() + n + 1));
        EXPECT_EQ(Elements(part), Texts(kFour.begin(), kFour.begin() + n));  // stops before it
        EXPECT_EQ(Elements(shorter), Texts(kFour.begin(), kFour.begin() + shorter.Len()));
    }
}

TEST(StringSliceAppend, EmptyViewGetsABlockOfItsOwn)
{
    const StringSlice grown = StringSlice{}.Append("eee");
    EXPECT_EQ(grown.TextForm(), "[eee]");
    EXPECT_GE(grown.Cap(), 1);
}

TEST(StringSliceAppend, GrowsGeometricallyAndKeepsOrder)
{
    constexpr int kFew = 1000;
    constexpr int kMany = 8 * kFew;
    StringSlice slice;
    int blocks = 0;
    int blocksForFew = 0;
    for (int i = 0; i < kMany; ++i) {
        const std::int64_t capBefore = slice.Cap();
        slice = slice.Append(std::to_string(i));
        // A changed cap stands for a new block. With doubling from 0, the caps 1, 2, 4 up to 1024
        // make 11 blocks for 1000 appends, and going on to 8192 makes 14 for 8000, well under the
        // limit of 22.
        blocks += slice.Cap() != capBefore ? 1 : 0;
        if (i + 1 == kFew) {
            blocksForFew = blocks;
        }
    }
    ASSERT_EQ(slice.Len(), kMany);
    for (int i = 0; i < kMany; ++i) {
        ASSERT_EQ(slice[i], std::to_string(i));
    }
    // Growing by a factor, the number of blocks grows with the logarithm of
    // the appends: eight times as many add a few blocks. Growing by a fixed
    // number of slots, they would need eight times as many blocks.
    EXPECT_LT(blocks, 2 * blocksForFew) << blocksForFew << " blocks for " << kFew << " appends";
}

TEST(StringSliceLifetime, BlockLivesWhileAnyViewRefersToIt)
{
    StringSlice kept;
    {
        const StringSlice made{"aaa", "bbb"};
        kept = made.Prefix(1);
    }
    EXPECT_EQ(kept.Prefix(2).TextForm(), "[aaa bbb]");
    // The view has 1 element and a cap of 2, so "ccc" overwrites the hidden "bbb" in place. That
    // fills the block, and "ddd" moves the texts to a new one.
    kept = kept.Append("ccc").Append("ddd");
    EXPECT_EQ(kept.TextForm(), "[aaa ccc ddd]");
}

TEST(StringSliceWatch, TellsBlocksApartAndSeesTheMomentOneIsReclaimed)
{
    BlockWatch watch;
    EXPECT_FALSE(watch.Alive());
    {
        const StringSlice made{"aaa", "bbb", "ccc"};
        watch = made.Watch();
        EXPECT_TRUE(watch.Alive());
        EXPECT_EQ(watch.Slots(), 3);
        EXPECT_TRUE(made.Prefix(1).Watch().SameBlock(watch));

        // The source is full at 3 slots, so this block has 6: four written, two still empty.
        const StringSlice grown = made.Append("ddd");
        EXPECT_FALSE(grown.Watch().SameBlock(watch));
        EXPECT_EQ(grown.Watch().Slots(), grown.Cap());
        // Every slot can be read through the watch, those past len included.
        const StringSlice room = grown.Prefix(1).Append("xxx");
        EXPECT_TRUE(room.Watch().SameBlock(grown.Watch()));
        const auto slots = room.Watch().Lock();
        EXPECT_EQ(slots[1], "xxx");
        EXPECT_EQ(slots[3], "ddd");
        EXPECT_EQ(slots[4], "");
    }
    // The watch itself kept nothing alive.
    EXPECT_FALSE(watch.Alive());
    EXPECT_EQ(watch.Lock(), nullptr);
    // Identity outlasts the block: a watch whose block is gone still matches itself, and does not
    // match a live block made later.
    EXPECT_TRUE(watch.SameBlock(watch));
    EXPECT_FALSE(watch.SameBlock(StringSlice{"aaa"}.Watch()));
}

TEST(StringSliceGrownCap, IsTheCapAppendGivesAndDoublesAFullView)
{
    const struct {
        std::int64_t slots;
        std::int64_t len;
        std::int64_t grown;
    } cases[] = {
        {0, 0, 1}, {1, 1, 2}, {3, 3, 6}, {4, 4, 8},  // full: a new block of twice the slots
        {4, 2, 4}, {4, 0, 4},                        // room: the same block
    };
    for (const auto& [slots, len, grown] : cases) {
        SCOPED_TRACE(testing::Message() << slots << " slots, len " << len);
        const std::vector<std::string_view> texts(static_cast<std::size_t>(slots), "aaa");
        // The slice starts full, with len and cap both equal to slots; the prefix then lowers len
        // alone, which gives the cases with room.
        const StringSlice view = StringSlice(texts).Prefix(len);
        EXPECT_EQ(view.GrownCap(), grown);
        // The append must reach the very cap that GrownCap foretold, so the two have to change
        // together.
        EXPECT_EQ(view.Append("eee").Cap(), grown);
    }
}

#ifndef NDEBUG
// Each pattern is matched against what the dying process prints, here the text of the failed
// condition, so rewording a condition or renaming its variables breaks these tests. Indexing is
// bounded by len, but Prefix by cap: with 2 slots, 3 is the first length refused.
TEST(StringSliceDeathTest, OutOfBoundsAccessIsCaughtInDebugBuilds)
{
    const StringSlice slice{"aaa", "bbb"};
    EXPECT_DEATH(static_cast<void>(slice[2]), "i < len");
    EXPECT_DEATH(static_cast<void>(slice[-1]), "0 <= i");
    EXPECT_DEATH(static_cast<void>(slice.Prefix(3)), "n <= cap");
    EXPECT_DEATH(static_cast<void>(slice.Prefix(-1)), "0 <= n");
}
#endif

}  // namespace
