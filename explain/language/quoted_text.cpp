/*
 * Quotes text with backslash escapes, and cuts long text in the middle. The quoted cut is made on
 * the raw text and each end is quoted afterwards, so no escape pair is ever split.
 */
#include "quoted_text.h"

namespace {
constexpr std::string_view kCutMark = "...";
}  // namespace

std::string QuotedText(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ShortQuotedText(std::string_view text, std::size_t maxColumns)
{
    std::string whole = QuotedText(text);
    if (whole.size() <= maxColumns) {
        return whole;
    }
    // Each end in quotes of its own, so a cut is never read as dots in the text.
    const std::size_t kept = maxColumns > kCutMark.size() + 4 ? maxColumns - kCutMark.size() - 4 : 2;
    // The head gets the odd byte: maxColumns 20 keeps 13, 7 in front and 6 behind.
    const std::size_t head = (kept + 1) / 2;
    const std::size_t tail = kept - head;
    return QuotedText(text.substr(0, head)) + std::string(kCutMark) +
           QuotedText(text.substr(text.size() - tail));
}

std::string ShortenedMiddle(std::string_view text, std::size_t maxColumns)
{
    if (text.size() <= maxColumns) {
        return std::string(text);
    }
    // The test keeps the unsigned subtraction from wrapping; at 3 or less only the mark is
    // returned.
    const std::size_t kept = maxColumns > kCutMark.size() ? maxColumns - kCutMark.size() : 0;
    const std::size_t head = (kept + 1) / 2;
    return std::string(text.substr(0, head)) + std::string(kCutMark) +
           std::string(text.substr(text.size() - (kept - head)));
}
