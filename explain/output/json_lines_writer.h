#ifndef EXPLAIN_OUTPUT_JSON_LINES_WRITER_H
#define EXPLAIN_OUTPUT_JSON_LINES_WRITER_H

#include <optional>

#include <utility>

#include "given_answers.h"
#include "json_writer.h"
#include "output_streams.h"
#include "run_writer.h"

// A run as a JSON object a line (--format=json-lines), for a reader that
// shows each step as it comes (the page's worker):
//   {"step":{"index":1,...}}        a line for each step
//   {"diagnosis":{...}}             with answers given (--answers)
//   {"end":{"errors":[],"diagnostics":""}}
// each step with both pictures, laid out for the same width ("svg"; "text",
// as the terminal shows it, uncoloured), and what a page shows beside them:
// its position, its heading, the printed line as shown, the picture's
// description (alt) and the SVG's size (width, height, in pixels).
class JsonLinesWriter final : public RunWriter {
public:
    JsonLinesWriter(OutputStreams& output, int columns, std::optional<GivenAnswers> answers = std::nullopt)
        : output_(output), columns_(columns), answers_(std::move(answers))
    {
    }
    [[nodiscard]] bool Asks() const override { return true; }
    void LineAsked(const AskedLine& asked) override { line_ = asked; }
    void Step(const StepPicture& step, std::span<const Question> questions) override;
    void End(const RunEnd& end) override;

private:
    OutputStreams& output_;
    int columns_;
    JsonWriter json_;
    std::optional<AskedLine> line_;  // the next step's
    std::optional<GivenAnswers> answers_;
};

#endif
