// Shows that two appends to the same full view each copy it into a block of
// their own: neither sees the other's text, and the full view keeps its own.

#include "print_line.h"
#include "string_slice.h"

int main()
{
    const StringSlice strSlice{"aaa", "bbb"};
    const StringSlice eeeSlice = strSlice.Append("eee");
    const StringSlice fffSlice = strSlice.Append("fff");
    // Both appends are made before anything is printed: had they shared a
    // block, the second would have written over the first one's slot.
    PrintLine("Full list: ", strSlice);
    PrintLine("Appended eee: ", eeeSlice);
    PrintLine("Appended fff: ", fffSlice);
    PrintLine("Full list after both appends: ", strSlice);
}
