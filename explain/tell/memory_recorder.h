#ifndef EXPLAIN_TELL_MEMORY_RECORDER_H
#define EXPLAIN_TELL_MEMORY_RECORDER_H

#include <functional>
#include <span>
#include <vector>

#include "run_observer.h"
#include "script.h"
#include "step_record.h"
#include "string_slice.h"

// Watches a run and records each step's memory as its views and blocks give
// it: before the step, as a routine it calls prints, and after it. Blocks
// are numbered in the order it first sees them, which is the order the run
// made them, since it looks at every step; a block is watched without being
// kept alive, so that the moment it is reclaimed shows.
class MemoryRecorder final : public RunObserver {
public:
    // onStep is handed each step's record as the step ends.
    using StepRecorded = std::function<void(const StepRecord&)>;
    MemoryRecorder(const Script& script, StepRecorded onStep);

    void Observe(const Moment& moment) override;

private:
    struct Watched {
        int number;
        BlockWatch watch;
    };

    // The memory as the views hold it now, read at the slots the state
    // keeps (memory_state.h), earlier being the state recorded before; a
    // state no picture shows is read only where a step can write.
    [[nodiscard]] MemoryState Capture(const Moment& moment, const MemoryState& earlier, bool shown);
    int NumberOf(const StringSlice& view);

    std::vector<Watched> watched_;
    int made_ = 0;
    StepRecord record_;
    StepRecorded onStep_;
};

#endif
