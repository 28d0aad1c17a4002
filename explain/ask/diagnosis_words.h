#ifndef EXPLAIN_ASK_DIAGNOSIS_WORDS_H
#define EXPLAIN_ASK_DIAGNOSIS_WORDS_H

#include <span>
#include <string>
#include <vector>

#include "diagnosis.h"

// The words of a diagnosis, made from its value by one table of patterns:
// the sentence a wrong answer's verdict adds, and the summary at the end.

// "Your answers so far fit "a full view grows by one slot" (steps 4 and
// 8).", or nothing where no rule is held.
[[nodiscard]] std::string HeldSoFarSentence(std::span<const RuleSteps> held);

// A piece of the summary: a sentence; a command to run, never broken
// across lines; or an item of the list the sentence before it opens.
struct SummaryPart {
    enum class Kind { kSentence, kCommand, kItem };
    std::string text;
    Kind kind = Kind::kSentence;
};

// The score; each rule held, and the shipped script that shows it wrong;
// the rules ruled out.
[[nodiscard]] std::vector<SummaryPart> SummaryParts(const Diagnosis& diagnosis);

// The summary as plain text, a part a line, each command and item indented
// by two spaces.
[[nodiscard]] std::string SummaryText(const Diagnosis& diagnosis);

#endif
