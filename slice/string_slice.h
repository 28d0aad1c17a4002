#ifndef SLICE_STRING_SLICE_H
#define SLICE_STRING_SLICE_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// Marks a result that refers into the view it came from, so that Clang warns
// where it would outlive a temporary view that was the block's last owner.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define SLICE_LIFETIME_BOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef SLICE_LIFETIME_BOUND
#define SLICE_LIFETIME_BOUND
#endif

// Watches the block a view is over without keeping it alive: for tools that
// draw views, to tell blocks apart and to see the moment one is reclaimed.
class BlockWatch {
public:
    // Watches no block.
    BlockWatch() noexcept = default;

    [[nodiscard]] bool Alive() const noexcept { return !block.expired(); }

    // The block's number of slots, fixed when it was made.
    [[nodiscard]] std::int64_t Slots() const noexcept { return slots; }

    // Whether both watch the same block, alive or reclaimed.
    [[nodiscard]] bool SameBlock(const BlockWatch& other) const noexcept
    {
        return !block.owner_before(other.block) && !other.block.owner_before(block);
    }

    // The block's slots, kept alive only as long as the result is held; null
    // once the block is reclaimed.
    [[nodiscard]] std::shared_ptr<const std::string[]> Lock() const noexcept { return block.lock(); }

private:
    friend class StringSlice;

    BlockWatch(const std::shared_ptr<std::string[]>& watched, std::int64_t slotCount) noexcept
        : block(watched), slots(slotCount)
    {
    }

    std::weak_ptr<std::string[]> block;
    std::int64_t slots = 0;
};

// The number of slots of the block Append makes for a full view of len
// texts and cap slots: twice the cap, or one slot more than len when the cap
// is 0. Doubling keeps a run of appends at amortized constant cost per
// element. The one place the rule is written; whoever tells or models it
// calls this.
[[nodiscard]] constexpr std::int64_t GrownBlockSlots(std::int64_t len, std::int64_t cap) noexcept
{
    return std::max(len + 1, 2 * cap);
}

// A view of a run of texts in a storage block that several views may share.
//
// A view is a value: copying it copies its three fields and shares the block,
// and shortening, extending or reassigning a copy never changes the view it
// came from. The one thing other views can see is a write into a shared slot,
// which Append makes when the view has spare room. A block lives as long as
// any view refers to it and is reclaimed automatically after that.
//
// Every view starts at its block's first slot: a block is made with its
// view, and Prefix and Append keep the start. So cap is the block's size.
class StringSlice {
public:
    // The empty view, over no block: len = cap = 0.
    StringSlice() noexcept = default;

    // A view over a new block of exactly as many slots as texts, holding them
    // in order; len = cap = the number of texts.
    StringSlice(std::initializer_list<std::string_view> texts);
    explicit StringSlice(std::span<const std::string_view> texts);

    [[nodiscard]] std::int64_t Len() const noexcept { return len; }
    [[nodiscard]] std::int64_t Cap() const noexcept { return cap; }

    [[nodiscard]] const std::string& operator[](std::int64_t i) const noexcept SLICE_LIFETIME_BOUND
    {
        assert(0 <= i && i < len);
        return array[static_cast<std::ptrdiff_t>(i)];
    }

    // The view's first slot: views over the same block and start share it.
    [[nodiscard]] const std::string* data() const noexcept SLICE_LIFETIME_BOUND { return array.get(); }

    // The visible elements.
    [[nodiscard]] const std::string* begin() const noexcept SLICE_LIFETIME_BOUND { return data(); }
    [[nodiscard]] const std::string* end() const noexcept SLICE_LIFETIME_BOUND { return data() + len; }

    // The same first slot and cap with len = n. No slot is read or written, so
    // n may reach past len into slots the view does not show yet.
    [[nodiscard]] StringSlice Prefix(std::int64_t n) const noexcept
    {
        assert(0 <= n && n <= cap);
        return {array, n, cap};
    }

    // This view extended by text; this view itself stays as it is. With spare
    // room, text is written into the shared slot just past len, where every
    // view over the block that reaches that slot sees it. When full, the
    // elements are copied into a new, larger block and the old one is left
    // untouched.
    [[nodiscard]] StringSlice Append(std::string_view text) const
    {
        if (len == cap) {
            return AppendToNewBlock(text);
        }
        StringSlice extended = *this;
        extended.array[static_cast<std::ptrdiff_t>(len)] = text;
        ++extended.len;
        return extended;
    }

    // The cap of the view Append returns: this view's own when there is
    // room, else the size of the new block it makes.
    [[nodiscard]] std::int64_t GrownCap() const noexcept
    {
        return len < cap ? cap : GrownBlockSlots(len, cap);
    }

    // The block this view is over, watched without being kept alive.
    [[nodiscard]] BlockWatch Watch() const noexcept { return {array, cap}; }

    // "[" the visible elements, raw and one space apart, "]".
    [[nodiscard]] std::string TextForm() const;

    // The text form's length in bytes, so that a caller can size its buffer
    // once before appending the form to it.
    [[nodiscard]] std::size_t TextFormSize() const noexcept;
    void AppendTextForm(std::string& out) const;

private:
    // Indexed with std::ptrdiff_t, which is 32 bits on wasm32: hence the
    // casts from the 64-bit len and index.
    using Block = std::shared_ptr<std::string[]>;

    StringSlice(Block block, std::int64_t length, std::int64_t capacity) noexcept
        : array(std::move(block)), len(length), cap(capacity)
    {
    }

    [[nodiscard]] StringSlice AppendToNewBlock(std::string_view text) const;

    // Shares ownership of the block and points at the view's first slot.
    Block array;
    std::int64_t len = 0;
    std::int64_t cap = 0;
};

// In the header with Append, so that a caller compiles all of Append inline
// and a run of appends is not slowed by a call per element.
inline StringSlice StringSlice::AppendToNewBlock(std::string_view text) const
{
    const std::int64_t n = len + 1;
    const std::int64_t grown = GrownCap();
    Block block = std::make_shared<std::string[]>(static_cast<std::size_t>(grown));
    std::copy(begin(), end(), block.get());
    block[static_cast<std::ptrdiff_t>(len)] = text;
    return {std::move(block), n, grown};
}

#endif
