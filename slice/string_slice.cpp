#include "slice/string_slice.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

StringSlice::StringSlice(std::initializer_list<std::string_view> texts)
    : StringSlice(std::span(texts.begin(), texts.size()))
{
}

StringSlice::StringSlice(std::span<const std::string_view> texts)
    : array(std::make_shared<std::string[]>(texts.size())), len(std::ssize(texts)), cap(len)
{
    std::copy(texts.begin(), texts.end(), array.get());
}

std::string StringSlice::TextForm() const
{
    // Sized up front so the result is allocated once: brackets, separators, elements.
    const std::size_t size =
        std::accumulate(begin(), end(), 2 + static_cast<std::size_t>(std::max<std::int64_t>(len - 1, 0)),
                        [](std::size_t sum, const std::string& element) { return sum + element.size(); });
    std::string form;
    form.reserve(size);
    form += '[';
    for (const std::string& element : *this) {
        if (&element != begin()) {
            form += ' ';
        }
        form += element;
    }
    form += ']';
    return form;
}
