// Shows that elements are written raw, with no quoting: an element that holds
// a space or a bracket gives a text form that does not show where one element
// ends and the next begins.

#include "print_line.h"
#include "string_slice.h"

int main()
{
    PrintLine("One element 'a b': ", StringSlice{"a b"});
    PrintLine("Two elements 'a' and 'b': ", StringSlice{"a", "b"});
    PrintLine("One element '] [': ", StringSlice{"] ["});
    PrintLine("Two elements ']' and '[': ", StringSlice{"]", "["});
}
