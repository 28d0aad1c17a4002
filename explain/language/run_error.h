#ifndef EXPLAIN_LANGUAGE_RUN_ERROR_H
#define EXPLAIN_LANGUAGE_RUN_ERROR_H

#include <cstdint>
#include <string>

#include "script.h"
#include "script_error.h"

// What stopped a run, as the runner found it: which rule a statement would
// have broken, with its numbers. Worded here, from one table, so that the
// runner only runs.
struct RunError {
    enum class Kind {
        kNoSuchView,     // a name no statement has assigned yet
        kPrefixPastCap,  // Prefix longer than the view's cap
        kBlockTooLarge,  // an append that would make a block past the limit
        kTooManyViews,   // one view more than a script may hold
        kLineTooLong,    // a printed line past the limit
    };
    Kind kind = Kind::kNoSuchView;
    SourcePosition where;
    std::string view;  // the view the statement names, where the rule is about one
    std::int64_t asked =
        0;  // what the statement asks for: Prefix's count, the block's slots, the line's bytes
    std::int64_t most = 0;  // what the view or the limit allows
};

// The error as the script's reader is told of it.
[[nodiscard]] ScriptError Worded(const RunError& error);

#endif
