// What the documents say by hand, held to the tables the program works by:
// the manual page names every JSON member and every mark, and the page's
// style sheet gives the colours it shares with the pictures as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "json_members.h"
#include "marks.h"
#include "misconceptions.h"
#include "palette.h"

namespace {

std::string SourceFile(std::string_view path)
{
    std::ifstream file(std::string(SLICE_SOURCE_DIR) + "/" + std::string(path), std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::erase(text, '\r');
    return text;
}

// The words the manual page sets in bold (.B, .BR, .BI, .RB lines), where
// it names a member, an option or a mark.
std::string BoldWords(const std::string& manual)
{
    std::string bold;
    std::istringstream lines(manual);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".B ") || line.starts_with(".BR ") || line.starts_with(".BI ") ||
            line.starts_with(".RB ")) {
            bold += line.substr(line.find(' ')) + " ";
        }
    }
    return bold;
}

void ExpectNamed(const std::string& bold, std::span<const JsonMember> members)
{
    for (const JsonMember& member : members) {
        const std::regex word("(^|[^A-Za-z])" + std::string(member.name) + "([^A-Za-z]|$)");
        EXPECT_TRUE(std::regex_search(bold, word))
            << "the manual page does not name the member " << member.name;
        ExpectNamed(bold, member.members);
    }
}

TEST(ManualPage, NamesEveryJsonMember)
{
    using namespace json_members;
    const std::string bold = BoldWords(SourceFile("packaging/slice_explain.1.in"));
    for (const std::span<const JsonMember> members :
         {std::span<const JsonMember>(kStep), std::span<const JsonMember>(kStepSvg),
          std::span<const JsonMember>(kStepShown), std::span<const JsonMember>(kEnd),
          std::span<const JsonMember>(kDiagnosis)}) {
        ExpectNamed(bold, members);
    }
}

TEST(ManualPage, ExplainsEveryMark)
{
    const std::string manual = SourceFile("packaging/slice_explain.1.in");
    for (const MarkMeaning& mark : MarkLegend()) {
        // As roff writes it: a minus escaped, a quote named.
        std::string written;
        for (const char c : mark.mark) {
            written += c == '-' ? "\\-" : c == '"' ? "\\(dq" : std::string(1, c);
        }
        EXPECT_NE(manual.find(written), std::string::npos)
            << "the manual page does not explain " << mark.mark;
    }
}

// Each wrong rule a question's option can come from, by its name and what it
// does, as roff writes them, each white space run as one space, so that a
// rule may wrap anywhere.
TEST(ManualPage, NamesEveryMisconceptionAndItsRule)
{
    const auto spaced = [](std::string_view text) {
        std::string one;
        for (const char c : text) {
            const bool space = c == ' ' || c == '\n';
            if (!space || (!one.empty() && one.back() != ' ')) {
                one += space ? ' ' : c;
            }
        }
        return one;
    };
    const std::string manual = spaced(SourceFile("packaging/slice_explain.1.in"));
    const auto roff = [](std::string_view text) {
        std::string written;
        for (const char c : text) {
            written += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        return written;
    };
    for (std::size_t i = 0; i < std::size(kMisconceptions); ++i) {
        EXPECT_NE(
            manual.find(".I \"" + roff(kMisconceptions[i].name) + "\": " + roff(kMisconceptionRules[i])),
            std::string::npos)
            << "the manual page does not give the rule " << kMisconceptions[i].name;
    }
}

// The page's custom property of each role it shares with the pictures, in
// the light scheme and in the dark one.
TEST(PageStyle, SharesThePicturesColoursByRole)
{
    const std::string style = SourceFile("web/site/style.css");
    const std::size_t dark = style.find("@media (prefers-color-scheme: dark)");
    ASSERT_NE(dark, std::string::npos);
    const std::string_view light = std::string_view(style).substr(0, dark);
    const std::string_view darkRules = std::string_view(style).substr(dark, style.find('}', dark) - dark);
    for (const PaletteColour& colour : kPalette) {
        if (!colour.onPage) {
            continue;
        }
        const std::string property = "--" + std::string(colour.role) + ": ";
        EXPECT_NE(light.find(property + std::string(colour.light) + ";"), std::string_view::npos)
            << "style.css's light " << property << " is not the pictures' " << colour.light;
        EXPECT_NE(darkRules.find(property + std::string(colour.dark) + ";"), std::string_view::npos)
            << "style.css's dark " << property << " is not the pictures' " << colour.dark;
    }
}

}  // namespace
