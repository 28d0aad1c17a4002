/*
 * Gives the two-parameter routines by passing their own copy, with a printer, to the
 * three-parameter templates of the same name.
 */
#include "slice_routines.h"

#include <utility>

#include "print_line.h"

namespace {
void PrintCopy(const StringSlice& strSlice) { PrintLine(strSlice); }
}  // namespace

void UpdateSlice(StringSlice strSlice, std::string_view cmpStr)
{
    UpdateSlice(std::move(strSlice), cmpStr, PrintCopy);
}

void GrowSlice(StringSlice strSlice, std::string_view appStr)
{
    GrowSlice(std::move(strSlice), appStr, PrintCopy);
}
