/*
 * Writes each step as a JSON object on a line of its own, then the diagnosis, if any, and the end.
 * A line question given to LineAsked is kept for the next Step, which uses it and clears it.
 */
#include "json_lines_writer.h"

#include <string>

#include "json_document.h"
#include "step_layout.h"
#include "svg_picture.h"
#include "text_picture.h"
#include "vocabulary.h"

void JsonLinesWriter::Step(const StepPicture& step, std::span<const Question> questions)
{
    json_.BeginObject().Key("step").BeginObject();
    WriteStepMembers(json_, step, questions, line_ ? &*line_ : nullptr);
    if (answers_) {
        answers_->Asked(step, questions, line_ ? &*line_ : nullptr);
    }
    line_.reset();
    // Both pictures come from this one layout, so they agree on its width.
    const StepLayout layout = LayOutStep(step, columns_);
    const SvgPicture svg = SvgStep(layout);
    json_.Key("svg").String(svg.document).Key("width").Number(svg.width).Key("height").Number(svg.height);
    json_.Key("text").String(TextPicture(layout, false));
    json_.Key("position").String(StepPosition(step)).Key("heading").String(StepHeading(step) + step.code);
    json_.Key("alt").String(PictureDescription(step)).Key("printedLine");
    if (step.printed) {
        json_.String("printed: " + std::string(LineOf(*step.printed)));
    } else {
        json_.Null();
    }
    // Closes the step and the object around it, back to the top level, so no comma comes before
    // the next line.
    json_.EndObject().EndObject().LineFeed();
    output_.Write(json_.Take());
}

void JsonLinesWriter::End(const RunEnd& end)
{
    // Only a run that got past reading is diagnosed.
    if (answers_ && end.stage == ErrorStage::kRun) {
        json_.BeginObject().Key("diagnosis").BeginObject();
        WriteDiagnosisMembers(json_, answers_->Result());
        json_.EndObject().EndObject().LineFeed();
    }
    json_.BeginObject().Key("end").BeginObject();
    WriteEndMembers(json_, end);
    json_.EndObject().EndObject().LineFeed();
    output_.Write(json_.Take());
}
