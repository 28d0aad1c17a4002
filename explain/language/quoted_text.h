#ifndef EXPLAIN_LANGUAGE_QUOTED_TEXT_H
#define EXPLAIN_LANGUAGE_QUOTED_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

// A text as a script and C++ both write it: in double quotes, with \" and \\.
[[nodiscard]] std::string QuotedText(std::string_view text);

// The same, cut in the middle with a mark outside the quotes ("abc"..."xyz")
// when the quoted text would be wider than maxColumns.
[[nodiscard]] std::string ShortQuotedText(std::string_view text, std::size_t maxColumns);

// Text cut in the middle to at most maxColumns, the cut marked by "...".
[[nodiscard]] std::string ShortenedMiddle(std::string_view text, std::size_t maxColumns);

#endif
