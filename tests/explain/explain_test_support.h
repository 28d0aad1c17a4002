/*
 * Gives the tests a script's run, a shipped script's text, joined lines and random scripts to work
 * on. RunOf takes source through ReadScript and then Explain, whose callback gathers a picture of
 * each step. RandomScript turns a seed into source text that can be handed to RunOf. RunOf and
 * ShippedText report trouble through GoogleTest's non-fatal checks, since the fatal ones cannot
 * stand in a function that returns a value; the calling test therefore goes on after a failure.
 */
#ifndef TESTS_EXPLAIN_EXPLAIN_TEST_SUPPORT_H
#define TESTS_EXPLAIN_EXPLAIN_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "explain_pipeline.h"
#include "quoted_text.h"
#include "run_error.h"
#include "script_reader.h"
#include "shipped_scripts.h"
#include "step_picture.h"
#include "string_slice.h"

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
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(read.errors.empty()) << read.errors.front().message;
    const std::optional<RunError> error =
        Explain(read.script, [&run](const StepPicture& step, const StepFacts&, const StepRecord&) {
            run.steps.push_back(step);
        });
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
        // An unknown name fails the test and yields an empty text, so the caller still gets a view
        // it can use.
        ADD_FAILURE() << "no shipped script " << name;
        return {};
    }
    return found->text;
}

// Lines as one text, each ended by a line feed: what a failed comparison
// of sentences or problems shows most readably.
inline std::string LinesOf(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

inline std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

// A random script of the language's statements, every one valid: the views
// are kept beside it, so that each Prefix stays within its view's cap.
inline std::string RandomScript(unsigned seed)
{
    // The standard fixes the numbers mt19937 gives, but not how uniform_int_distribution uses
    // them, so a seed repeats its script only under the same standard library.
    std::mt19937 random(seed);
    // Both bounds of the distribution are inclusive: pick(4) gives 0 to 3. n must be at least 1,
    // as 0 - 1 would wrap to the largest size_t.
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::vector<std::string> names{"a", "b", "c", "d"};
    const std::vector<std::string> texts{"x", "yy", "z", "aaa"};
    std::map<std::string, StringSlice> views;
    std::vector<std::string> made;
    std::string script;
    const auto line = [&script](const std::vector<std::string>& words) {
        for (const std::string& word : words) {
            script.append(word).append(" ");
        }
        // The space after the last word becomes the line feed: the words a, =, b give "a = b\n".
        script.back() = '\n';
    };
    const std::size_t statements = 1 + pick(30);
    for (std::size_t i = 0; i < statements; ++i) {
        const std::string& target = names[pick(names.size())];
        const std::string& text = texts[pick(texts.size())];
        const std::string source = made.empty() ? "" : made[pick(made.size())];
        // Until a name has been made there is nothing to read from, so the first statement is a
        // MakeList; in the other cases source is a known name.
        const std::size_t kind = source.empty() ? 0 : pick(7);
        // This has to come before the switch, which adds target to views: after it, contains would
        // be true and the name would not enter made.
        if (!views.contains(target) && kind < 4) {
            made.push_back(target);
        }
        switch (kind) {
        case 0: {
            std::vector<std::string_view> list;
            std::vector<std::string> words{target, "=", "MakeList"};
            for (std::size_t n = pick(5); n > 0; --n) {
                list.emplace_back(texts[pick(texts.size())]);
                words.push_back(QuotedText(list.back()));
            }
            line(words);
            views[target] = StringSlice(list);
            break;
        }
        case 1:
            line({target, "=", source});
            views[target] = views[source];
            break;
        case 2: {
            // The + 1 lets count reach the cap itself: a cap of 4 gives 0 to 4.
            const auto count =
                static_cast<std::int64_t>(pick(static_cast<std::size_t>(views[source].Cap()) + 1));
            line({target, "=", "Prefix", source, std::to_string(count)});
            views[target] = views[source].Prefix(count);
            break;
        }
        case 3:
            line({target, "=", "Append", source, QuotedText(text)});
            views[target] = views[source].Append(text);
            break;
        // From here on the statements assign no name, so views stays as it is.
        case 4:
            line({"UpdateSlice", source, QuotedText(text)});
            break;
        case 5:
            line({"GrowSlice", source, QuotedText(text)});
            break;
        default:
            line({"PrintLine", QuotedText(text), source});
            break;
        }
    }
    return script;
}

#endif
