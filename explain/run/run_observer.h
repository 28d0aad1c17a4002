#ifndef EXPLAIN_RUN_RUN_OBSERVER_H
#define EXPLAIN_RUN_RUN_OBSERVER_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "script.h"
#include "string_slice.h"

// The moments of a run at which its memory may be looked at, handed to an
// observer with the views alive then. The runner only runs: what is made of
// a moment is the observer's.

// The frame of the script's own statements, which every other frame is
// called from.
inline constexpr std::string_view kMainFrame = "main";

// A view as a frame holds it at a moment: live, so valid only while the
// observer is told of that moment.
struct LiveView {
    std::string_view frame;  // "main", or the routine that holds it
    std::string_view name;
    const StringSlice* view = nullptr;
};

struct Moment {
    enum class Kind {
        kStatementRan,     // a statement that calls no routine has run: its step ends
        kRoutinePrints,    // a routine prints its own copy, which it still holds
        kRoutineReturned,  // the routine has returned: its step ends
        kMainReturned,     // main has returned and its views are gone: the last step ends
    };
    Kind kind = Kind::kStatementRan;
    const Statement* statement = nullptr;      // the statement running; none as main returns
    std::span<const std::string_view> frames;  // the routines running, main first; none once main returned
    std::span<const LiveView> views;           // main's, in the order they were made, then a routine's copy
    const std::string* printed = nullptr;      // the line the step has printed, if it has
};

class RunObserver {
public:
    virtual void Observe(const Moment& moment) = 0;

protected:
    RunObserver() = default;
    RunObserver(const RunObserver&) = default;
    RunObserver& operator=(const RunObserver&) = default;
    ~RunObserver() = default;
};

#endif
