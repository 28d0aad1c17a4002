#ifndef EXPLAIN_TELL_NARRATION_H
#define EXPLAIN_TELL_NARRATION_H

#include <string>
#include <vector>

#include "step_facts.h"

// A step's facts as short sentences for a learner, one fact or two a
// sentence: what it wrote and where, why a block was made and of what
// size, which views changed, what a routine's copy became as it returned,
// and which blocks were reclaimed and why.
[[nodiscard]] std::vector<std::string> Sentences(const StepFacts& facts);

#endif
