#ifndef EXPLAIN_TELL_MEMORY_STATE_H
#define EXPLAIN_TELL_MEMORY_STATE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The memory of a run at one moment, as the views and blocks themselves gave
// it: the one model of memory that the facts, the narration and the pictures
// are all made from. It is bounded: a block is read only at the slots a step
// can write or a picture can show, so that recording a state costs the same
// however long the blocks grow.

struct ViewState {
    std::string frame;  // the routine holding it, main included
    std::string name;
    std::int64_t len = 0;
    std::int64_t cap = 0;
    int block = 0;  // the number of the block its first slot is in
    bool operator==(const ViewState&) const = default;
};

struct BlockState {
    int number = 0;  // in the order the run made the blocks, from 1
    std::int64_t slots = 0;
    bool operator==(const BlockState&) const = default;
};

struct SlotText {
    int block = 0;
    std::int64_t slot = 0;
    std::string text;
    bool operator==(const SlotText&) const = default;
};

// Of each block, the slots read: since an append writes the slot at a
// view's len, the slots at and just before each view's len, here and in the
// state recorded before this one; and, in a state a picture shows, its first
// kLeadingSlots and its last, which is as many as a picture's row of cells
// can show.
inline constexpr std::int64_t kLeadingSlots = 16;

struct MemoryState {
    std::vector<std::string> frames;  // the routines running, main first; none once main returned
    std::vector<ViewState> views;     // frame by frame, each frame's in the order they were made
    std::vector<BlockState> blocks;   // the blocks alive, by number
    std::vector<SlotText> texts;      // by block, then slot
    bool operator==(const MemoryState&) const = default;
};

// A block's slot, by block number then slot.
using SlotPlace = std::pair<int, std::int64_t>;

// Adds the place to places, kept in order and each once: for the few dozen
// places of a state, less code than a sort.
void AddSlotPlace(std::vector<SlotPlace>& places, SlotPlace place);

// The view of that frame and name; null if there is none.
[[nodiscard]] const ViewState* FindView(const MemoryState& state, const ViewState& like);

[[nodiscard]] bool HasBlock(const MemoryState& state, int number);

// The text read at the slot; null where the slot was not read.
[[nodiscard]] const SlotText* FindText(const MemoryState& state, int block, std::int64_t slot);

#endif
