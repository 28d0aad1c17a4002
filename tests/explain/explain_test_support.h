#ifndef TESTS_EXPLAIN_EXPLAIN_TEST_SUPPORT_H
#define TESTS_EXPLAIN_EXPLAIN_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw_run.h"
#include "run_error.h"
#include "script_reader.h"
#include "shipped_scripts.h"
#include "step_picture.h"

// A script's run: the pictures of the steps it made, and the error that
// stopped it, if one did.
struct ScriptRun {
    std::vector<StepPicture> steps;
    std::optional<ScriptError> error;
};

inline ScriptRun RunOf(std::string_view source)
{
    ScriptRun run;
    const ReadResult read = ReadScript(source);
    EXPECT_TRUE(read.errors.empty()) << read.errors.front().message;
    const std::optional<RunError> error =
        DrawRun(read.script, [&run](const StepPicture& step, const StepFacts&) { run.steps.push_back(step); });
    if (error) {
        run.error = Worded(*error);
    }
    return run;
}

inline std::string_view ShippedText(std::string_view name)
{
    const auto shipped = ShippedScripts();
    const auto found = std::ranges::find(shipped, name, &ShippedScript::name);
    if (found == shipped.end()) {
        ADD_FAILURE() << "no shipped script " << name;
        return {};
    }
    return found->text;
}

inline std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

#endif
