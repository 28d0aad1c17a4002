#ifndef EXPLAIN_MEMORY_PICTURE_H
#define EXPLAIN_MEMORY_PICTURE_H

#include <string>
#include <string_view>
#include <vector>

#include "step_narration.h"
#include "step_picture.h"
#include "string_slice.h"

// A view as a frame holds it, for a picture.
struct FrameView {
    std::string_view name;
    const StringSlice* view = nullptr;
};

struct Frame {
    std::string_view routine;
    std::vector<FrameView> views;
};

// Draws the frames and the blocks their views are over, from the views
// themselves, and tells which blocks were reclaimed since it last looked.
// Blocks are numbered in the order it first sees them, which is the order
// the run made them, since it looks after every step.
class MemoryPicture {
public:
    // Fills in the step's frames and blocks, and the blocks reclaimed since
    // the last look.
    void Draw(const std::vector<Frame>& frames, StepPicture& step);

    // The blocks reclaimed since the last look.
    [[nodiscard]] std::vector<int> Reclaimed();

    // The memory as the frames hold it now, for the narration: the views,
    // the blocks alive, and the texts of the slots a step can write, here
    // and in the earlier state this one will be compared with, if any.
    [[nodiscard]] MemoryState Capture(const std::vector<Frame>& frames, const MemoryState* earlier);

private:
    struct Watched {
        int number;
        BlockWatch watch;
    };

    int NumberOf(const StringSlice& view);
    // A long block keeps each slot the step wrote as a cell of its own.
    [[nodiscard]] static BlockPicture DrawBlock(const Watched& block, const std::vector<Frame>& frames,
                                                const std::vector<SlotWrite>& written);

    std::vector<Watched> watched;
    int made = 0;
};

#endif
