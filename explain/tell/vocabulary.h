#ifndef EXPLAIN_TELL_VOCABULARY_H
#define EXPLAIN_TELL_VOCABULARY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memory_state.h"
#include "run_observer.h"

// The words that telling, asking and drawing share, each made in one place,
// so that a step is named the same wherever a learner reads of it.

// A text quoted in a sentence, and a printed line shown in one, at most this
// wide.
inline constexpr std::size_t kTextColumns = 24;
inline constexpr std::size_t kLineColumns = 60;

// A view as a sentence refers to it: the frame that holds it and its name.
struct ViewRef {
    std::string frame;
    std::string name;
    bool operator==(const ViewRef&) const = default;
};

[[nodiscard]] ViewRef RefOf(const ViewState& view);

// A view of main's, by name.
[[nodiscard]] ViewRef MainView(std::string_view name);

// `name`, or frame's `name` where the step has two frames, which may each
// hold a view of that name.
[[nodiscard]] std::string Named(const ViewRef& view, bool withFrame);

// "a", "a and b", "a, b and c"; or "a, b or c".
[[nodiscard]] std::string Joined(const std::vector<std::string>& words, std::string_view last = "and");

// "no slots", "1 slot", "4 slots".
[[nodiscard]] std::string Count(std::int64_t n, std::string_view what);

// "block 3".
[[nodiscard]] std::string BlockName(int block);

// "len 2, cap 4".
[[nodiscard]] std::string LenCap(std::int64_t len, std::int64_t cap);

// "len 2, cap 4, block 1".
[[nodiscard]] std::string LenCapBlock(const ViewState& view);

// A text as a sentence quotes it: "eee", cut in the middle past kTextColumns.
[[nodiscard]] std::string SentenceText(std::string_view text);

// A printed line without its line feed.
[[nodiscard]] std::string_view LineOf(std::string_view printed);

// A printed line as a sentence shows it: no line feed, cut in the middle
// past columns.
[[nodiscard]] std::string ShownLine(std::string_view printed, std::size_t columns = kLineColumns);

// Why Append writes in place: "`s` has room (len 2 < cap 4)".
[[nodiscard]] std::string RoomClause(std::string_view named, std::int64_t len, std::int64_t cap);

// Why it makes a new block: "`s` is full (len = cap = 4), so Append makes".
[[nodiscard]] std::string FullClause(std::string_view named, std::int64_t cap);

#endif
