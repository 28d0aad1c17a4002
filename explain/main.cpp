// Shows, step by step, the memory a run of StringSlice views uses: each
// routine's frame with its views, each block with its slots, drawn from the
// real views as the run goes. Runs slice_demo's own run, a shipped example
// or a script of the reader's.

#include <string_view>
#include <vector>

#include "console.h"
#include "explain_main.h"
#include "help_text.h"
#include "out_of_memory.h"
#include "predict_writer.h"

int main(int argc, char** argv)
{
    constexpr std::string_view kProgram = "slice_explain";
    InstallOutOfMemoryExit(kProgram);
    UseBinaryStandardStreams();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    StandardConsole console;
    return ExplainMain(arguments, {kProgram, SLICE_VERSION, HelpText, MakePredictWriter}, console);
}
