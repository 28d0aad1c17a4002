/*
 * Turns a run's error record into a script error: the kind picks a pattern, and the record's view
 * and numbers fill it.
 */
#include "run_error.h"

#include <algorithm>
#include <string_view>

#include "filled_pattern.h"

namespace {

// %v the view, %a what was asked, %m the most allowed.
struct RunErrorWording {
    RunError::Kind kind;
    std::string_view pattern;
};

// Each Kind has its row here; Worded relies on that, using what the search finds without testing
// for the end.
constexpr RunErrorWording kRunErrorWording[]{
    {RunError::Kind::kNoSuchView, "there is no view named '%v'"},
    {RunError::Kind::kPrefixPastCap, "Prefix %a is longer than %v's cap, %m"},
    {RunError::Kind::kBlockTooLarge,
     "appending to %v would make a block of %a slots; a block holds at most %m"},
    {RunError::Kind::kTooManyViews, "a script holds at most %m views"},
    {RunError::Kind::kLineTooLong, "this line would be %a bytes; a line is at most %m"},
};

}  // namespace

ScriptError Worded(const RunError& error)
{
    const auto* wording = std::ranges::find(kRunErrorWording, error.kind, &RunErrorWording::kind);
    // With most at 16, kTooManyViews reads "a script holds at most 16 views".
    return {error.where, FilledPattern(wording->pattern, [&error](char what) {
                return what == 'v' ? error.view : std::to_string(what == 'a' ? error.asked : error.most);
            })};
}
