#ifndef EXPLAIN_SCRIPT_RUNNER_H
#define EXPLAIN_SCRIPT_RUNNER_H

#include <functional>
#include <optional>

#include "script.h"
#include "script_error.h"
#include "step_narration.h"
#include "step_picture.h"

// Runs a script on real views, as main's body: each statement one step, and
// a last step for main's return, when its views go. Each step's picture is
// handed to onStep as soon as it is drawn; without onStep none is drawn.
// Stops at the first statement that would break a rule of the view or a
// limit of the script, before running it, and returns what was wrong.
[[nodiscard]] std::optional<ScriptError> RunScript(const Script& script,
                                                   const std::function<void(const StepPicture&)>& onStep);

// The same, handing each step's facts beside its picture: what its narration
// says, as data, for the checks that hold the narration to the memory.
using StepFactsShown = std::function<void(const StepPicture&, const StepFacts&)>;
[[nodiscard]] std::optional<ScriptError> RunScriptWithFacts(const Script& script,
                                                            const StepFactsShown& onStep);

#endif
