/*
 * Narrates a step by planning its sentences, then wording them.
 */
#include "narration.h"

#include "narration_plan.h"
#include "narration_words.h"

std::vector<std::string> Sentences(const StepFacts& facts) { return Worded(PlanOf(facts)); }
