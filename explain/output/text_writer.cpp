/*
 * Writes each step's text picture as it comes, leaving End nothing to write.
 */
#include "text_writer.h"

#include "text_picture.h"

void TextWriter::Step(const StepPicture& step, std::span<const Question> /*questions*/)
{
    output_.Write((first_ ? "" : "\n") + TextPicture(step, colour_, columns_));
    first_ = false;
}

void TextWriter::End(const RunEnd& /*end*/) {}
