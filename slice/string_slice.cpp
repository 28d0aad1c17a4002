#include "slice/string_slice.h"

#include <algorithm>
#include <cstddef>
#include <utility>

StringSlice::StringSlice(std::initializer_list<std::string_view> texts)
    : StringSlice(std::span(texts.begin(), texts.size()))
{
}

StringSlice::StringSlice(std::span<const std::string_view> texts)
    : array(std::make_shared<std::string[]>(texts.size())),
      len(std::ssize(texts)),
      cap(len)
{
    std::copy(texts.begin(), texts.end(), array.get());
}

StringSlice StringSlice::Append(std::string_view text) const
{
    const std::int64_t n = len + 1;
    if (n <= cap) {
        array[len] = text;
        return {array, n, cap};
    }
    // Doubling keeps a run of appends at amortized constant cost per element.
    const std::int64_t grown = std::max(n, 2 * cap);
    Block block = std::make_shared<std::string[]>(static_cast<std::size_t>(grown));
    std::copy(begin(), end(), block.get());
    block[len] = text;
    return {std::move(block), n, grown};
}

std::string StringSlice::TextForm() const
{
    // Sized up front so the result is allocated once.
    std::size_t size = 2 + static_cast<std::size_t>(std::max<std::int64_t>(len - 1, 0));
    for (const std::string& element : *this) {
        size += element.size();
    }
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
