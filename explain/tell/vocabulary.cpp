/*
 * Builds the shared phrases by plain joining of strings. The smaller ones feed the larger, as
 * LenCap and BlockName feed LenCapBlock, and the clauses take a name already worded and do not
 * check the numbers given.
 */
#include "vocabulary.h"

#include "quoted_text.h"

ViewRef RefOf(const ViewState& view) { return {view.frame, view.name}; }

ViewRef MainView(std::string_view name) { return {std::string(kMainFrame), std::string(name)}; }

std::string Named(const ViewRef& view, bool withFrame)
{
    return (withFrame ? view.frame + "'s " : "") + "`" + view.name + "`";
}

// No words give an empty string and one word stands alone, since a separator is added only before
// the second word and later ones.
std::string Joined(const std::vector<std::string>& words, std::string_view last)
{
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            joined += i + 1 == words.size() ? " " + std::string(last) + " " : std::string(", ");
        }
        joined += words[i];
    }
    return joined;
}

std::string Count(std::int64_t n, std::string_view what)
{
    return (n == 0 ? "no" : std::to_string(n)) + " " + std::string(what) + (n == 1 ? "" : "s");
}

std::string BlockName(int block) { return "block " + std::to_string(block); }

std::string LenCap(std::int64_t len, std::int64_t cap)
{
    return "len " + std::to_string(len) + ", cap " + std::to_string(cap);
}

std::string LenCapBlock(const ViewState& view)
{
    return LenCap(view.len, view.cap) + ", " + BlockName(view.block);
}

std::string SentenceText(std::string_view text) { return ShortQuotedText(text, kTextColumns); }

// Drops one line feed at most. The result points into printed, so that text must outlive it.
std::string_view LineOf(std::string_view printed)
{
    printed.remove_suffix(printed.ends_with('\n') ? 1 : 0);
    return printed;
}

std::string ShownLine(std::string_view printed, std::size_t columns)
{
    // The line feed goes first, so it takes up none of the columns.
    return ShortenedMiddle(LineOf(printed), columns);
}

std::string RoomClause(std::string_view named, std::int64_t len, std::int64_t cap)
{
    return std::string(named) + " has room (len " + std::to_string(len) + " < cap " + std::to_string(cap) +
           ")";
}

// One number serves for both, so the caller must know that len equals cap. The clause stops at its
// verb for the caller to finish.
std::string FullClause(std::string_view named, std::int64_t cap)
{
    return std::string(named) + " is full (len = cap = " + std::to_string(cap) + "), so Append makes";
}
