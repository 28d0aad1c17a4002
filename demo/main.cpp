// Shows that a routine given a copy of a list view, which shortens or extends
// that copy, leaves the caller's view as it was.

#include "demo/print_line.h"
#include "demo/slice_routines.h"
#include "slice/string_slice.h"

int main()
{
    StringSlice strSlice{"aaa", "bbb", "ccc", "ddd"};
    PrintLine("Before function UpdateSlice: ", strSlice);
    UpdateSlice(strSlice, "ccc");
    PrintLine("After function UpdateSlice: ", strSlice);

    // A fresh list with no spare room, so that GrowSlice's append must copy
    // into a new block.
    strSlice = StringSlice{"aaa", "bbb", "ccc", "ddd"};
    PrintLine("Before function GrowSlice: ", strSlice);
    GrowSlice(strSlice, "eee");
    PrintLine("After function GrowSlice: ", strSlice);
}
