#ifndef BENCH_BENCHMARK_SETUP_H
#define BENCH_BENCHMARK_SETUP_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the benchmark programs run their benchmarks, in one place.
struct BenchmarkSetup {
    bool quick = false;   // --quick: a smoke run with tiny sizes
    int repetitions = 9;  // of each benchmark, the fastest reported
};

// Google Benchmark set up from the command line, with repetitions run
// interleaved in random order, so that a slow spell of the machine does not
// fall on one benchmark alone (flags given later win); none when an argument
// is unknown, which it has reported.
inline std::optional<BenchmarkSetup> InitializeBenchmarks(int argc, char** argv)
{
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.001";
    std::vector<char*> args{argv[0], interleave.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    BenchmarkSetup setup;
    const auto quick = std::find(args.begin(), args.end(), std::string_view("--quick"));
    if (quick != args.end()) {
        *quick = minTime.data();
        setup = {true, 1};
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return std::nullopt;
    }
    return setup;
}

// A registered benchmark repeated, in nanoseconds, reporting its fastest run.
inline benchmark::internal::Benchmark* RepeatedForTheFastest(benchmark::internal::Benchmark* registered,
                                                             const BenchmarkSetup& setup)
{
    return registered->Unit(benchmark::kNanosecond)
        ->Repetitions(setup.repetitions)
        ->ComputeStatistics("min",
                            [](const std::vector<double>& times) { return *std::ranges::min_element(times); })
        ->ReportAggregatesOnly();
}

#endif
