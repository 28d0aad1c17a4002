#ifndef EXPLAIN_OUTPUT_JSON_DOCUMENT_H
#define EXPLAIN_OUTPUT_JSON_DOCUMENT_H

#include <span>
#include <string>
#include <string_view>

#include "json_writer.h"
#include "picture_width.h"
#include "questions.h"
#include "script_error.h"
#include "step_picture.h"

// A run as JSON, for programs to read: what slice_explain --format=json and
// json-lines write, and what the page reads. Its members are those of
// json_members.h, which --help and the manual page word.

// Where the error that stopped a script was found: by the reader, so that
// no step ran, or as the script ran.
enum class ErrorStage { kRead, kRun };

// The document of one run, a piece at a time, so that each step can be
// written as soon as it is drawn:
//   {"steps":[
//   {"index":1,...},
//   ...
//   ],"errors":[]}
// with each step's SVG picture, where asked for.
//
// Or, where lines is set, a JSON object a line, for a reader that shows each
// step as it comes (the page's worker):
//   {"step":{"index":1,...}}        a line for each step
//   {"end":{"errors":[],"diagnostics":""}}
// each step with both pictures, laid out for the same width ("svg"; "text",
// as the terminal shows it, uncoloured), and what a page shows beside them:
// its position, its heading, the printed line as shown, the picture's
// description (alt) and the SVG's size (width, height, in pixels).
struct JsonPictures {
    bool svg = false;
    bool lines = false;
    int columns = kWideColumns;
};

class JsonRunDocument {
public:
    explicit JsonRunDocument(JsonPictures pictures) : pictures_(pictures) {}
    // The step, with the questions asked before it, after what must come
    // before it.
    [[nodiscard]] std::string Step(const StepPicture& step, std::span<const Question> questions = {});
    // The rest of the document: the errors that stopped the script, each as
    // standard error shows it, and "diagnostics", all that standard error
    // got for them, which the page shows as it is.
    [[nodiscard]] std::string End(std::string_view sourceName, std::string_view source, ErrorStage stage,
                                  std::span<const ScriptError> errors, bool stoppedEarly);

private:
    [[nodiscard]] std::string Begin();
    JsonWriter writer_;
    JsonPictures pictures_;
    bool begun_ = false;
};

// The shipped scripts, {"scripts":[{"name":...,"text":...},...]}, on one line.
[[nodiscard]] std::string ScriptsJson();

#endif
