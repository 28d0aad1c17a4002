/*
 * Builds JSON text piece by piece, placing commas and line feeds itself. Each value or key first
 * goes through BeforeValue, which settles what is due from the previous one; the state lasts
 * across Take, so a document can be handed out in parts. Nesting is not checked: callers must pair
 * each Begin with its End and follow each Key with one value.
 */
#include "json_writer.h"

#include <cstddef>
#include <utility>

namespace {

// The length of the UTF-8 character at the start of bytes, or 0 where they
// do not start one (RFC 3629: no overlong form, no surrogate, nothing past
// U+10FFFF).
std::size_t Utf8Length(std::string_view bytes)
{
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. bytes must not
    // be empty, as the first is read at once.
    const auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range the second byte must be in
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After 0xe0 a second byte below 0xa0 would be an overlong form; after 0xed, one above
        // 0x9f would be a surrogate.
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // After 0xf0 the second byte starts at 0x90, against overlong forms; after 0xf4 it ends at
        // 0x8f, which stops at U+10FFFF.
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    // The size is tested first, so a character cut short at the end is refused without reading
    // past it.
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

void AppendJsonString(std::string& out, std::string_view text)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = Utf8Length(text.substr(i));
            // A bad byte becomes the replacement character and only that byte is skipped, so the
            // next one may start a good character.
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

}  // namespace

// The comma goes before the line feed, so lines end in commas rather than start with them.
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

JsonWriter& JsonWriter::Key(std::string_view key)
{
    // Leaves afterValue_ false, so the value after the colon gets no comma.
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

JsonWriter& JsonWriter::LineFeed()
{
    // Held back, because whether a comma must come first is known only at the next value or
    // closing bracket.
    lineFeedDue_ = true;
    return *this;
}

std::string JsonWriter::Take()
{
    // A line feed still due goes out with this piece. Depth and comma state are kept for the next
    // one.
    EndLine();
    std::string taken = std::move(text_);
    text_.clear();
    return taken;
}
