#ifndef EXPLAIN_ASK_ANSWERS_H
#define EXPLAIN_ASK_ANSWERS_H

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "misconceptions.h"
#include "vocabulary.h"

// A question's answers as values, a kind for each kind of question (the two
// about a view share one): two options are the same answer when their values
// are equal, whatever words they come out in.

// What the step prints.
struct PrintedAnswer {
    std::optional<std::string> line;  // none: the step stops with an error first
    bool blockGone = false;           // it stops as a view it reads is over a block gone
    bool operator==(const PrintedAnswer&) const = default;
};

// Where the text goes.
struct WriteAnswer {
    std::optional<WriteOutcome> write;  // none: nowhere, the append stops with an error
    bool operator==(const WriteAnswer&) const = default;
};

// Which views show the text written, in the order memory holds them.
struct SeenByAnswer {
    std::vector<ViewRef> views;
    bool operator==(const SeenByAnswer&) const = default;
};

// What a view is: the caller's once the routine returns, or the one assigned.
// A new block is the view's alone, its size the view's cap.
struct ViewAnswer {
    std::int64_t len = 0;
    std::int64_t cap = 0;
    int block = 0;  // a block there before the step; 0 for a new one
    bool operator==(const ViewAnswer&) const = default;
};

using Answer = std::variant<PrintedAnswer, WriteAnswer, SeenByAnswer, ViewAnswer>;

#endif
