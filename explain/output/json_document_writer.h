#ifndef EXPLAIN_OUTPUT_JSON_DOCUMENT_WRITER_H
#define EXPLAIN_OUTPUT_JSON_DOCUMENT_WRITER_H

#include <optional>
#include <string>
#include <utility>

#include "given_answers.h"
#include "json_writer.h"
#include "output_streams.h"
#include "picture_width.h"
#include "run_writer.h"

// The JSON document of a run (--format=json, json+svg), a step a line so
// that each can be written as soon as it is drawn:
//   {"steps":[
//   {"index":1,...},
//   ...
//   ],"errors":[],"diagnostics":""}
// with each step's SVG picture, laid out for columns, where asked for; and,
// with answers given (--answers), "diagnosis":{...} before "errors".
struct JsonDocumentPictures {
    bool svg = false;
    int columns = kWideColumns;
};

class JsonDocumentWriter final : public RunWriter {
public:
    JsonDocumentWriter(OutputStreams& output, JsonDocumentPictures pictures,
                       std::optional<GivenAnswers> answers = std::nullopt)
        : output_(output), pictures_(pictures), answers_(std::move(answers))
    {
    }
    [[nodiscard]] bool Asks() const override { return true; }
    void LineAsked(const AskedLine& asked) override { line_ = asked; }
    void Step(const StepPicture& step, std::span<const Question> questions) override;
    void End(const RunEnd& end) override;

private:
    // What must come before the first step, or the end.
    [[nodiscard]] std::string Begin();

    OutputStreams& output_;
    JsonDocumentPictures pictures_;
    JsonWriter json_;
    std::optional<AskedLine> line_;  // the next step's
    bool begun_ = false;
    std::optional<GivenAnswers> answers_;
};

#endif
