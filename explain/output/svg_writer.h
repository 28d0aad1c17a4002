#ifndef EXPLAIN_OUTPUT_SVG_WRITER_H
#define EXPLAIN_OUTPUT_SVG_WRITER_H

#include <vector>

#include "output_streams.h"
#include "run_writer.h"
#include "step_layout.h"

// The SVG picture of the run: one document, so its steps are kept, laid
// out, until the run ends. What ran is shown whole, even when an error
// stopped the run; a run asked for one step it never reached shows nothing.
class SvgWriter final : public RunWriter {
public:
    SvgWriter(OutputStreams& output, int columns, bool oneStep)
        : output_(output), columns_(columns), oneStep_(oneStep)
    {
    }
    void Step(const StepPicture& step, std::span<const Question> questions) override;
    void End(const RunEnd& end) override;

private:
    OutputStreams& output_;
    int columns_;
    bool oneStep_;
    std::vector<StepLayout> kept_;
};

#endif
