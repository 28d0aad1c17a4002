// Shows that an append to a full view gives a view with spare room, in a new
// block of twice the cap: two appends to that view both write its next slot,
// and the second overwrites the first's text.

#include "print_line.h"
#include "string_slice.h"

int main()
{
    const StringSlice fullSlice{"aaa", "bbb"};
    // Three texts in a new block of four slots.
    const StringSlice grownSlice = fullSlice.Append("ccc");
    PrintLine("Grown list: ", grownSlice);
    const StringSlice dddSlice = grownSlice.Append("ddd");
    PrintLine("Appended ddd: ", dddSlice);
    const StringSlice eeeSlice = grownSlice.Append("eee");
    PrintLine("Appended eee: ", eeeSlice);
    PrintLine("Appended ddd, after eee: ", dddSlice);
}
