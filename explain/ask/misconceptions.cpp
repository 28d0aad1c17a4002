/*
 * Finds a rule's row by linear search; the rule must have one.
 */
#include "misconceptions.h"

#include <algorithm>

const MisconceptionRow& RowOf(Misconception misconception)
{
    return *std::ranges::find(kMisconceptions, misconception, &MisconceptionRow::misconception);
}
