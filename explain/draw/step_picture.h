#ifndef EXPLAIN_DRAW_STEP_PICTURE_H
#define EXPLAIN_DRAW_STEP_PICTURE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "memory_state.h"
#include "step_facts.h"
#include "step_record.h"

// A step's picture as a model: what it shows of memory at its moment (a
// call's as its routine prints), with the marks of what the step changed,
// before it is laid out for any width. The text and SVG pictures and the
// JSON document are all made from it.

struct ViewPicture {
    std::string name;
    std::int64_t len = 0;
    std::int64_t cap = 0;
    int block = 0;  // the number of the block its first slot is in
    // What the step did to it: the len it had before, where the step
    // changed it, and whether the step made it.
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

struct BlockPicture {
    int number = 0;  // in the order the run made the blocks, from 1
    std::int64_t slots = 0;
    std::vector<CellPicture> cells;  // which cell_choice.h chooses
    bool made = false;               // the step made this block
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
    // What the step did and why, one sentence each.
    std::vector<std::string> narration;
    bool operator==(const StepPicture&) const = default;
};

// The picture of a recorded step, marked by its facts and told by its
// sentences.
[[nodiscard]] StepPicture PictureOf(const StepRecord& step, const StepFacts& facts,
                                    std::vector<std::string> narration);

// "step 7 of 9", where a page shows the step.
[[nodiscard]] std::string StepPosition(const StepPicture& step);

// "step K of N: ", which both pictures put before the step's code.
[[nodiscard]] std::string StepHeading(const StepPicture& step);

// What a page says the picture is: "Memory at step 7 of 9, after ...".
[[nodiscard]] std::string PictureDescription(const StepPicture& step);

#endif
