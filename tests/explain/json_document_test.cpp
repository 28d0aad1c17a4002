/*
 * Checks the JSON that slice_explain writes by reading it back with a small strict parser and
 * comparing the result with what went in. Steps, errors and questions go to a JsonDocumentWriter
 * or JsonLinesWriter whose output a WritesKept console collects; ParseJson turns the text into a
 * Json tree, and StepOf rebuilds a StepPicture from it. ExpectMembers holds the same tree against
 * the member tables of json_members. The first tests take JsonWriter alone, for escapes and
 * commas; the later ones take whole runs, with errors, line questions and the diagnosis of given
 * answers. A writer is driven in one order: a step's line question, the step itself, and the end
 * once after the last step.
 */
#include "json_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "explain_main.h"
#include "explain_pipeline.h"
#include "explain_test_support.h"
#include "given_answers.h"
#include "json_document_writer.h"
#include "json_lines_writer.h"
#include "json_members.h"
#include "output_streams.h"
#include "script_reader.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

// A JSON value as a strict reader of RFC 8259 sees it: the check that the
// writer's documents are JSON, and the way back from one to a description.
struct Json {
    // kNull is the default kind, so a fresh Json already stands for null and the reader returns it
    // unchanged for that word.
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    bool boolean = false;
    std::int64_t number = 0;  // the documents hold integers only
    std::string text;
    // Keys and items run in parallel: keys[i] names items[i]. Whoever removes one must remove the
    // other at the same index.
    std::vector<std::string> keys;  // an object's, one for each of its items
    std::vector<Json> items;        // an array's elements, or an object's values

    // Finds a member by a linear search, so the first of two equal keys wins. An absent key fails
    // the test but still gives back a null value, which lets a chain of lookups run on to its own
    // checks.
    const Json& operator[](std::string_view key) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return items[i];
            }
        }
        ADD_FAILURE() << "no member " << key;
        // Static, because the caller gets a reference that must stay valid after the return.
        static const Json kMissing;
        return kMissing;
    }
};

class JsonReader {
public:
    // Only a view is kept, so the text must outlive the reader. The Json values it hands out own
    // their strings and do not depend on the text.
    explicit JsonReader(std::string_view text) : text_(text) {}

    // The one value the text holds, with nothing but white space around it.
    std::optional<Json> Document()
    {
        // Failures below come up as an empty optional without a message; this is the one place
        // that reports them. A value followed by anything but white space fails too, as at_ then
        // stops short of the end.
        std::optional<Json> value = Value();
        SkipSpace();
        if (!value || at_ != text_.size()) {
            // Shows up to 80 bytes around the stop, from 40 before it: a stop at byte 100 shows
            // bytes 60 to 139. Near the start the subtraction would wrap, so the excerpt then
            // begins at 0.
            ADD_FAILURE() << "not JSON at byte " << at_ << ": " << text_.substr(at_ > 40 ? at_ - 40 : 0, 80);
            return std::nullopt;
        }
        return value;
    }

private:
    void SkipSpace()
    {
        while (at_ < text_.size() && std::string_view(" \t\n\r").find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
    }

    // Skips white space first and leaves it skipped even when c is not there, so a failed Take may
    // still move at_, though never past a character that matters.
    bool Take(char c)
    {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool TakeWord(std::string_view word)
    {
        // Nothing checks what follows the word. In "nullx" the null is taken, and the x left over
        // then fails the next Take or the end check in Document.
        if (text_.substr(at_).starts_with(word)) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    // Recursive descent: the first character picks the kind, and a container calls back here for
    // each item. An empty result at any depth ends the whole parse. Nesting uses the call stack,
    // one level per container.
    std::optional<Json> Value()
    {
        SkipSpace();
        Json value;
        if (at_ == text_.size()) {
            return std::nullopt;
        }
        const char c = text_[at_];
        if (c == '{' || c == '[') {
            ++at_;
            value.kind = c == '{' ? Json::Kind::kObject : Json::Kind::kArray;
            const char end = c == '{' ? '}' : ']';
            // An empty container has to be settled before the loop, which demands at least one
            // item.
            if (Take(end)) {
                return value;
            }
            // Another item is required after each comma, so "[1,]" fails: Value meets the bracket
            // and finds no number there.
            do {
                if (value.kind == Json::Kind::kObject) {
                    // String does not skip white space itself, unlike Take and Value, so it is
                    // done here before a key.
                    SkipSpace();
                    std::optional<std::string> key = String();
                    if (!key || !Take(':')) {
                        return std::nullopt;
                    }
                    value.keys.push_back(std::move(*key));
                }
                std::optional<Json> item = Value();
                if (!item) {
                    return std::nullopt;
                }
                value.items.push_back(std::move(*item));
            } while (Take(','));
            return Take(end) ? std::optional(value) : std::nullopt;
        }
        if (c == '"') {
            std::optional<std::string> text = String();
            value.kind = Json::Kind::kString;
            // A failed String is given a placeholder only to fill the member; the next line still
            // returns nothing for it.
            value.text = text.value_or("");
            return text ? std::optional(value) : std::nullopt;
        }
        if (TakeWord("null")) {
            return value;
        }
        if (TakeWord("true") || TakeWord("false")) {
            value.kind = Json::Kind::kBool;
            // at_ is already past the word, so the two bytes before it tell which it was: "true"
            // ends in "ue", "false" in "se".
            value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
            return value;
        }
        // Whatever is left must be a number; for any other character Number finds no digits and
        // fails.
        return Number();
    }

    // -?(0|[1-9][0-9]*): no fraction or exponent, which the documents never hold.
    std::optional<Json> Number()
    {
        // Scans the digits by hand to enforce the grammar and only then converts. In "1.5" the
        // scan stops at the point, and the caller fails on what remains.
        const std::size_t start = at_;
        at_ += at_ < text_.size() && text_[at_] == '-' ? 1U : 0U;
        const std::size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        // Refuses a lone minus sign and a leading zero: "-" has no digits and "01" has two that
        // begin with 0, while "0" and "-0" pass.
        if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1)) {
            return std::nullopt;
        }
        Json value;
        value.kind = Json::Kind::kNumber;
        const auto [end, status] = std::from_chars(text_.data() + start, text_.data() + at_, value.number);
        // A number too large for 64 bits makes from_chars report an error, so it is refused, not
        // cut down.
        return status == std::errc{} ? std::optional(value) : std::nullopt;
    }

    // Puts the high bits in a lead byte that tells the length and six bits in each byte after it.
    // For 0x20ac: 0xe0 | 2 is 0xe2, 0x80 | 0x02 is 0x82 and 0x80 | 0x2c is 0xac. The caller must
    // have refused surrogates, as no check is made here.
    static void AppendUtf8(std::string& out, std::uint32_t point)
    {
        const auto byte = [&out](std::uint32_t bits) { out += static_cast<char>(bits); };
        if (point < 0x80) {
            byte(point);
        } else if (point < 0x800) {
            byte(0xc0U | (point >> 6U));
            byte(0x80U | (point & 0x3fU));
        } else if (point < 0x10000) {
            byte(0xe0U | (point >> 12U));
            byte(0x80U | ((point >> 6U) & 0x3fU));
            byte(0x80U | (point & 0x3fU));
        } else {
            byte(0xf0U | (point >> 18U));
            byte(0x80U | ((point >> 12U) & 0x3fU));
            byte(0x80U | ((point >> 6U) & 0x3fU));
            byte(0x80U | (point & 0x3fU));
        }
    }

    std::optional<std::uint32_t> Hex4()
    {
        std::uint32_t point = 0;
        // at_ is at most the size, so the subtraction cannot wrap.
        if (text_.size() - at_ < 4) {
            return std::nullopt;
        }
        const auto [end, status] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, point, 16);
        // from_chars stops at the first character that is no hex digit and reports success for
        // what came before, so "00g1" would pass as 0 without the check of end. at_ moves only
        // when all four digits are good.
        if (status != std::errc{} || end != text_.data() + at_ + 4) {
            return std::nullopt;
        }
        at_ += 4;
        return point;
    }

    // A string, its escapes undone; no control character may stand in it raw.
    std::optional<std::string> String()
    {
        // Expects at_ to be on the opening quote, with no white space before it.
        if (at_ >= text_.size() || text_[at_] != '"') {
            return std::nullopt;
        }
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return out;
            }
            // The cast matters where char is signed: a UTF-8 byte such as 0xc3 would be negative
            // there and be refused as a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) {
                return std::nullopt;
            }
            const char escaped = text_[at_++];
            constexpr std::string_view kFrom = "\"\\/bfnrt";
            constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
            // The two tables pair by position: n is at index 5 of kFrom, and index 5 of kTo is the
            // line feed. The letter u is in neither, so it falls through to the hex form below.
            if (const std::size_t i = kFrom.find(escaped); i != std::string_view::npos) {
                out += kTo[i];
                continue;
            }
            std::optional<std::uint32_t> point = escaped == 'u' ? Hex4() : std::nullopt;
            if (point && *point >= 0xd800 && *point < 0xdc00 && TakeWord("\\u")) {
                const std::optional<std::uint32_t> low = Hex4();
                point = low && *low >= 0xdc00 && *low < 0xe000
                            ? std::optional(0x10000 + ((*point - 0xd800) << 10U) + (*low - 0xdc00))
                            : std::nullopt;
            }
            // Catches a bad escape letter, bad hex digits, and either half of a surrogate pair
            // standing alone.
            if (!point || (*point >= 0xd800 && *point < 0xe000)) {
                return std::nullopt;
            }
            AppendUtf8(out, *point);
        }
        // The text ran out before a closing quote.
        return std::nullopt;
    }

    std::string_view text_;
    // Never more than text_.size(): each step forward is checked against the end first, which the
    // substr calls and the subtraction in Hex4 rely on.
    std::size_t at_ = 0;
};

std::optional<Json> ParseJson(std::string_view text) { return JsonReader(text).Document(); }

// The way back from the document to the description it was written from.
template <typename Item>
std::vector<Item> ListOf(const Json& array, const std::function<Item(const Json&)>& itemOf)
{
    // A wrong kind fails the test but does not stop it, and a null simply gives an empty list.
    // Callers name Item outright, since it cannot be deduced from a lambda passed where a
    // std::function is expected.
    EXPECT_EQ(array.kind, Json::Kind::kArray);
    std::vector<Item> items;
    std::ranges::transform(array.items, std::back_inserter(items), itemOf);
    return items;
}

// On a wrong kind the test fails and the default 0 comes back. The value is narrowed to int, so
// the lengths, caps and slots in StepOf are read from number directly, at their full 64 bits.
int IntOf(const Json& json)
{
    EXPECT_EQ(json.kind, Json::Kind::kNumber);
    return static_cast<int>(json.number);
}

std::string TextOf(const Json& json)
{
    EXPECT_EQ(json.kind, Json::Kind::kString);
    return json.text;
}

bool BoolOf(const Json& json)
{
    EXPECT_EQ(json.kind, Json::Kind::kBool);
    return json.boolean;
}

// Undoes the writer member by member, so that a step can be compared with the one it was written
// from. A member the document lacks is reported by operator[]. A member added to StepPicture needs
// a line here, or the round trip loses it.
StepPicture StepOf(const Json& json)
{
    StepPicture step;
    step.index = IntOf(json["index"]);
    step.count = IntOf(json["count"]);
    step.code = TextOf(json["code"]);
    // Null leaves printed at its default, while an empty string is stored as a text, so the two
    // stay apart.
    if (json["printed"].kind != Json::Kind::kNull) {
        step.printed = TextOf(json["printed"]);
    }
    step.narration = ListOf<std::string>(json["narration"], TextOf);
    step.frames = ListOf<FramePicture>(json["frames"], [](const Json& frame) {
        return FramePicture{
            TextOf(frame["routine"]), ListOf<ViewPicture>(frame["views"], [](const Json& view) {
                const Json& before = view["lenBefore"];
                // The values fill the struct by position, so their order has to follow its
                // declaration; len and cap, both plain numbers, could trade places without a
                // compile error. The same holds for the blocks and cells below.
                return ViewPicture{TextOf(view["name"]),
                                   view["len"].number,
                                   view["cap"].number,
                                   IntOf(view["block"]),
                                   before.kind == Json::Kind::kNull ? std::nullopt
                                                                    : std::optional(before.number),
                                   BoolOf(view["made"])};
            })};
    });
    step.blocks = ListOf<BlockPicture>(json["blocks"], [](const Json& block) {
        return BlockPicture{IntOf(block["number"]), block["slots"].number,
                            ListOf<CellPicture>(block["cells"],
                                                [](const Json& cell) {
                                                    return CellPicture{
                                                        cell["slot"].number, cell["omitted"].number,
                                                        TextOf(cell["text"]), BoolOf(cell["shown"])};
                                                }),
                            BoolOf(block["made"])};
    });
    step.reclaimed = ListOf<int>(json["reclaimed"], IntOf);
    step.reclaimedOnReturn = ListOf<int>(json["reclaimedOnReturn"], IntOf);
    step.written = ListOf<SlotWrite>(json["written"], [](const Json& write) {
        return SlotWrite{IntOf(write["block"]), write["slot"].number};
    });
    return step;
}

// A console that keeps each write to standard output apart.
class WritesKept final : public Console {
public:
    std::vector<std::string> writes;

    [[nodiscard]] ReadFileResult Read(std::string_view /*path*/, std::size_t /*limit*/) override
    {
        return {};
    }
    [[nodiscard]] std::optional<std::string> Write(std::string_view bytes) override
    {
        // Copies the bytes, so the kept write does not depend on the buffer behind the view.
        writes.emplace_back(bytes);
        return std::nullopt;
    }
    [[nodiscard]] std::optional<std::string> Finish() override { return std::nullopt; }
    void Diagnose(std::string_view /*text*/) override {}
    [[nodiscard]] bool ColourWanted() override { return false; }
    [[nodiscard]] std::optional<std::string> ReadLine() override { return std::nullopt; }
    [[nodiscard]] bool AnswersTyped() override { return false; }
};

// What the writer writes of a run of these steps, a write each, with the
// line questions asked of some, by their step's index.
template <typename Writer, typename Pictures>
std::vector<std::string> WritesOf(const std::vector<StepPicture>& steps, Pictures pictures, const RunEnd& end,
                                  const std::map<int, AskedLine>& lines = {})
{
    // The console comes first because the streams are built on it and the writer on the streams;
    // being destroyed in reverse, each outlives what was built on it.
    WritesKept console;
    OutputStreams output("slice_explain", console);
    Writer writer(output, pictures);
    for (const StepPicture& step : steps) {
        // The question has to reach the writer before the step it belongs to, as Step is what
        // follows it. Steps are matched by their index member, not by their place in the vector.
        if (const auto line = lines.find(step.index); line != lines.end()) {
            writer.LineAsked(line->second);
        }
        writer.Step(step, {});
    }
    // Called once, after the last step, even when there are no steps at all.
    writer.End(end);
    return console.writes;
}

// The whole document of a run, as slice_explain writes it.
std::string DocumentOf(const std::vector<StepPicture>& steps, JsonDocumentPictures pictures,
                       std::string_view sourceName, std::string_view source, ErrorStage stage,
                       std::span<const ScriptError> errors, const std::map<int, AskedLine>& lines = {})
{
    // Joins the separate writes, since a reader of the document sees one text and not where each
    // write ended.
    std::string text;
    for (const std::string& write :
         WritesOf<JsonDocumentWriter>(steps, pictures, {sourceName, source, stage, errors}, lines)) {
        text += write;
    }
    return text;
}

TEST(JsonWriter, WritesAnyBytesAsAValidJsonString)
{
    const struct {
        std::string_view why;
        std::string_view text;
        std::string_view json;
    } cases[] = {
        {"plain ASCII as it is", "a b/c", R"("a b/c")"},
        {"a quote and a backslash escaped", R"(say "\)", R"("say \"\\")"},
        {"a line feed as \\n", "a\nb", R"("a\nb")"},
        {"other control characters and DEL by number", std::string_view("\x01\t\r\x1f\x7f\0", 6),
         R"("\u0001\u0009\u000d\u001f\u007f\u0000")"},
        {"UTF-8 characters of two, three and four bytes as they are", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
        {"a byte that starts no character",
         "a\xff"
         "b\x80",
         R"("a\ufffdb\ufffd")"},
        {"a character cut short, at the end and before ASCII",
         "\xe2\x82"
         "a\xe2\x82",
         R"("\ufffd\ufffda\ufffd\ufffd")"},
        {"an overlong form", "\xc0\xaf\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd\ufffd\ufffd")"},
        {"a surrogate, which UTF-8 may not hold", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    };
    for (const auto& [why, text, json] : cases) {
        SCOPED_TRACE(why);
        JsonWriter writer;
        const std::string written = writer.String(text).Take();
        EXPECT_EQ(written, json);
        // A second check, on the grammar alone. The reader passes bytes of 0x80 and up through
        // unexamined, so broken UTF-8 would show in the comparison above and not here.
        EXPECT_TRUE(ParseJson(written));
    }
}

TEST(JsonWriter, PutsCommasAndLineFeedsBetweenValuesOnly)
{
    // The calls never mention a comma, so the writer must place each from what came before. In the
    // last case a line feed asked for after 1 must come out behind the comma, and the one after 2
    // with no comma at all, which depends on whether a value or a closing bracket follows.
    const struct {
        std::string_view why;
        std::function<void(JsonWriter&)> write;
        std::string_view json;
    } cases[] = {
        {"empty containers",
         [](JsonWriter& w) { w.BeginArray().BeginObject().EndObject().BeginArray().EndArray().EndArray(); },
         "[{},[]]"},
        {"members and elements, nested",
         [](JsonWriter& w) {
             w.BeginObject().Key("a").BeginArray().Number(-1).Bool(true).Null().EndArray();
             w.Key("b").BeginObject().Key("c").String("d").EndObject().Key("e").Bool(false).EndObject();
         },
         R"({"a":[-1,true,null],"b":{"c":"d"},"e":false})"},
        {"a line feed after the comma, and before a closing bracket",
         [](JsonWriter& w) {
             w.BeginArray().LineFeed().Number(1).LineFeed().Number(2).LineFeed().EndArray();
         },
         "[\n1,\n2\n]"},
    };
    for (const auto& [why, write, json] : cases) {
        SCOPED_TRACE(why);
        JsonWriter writer;
        write(writer);
        EXPECT_EQ(writer.Take(), json);
    }
}

// A step with every member away from its default, so that a member the
// document leaves out, or one the reader does not read back, is seen.
StepPicture EveryMemberSet()
{
    StepPicture step;
    step.index = 2;
    step.count = 3;
    // The quotes and the backslash make the round trip depend on escaping as well.
    step.code = R"(GrowSlice(s, "a\"b"))";
    step.printed = "[a\"b]\n";
    step.narration = {"One sentence.", "Another \"quoted\"."};
    // The views mix both forms of the optional length, absent for the first s and 2 for t, so that
    // null and a number are each read back.
    step.frames = {{"main", {{"s", 2, 2, 1, std::nullopt, false}, {"t", 1, 2, 1, 2, true}}},
                   {"GrowSlice", {{"s", 3, 4, 2, 2, true}}}};
    step.blocks = {{1, 2, {{0, 0, "\"a\"", true}, {1, 0, "\"\"", false}}, false},
                   {2, 1024, {{0, 0, "\"a\"", true}, {1, 1000, "", false}, {1023, 0, "\"z\"", false}}, true}};
    step.reclaimed = {4, 5};
    step.reclaimedOnReturn = {2};
    step.written = {{2, 2}, {2, 3}};
    return step;
}

TEST(JsonRunDocument, HoldsEveryMemberOfEachStep)
{
    // One step made by hand and one from a real run, the seventh of demo_run. The at call throws
    // if that run should become shorter, which fails the test instead of reading past the end.
    const std::vector<StepPicture> steps = {EveryMemberSet(), RunOf(ShippedText("demo_run")).steps.at(6)};
    const struct {
        std::string_view why;
        JsonDocumentPictures pictures;
    } cases[] = {
        {"no picture", {}},
        {"the SVG, 80 columns", {.svg = true}},
        {"the SVG, laid out narrow", {.svg = true, .columns = kNarrowColumns}},
    };
    for (const auto& [why, pictures] : cases) {
        SCOPED_TRACE(why);
        const std::string text = DocumentOf(steps, pictures, "x.slice", "", ErrorStage::kRun, {});
        const std::optional<Json> document = ParseJson(text);
        ASSERT_TRUE(document);
        const Json& written = (*document)["steps"];
        ASSERT_EQ(written.items.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Compares whole steps, so a difference in any member the comparison covers shows up
            // here.
            EXPECT_EQ(StepOf(written.items[i]), steps[i]);
            const auto has = [&](std::string_view key) {
                return std::ranges::find(written.items[i].keys, key) != written.items[i].keys.end();
            };
            // The svg member has to be absent, not null, when no picture is asked for. has looks
            // through the keys itself, because operator[] would fail the test on an absent one.
            ASSERT_EQ(has("svg"), pictures.svg);
            if (pictures.svg) {
                EXPECT_EQ(TextOf(written.items[i]["svg"]), SvgStep(steps[i], pictures.columns));
            }
        }
        EXPECT_TRUE((*document)["errors"].items.empty());
        // One step a line, so that a program can read the steps as they come.
        EXPECT_EQ(std::ranges::count(text, '\n'), static_cast<std::ptrdiff_t>(steps.size()) + 2);
    }
}

TEST(JsonRunDocument, RoundTripsEachShippedScriptsRun)
{
    for (const ShippedScript& shipped : ShippedScripts()) {
        SCOPED_TRACE(shipped.name);
        // Only the steps are compared; the errors handed to the writer are empty whatever the run
        // gave.
        const ScriptRun run = RunOf(shipped.text);
        const std::optional<Json> document =
            ParseJson(DocumentOf(run.steps, {}, "s.slice", shipped.text, ErrorStage::kRun, {}));
        ASSERT_TRUE(document);
        EXPECT_EQ(ListOf<StepPicture>((*document)["steps"], StepOf), run.steps);
    }
}

// Each object's members, in order, are those json_members.h names: what
// --help and the manual page say the documents hold.
void ExpectMembers(const Json& object, std::span<const JsonMember> members, const std::string& where)
{
    // A fatal check leaves only this call, so the members beside this one are still looked at by
    // the caller. The path in where grows with each level, as in "step.frames", and tells which
    // object was wrong.
    ASSERT_EQ(object.kind, Json::Kind::kObject) << where;
    // Those only some objects have come last, all or none of them.
    std::vector<std::string> names;
    // Two lists are allowed: names without the optional members, and all with them.
    std::vector<std::string> all;
    for (const JsonMember& member : members) {
        all.emplace_back(member.name);
        if (!member.onlySome) {
            names.emplace_back(member.name);
        }
    }
    // Comparing the vectors checks the order as well as the names. An object with some but not all
    // of the optional members matches neither list and fails.
    EXPECT_TRUE(object.keys == names || object.keys == all) << where;
    for (const JsonMember& member : members) {
        // Goes on only for members that have members of their own and are present; an absent
        // optional one has already been accepted above.
        if (member.members.empty() || std::ranges::find(object.keys, member.name) == object.keys.end()) {
            continue;
        }
        const Json& value = object[member.name];
        if (member.object) {
            // A member that is a single object may be null instead. One that is a list may not:
            // with nothing to hold it must still be an array.
            if (value.kind != Json::Kind::kNull) {
                ExpectMembers(value, member.members, where + "." + std::string(member.name));
            }
            continue;
        }
        ASSERT_EQ(value.kind, Json::Kind::kArray) << where << "." << member.name;
        for (const Json& element : value.items) {
            ExpectMembers(element, member.members, where + "." + std::string(member.name));
        }
    }
}

// The members of both tables in one list, the first table's before the second's, as ExpectMembers
// compares in order. Taking the arrays by reference lets their sizes be deduced.
template <std::size_t N, std::size_t M>
std::vector<JsonMember> Joined(const JsonMember (&first)[N], const JsonMember (&then)[M])
{
    std::vector<JsonMember> all(std::begin(first), std::end(first));
    all.insert(all.end(), std::begin(then), std::end(then));
    return all;
}

// A line question as a writer is given one: a wrong option with its rule
// and why, and the right one.
AskedLine LineAskedOf(int line)
{
    return {line,
            {Question::Kind::kPrinted,
             "Line " + std::to_string(line) + ": which line?",
             {{"[a]", false, PrintedAnswer{"[a]\n"}, {Misconception::kByReference}, "If so, [a]."},
              {"[b]", true, PrintedAnswer{"[b]\n"}, {}, ""}}}};
}

TEST(JsonRunDocument, HoldsTheMembersItIsSaidToHold)
{
    using namespace json_members;
    const ScriptRun run = RunOf(ShippedText("shared_slot_write"));
    const std::map<int, AskedLine> lines{{2, LineAskedOf(1)}};
    const ScriptError error{{2, 1}, "an error"};
    // Held in named vectors because the spans made from them below only refer to their elements.
    const std::vector<JsonMember> withSvg = Joined(kStep, kStepSvg);
    const std::vector<JsonMember> shown = Joined(kStep, kStepShown);
    for (const bool svg : {false, true}) {
        SCOPED_TRACE(svg ? "json+svg" : "json");
        const std::optional<Json> document = ParseJson(
            DocumentOf(run.steps, {.svg = svg}, "x.slice", "a\nb\n", ErrorStage::kRun, {&error, 1}, lines));
        ASSERT_TRUE(document);
        ASSERT_EQ((*document).keys, (std::vector<std::string>{"steps", "errors", "diagnostics"}));
        for (const Json& step : (*document)["steps"].items) {
            ExpectMembers(step, svg ? std::span<const JsonMember>(withSvg) : kStep, "step");
        }
        // Works on a copy with its first member, steps, taken out of keys and items alike. What
        // remains must be just what kEnd names, the same table that the last line of the other
        // form is held against.
        Json end = *document;
        end.keys.erase(end.keys.begin());
        end.items.erase(end.items.begin());
        ExpectMembers(end, kEnd, "end");
    }
    // A JSON text a line: each step, then the end.
    const std::vector<std::string> texts = WritesOf<JsonLinesWriter>(
        run.steps, kWideColumns, {"x.slice", "a\nb\n", ErrorStage::kRun, {&error, 1}}, lines);
    // One write for each step and one for the end.
    ASSERT_EQ(texts.size(), run.steps.size() + 1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each write must be a whole line by itself, with its only line feed at the end, so that a
        // program can parse it as soon as it arrives.
        ASSERT_TRUE(texts[i].ends_with('\n') && std::ranges::count(texts[i], '\n') == 1) << texts[i];
        const std::optional<Json> line = ParseJson(texts[i]);
        ASSERT_TRUE(line);
        const bool last = i + 1 == texts.size();
        // Each line is an object with a single member, whose key tells a step from the end.
        ASSERT_EQ(line->keys, std::vector<std::string>{last ? "end" : "step"});
        ExpectMembers(line->items[0], last ? std::span<const JsonMember>(kEnd) : shown,
                      last ? "end" : "step");
    }
}

// Each step holds the line question it was asked, and only that one: a
// question kept past its step would be asked of the next too.
TEST(JsonRunDocument, HoldsTheLineQuestionOfItsOwnStepAlone)
{
    const std::vector<StepPicture> steps = RunOf(ShippedText("demo_run")).steps;
    // The asked steps lie apart and ask about different lines, 3 and 6. A question that lingered
    // would show on step 5, and one put on the wrong step would show by its line.
    const std::map<int, AskedLine> lines{{4, LineAskedOf(3)}, {8, LineAskedOf(6)}};
    const RunEnd end{"x.slice", "", ErrorStage::kRun, {}};
    std::vector<Json> written;
    for (const std::string& text : WritesOf<JsonLinesWriter>(steps, kWideColumns, end, lines)) {
        const std::optional<Json> line = ParseJson(text);
        ASSERT_TRUE(line);
        // The closing line has the key "end" and is left out, so written holds steps alone.
        if (line->keys.front() == "step") {
            written.push_back(line->items.front());
        }
    }
    const std::optional<Json> document =
        ParseJson(DocumentOf(steps, {}, "x.slice", "", ErrorStage::kRun, {}, lines));
    ASSERT_TRUE(document);
    // Both forms, lines and single document, go through the same checks.
    for (const std::vector<Json>& stepsWritten : {written, (*document)["steps"].items}) {
        ASSERT_EQ(stepsWritten.size(), steps.size());
        for (const Json& step : stepsWritten) {
            const int index = IntOf(step["index"]);
            SCOPED_TRACE(index);
            const Json& asked = step["lineQuestion"];
            const auto line = lines.find(index);
            if (line == lines.end()) {
                // The member is there in a step that was asked nothing, but null; operator[] would
                // fail the test if it were left out.
                EXPECT_EQ(asked.kind, Json::Kind::kNull);
                continue;
            }
            ASSERT_EQ(asked.kind, Json::Kind::kObject);
            EXPECT_EQ(IntOf(asked["line"]), line->second.line);
            EXPECT_EQ(TextOf(asked["prompt"]), line->second.question.prompt);
            const Json& options = asked["options"];
            ASSERT_EQ(options.items.size(), 2U);
            EXPECT_EQ(TextOf(options.items[0]["text"]), "[a]");
            EXPECT_FALSE(BoolOf(options.items[0]["right"]));
            ASSERT_EQ(options.items[0]["misconceptions"].items.size(), 1U);
            EXPECT_EQ(TextOf(options.items[0]["misconceptions"].items[0]),
                      RowOf(Misconception::kByReference).name);
            EXPECT_EQ(TextOf(options.items[0]["why"]), "If so, [a].");
            EXPECT_TRUE(BoolOf(options.items[1]["right"]));
        }
    }
}

TEST(JsonRunDocument, EndsWithTheErrorsThatStoppedTheScript)
{
    const struct {
        std::string_view why;
        std::string_view script;
        std::string_view stage;
        std::size_t steps;
        std::size_t errors;
    } cases[] = {
        {"a script that does not read: no step", "list = MakeList \"a\nPrintLine list\n", "read", 0, 1},
        {"every bad line of one that does not read", "a = Prefx b 1\nb = MakeList \"x\nc\n", "read", 0, 3},
        {"a rule broken as it runs: the steps before it", "a = MakeList \"x\"\nb = Prefix a 2\n", "run", 1,
         1},
    };
    // A file name is any bytes; the document holds it as valid UTF-8.
    constexpr std::string_view kName = "odd \"name\"\xff.slice";
    // The byte 0xff starts no UTF-8 character and becomes U+FFFD, whose three bytes are 0xef 0xbf
    // 0xbd. The quotes are plain here because the comparison is made after the reader has undone
    // the escapes.
    constexpr std::string_view kNameInJson = "odd \"name\"\xef\xbf\xbd.slice";
    for (const auto& [why, script, stage, stepCount, errorCount] : cases) {
        SCOPED_TRACE(why);
        const ReadResult read = ReadScript(script);
        std::vector<StepPicture> steps;
        std::vector<ScriptError> errors = read.errors;
        // Runs the script only if it read without errors, since RunOf counts a read error as a
        // failure of the test.
        if (errors.empty()) {
            const ScriptRun run = RunOf(script);
            steps = run.steps;
            if (run.error) {
                errors.push_back(*run.error);
            }
        }
        // The stage is chosen from read.errors and not from errors, which by now may also hold the
        // error of the run.
        const std::optional<Json> document = ParseJson(DocumentOf(
            steps, {}, kName, script, read.errors.empty() ? ErrorStage::kRun : ErrorStage::kRead, errors));
        ASSERT_TRUE(document);
        EXPECT_EQ((*document)["steps"].items.size(), stepCount);
        ASSERT_EQ((*document)["errors"].items.size(), errorCount);
        for (std::size_t i = 0; i < errorCount; ++i) {
            const Json& written = (*document)["errors"].items[i];
            EXPECT_EQ(TextOf(written["stage"]), stage);
            EXPECT_EQ(TextOf(written["file"]), kNameInJson);
            EXPECT_EQ(IntOf(written["line"]), errors[i].where.line);
            EXPECT_EQ(IntOf(written["column"]), errors[i].where.column);
            EXPECT_EQ(TextOf(written["message"]), errors[i].message);
            // The expected text is formatted with the name as the document holds it; with the raw
            // name the byte 0xff would make the two differ.
            EXPECT_EQ(TextOf(written["text"]), FormatScriptError(kNameInJson, script, errors[i]));
        }
        EXPECT_EQ(TextOf((*document)["diagnostics"]), FormatScriptErrors(kNameInJson, script, errors, false));
    }
}

// The writer of each JSON form, given answers: the run's questions asked
// and answered in turn, the document written as slice_explain writes it.
template <typename Writer>
std::string AnsweredDocument(std::string_view script, const std::optional<std::vector<std::size_t>>& answers)
{
    WritesKept console;
    OutputStreams output("slice_explain", console);
    // Without answers the writer gets an empty optional, which is how the test below obtains a
    // document with no diagnosis.
    const std::optional<GivenAnswers> given =
        answers ? std::optional(GivenAnswers(*answers, false)) : std::nullopt;
    // The two writers take different second arguments, and a variable declared inside a branch
    // would end with it. The optional is declared outside and filled in the branch that fits
    // Writer.
    std::optional<Writer> writer;
    if constexpr (std::is_same_v<Writer, JsonDocumentWriter>) {
        writer.emplace(output, JsonDocumentPictures{}, given);
    } else {
        writer.emplace(output, kWideColumns, given);
    }
    const ReadResult read = ReadScript(script);
    // The result is dropped on purpose: the document is what the callers look at, and the end is
    // written with no errors.
    static_cast<void>(WriteRun(read.script, std::nullopt, kDefaultSeed, *writer));
    writer->End({"x.slice", script, ErrorStage::kRun, {}});
    std::string text;
    for (const std::string& write : console.writes) {
        text += write;
    }
    return text;
}

// With answers given, the document holds their diagnosis, after the steps
// and before the end, with the members it is said to hold: for a learner
// who answers as one rule throughout, that rule, and the shipped script
// that shows it wrong.
TEST(JsonRunDocument, HoldsTheDiagnosisOfTheAnswersGiven)
{
    constexpr std::string_view kRule = "a routine's changes reach the caller's view";
    const std::string_view demo = ShippedText("demo_run");
    // A first run without answers shows which questions are asked; the answers for the later runs
    // are worked out from its options.
    const std::optional<Json> asked = ParseJson(AnsweredDocument<JsonDocumentWriter>(demo, std::nullopt));
    ASSERT_TRUE(asked);
    ASSERT_EQ(asked->keys, (std::vector<std::string>{"steps", "errors", "diagnostics"}));
    // The two lists run in parallel: asRule holds the number given for each question, steps the
    // index of the step that asked it.
    std::vector<std::size_t> asRule;
    std::vector<int> steps;
    for (const Json& step : (*asked)["steps"].items) {
        for (const Json& question : step["questions"].items) {
            const std::vector<Json>& options = question["options"].items;
            const auto names = [&kRule](const Json& option) {
                return std::ranges::any_of(option["misconceptions"].items,
                                           [&kRule](const Json& rule) { return rule.text == kRule; });
            };
            const auto given = std::ranges::find_if(options, names);
            // Where no option stands for the rule, the learner picks the right one, as the rule
            // then leads to no wrong answer of its own.
            const auto right =
                std::ranges::find_if(options, [](const Json& option) { return BoolOf(option["right"]); });
            // Answers count from 1 while positions count from 0, so the second option is given as
            // 2.
            asRule.push_back(
                static_cast<std::size_t>((given != options.end() ? given : right) - options.begin()) + 1);
            steps.push_back(IntOf(step["index"]));
        }
    }
    // The loop below takes at least one answer, so an empty list has to stop the test here.
    ASSERT_FALSE(asRule.empty());
    // Once with all the answers and once with the first alone: the full set must show the rule as
    // held, while a single answer must not be enough.
    for (const std::size_t answered : {asRule.size(), std::size_t{1}}) {
        SCOPED_TRACE(answered);
        const std::vector<std::size_t> answers(asRule.begin(),
                                               asRule.begin() + static_cast<std::ptrdiff_t>(answered));
        std::vector<Json> diagnoses;
        const std::optional<Json> document = ParseJson(AnsweredDocument<JsonDocumentWriter>(demo, answers));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->keys, (std::vector<std::string>{"steps", "diagnosis", "errors", "diagnostics"}));
        diagnoses.push_back((*document)["diagnosis"]);
        const std::string lines = AnsweredDocument<JsonLinesWriter>(demo, answers);
        std::vector<std::string> texts;
        // Cuts the text at its line feeds: in "ab\nc\n" at goes 0, 3, 5 and stops at the size. The
        // text must end in a line feed, since find would otherwise give npos, and npos + 1 is 0,
        // the start again.
        for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
            texts.push_back(lines.substr(at, lines.find('\n', at) - at));
        }
        ASSERT_GE(texts.size(), 2U);
        // The diagnosis is the last line but one, as the end follows it.
        const std::optional<Json> line = ParseJson(texts[texts.size() - 2]);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->keys, std::vector<std::string>{"diagnosis"});
        diagnoses.push_back((*line)["diagnosis"]);
        for (const Json& diagnosis : diagnoses) {
            ExpectMembers(diagnosis, json_members::kDiagnosis, "diagnosis");
            EXPECT_EQ(IntOf(diagnosis["answered"]), static_cast<int>(answered));
            const std::vector<Json>& verdicts = diagnosis["verdicts"].items;
            ASSERT_EQ(verdicts.size(), answered);
            // The verdicts come in the order the questions were asked, so the first ones line up
            // with the start of steps even when only one answer was given.
            for (std::size_t i = 0; i < answered; ++i) {
                EXPECT_EQ(IntOf(verdicts[i]["step"]), steps[i]);
            }
            const std::vector<Json>& held = diagnosis["held"].items;
            // In the full run one rule must be held and no other, even though its answers may fit
            // further rules on single questions.
            if (answered == asRule.size()) {
                ASSERT_EQ(held.size(), 1U);
                EXPECT_EQ(TextOf(held[0]["rule"]), kRule);
                EXPECT_EQ(TextOf(held[0]["shownWrongBy"]), "demo_run");
                EXPECT_NE(TextOf(diagnosis["text"]).find("slice_explain --script=demo_run\n"),
                          std::string::npos);
            } else {
                EXPECT_TRUE(held.empty());
            }
        }
        // Both forms must word the diagnosis alike; index 0 is the single document's and index 1
        // the lines'.
        EXPECT_EQ(diagnoses[0]["text"].text, diagnoses[1]["text"].text);
    }
}

}  // namespace
