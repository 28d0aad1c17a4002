// Shows that a routine given a copy of a list view, which shortens or extends
// that copy, leaves the caller's view as it was.

#include "out_of_memory.h"
#include "print_line.h"
#include "slice_routines.h"
#include "standard_output.h"
#include "string_slice.h"

int main()
{
    InstallOutOfMemoryExit("slice_demo");

    // Output that fails, to a pipe whose reader has gone too, must not end the
    // run: every line is still tried and the exit status stays 0.
    IgnoreBrokenPipe();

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
