// Microbenchmarks of the view beside the standard containers it resembles.
// After Google Benchmark's own report, prints the ratios that matter: Append
// against std::vector push_back, the cost per element as n grows, copy and
// Prefix across sizes, TextForm against a plain join, and forming a printed
// line in one pass against forming the view's text form first.
//
// Usage: slice_bench [--quick] [Google Benchmark flags]
//   --quick: tiny sizes and short runs, to check that it builds and runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "benchmark_setup.h"
#include "print_line.h"
#include "string_slice.h"

namespace {

std::int64_t allocations = 0;

}  // namespace

// Counts heap allocations, so that a benchmark can report them per call.
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace {

constexpr std::string_view kText = "aaa";

StringSlice ViewOf(std::int64_t n)
{
    const std::vector<std::string_view> texts(static_cast<std::size_t>(n), kText);
    return StringSlice(texts);
}

void Append(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        StringSlice slice;
        for (std::int64_t i = 0; i < n; ++i) {
            slice = slice.Append(kText);
        }
        benchmark::DoNotOptimize(slice);
    }
}

void PushBack(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    const std::string text(kText);
    for (auto _ : state) {
        std::vector<std::string> vector;
        for (std::int64_t i = 0; i < n; ++i) {
            vector.push_back(text);
        }
        benchmark::DoNotOptimize(vector.data());
        benchmark::ClobberMemory();
    }
}

void Copy(benchmark::State& state)
{
    const StringSlice source = ViewOf(state.range(0));
    for (auto _ : state) {
        StringSlice copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

void Prefix(benchmark::State& state)
{
    const StringSlice source = ViewOf(state.range(0));
    for (auto _ : state) {
        StringSlice prefix = source.Prefix(source.Len() / 2);
        benchmark::DoNotOptimize(prefix);
    }
}

void CountAllocations(benchmark::State& state, std::int64_t before)
{
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}

void TextForm(benchmark::State& state)
{
    const StringSlice source = ViewOf(state.range(0));
    const std::int64_t before = allocations;
    for (auto _ : state) {
        std::string form = source.TextForm();
        benchmark::DoNotOptimize(form.data());
    }
    CountAllocations(state, before);
}

// The baseline for TextForm: the same bytes joined from a vector.
std::string JoinReserved(const std::vector<std::string>& elements)
{
    const std::size_t size =
        std::accumulate(elements.begin(), elements.end(), 2 + (elements.empty() ? 0 : elements.size() - 1),
                        [](std::size_t sum, const std::string& element) { return sum + element.size(); });
    std::string joined;
    joined.reserve(size);
    joined += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            joined += ' ';
        }
        joined += elements[i];
    }
    joined += ']';
    return joined;
}

void Join(benchmark::State& state)
{
    const std::vector<std::string> elements(static_cast<std::size_t>(state.range(0)), std::string(kText));
    const std::int64_t before = allocations;
    for (auto _ : state) {
        std::string joined = JoinReserved(elements);
        benchmark::DoNotOptimize(joined.data());
    }
    CountAllocations(state, before);
}

// A line as the demo prints it: a label and a view.
constexpr std::string_view kLabel = "Before function UpdateSlice: ";

void FormLineOnce(benchmark::State& state)
{
    const StringSlice source = ViewOf(state.range(0));
    const std::int64_t before = allocations;
    for (auto _ : state) {
        std::string line = FormLine(kLabel, source);
        benchmark::DoNotOptimize(line.data());
    }
    CountAllocations(state, before);
}

// The baseline: the view's text form made as a string of its own, then
// appended to a line that grows as it goes.
void FormLineTwoStep(benchmark::State& state)
{
    const StringSlice source = ViewOf(state.range(0));
    const std::int64_t before = allocations;
    for (auto _ : state) {
        std::string line(kLabel);
        line += ' ';
        line += source.TextForm();
        line += '\n';
        benchmark::DoNotOptimize(line.data());
    }
    CountAllocations(state, before);
}

// Keeps Google Benchmark's console report and remembers each result: the
// fastest of the repetitions where there are several, since on a shared
// machine the noise only ever adds time.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the report usually goes to a log, not a terminal.
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    struct Result {
        double nanoseconds;
        double allocs;
    };
    // By benchmark name, then by n.
    std::map<std::string, std::map<std::int64_t, Result>> results;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !fastest)) {
                continue;
            }
            const auto allocs = run.counters.find("allocs");
            results[run.run_name.function_name][std::stoll(run.run_name.args)] = {
                run.GetAdjustedRealTime(), allocs == run.counters.end() ? 0.0 : allocs->second.value};
        }
    }
};

// Largest over smallest, 1.0 for a cost that does not grow.
template <typename Cost>
double Spread(const std::map<std::int64_t, RecordingReporter::Result>& byN, Cost cost)
{
    double low = 0;
    double high = 0;
    for (const auto& [n, result] : byN) {
        const double value = cost(n, result);
        low = low == 0 ? value : std::min(low, value);
        high = std::max(high, value);
    }
    return low == 0 ? 0 : high / low;
}

void PrintRatios(const RecordingReporter& reporter)
{
    const auto& r = reporter.results;
    if (!r.contains("Append") || !r.contains("PushBack") || !r.contains("Copy") || !r.contains("Prefix") ||
        !r.contains("TextForm") || !r.contains("Join") || !r.contains("FormLine") ||
        !r.contains("FormLineTwoStep")) {
        return;  // filtered: no side-by-side figures to print
    }
    const auto perElement = [](std::int64_t n, const RecordingReporter::Result& result) {
        return result.nanoseconds / static_cast<double>(n);
    };

    std::printf("\nAppend n times from an empty view, beside vector push_back (target: ratio <= 2)\n");
    std::printf("%10s %16s %16s %8s\n", "n", "Append ns/elem", "push_back ns/elem", "ratio");
    for (const auto& [n, append] : r.at("Append")) {
        const auto& pushBack = r.at("PushBack").at(n);
        std::printf("%10lld %16.2f %17.2f %8.2f\n", static_cast<long long>(n), perElement(n, append),
                    perElement(n, pushBack), append.nanoseconds / pushBack.nanoseconds);
    }
    // Past the caches both slow down alike; the amortized cost shows in how
    // Append grows beside push_back.
    std::printf("ns/elem, highest over lowest n: Append %.2f, push_back %.2f (flat when near 1)\n",
                Spread(r.at("Append"), perElement), Spread(r.at("PushBack"), perElement));

    std::printf("\nCopy and Prefix of a view of n elements (target: independent of n)\n");
    std::printf("%10s %12s %12s\n", "n", "copy ns", "Prefix ns");
    for (const auto& [n, copy] : r.at("Copy")) {
        std::printf("%10lld %12.2f %12.2f\n", static_cast<long long>(n), copy.nanoseconds,
                    r.at("Prefix").at(n).nanoseconds);
    }
    const auto whole = [](std::int64_t, const RecordingReporter::Result& result) {
        return result.nanoseconds;
    };
    std::printf("highest over lowest: copy %.2f, Prefix %.2f\n", Spread(r.at("Copy"), whole),
                Spread(r.at("Prefix"), whole));

    std::printf(
        "\nTextForm beside a plain join into a reserved std::string (target: ratio <= 1.2, 1 allocation)\n");
    std::printf("%10s %14s %14s %8s %16s\n", "n", "TextForm ns", "join ns", "ratio", "TextForm allocs");
    for (const auto& [n, form] : r.at("TextForm")) {
        const auto& join = r.at("Join").at(n);
        std::printf("%10lld %14.1f %14.1f %8.2f %16.2f\n", static_cast<long long>(n), form.nanoseconds,
                    join.nanoseconds, form.nanoseconds / join.nanoseconds, form.allocs);
    }

    std::printf("\nA printed line, a label and a view of n elements: formed in one pass, sized once,\n"
                "beside the view's text form made first and appended (target: at most 1 allocation)\n");
    std::printf("%10s %12s %12s %8s %14s %14s\n", "n", "one pass ns", "two step ns", "ratio",
                "one pass allocs", "two step allocs");
    for (const auto& [n, once] : r.at("FormLine")) {
        const auto& twoStep = r.at("FormLineTwoStep").at(n);
        std::printf("%10lld %12.1f %12.1f %8.2f %15.2f %15.2f\n", static_cast<long long>(n), once.nanoseconds,
                    twoStep.nanoseconds, once.nanoseconds / twoStep.nanoseconds, once.allocs, twoStep.allocs);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<BenchmarkSetup> setup = InitializeBenchmarks(argc, argv);
    if (!setup) {
        return 1;
    }

    const std::vector<std::int64_t> growth =
        setup->quick ? std::vector<std::int64_t>{1 << 4, 1 << 10}
                     : std::vector<std::int64_t>{1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18, 1 << 20};
    const std::vector<std::int64_t> views = setup->quick
                                                ? std::vector<std::int64_t>{1, 1 << 4}
                                                : std::vector<std::int64_t>{1, 1 << 4, 1 << 10, 1 << 20};
    const struct {
        const char* name;
        void (*function)(benchmark::State&);
        const std::vector<std::int64_t>& sizes;
    } benchmarks[] = {
        {"Append", Append, growth},
        {"PushBack", PushBack, growth},
        {"Copy", Copy, views},
        {"Prefix", Prefix, views},
        {"TextForm", TextForm, views},
        {"Join", Join, views},
        {"FormLine", FormLineOnce, views},
        {"FormLineTwoStep", FormLineTwoStep, views},
    };
    for (const auto& family : benchmarks) {
        auto* registered = benchmark::RegisterBenchmark(family.name, family.function);
        for (const std::int64_t n : family.sizes) {
            registered->Arg(n);
        }
        RepeatedForTheFastest(registered, *setup);
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter);
}
