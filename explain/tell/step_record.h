#ifndef EXPLAIN_TELL_STEP_RECORD_H
#define EXPLAIN_TELL_STEP_RECORD_H

#include <optional>
#include <string>

#include "memory_state.h"
#include "script.h"

// One step of a run as it was recorded: the statement, what it printed, and
// the memory before it, as a routine it called printed, and after it. Plain
// data, from which the facts, the sentences and the picture are made.
struct StepRecord {
    int index = 0;  // from 1
    int count = 0;
    const Statement* statement = nullptr;  // the statement run, in its script; none for main's return
    std::string code;                      // the statement as C++; "return" for main's return
    std::optional<std::string> operand;    // the name of main's view the statement reads, if any
    std::optional<std::string> printed;    // the line the step wrote, with its line feed
    MemoryState before;
    std::optional<MemoryState> during;  // as the routine the step called printed its copy
    MemoryState after;

    // The memory its picture shows: as the routine printed, else after.
    [[nodiscard]] const MemoryState& Shown() const { return during ? *during : after; }
};

#endif
