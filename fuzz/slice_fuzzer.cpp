// Differential fuzzer for StringSlice and the two routines that take a copy of
// one. The input is read as a sequence of operations over a few view
// variables; after every operation each live view is checked against a plain
// model: its len, cap, first slot, every slot up to cap, its text form and
// that form's size. A routine's printed line is checked too. A divergence
// prints the operations so far and aborts.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "slice_routines.h"
#include "stdout_capture.h"
#include "string_slice.h"

namespace {

using namespace std::string_view_literals;

// The empty text, spaces, brackets and a NUL make text forms that do not
// show where one element ends.
constexpr std::array kTexts{""sv, " "sv, "aaa"sv, "bbb"sv, "["sv, "]"sv, "a b"sv, "] ["sv, "\0"sv, "ccc"sv};
constexpr std::size_t kViews = 4;
constexpr std::size_t kMostMadeFromValues = 6;

// A block of the model: plain texts, and where the real block's first slot
// is, to check which views share it.
struct ModelBlock {
    std::vector<std::string> slots;
    const std::string* first = nullptr;
};

// A view of the model; no block for the empty view made by default.
struct ModelView {
    std::shared_ptr<ModelBlock> block;
    std::int64_t len = 0;
    std::int64_t cap = 0;

    [[nodiscard]] const std::string& Slot(std::int64_t i) const
    {
        return block->slots[static_cast<std::size_t>(i)];
    }

    [[nodiscard]] std::span<const std::string> Shown() const
    {
        return block ? std::span(block->slots).first(static_cast<std::size_t>(len))
                     : std::span<const std::string>{};
    }
};

class Input {
public:
    explicit Input(std::span<const std::uint8_t> input) : bytes(input) {}
    [[nodiscard]] bool Done() const { return next == bytes.size(); }
    // A number below bound (bound > 0), 0 once the input is used up.
    std::size_t Below(std::size_t bound) { return Done() ? 0 : bytes[next++] % bound; }
    std::string_view Text() { return kTexts[Below(kTexts.size())]; }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t next = 0;
};

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '\0' ? std::string("\\0") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string ModelTextForm(std::span<const std::string> elements)
{
    std::string form = "[";
    for (const std::string& element : elements) {
        form += (&element != elements.data() ? " " : "") + element;
    }
    return form + "]";
}

std::string ModelTextForm(const ModelView& view) { return ModelTextForm(view.Shown()); }

// The line UpdateSlice prints; it writes nothing.
std::string ModelUpdateSlice(const ModelView& view, std::string_view cmpStr)
{
    const std::span<const std::string> shown = view.Shown();
    const auto match = std::ranges::find(shown, cmpStr);
    return ModelTextForm(shown.first(static_cast<std::size_t>(match - shown.begin()))) + "\n";
}

// Appending to a view with room: the text goes into the shared slot just past
// len, where every view over the block that reaches that slot sees it.
ModelView ModelAppendWithRoom(const ModelView& view, std::string_view text)
{
    view.block->slots[static_cast<std::size_t>(view.len)] = text;
    return {view.block, view.len + 1, view.cap};
}

// The line GrowSlice prints; appending to a full view writes no shared slot.
std::string ModelGrowSlice(const ModelView& view, std::string_view appStr)
{
    if (view.len < view.cap) {
        return ModelTextForm(ModelAppendWithRoom(view, appStr)) + "\n";
    }
    std::vector<std::string> grown(view.Shown().begin(), view.Shown().end());
    grown.emplace_back(appStr);
    return ModelTextForm(grown) + "\n";
}

class Session {
public:
    void Run(Input& input)
    {
        while (!input.Done()) {
            Step(input);
            CheckAll();
        }
    }

private:
    std::array<std::optional<StringSlice>, kViews> views;
    std::array<std::optional<ModelView>, kViews> models;
    std::string trace;

    [[noreturn]] void Fail(const std::string& what) const
    {
        std::fprintf(stderr, "StringSlice diverged from the model: %s\nafter:\n%s", what.c_str(),
                     trace.c_str());
        std::abort();
    }

    void Expect(bool holds, const std::string& what) const
    {
        if (!holds) {
            Fail(what);
        }
    }

    static std::string Name(std::size_t v)
    {
        // Appended, not "v" + ...: GCC 12 at -O3 misreads that form as an
        // overlapping copy (-Wrestrict).
        std::string name = "v";
        name += std::to_string(v);
        return name;
    }

    // A step is three bytes, an operation (0 make, 1 copy, 2 empty view,
    // 3 Prefix, 4 Append, 5 element, 6 drop, 7 a routine), the view it sets
    // and the view it reads, each taken modulo its range; then what the
    // operation reads: a count and that many texts, a length, a text, an
    // index, or a routine (0 UpdateSlice, 1 GrowSlice) and a text. A text is
    // an index into kTexts.
    void Step(Input& input)
    {
        const std::size_t op = input.Below(8);
        const std::size_t to = input.Below(kViews);
        const std::size_t from = input.Below(kViews);
        switch (op) {
        case 0:
            MakeFromValues(input, to);
            break;
        case 1:
            trace += Name(to) + " = " + Name(from) + "\n";
            views[to] = views[from];
            models[to] = models[from];
            break;
        case 2:
            trace += Name(to) + " = StringSlice{}\n";
            views[to] = StringSlice{};
            models[to] = ModelView{};
            break;
        case 3:
            Prefix(input, to, from);
            break;
        case 4:
            Append(input, to, from);
            break;
        case 5:
            ReadElement(input, from);
            break;
        case 6:
            trace += "drop " + Name(to) + "\n";
            views[to].reset();
            models[to].reset();
            break;
        default:
            CallRoutine(input, from);
            break;
        }
    }

    void MakeFromValues(Input& input, std::size_t to)
    {
        std::vector<std::string_view> texts(input.Below(kMostMadeFromValues + 1));
        trace += Name(to) + " = StringSlice{";
        for (std::string_view& text : texts) {
            text = input.Text();
            trace += Quoted(text) + (&text != &texts.back() ? ", " : "");
        }
        trace += "}\n";
        views[to] = StringSlice(texts);
        auto block =
            std::make_shared<ModelBlock>(ModelBlock{{texts.begin(), texts.end()}, views[to]->data()});
        models[to] = ModelView{block, std::ssize(texts), std::ssize(texts)};
    }

    void Prefix(Input& input, std::size_t to, std::size_t from)
    {
        if (!views[from]) {
            return;
        }
        const auto n =
            static_cast<std::int64_t>(input.Below(static_cast<std::size_t>(models[from]->cap) + 1));
        trace += Name(to) + " = " + Name(from) + ".Prefix(" + std::to_string(n) + ")\n";
        views[to] = views[from]->Prefix(n);
        models[to] = ModelView{models[from]->block, n, models[from]->cap};
    }

    void Append(Input& input, std::size_t to, std::size_t from)
    {
        if (!views[from]) {
            return;
        }
        const std::string_view text = input.Text();
        trace += Name(to) + " = " + Name(from) + ".Append(" + Quoted(text) + ")\n";
        const ModelView source = *models[from];
        const StringSlice appended = views[from]->Append(text);
        if (source.len < source.cap) {
            models[to] = ModelAppendWithRoom(source, text);
        } else {
            // Full: any cap from len + 1 on will do, in a block of its own.
            Expect(appended.Cap() > source.len, "cap after appending to a full view");
            Expect(source.block == nullptr || appended.data() != source.block->first,
                   "appending to a full view wrote into its block");
            auto block = std::make_shared<ModelBlock>();
            block->slots.resize(static_cast<std::size_t>(appended.Cap()));
            std::ranges::copy(source.Shown(), block->slots.begin());
            block->slots[static_cast<std::size_t>(source.len)] = text;
            block->first = appended.data();
            models[to] = ModelView{block, source.len + 1, appended.Cap()};
        }
        views[to] = appended;
    }

    // A routine gets a copy of a live view, changes that copy and prints it.
    void CallRoutine(Input& input, std::size_t from)
    {
        if (!views[from]) {
            return;
        }
        const bool grow = input.Below(2) == 1;
        const std::string_view text = input.Text();
        trace += std::string(grow ? "GrowSlice(" : "UpdateSlice(") + Name(from) + ", " + Quoted(text) + ")\n";
        std::string expected;
        StdoutCapture capture;
        if (grow) {
            GrowSlice(*views[from], text);
            expected = ModelGrowSlice(*models[from], text);
        } else {
            UpdateSlice(*views[from], text);
            expected = ModelUpdateSlice(*models[from], text);
        }
        const std::string printed = capture.Text();
        Expect(printed == expected, "printed " + Quoted(printed) + ", not " + Quoted(expected));
    }

    void ReadElement(Input& input, std::size_t from)
    {
        if (!views[from] || models[from]->len == 0) {
            return;
        }
        const auto i = static_cast<std::int64_t>(input.Below(static_cast<std::size_t>(models[from]->len)));
        trace += Name(from) + "[" + std::to_string(i) + "]\n";
        Expect((*views[from])[i] == models[from]->Slot(i), "element " + std::to_string(i));
    }

    void CheckAll() const
    {
        for (std::size_t v = 0; v < kViews; ++v) {
            Expect(views[v].has_value() == models[v].has_value(), "which views are live");
            if (views[v]) {
                Check(*views[v], *models[v], Name(v));
            }
        }
    }

    void Check(const StringSlice& view, const ModelView& model, const std::string& name) const
    {
        Expect(view.Len() == model.len, name + " len");
        Expect(view.Cap() == model.cap, name + " cap");
        Expect(view.data() == (model.block ? model.block->first : nullptr), name + " first slot");
        // Every slot up to cap, so that a write seen by too many or too few
        // views shows here, and so do slots never written.
        const StringSlice whole = view.Prefix(view.Cap());
        for (std::int64_t i = 0; i < model.cap; ++i) {
            Expect(whole[i] == model.Slot(i), name + " slot " + std::to_string(i));
        }
        const std::string form = ModelTextForm(model);
        Expect(view.TextForm() == form, name + " text form");
        // The size callers reserve by: the hidden slots count for nothing.
        Expect(view.TextFormSize() == form.size(), name + " text form size");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(std::span(data, size));
    Session().Run(input);
    return 0;
}
