/*
 * Turns a diagnosis into English, either one sentence on the rules held so far or a whole summary.
 * A caller puts the values a sentence needs into a Fills, and Worded finds that sentence's pattern
 * in kWording and fills its % fields from them. Rules are worded first, each as its name with its
 * steps, and that text then fills a field of a larger sentence. SummaryParts decides which
 * sentences appear and in what order; SummaryText only lays its parts out as lines.
 */
#include "diagnosis_words.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "filled_pattern.h"
#include "shown_wrong.h"
#include "vocabulary.h"

namespace {

enum class Words {
    kRuleAtSteps,
    kHeldSoFar,
    kScore,
    kHeld,
    kCommand,
    kShownByNone,
    kNoneHeld,
    kPossible,
    kRuledOut
};

// %q a rule's name; %s its steps; %r rules with their steps, joined; %n and
// %a the right answers and all of them; %c a shipped script's name.
struct Wording {
    Words words;
    std::string_view pattern;
};

// Worded finds a row by its words value, not its position, so rows may be reordered, but a value
// of Words with no row would leave it no pattern to read.
constexpr Wording kWording[]{
    {Words::kRuleAtSteps, "\"%q\" (%s)"},
    {Words::kHeldSoFar, "Your answers so far fit %r."},
    {Words::kScore, "You predicted %n of %a right."},
    {Words::kHeld, "Throughout, your answers fit %r: no answer went against it. To see it shown wrong, run:"},
    {Words::kCommand, "slice_explain --script=%c"},
    {Words::kShownByNone,
     "Throughout, your answers fit %r: no answer went against it. None of the scripts that come with the "
     "program shows it wrong."},
    {Words::kNoneHeld, "Your answers fit no one wrong rule throughout."},
    {Words::kPossible,
     "Your wrong answers fit %r, and no answer went against it, but too few answers bear on it to tell a "
     "belief from chance. To see it shown wrong, run:"},
    {Words::kRuledOut, "Your answers rule out:"},
};

// A caller sets just the members its pattern names. script is a view, so the name behind it must
// last until Worded has copied it.
struct Fills {
    std::string rule;
    std::string steps;
    std::string rules;
    int right = 0;
    int answered = 0;
    std::string_view script;
};

std::string Worded(Words words, const Fills& fills)
{
    const std::string_view pattern = std::ranges::find(kWording, words, &Wording::words)->pattern;
    return FilledPattern(pattern, [&fills](char field) -> std::string {
        switch (field) {
        case 'q':
            return fills.rule;
        case 's':
            return fills.steps;
        case 'r':
            return fills.rules;
        case 'n':
            return std::to_string(fills.right);
        case 'a':
            return std::to_string(fills.answered);
        case 'c':
            return std::string(fills.script);
        default:
            return {};
        }
    });
}

// "step 4", "steps 4 and 8".
std::string StepsOf(const std::vector<int>& steps)
{
    std::vector<std::string> numbers;
    std::ranges::transform(steps, std::back_inserter(numbers), [](int step) { return std::to_string(step); });
    return (steps.size() == 1 ? "step " : "steps ") + Joined(numbers);
}

std::string RuleAtSteps(const RuleSteps& rule)
{
    Fills fills;
    fills.rule = RowOf(rule.rule).name;
    fills.steps = StepsOf(rule.steps);
    return Worded(Words::kRuleAtSteps, fills);
}

std::string RulesAtSteps(std::span<const RuleSteps> rules)
{
    std::vector<std::string> each;
    std::ranges::transform(rules, std::back_inserter(each), RuleAtSteps);
    return Joined(each);
}

}  // namespace

std::string HeldSoFarSentence(std::span<const RuleSteps> held)
{
    Fills fills;
    fills.rules = RulesAtSteps(held);
    return held.empty() ? std::string() : Worded(Words::kHeldSoFar, fills);
}

// With 3 of 5 right, one rule held that a script shows wrong, none possible and two ruled out,
// this gives six parts: the score, the held sentence, its command, the ruled-out opening and two
// items.
std::vector<SummaryPart> SummaryParts(const Diagnosis& diagnosis)
{
    Fills score;
    score.right = diagnosis.right;
    score.answered = diagnosis.answered;
    std::vector<SummaryPart> parts{{Worded(Words::kScore, score)}};
    if (diagnosis.answered == 0) {
        return parts;
    }
    // Only held is looked at, so a possible rule's sentence may still follow this one.
    if (diagnosis.held.empty()) {
        parts.push_back({Worded(Words::kNoneHeld, Fills())});
    }
    for (const RuleSteps& held : diagnosis.held) {
        const std::optional<std::string_view> script = ShippedScriptShowingWrong(held.rule);
        Fills fills;
        fills.rules = RuleAtSteps(held);
        fills.script = script.value_or("");
        // The kHeld pattern ends by announcing a command, so its command part must come straight
        // after it; without a script a pattern that announces none is used.
        if (script) {
            parts.push_back({Worded(Words::kHeld, fills)});
            parts.push_back({Worded(Words::kCommand, fills), SummaryPart::Kind::kCommand});
        } else {
            parts.push_back({Worded(Words::kShownByNone, fills)});
        }
    }
    for (const RuleSteps& possible : diagnosis.possible) {
        Fills fills;
        fills.rules = RuleAtSteps(possible);
        // A possible rule with no such script adds nothing to the summary, as its one pattern also
        // ends by announcing a command.
        if (const std::optional<std::string_view> script = ShippedScriptShowingWrong(possible.rule)) {
            fills.script = *script;
            parts.push_back({Worded(Words::kPossible, fills)});
            parts.push_back({Worded(Words::kCommand, fills), SummaryPart::Kind::kCommand});
        }
    }
    // The opening sentence is added only when at least one item will follow it.
    if (!diagnosis.ruledOut.empty()) {
        parts.push_back({Worded(Words::kRuledOut, Fills())});
        std::ranges::transform(diagnosis.ruledOut, std::back_inserter(parts), [](const RuleSteps& ruledOut) {
            return SummaryPart{RuleAtSteps(ruledOut), SummaryPart::Kind::kItem};
        });
    }
    return parts;
}

std::string SummaryText(const Diagnosis& diagnosis)
{
    std::string text;
    for (const SummaryPart& part : SummaryParts(diagnosis)) {
        text += (part.kind == SummaryPart::Kind::kSentence ? "" : "  ") + part.text + '\n';
    }
    return text;
}
