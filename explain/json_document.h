#ifndef EXPLAIN_JSON_DOCUMENT_H
#define EXPLAIN_JSON_DOCUMENT_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "picture_layout.h"
#include "script_error.h"
#include "step_picture.h"

// A run as one JSON document, for programs to read: what slice_explain
// --format=json writes and what the page reads. The standard library has no
// JSON writer; this one writes only what these documents need.

// Writes JSON text: a comma between values where one is due, every string
// escaped, and each string valid UTF-8 (a byte that is not part of a UTF-8
// character becomes U+FFFD), so that the text is valid JSON whatever bytes
// it is given.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view text);
    JsonWriter& Number(std::int64_t number);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // A line feed before what comes next, after its comma if one is due, so
    // that a document reads a line at a time. Values written one after
    // another at the top level are JSON texts of their own, with no comma
    // between them.
    JsonWriter& LineFeed();
    // The text written since the last Take, and a line feed still due.
    [[nodiscard]] std::string Take();

private:
    void BeforeValue();
    void EndLine();
    void EndContainer();
    std::string text_;
    int depth_ = 0;
    bool afterValue_ = false;
    bool lineFeedDue_ = false;
};

// Where the error that stopped a script was found: by the reader, so that
// no step ran, or as the script ran.
enum class ErrorStage { kRead, kRun };

// The document of one run, a piece at a time, so that each step can be
// written as soon as it is drawn:
//   {"steps":[
//   {"index":1,...},
//   ...
//   ],"errors":[]}
// with each step's pictures where asked for: "svg", an SVG document, and
// "text", the picture as the terminal shows it, uncoloured; both laid out
// for the same width.
//
// Or, where lines is set, a JSON object a line, for a reader that shows each
// step as it comes (the page's worker):
//   {"step":{"index":1,...}}        a line for each step
//   {"end":{"errors":[],"diagnostics":""}}
// each step with both pictures and what a page shows beside them: its
// heading, its position, the printed line as shown, the picture's
// description (alt) and the SVG's size (width, height, in pixels).
struct JsonPictures {
    bool svg = false;
    bool text = false;
    bool lines = false;
    int columns = kTerminalColumns;
};

// The shipped scripts, {"scripts":[{"name":...,"text":...},...]}, on one line.
[[nodiscard]] std::string ScriptsJson();

class JsonRunDocument {
public:
    explicit JsonRunDocument(JsonPictures pictures) : pictures_(pictures) {}
    // The step, after what must come before it.
    [[nodiscard]] std::string Step(const StepPicture& step);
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

#endif
