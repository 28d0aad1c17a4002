/* The baseline for the whole run: the same six lines, one write call each,
   with nothing else to do. */
#include <string.h>
#include <unistd.h>

int main(void)
{
    static const char* const lines[] = {
        "Before function UpdateSlice:  [aaa bbb ccc ddd]\n",
        "[aaa bbb]\n",
        "After function UpdateSlice:  [aaa bbb ccc ddd]\n",
        "Before function GrowSlice:  [aaa bbb ccc ddd]\n",
        "[aaa bbb ccc ddd eee]\n",
        "After function GrowSlice:  [aaa bbb ccc ddd]\n",
    };
    for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
        if (write(STDOUT_FILENO, lines[i], strlen(lines[i])) < 0) {
            /* Ignored, as the program under comparison ignores it. */
        }
    }
    return 0;
}
