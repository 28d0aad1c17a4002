// Benchmarks of slice_explain: what running a script costs beside the same
// operations written in C++, what each stage of a step costs as its blocks
// grow, and what the wrong rules' whole-run machines add to a step. After
// Google Benchmark's own report, prints three tables: the runner's cost per
// operation against the direct calls with their ratio, each picture's cost
// per step, and the narration's, by block size beside the smallest
// shortened block, and a whole run's cost per step for a writer that does
// not ask, with the machines beside it, and for one that asks.
//
// Usage: explain_bench [--quick] [Google Benchmark flags]
//   --quick: short runs, to check that it builds and runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "benchmark_setup.h"
#include "explain_pipeline.h"
#include "memory_recorder.h"
#include "narration.h"
#include "print_line.h"
#include "questions.h"
#include "quoted_text.h"
#include "run_writer.h"
#include "script.h"
#include "script_error.h"
#include "script_reader.h"
#include "script_runner.h"
#include "shipped_scripts.h"
#include "slice_routines.h"
#include "step_facts.h"
#include "step_picture.h"
#include "string_slice.h"
#include "svg_picture.h"
#include "text_picture.h"
#include "wrong_machines.h"

namespace {

// Operations a run: enough that the runner's own start and end (its views,
// main's return) weigh little beside them.
constexpr int kOperations = 256;
constexpr std::string_view kLabel = "Before function UpdateSlice: ";

// One operation, as a script line and as the C++ that does the same work as
// the runner: the result assigned to a view that already exists (the old
// block released), and a routine's line formed by FormLine where it prints,
// kept, not written.
struct BenchedOperation {
    const char* name;
    std::string_view line;
    void (*direct)(const StringSlice& strSlice, StringSlice& result, std::string& printed);
};

const BenchedOperation kOperationsBenched[] = {
    {"make", R"(made = MakeList "aaa" "bbb" "ccc" "ddd")",
     [](const StringSlice&, StringSlice& result, std::string&) {
         result = StringSlice{"aaa", "bbb", "ccc", "ddd"};
     }},
    {"Prefix", "part = Prefix strSlice 2",
     [](const StringSlice& strSlice, StringSlice& result, std::string&) { result = strSlice.Prefix(2); }},
    {"Append", R"(grown = Append strSlice "eee")",
     [](const StringSlice& strSlice, StringSlice& result, std::string&) { result = strSlice.Append("eee"); }},
    {"copy", "copied = strSlice",
     [](const StringSlice& strSlice, StringSlice& result, std::string&) { result = strSlice; }},
    {"UpdateSlice", R"(UpdateSlice strSlice "ccc")",
     [](const StringSlice& strSlice, StringSlice&, std::string& printed) {
         UpdateSlice(strSlice, "ccc", [&printed](const StringSlice& copy) { printed = FormLine(copy); });
     }},
    {"GrowSlice", R"(GrowSlice strSlice "eee")",
     [](const StringSlice& strSlice, StringSlice&, std::string& printed) {
         GrowSlice(strSlice, "eee", [&printed](const StringSlice& copy) { printed = FormLine(copy); });
     }},
    {"PrintLine", R"(PrintLine "Before function UpdateSlice: " strSlice)",
     [](const StringSlice& strSlice, StringSlice&, std::string& printed) {
         printed = FormLine(kLabel, strSlice);
     }},
};

// A script the benchmarks run, read; one that does not read is this
// program's fault, and stops it.
Script Read(std::string_view text)
{
    ReadResult read = ReadScript(text);
    if (!read.errors.empty()) {
        std::fprintf(stderr, "%s", FormatScriptErrors("bench", text, read.errors, read.stoppedEarly).c_str());
        std::abort();
    }
    return std::move(read.script);
}

// The demo's list, then the operation kOperations times. Read here, once:
// the benchmark times the run alone, not reading the script.
Script ScriptOf(const BenchedOperation& operation)
{
    std::string text = R"(strSlice = MakeList "aaa" "bbb" "ccc" "ddd")"
                       "\n";
    for (int i = 0; i < kOperations; ++i) {
        text.append(operation.line) += '\n';
    }
    return Read(text);
}

void Runner(benchmark::State& state, const Script& script)
{
    for (auto _ : state) {
        auto error = RunScript(script);
        benchmark::DoNotOptimize(error);
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}

void Direct(benchmark::State& state, const BenchedOperation& operation)
{
    for (auto _ : state) {
        const StringSlice strSlice{"aaa", "bbb", "ccc", "ddd"};
        StringSlice result;
        std::string printed;
        for (int i = 0; i < kOperations; ++i) {
            operation.direct(strSlice, result, printed);
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(printed.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}

// One step of the demo's shape over a block of n slots: main's view over
// all of it and a second view over half, as a Prefix leaves it. Each stage
// of a step can be timed alone: the memory recorded, the facts compared and
// told, the picture made, and each picture written.
class DrawnStep {
public:
    explicit DrawnStep(std::int64_t n)
        : whole(std::vector<std::string_view>(static_cast<std::size_t>(n), "aaa")),
          half(whole.Prefix(n / 2)), live{{"main", "strSlice", &whole}, {"main", "partSlice", &half}},
          statement(PrefixStatement(n)), recorder(script, [this](const StepRecord& step) { Recorded(step); })
    {
        script.statements = {statement};
        Record();  // the step before, which the next one is compared with
        told = true;
        Record();
        told = false;
    }

    // The memory looked at again, as the runner shows each step to it.
    void Record() { recorder.Observe({Moment::Kind::kStatementRan, &statement, frames, live, nullptr}); }
    // The same, then compared with the last look and told.
    [[nodiscard]] std::vector<std::string> Narrate()
    {
        narrating = true;
        Record();
        narrating = false;
        return sentences;
    }
    [[nodiscard]] StepPicture Picture() const { return PictureOf(record, facts, sentences); }
    [[nodiscard]] std::vector<Question> Questions() const { return QuestionsOf(record, facts); }
    [[nodiscard]] const StepPicture& Step() const { return picture; }
    [[nodiscard]] bool Shortened() const
    {
        return std::ranges::any_of(picture.blocks.front().cells,
                                   [](const CellPicture& cell) { return cell.omitted > 0; });
    }

private:
    static Statement PrefixStatement(std::int64_t n)
    {
        Statement prefix;
        prefix.operation = Operation::kPrefix;
        prefix.target = "partSlice";
        prefix.arguments = {{Argument::Kind::kName, "strSlice", 0, {}, 0},
                            {Argument::Kind::kCount, "", n / 2, {}, 0}};
        return prefix;
    }

    void Recorded(const StepRecord& step)
    {
        if (narrating) {
            sentences = Sentences(FactsOf(step));
        } else if (told) {
            record = step;
            facts = FactsOf(step);
            sentences = Sentences(facts);
            picture = PictureOf(step, facts, sentences);
        }
    }

    StringSlice whole;
    StringSlice half;
    std::vector<LiveView> live;
    static constexpr std::string_view kFrames[] = {"main"};
    std::span<const std::string_view> frames = kFrames;
    Statement statement;
    Script script;
    MemoryRecorder recorder;
    bool told = false;
    bool narrating = false;
    StepRecord record;
    StepFacts facts;
    std::vector<std::string> sentences;
    StepPicture picture;
};

void Record(benchmark::State& state)
{
    DrawnStep drawn(state.range(0));
    for (auto _ : state) {
        drawn.Record();
    }
}

void Narrate(benchmark::State& state)
{
    DrawnStep drawn(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> told = drawn.Narrate();
        benchmark::DoNotOptimize(told.data());
    }
}

void Describe(benchmark::State& state)
{
    const DrawnStep drawn(state.range(0));
    for (auto _ : state) {
        StepPicture picture = drawn.Picture();
        benchmark::DoNotOptimize(picture.blocks.data());
    }
}

// What asking costs, where questions are asked for (JSON, --predict): no
// other path computes them.
void Ask(benchmark::State& state)
{
    const DrawnStep drawn(state.range(0));
    for (auto _ : state) {
        std::vector<Question> questions = drawn.Questions();
        benchmark::DoNotOptimize(questions.data());
    }
}

void Text(benchmark::State& state)
{
    const DrawnStep drawn(state.range(0));
    for (auto _ : state) {
        std::string picture = TextPicture(drawn.Step(), false);
        benchmark::DoNotOptimize(picture.data());
    }
}

void Svg(benchmark::State& state)
{
    const DrawnStep drawn(state.range(0));
    for (auto _ : state) {
        std::string picture = SvgStep(drawn.Step());
        benchmark::DoNotOptimize(picture.data());
    }
}

// A whole run, as slice_explain makes it for a writer, to a writer that
// keeps nothing: one that asks, as JSON and --predict do, or one that does
// not, as the pictures' formats do.
class DiscardingWriter : public RunWriter {
public:
    explicit DiscardingWriter(bool asks) : asks_(asks) {}
    [[nodiscard]] bool Asks() const override { return asks_; }
    void Step(const StepPicture& step, std::span<const Question> questions) override
    {
        benchmark::DoNotOptimize(step.blocks.data());
        benchmark::DoNotOptimize(questions.data());
    }
    void End(const RunEnd& /*end*/) override {}

private:
    bool asks_;
};

// A long script of every kind of statement over four names, drawn from
// seed: the views are kept beside it, so that each Prefix stays within its
// view's cap and no block grows past the limit, where a list is made
// instead.
std::string RandomScript(unsigned seed, int statements)
{
    std::mt19937 random(seed);
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    constexpr std::array<std::string_view, 4> kNames{"a", "b", "c", "d"};
    constexpr std::array<std::string_view, 4> kTexts{"aaa", "bbb", "ccc", "ddd"};
    std::map<std::string_view, StringSlice> views;
    std::string script;
    for (int i = 0; i < statements; ++i) {
        const std::string_view target = kNames[pick(kNames.size())];
        const std::string_view text = kTexts[pick(kTexts.size())];
        const auto source = views.empty()
                                ? views.end()
                                : std::next(views.begin(), static_cast<std::ptrdiff_t>(pick(views.size())));
        std::size_t kind = source == views.end() ? 0 : pick(7);
        if ((kind == 3 || kind == 5) && source->second.GrownCap() > script_limits::kSlotsPerBlock) {
            kind = 0;
        }
        std::string line(kind < 4 ? std::string(target) + " = " : "");
        switch (kind) {
        case 0: {
            std::vector<std::string_view> texts;
            line += "MakeList";
            for (std::size_t n = pick(5); n > 0; --n) {
                texts.push_back(kTexts[pick(kTexts.size())]);
                line += " " + QuotedText(texts.back());
            }
            views[target] = StringSlice(texts);
            break;
        }
        case 1:
            line += source->first;
            views[target] = source->second;
            break;
        case 2: {
            const auto count =
                static_cast<std::int64_t>(pick(static_cast<std::size_t>(source->second.Cap()) + 1));
            line += "Prefix " + std::string(source->first) + " " + std::to_string(count);
            views[target] = source->second.Prefix(count);
            break;
        }
        case 3:
            line += "Append " + std::string(source->first) + " " + QuotedText(text);
            views[target] = source->second.Append(text);
            break;
        case 4:
            line += "UpdateSlice " + std::string(source->first) + " " + QuotedText(text);
            break;
        case 5:
            line += "GrowSlice " + std::string(source->first) + " " + QuotedText(text);
            break;
        default:
            line += "PrintLine " + QuotedText(text) + " " + std::string(source->first);
            break;
        }
        script += line + "\n";
    }
    return script;
}

// A script a whole run is timed on, and its number of steps.
struct WholeRun {
    std::string name;
    Script script;
    int steps = 0;
};

// A writer that does not ask: no machine is made.
void NotAsking(benchmark::State& state, const WholeRun& run)
{
    for (auto _ : state) {
        DiscardingWriter writer(false);
        auto error = WriteRun(run.script, std::nullopt, 1, writer);
        benchmark::DoNotOptimize(error);
    }
    state.SetItemsProcessed(state.iterations() * run.steps);
}

// The same run with the wrong rules' machines stepped beside it, as a
// writer that asks has them, and nothing asked: what they alone add.
void WithMachines(benchmark::State& state, const WholeRun& run)
{
    for (auto _ : state) {
        WrongMachines machines;
        DiscardingWriter writer(false);
        auto error = Explain(run.script,
                             [&](const StepPicture& step, const StepFacts& facts, const StepRecord& record) {
                                 const std::vector<RuleOutcome> whole = machines.Step(record, facts);
                                 benchmark::DoNotOptimize(whole.data());
                                 writer.Step(step, {});
                             });
        benchmark::DoNotOptimize(error);
    }
    state.SetItemsProcessed(state.iterations() * run.steps);
}

// A writer that asks: the machines, and every step's questions.
void Asking(benchmark::State& state, const WholeRun& run)
{
    for (auto _ : state) {
        DiscardingWriter writer(true);
        auto error = WriteRun(run.script, std::nullopt, 1, writer);
        benchmark::DoNotOptimize(error);
    }
    state.SetItemsProcessed(state.iterations() * run.steps);
}

// The ways a whole run is timed, each reported as its family and the
// script's name.
const struct {
    const char* family;
    void (*function)(benchmark::State&, const WholeRun&);
} kWholeRunWays[]{{"not asking, ", NotAsking}, {"machines, ", WithMachines}, {"asking, ", Asking}};

// Keeps Google Benchmark's console report and remembers each result, the
// fastest of the repetitions: on a shared machine noise only adds time.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    // By family, then by argument (0 where there is none).
    std::map<std::string, std::map<std::int64_t, double>> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !fastest)) {
                continue;
            }
            const std::string& args = run.run_name.args;
            nanoseconds[run.run_name.function_name][args.empty() ? 0 : std::stoll(args)] =
                run.GetAdjustedRealTime();
        }
    }
};

void PrintWholeRuns(const RecordingReporter& reporter, std::span<const WholeRun> runs)
{
    const auto& r = reporter.nanoseconds;
    std::printf(
        "\nA whole run's cost per step, ns: pictured for a writer that does not ask; the same with the\n"
        "%zu wrong rules' whole-run machines stepped beside it; for a writer that asks (JSON,\n"
        "--predict: the machines and the questions). '+' is what each adds to a step.\n",
        std::size(kMisconceptions));
    std::printf("%-22s %6s %11s %10s %8s %9s %8s\n", "script", "steps", "not asking", "machines", "+",
                "asking", "+");
    for (const WholeRun& run : runs) {
        const auto perStep = [&](const std::string& family) {
            return r.contains(family + run.name) ? r.at(family + run.name).at(0) / run.steps : 0.0;
        };
        const double plain = perStep(kWholeRunWays[0].family);
        const double machines = perStep(kWholeRunWays[1].family);
        const double asking = perStep(kWholeRunWays[2].family);
        if (plain == 0) {
            continue;  // filtered out
        }
        std::printf("%-22s %6d %11.0f %10.0f %8.0f %9.0f %8.0f\n", run.name.c_str(), run.steps, plain,
                    machines, machines - plain, asking, asking - plain);
    }
}

void PrintRatios(const RecordingReporter& reporter)
{
    const auto& r = reporter.nanoseconds;
    std::printf("\nThe script runner without pictures beside the same calls in C++, ns per operation\n"
                "(the script read once, outside the timing; target: ratio <= 3)\n");
    std::printf("%-12s %10s %10s %8s\n", "operation", "runner", "direct", "ratio");
    for (const BenchedOperation& operation : kOperationsBenched) {
        const std::string name = operation.name;
        if (!r.contains("run " + name) || !r.contains("C++ " + name)) {
            continue;  // filtered out
        }
        const double runner = r.at("run " + name).at(0) / kOperations;
        const double direct = r.at("C++ " + name).at(0) / kOperations;
        std::printf("%-12s %10.1f %10.1f %8.2f\n", operation.name, runner, direct, runner / direct);
    }

    for (const char* family : {"record", "narrate", "describe", "ask", "text", "svg"}) {
        if (!r.contains(family)) {
            return;  // filtered out
        }
    }
    // Beside the smallest block the picture shortens: from there on the
    // cost must not grow with the block.
    std::int64_t firstShortened = 0;
    for (const auto& [n, ns] : r.at("describe")) {
        if (firstShortened == 0 && DrawnStep(n).Shortened()) {
            firstShortened = n;
        }
    }
    std::printf("\nOne step's pictures over a block of n slots, ns per step; 'vs' is the cost beside the\n"
                "smallest block the picture shortens (n = %lld; target: flat from there, near 1)\n",
                static_cast<long long>(firstShortened));
    std::printf(
        "(record: the memory looked at; narration: looked at, compared and told; picture: its model;\n"
        " questions: asked only where asked for, JSON and --predict)\n");
    std::printf("%6s %10s %8s %6s %10s %6s %8s %6s %9s %6s %8s %6s %8s %6s\n", "n", "shortened", "record",
                "vs", "narration", "vs", "picture", "vs", "questions", "vs", "text", "vs", "SVG", "vs");
    const auto against = [&](const std::string& family, std::int64_t n) {
        const double base = firstShortened == 0 ? 0 : r.at(family).at(firstShortened);
        return base == 0 ? 0 : r.at(family).at(n) / base;
    };
    for (const auto& [n, ns] : r.at("describe")) {
        std::printf("%6lld %10s %8.0f %6.2f %10.0f %6.2f %8.0f %6.2f %9.0f %6.2f %8.0f %6.2f %8.0f %6.2f\n",
                    static_cast<long long>(n), DrawnStep(n).Shortened() ? "yes" : "no", r.at("record").at(n),
                    against("record", n), r.at("narrate").at(n), against("narrate", n), ns,
                    against("describe", n), r.at("ask").at(n), against("ask", n), r.at("text").at(n),
                    against("text", n), r.at("svg").at(n), against("svg", n));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<BenchmarkSetup> setup = InitializeBenchmarks(argc, argv);
    if (!setup) {
        return 1;
    }

    const auto configure = [&](benchmark::internal::Benchmark* registered) {
        RepeatedForTheFastest(registered, *setup);
    };

    std::vector<Script> scripts;
    scripts.reserve(std::size(kOperationsBenched));
    for (const BenchedOperation& operation : kOperationsBenched) {
        const Script& script = scripts.emplace_back(ScriptOf(operation));
        configure(
            benchmark::RegisterBenchmark(("run " + std::string(operation.name)).c_str(), Runner, script));
        configure(
            benchmark::RegisterBenchmark(("C++ " + std::string(operation.name)).c_str(), Direct, operation));
    }
    const std::vector<std::int64_t> slots{1, 8, 64, 512, 1024};
    const struct {
        const char* name;
        void (*function)(benchmark::State&);
    } pictures[] = {{"record", Record}, {"narrate", Narrate}, {"describe", Describe},
                    {"ask", Ask},       {"text", Text},       {"svg", Svg}};
    for (const auto& picture : pictures) {
        auto* registered = benchmark::RegisterBenchmark(picture.name, picture.function);
        for (const std::int64_t n : slots) {
            registered->Arg(n);
        }
        configure(registered);
    }

    std::vector<WholeRun> runs;
    runs.push_back({"demo_run", Read(ShippedScripts().front().text), 0});
    const int statements = setup->quick ? 50 : 500;
    runs.push_back(
        {"random, " + std::to_string(statements) + " statements", Read(RandomScript(1, statements)), 0});
    for (WholeRun& run : runs) {
        if (Explain(run.script,
                    [&run](const StepPicture&, const StepFacts&, const StepRecord&) { ++run.steps; })) {
            std::fprintf(stderr, "%s stopped on an error: the whole run is this program's to get right\n",
                         run.name.c_str());
            return 1;
        }
        for (const auto& way : kWholeRunWays) {
            configure(benchmark::RegisterBenchmark((way.family + run.name).c_str(), way.function, run));
        }
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter);
    PrintWholeRuns(reporter, runs);
}
