#ifndef DEMO_SLICE_ROUTINES_H
#define DEMO_SLICE_ROUTINES_H

#include <string_view>

#include "string_slice.h"

// Each routine gets its own copy of the caller's view, changes that copy only
// and prints it as one line.

// Cuts the copy just before its first element equal to cmpStr, if any.
void UpdateSlice(StringSlice strSlice, std::string_view cmpStr);

// Extends the copy by appStr.
void GrowSlice(StringSlice strSlice, std::string_view appStr);

#endif
