#ifndef EXPLAIN_OUTPUT_TEXT_WRITER_H
#define EXPLAIN_OUTPUT_TEXT_WRITER_H

#include "output_streams.h"
#include "run_writer.h"

// The text pictures, as the terminal shows them: each step as soon as it is
// drawn, a blank line between two.
class TextWriter final : public RunWriter {
public:
    TextWriter(OutputStreams& output, bool colour, int columns)
        : output_(output), colour_(colour), columns_(columns)
    {
    }
    void Step(const StepPicture& step, std::span<const Question> questions) override;
    void End(const RunEnd& end) override;

private:
    OutputStreams& output_;
    bool colour_;
    int columns_;
    bool first_ = true;
};

#endif
