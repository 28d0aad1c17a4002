// Shows that a copy of a view and a Prefix of it are over the view's own
// block, that a Prefix may reach past len into slots that still hold their
// texts, and that a new list for the first view leaves the old block, texts
// and all, to the views still over it.

#include "print_line.h"
#include "string_slice.h"

int main()
{
    StringSlice wholeSlice{"aaa", "bbb", "ccc"};
    const StringSlice copySlice = wholeSlice;
    const StringSlice partSlice = wholeSlice.Prefix(1);
    PrintLine("Prefix of one: ", partSlice);
    // Three slots, though partSlice shows one: its cap is still three.
    const StringSlice longSlice = partSlice.Prefix(3);
    PrintLine("Prefix of it past its len: ", longSlice);
    wholeSlice = StringSlice{"xxx"};
    PrintLine("New list: ", wholeSlice);
    PrintLine("Copy of the old list: ", copySlice);
    PrintLine("Prefix of the old list: ", longSlice);
}
