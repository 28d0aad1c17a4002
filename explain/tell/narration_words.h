#ifndef EXPLAIN_TELL_NARRATION_WORDS_H
#define EXPLAIN_TELL_NARRATION_WORDS_H

#include <string>
#include <vector>

#include "narration_plan.h"

// The plan's sentences in words, each from its kind's row of one table.
[[nodiscard]] std::vector<std::string> Worded(const NarrationPlan& plan);

#endif
