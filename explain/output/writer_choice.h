#ifndef EXPLAIN_OUTPUT_WRITER_CHOICE_H
#define EXPLAIN_OUTPUT_WRITER_CHOICE_H

#include <memory>

#include "command_line.h"
#include "explain_main.h"
#include "output_streams.h"
#include "run_writer.h"

// The writer of the format the command line asks for, writing to output
// and, for --predict, the program's, reading the answers from the console.
[[nodiscard]] std::unique_ptr<RunWriter> WriterFor(const CommandLine& commandLine,
                                                   const ExplainProgram& program, OutputStreams& output,
                                                   Console& console);

#endif
