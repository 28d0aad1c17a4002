#ifndef EXPLAIN_LANGUAGE_FILLED_PATTERN_H
#define EXPLAIN_LANGUAGE_FILLED_PATTERN_H

#include <cstddef>
#include <string>
#include <string_view>

// The pattern with each "%X" replaced by fill(X), a string; "%%" stands for
// a percent sign. The tables word their texts with patterns, so that a row
// says what its text is, not how it is joined.
template <typename Fill>
[[nodiscard]] std::string FilledPattern(std::string_view pattern, Fill&& fill)
{
    std::string filled;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%' || at + 1 == pattern.size()) {
            filled += pattern[at];
        } else if (pattern[++at] == '%') {
            filled += '%';
        } else {
            filled += fill(pattern[at]);
        }
    }
    return filled;
}

#endif
