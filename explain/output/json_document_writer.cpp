/*
 * Streams a run as a single JSON document, one write for each step and one for the end. Begin
 * opens the document on first use, so a run without steps still gets its "steps" array.
 */
#include "json_document_writer.h"

#include "json_document.h"
#include "svg_picture.h"

std::string JsonDocumentWriter::Begin()
{
    if (!begun_) {
        begun_ = true;
        json_.BeginObject().Key("steps").BeginArray();
    }
    return json_.Take();
}

void JsonDocumentWriter::Step(const StepPicture& step, std::span<const Question> questions)
{
    std::string before = Begin();
    // The line feed lands after the comma that parts this step from the last.
    json_.LineFeed().BeginObject();
    WriteStepMembers(json_, step, questions, line_ ? &*line_ : nullptr);
    if (answers_) {
        answers_->Asked(step, questions, line_ ? &*line_ : nullptr);
    }
    // Dropped once used, or the next step would repeat it.
    line_.reset();
    if (pictures_.svg) {
        json_.Key("svg").String(SvgStep(step, pictures_.columns));
    }
    json_.EndObject();
    output_.Write(before + json_.Take());
}

void JsonDocumentWriter::End(const RunEnd& end)
{
    std::string before = Begin();
    json_.LineFeed().EndArray();
    // A script that failed to be read gets no diagnosis.
    if (answers_ && end.stage == ErrorStage::kRun) {
        json_.Key("diagnosis").BeginObject();
        WriteDiagnosisMembers(json_, answers_->Result());
        json_.EndObject();
    }
    WriteEndMembers(json_, end);
    json_.EndObject().LineFeed();
    output_.Write(before + json_.Take());
}
