// Shows what the demo's run does not: extending a view that has spare room
// writes the next slot of the shared block. Every view whose len reaches that
// slot sees the new text; the view that was passed in still does not.

#include "print_line.h"
#include "slice_routines.h"
#include "string_slice.h"

int main()
{
    const StringSlice wholeSlice{"aaa", "bbb", "ccc", "ddd"};
    // Two elements shown, four slots: room to grow into wholeSlice's slots.
    const StringSlice partSlice = wholeSlice.Prefix(2);
    PrintLine("Whole list: ", wholeSlice);
    PrintLine("Before function GrowSlice: ", partSlice);
    GrowSlice(partSlice, "eee");
    PrintLine("After function GrowSlice: ", partSlice);
    PrintLine("Whole list after function GrowSlice: ", wholeSlice);
}
