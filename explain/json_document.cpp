/*
 * Writes a run as JSON, either as one document or as one object a line. JsonWriter appends tokens
 * to a buffer and decides on commas and line feeds itself, from whether a value has just ended,
 * whether a line feed is due and how deep the nesting is. JsonRunDocument keeps one writer across
 * Begin, Step and End, and each returns only the text added since the last Take. The pieces make
 * valid JSON only when put out in the order returned, with End last.
 */
#include "json_document.h"

#include <vector>

#include "shipped_scripts.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

// The length of the UTF-8 character at the start of bytes, or 0 where they
// do not start one (RFC 3629: no overlong form, no surrogate, nothing past
// U+10FFFF).
std::size_t Utf8Length(std::string_view bytes)
{
    // Reads byte 0 without a check, so bytes must not be empty.
    const auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range the second byte must be in
    unsigned char high = 0xbf;
    // A lead of c0 or c1 could only start an overlong form, and 80 to bf are continuation bytes;
    // these fall through to 0. So does ASCII, which AppendJsonString handles before calling.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After e0 a second byte under a0 would be an overlong form; after ed one over 9f would be
        // a surrogate, as in ed a0 80 for U+D800.
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // After f0 a second byte under 90 would be overlong. After f4 one over 8f would pass
        // U+10FFFF, which is f4 8f bf bf.
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    // The size is tested first, so a character cut off at the end of the text is refused before
    // its bytes are read.
    if (bytes.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// The text may hold any bytes; the result is valid JSON and valid UTF-8 all the same, as bad bytes
// are replaced and control characters escaped.
void AppendJsonString(std::string& out, std::string_view text)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = Utf8Length(text.substr(i));
            out += length == 0 ? std::string_view("\\ufffd") : text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += kHex[byte >> 4U];
            out += kHex[byte & 0xfU];
        } else {
            out += c;
        }
        ++i;
    }
    out += '"';
}

// The writer places the commas, so writeItem has only to write one complete value for each item.
template <typename Item, typename WriteItem>
void WriteArray(JsonWriter& writer, const std::vector<Item>& items, WriteItem writeItem)
{
    writer.BeginArray();
    for (const Item& item : items) {
        writeItem(item);
    }
    writer.EndArray();
}

void WriteNumbers(JsonWriter& writer, const std::vector<int>& numbers)
{
    WriteArray(writer, numbers, [&writer](int number) { writer.Number(number); });
}

void WriteFrame(JsonWriter& writer, const FramePicture& frame)
{
    writer.BeginObject().Key("routine").String(frame.routine).Key("views");
    WriteArray(writer, frame.views, [&writer](const ViewPicture& view) {
        writer.BeginObject().Key("name").String(view.name);
        writer.Key("len").Number(view.len).Key("cap").Number(view.cap).Key("block").Number(view.block);
        writer.Key("lenBefore");
        if (view.lenBefore) {
            writer.Number(*view.lenBefore);
        } else {
            writer.Null();
        }
        writer.Key("made").Bool(view.made).EndObject();
    });
    writer.EndObject();
}

void WriteBlock(JsonWriter& writer, const BlockPicture& block)
{
    writer.BeginObject().Key("number").Number(block.number).Key("slots").Number(block.slots);
    writer.Key("made").Bool(block.made).Key("cells");
    WriteArray(writer, block.cells, [&writer](const CellPicture& cell) {
        writer.BeginObject().Key("slot").Number(cell.slot).Key("omitted").Number(cell.omitted);
        writer.Key("text").String(cell.text).Key("shown").Bool(cell.shown).EndObject();
    });
    writer.EndObject();
}

}  // namespace

// The comma goes out before a line feed that is due, so a list breaks after its commas. Clearing
// afterValue_ is what keeps a comma from following an opening bracket or a key's colon.
void JsonWriter::BeforeValue()
{
    if (afterValue_) {
        text_ += ',';
    }
    afterValue_ = false;
    EndLine();
}

void JsonWriter::EndLine()
{
    if (lineFeedDue_) {
        text_ += '\n';
        lineFeedDue_ = false;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    text_ += '{';
    ++depth_;
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    // Only the line feed, not BeforeValue: a comma before the closing bracket would not be JSON.
    EndLine();
    text_ += '}';
    EndContainer();
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    BeforeValue();
    text_ += '[';
    ++depth_;
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    EndLine();
    text_ += ']';
    EndContainer();
    return *this;
}

void JsonWriter::EndContainer()
{
    // A value closed at the top level is a JSON text of its own: the next
    // one, if any, follows it with no comma.
    --depth_;
    afterValue_ = depth_ > 0;
}

// Leaves afterValue_ false, so the value written next follows the colon directly. Only a value
// sets it again.
JsonWriter& JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    AppendJsonString(text_, key);
    text_ += ':';
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    AppendJsonString(text_, text);
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t number)
{
    BeforeValue();
    text_ += std::to_string(number);
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
    afterValue_ = true;
    return *this;
}

// Only noted here, and written before the next value, closing bracket or Take. Two calls in a row
// still give one line feed.
JsonWriter& JsonWriter::LineFeed()
{
    lineFeedDue_ = true;
    return *this;
}

// Empties the buffer but keeps the depth and the comma state, so the next piece goes on inside the
// containers left open. The clear is needed because a moved-from string has no promised content.
std::string JsonWriter::Take()
{
    EndLine();
    std::string taken = std::move(text_);
    text_.clear();
    return taken;
}

std::string ScriptsJson()
{
    JsonWriter json;
    json.BeginObject().Key("scripts").BeginArray();
    for (const ShippedScript& script : ShippedScripts()) {
        json.BeginObject().Key("name").String(script.name).Key("text").String(script.text).EndObject();
    }
    // The line feed is asked for after the last bracket, and Take writes it.
    json.EndArray().EndObject().LineFeed();
    return json.Take();
}

std::string JsonRunDocument::Begin()
{
    // With a line for each object nothing encloses the steps, so there is nothing to open.
    if (pictures_.lines) {
        return {};
    }
    // Step and End both call Begin, so the array is opened once whoever comes first, and a run
    // without steps still gets an empty one.
    if (!begun_) {
        begun_ = true;
        writer_.BeginObject().Key("steps").BeginArray();
    }
    return writer_.Take();
}

std::string JsonRunDocument::Step(const StepPicture& step)
{
    std::string before = Begin();
    if (pictures_.lines) {
        writer_.BeginObject().Key("step");
    } else {
        // Asked for before the step and not after it: Take would write it at once, ahead of the
        // comma. So the first step follows the opening bracket and a line feed, and a later one a
        // comma and a line feed.
        writer_.LineFeed();
    }
    writer_.BeginObject();
    writer_.Key("index").Number(step.index).Key("count").Number(step.count).Key("code").String(step.code);
    writer_.Key("printed");
    if (step.printed) {
        writer_.String(*step.printed);
    } else {
        writer_.Null();
    }
    writer_.Key("narration");
    WriteArray(writer_, step.narration, [this](const std::string& sentence) { writer_.String(sentence); });
    writer_.Key("frames");
    WriteArray(writer_, step.frames, [this](const FramePicture& frame) { WriteFrame(writer_, frame); });
    writer_.Key("blocks");
    WriteArray(writer_, step.blocks, [this](const BlockPicture& block) { WriteBlock(writer_, block); });
    writer_.Key("written");
    WriteArray(writer_, step.written, [this](const SlotWrite& write) {
        writer_.BeginObject().Key("block").Number(write.block).Key("slot").Number(write.slot).EndObject();
    });
    writer_.Key("reclaimed");
    WriteNumbers(writer_, step.reclaimed);
    writer_.Key("reclaimedOnReturn");
    WriteNumbers(writer_, step.reclaimedOnReturn);
    if (pictures_.lines) {
        const SvgPicture svg = SvgStepPicture(step, pictures_.columns);
        const std::string position = "step " + std::to_string(step.index) + " of " + std::to_string(step.count);
        writer_.Key("svg").String(svg.document).Key("width").Number(svg.width).Key("height").Number(svg.height);
        writer_.Key("text").String(TextPicture(step, false, pictures_.columns));
        writer_.Key("position").String(position).Key("heading").String(StepHeading(step) + step.code);
        writer_.Key("alt").String("Memory at " + position + ", after " + step.code).Key("printedLine");
        if (step.printed) {
            std::string_view line = *step.printed;
            // Takes off one line feed at most: "hi\n" is shown as "printed: hi", while further
            // line feeds stay in the text.
            line.remove_suffix(line.ends_with('\n') ? 1 : 0);
            writer_.String("printed: " + std::string(line));
        } else {
            writer_.Null();
        }
        // Closes the step and the object around it. That brings the depth back to 0, so the next
        // line starts without a comma. Begin gave no text in this form, so before can be left out.
        writer_.EndObject().EndObject().LineFeed();
        return writer_.Take();
    }
    if (pictures_.svg) {
        writer_.Key("svg").String(SvgStep(step, pictures_.columns));
    }
    if (pictures_.text) {
        writer_.Key("text").String(TextPicture(step, false, pictures_.columns));
    }
    writer_.EndObject();
    return before + writer_.Take();
}

std::string JsonRunDocument::End(std::string_view sourceName, std::string_view source, ErrorStage stage,
                                 std::span<const ScriptError> errors, bool stoppedEarly)
{
    std::string before = Begin();
    if (pictures_.lines) {
        writer_.BeginObject().Key("end").BeginObject();
    } else {
        // Closes the steps array on a line of its own; the errors become the next member of the
        // same outer object.
        writer_.LineFeed().EndArray();
    }
    writer_.Key("errors").BeginArray();
    for (const ScriptError& error : errors) {
        writer_.BeginObject().Key("stage").String(stage == ErrorStage::kRead ? "read" : "run");
        writer_.Key("file").String(sourceName);
        writer_.Key("line").Number(error.where.line).Key("column").Number(error.where.column);
        writer_.Key("message").String(error.message);
        // Each error carries its own formatted text; diagnostics below holds the text for them
        // together, or an empty string when there are none.
        writer_.Key("text").String(FormatScriptError(sourceName, source, error));
        writer_.EndObject();
    }
    writer_.EndArray();
    writer_.Key("diagnostics")
        .String(errors.empty() ? std::string()
                               : FormatScriptErrors(sourceName, source, errors, stoppedEarly));
    // By lines there is an inner object under "end" to close first. The EndObject after this
    // closes the outermost object in either form, so nothing may be written to the run after it.
    if (pictures_.lines) {
        writer_.EndObject();
    }
    writer_.EndObject().LineFeed();
    return before + writer_.Take();
}
