/*
 * Copies texts into a new block and renders a view's visible elements as bracketed text, measured
 * first so that the string is reserved once.
 */
#include "string_slice.h"

#include <algorithm>
#include <numeric>

StringSlice::StringSlice(std::initializer_list<std::string_view> texts)
    : StringSlice(std::span(texts.begin(), texts.size()))
{
}

// cap is initialized from len, so the class must keep declaring len before cap.
StringSlice::StringSlice(std::span<const std::string_view> texts)
    : array(std::make_shared<std::string[]>(texts.size())), len(std::ssize(texts)), cap(len)
{
    std::copy(texts.begin(), texts.end(), array.get());
}

std::string StringSlice::TextForm() const
{
    std::string form;
    form.reserve(TextFormSize());
    AppendTextForm(form);
    return form;
}

std::size_t StringSlice::TextFormSize() const noexcept
{
    // Two brackets, a space between neighbours, and the elements.
    const std::size_t separators = len > 0 ? static_cast<std::size_t>(len - 1) : 0;
    // Elements a and bb give 2 + 1 + 3 = 6, the length of [a bb].
    return std::accumulate(begin(), end(), 2 + separators,
                           [](std::size_t sum, const std::string& element) { return sum + element.size(); });
}

void StringSlice::AppendTextForm(std::string& out) const
{
    out += '[';
    for (const std::string& element : *this) {
        // Compares addresses, not texts, so two empty elements still give [ ].
        if (&element != begin()) {
            out += ' ';
        }
        out += element;
    }
    out += ']';
}
