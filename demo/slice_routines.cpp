#include "slice_routines.h"

#include <algorithm>

#include "print_line.h"

void UpdateSlice(StringSlice strSlice, std::string_view cmpStr)
{
    const auto* match = std::ranges::find(strSlice, cmpStr);
    if (match != strSlice.end()) {
        strSlice = strSlice.Prefix(match - strSlice.begin());
    }
    PrintLine(strSlice);
}

void GrowSlice(StringSlice strSlice, std::string_view appStr)
{
    strSlice = strSlice.Append(appStr);
    PrintLine(strSlice);
}
