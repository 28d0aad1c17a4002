/*
 * Lays out each step as it comes and writes them all as one SVG document at End.
 */
#include "svg_writer.h"

#include "svg_picture.h"

void SvgWriter::Step(const StepPicture& step, std::span<const Question> /*questions*/)
{
    kept_.push_back(LayOutStep(step, columns_));
}

void SvgWriter::End(const RunEnd& end)
{
    if (end.stage == ErrorStage::kRun && (!kept_.empty() || !oneStep_)) {
        output_.Write(SvgDocument(kept_, columns_));
    }
}
