#ifndef EXPLAIN_ASK_SHOWN_WRONG_H
#define EXPLAIN_ASK_SHOWN_WRONG_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "misconceptions.h"
#include "script.h"

// What a learner can run to see a wrong rule fail: a script whose run under
// the rule, held from its start, prints other lines than the real run does.

// The lines the script's run prints under the rule, or the real rules where
// it is none, as the ask stage's machine runs it; where the rule stops the
// run (an append that fails, a block gone), a last line of none.
[[nodiscard]] std::vector<std::optional<std::string>> LinesUnder(const Script& script,
                                                                 const std::optional<Misconception>& rule);

// The name of the first shipped script, in the shipped order, that shows
// the rule wrong; none where no shipped script does.
[[nodiscard]] std::optional<std::string_view> ShippedScriptShowingWrong(Misconception rule);

#endif
