#ifndef EXPLAIN_RUN_SCRIPT_RUNNER_H
#define EXPLAIN_RUN_SCRIPT_RUNNER_H

#include <optional>

#include "run_error.h"
#include "run_observer.h"
#include "script.h"

// Runs a script on real views, as main's body: each statement one step, and
// a last step for main's return, when its views go. The observer, if any,
// is told of each moment as it comes (run_observer.h). Stops at the first
// statement that would break a rule of the view or a limit of the script,
// before running it, and returns what was wrong.
[[nodiscard]] std::optional<RunError> RunScript(const Script& script, RunObserver* observer = nullptr);

#endif
