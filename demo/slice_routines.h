#ifndef DEMO_SLICE_ROUTINES_H
#define DEMO_SLICE_ROUTINES_H

#include <algorithm>
#include <string_view>
#include <utility>

#include "string_slice.h"

// Each routine gets its own copy of the caller's view, changes that copy only
// and prints it as one line.
//
// The forms that take `print` hand the routine's copy to it where the routine
// prints: the demo's print is PrintLine, and the explainer draws the copy
// there, as the routine itself holds it. The two-parameter routines are these
// with PrintLine, compiled to the same code.

// Cuts the copy just before its first element equal to cmpStr, if any.
template <typename Print>
void UpdateSlice(StringSlice strSlice, std::string_view cmpStr, Print&& print)
{
    const auto* match = std::ranges::find(strSlice, cmpStr);
    if (match != strSlice.end()) {
        strSlice = strSlice.Prefix(match - strSlice.begin());
    }
    std::forward<Print>(print)(std::as_const(strSlice));
}

// Extends the copy by appStr.
template <typename Print>
void GrowSlice(StringSlice strSlice, std::string_view appStr, Print&& print)
{
    strSlice = strSlice.Append(appStr);
    std::forward<Print>(print)(std::as_const(strSlice));
}

void UpdateSlice(StringSlice strSlice, std::string_view cmpStr);
void GrowSlice(StringSlice strSlice, std::string_view appStr);

#endif
