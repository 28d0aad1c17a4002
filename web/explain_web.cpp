// The explainer as the page runs it: slice_explain's own run, built as a
// WASI command for the page's worker, which asks for --format=json-lines:
// each step with its pictures, a line as soon as it is drawn, so that the
// page shows the first steps of a long script while the rest are still
// drawn; and the error that stopped the script, worded as slice_explain
// words it. The page draws and words nothing itself. Its options and exit
// statuses are slice_explain's; it has no --help text of its own, and no
// --predict, which asks in a terminal, so that the page's module carries
// neither.

#include <string_view>
#include <vector>

#include "explain_main.h"
#include "out_of_memory.h"
#include "page_console.h"

int main(int argc, char** argv)
{
    constexpr std::string_view kProgram = "explain_web";
    InstallOutOfMemoryExit(kProgram);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    PageConsole console;
    return ExplainMain(arguments, {kProgram, SLICE_VERSION}, console);
}
