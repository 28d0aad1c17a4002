#ifndef EXPLAIN_STEP_PICTURE_H
#define EXPLAIN_STEP_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one step of a run shows: the code it ran, the line it printed, and
// the memory at that moment, as the views and blocks themselves gave it.
// The text and SVG pictures are two renderings of this one description. It
// is already shortened (long texts and long blocks cut in the middle), so a
// step's description, and so each picture of it, has a bounded size.

struct ViewPicture {
    std::string name;
    std::int64_t len = 0;
    std::int64_t cap = 0;
    int block = 0;  // the number of the block its first slot is in
    // What the step did to it, for the marks both pictures draw: the len it
    // had before, where the step changed it, and whether the step made it.
    std::optional<std::int64_t> lenBefore;
    bool made = false;
    bool operator==(const ViewPicture&) const = default;
};

// A routine's frame, main's included, with the views it holds.
struct FramePicture {
    std::string routine;
    std::vector<ViewPicture> views;
    bool operator==(const FramePicture&) const = default;
};

// One slot of a block, or a run of slots left out of the picture.
struct CellPicture {
    std::int64_t slot = 0;     // the first slot it stands for
    std::int64_t omitted = 0;  // slots left out here; 0 for a drawn slot
    std::string text;          // the slot's text, quoted, cut in the middle if long
    bool shown = false;        // some view's len reaches the slot
    bool operator==(const CellPicture&) const = default;
};

// The columns a cell takes in the text picture, which the SVG picture keeps
// too: its text, in parentheses where no view shows the slot, or the count of
// the slots it leaves out between two marks.
[[nodiscard]] std::string CellLabel(const CellPicture& cell);
[[nodiscard]] inline std::size_t CellWidth(const CellPicture& cell) { return CellLabel(cell).size(); }

// The last slot a cell stands for.
[[nodiscard]] inline std::int64_t LastSlot(const CellPicture& cell)
{
    return cell.slot + (cell.omitted > 0 ? cell.omitted : 1) - 1;
}

struct BlockPicture {
    int number = 0;  // in the order the run made the blocks, from 1
    std::int64_t slots = 0;
    std::vector<CellPicture> cells;
    bool made = false;  // the step made this block
    bool operator==(const BlockPicture&) const = default;
};

// A slot the step wrote.
struct SlotWrite {
    int block = 0;
    std::int64_t slot = 0;
    bool operator==(const SlotWrite&) const = default;
};

struct StepPicture {
    int index = 0;  // from 1
    int count = 0;
    std::string code;                    // the step as C++, e.g. UpdateSlice(strSlice, "ccc")
    std::optional<std::string> printed;  // the line the step wrote, with its line feed
    // Main's frame, and the routine's while one runs: a call is drawn as the
    // routine prints, with its own copy of the view.
    std::vector<FramePicture> frames;
    std::vector<BlockPicture> blocks;    // the blocks alive, by number
    std::vector<int> reclaimed;          // blocks released by the step before the picture
    std::vector<int> reclaimedOnReturn;  // blocks released as the step's routine returned
    std::vector<SlotWrite> written;      // the slots the step wrote, by block and slot
    // What the step did and why, one sentence each, from the memory before
    // and after it.
    std::vector<std::string> narration;
    bool operator==(const StepPicture&) const = default;
};

// "step K of N: ", which both pictures put before the step's code.
[[nodiscard]] std::string StepHeading(const StepPicture& step);

#endif
