#include "shown_wrong.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "machine.h"
#include "script_reader.h"
#include "shipped_scripts.h"

std::vector<std::optional<std::string>> LinesUnder(const Script& script,
                                                   const std::optional<Misconception>& rule)
{
    std::vector<std::optional<std::string>> lines;
    Machine machine(rule);
    for (const Statement& statement : script.statements) {
        const std::optional<StepOutcome> outcome = machine.Run(statement);
        if (!outcome) {
            // Where the model does not follow a statement, the real rules
            // stop there too: what came before is all either prints.
            break;
        }
        if (outcome->printed) {
            lines.push_back(outcome->printed);
        }
        if (outcome->fails || outcome->blockGone) {
            // A run that stops on an error shows it wrong as plainly as a
            // line printed otherwise.
            lines.emplace_back();
            break;
        }
    }
    return lines;
}

std::optional<std::string_view> ShippedScriptShowingWrong(Misconception rule)
{
    // The shipped scripts never change in a run: each rule's answer, found once.
    static const auto kShownBy = [] {
        std::array<std::optional<std::string_view>, std::size(kMisconceptions)> shownBy{};
        for (const ShippedScript& shipped : ShippedScripts()) {
            const ReadResult read = ReadScript(shipped.text);
            const auto real = LinesUnder(read.script, std::nullopt);
            for (std::size_t i = 0; i < shownBy.size(); ++i) {
                if (!shownBy[i] && LinesUnder(read.script, kMisconceptions[i].misconception) != real) {
                    shownBy[i] = shipped.name;
                }
            }
        }
        return shownBy;
    }();
    for (std::size_t i = 0; i < kShownBy.size(); ++i) {
        if (kMisconceptions[i].misconception == rule) {
            return kShownBy[i];
        }
    }
    return std::nullopt;
}
