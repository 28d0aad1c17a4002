#ifndef EXPLAIN_OUTPUT_JSON_WRITER_H
#define EXPLAIN_OUTPUT_JSON_WRITER_H

#include <cstdint>
#include <string>
#include <string_view>

// The standard library has no JSON writer; this one writes only what the
// explainer's documents need.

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

#endif
