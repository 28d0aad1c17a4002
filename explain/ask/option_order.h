#ifndef EXPLAIN_ASK_OPTION_ORDER_H
#define EXPLAIN_ASK_OPTION_ORDER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// The order a question's options are shown in: a Fisher-Yates shuffle drawn
// from splitmix64, seeded by the run's seed, the step's index and the
// question's number. Written out rather than taken from <random>, whose
// distributions and std::shuffle differ between standard libraries, so
// that a seed gives the same order on every platform and in the page.

// The seed a run takes unless told (--seed), so that output is
// reproducible without it.
inline constexpr std::uint64_t kDefaultSeed = 1;

// splitmix64: the next number of the sequence that state stands at, which
// it moves on.
[[nodiscard]] std::uint64_t SplitMix64(std::uint64_t& state);

// A permutation of 0 to count - 1: the option shown at place i is
// order[i] of those made.
[[nodiscard]] std::vector<std::size_t> OptionOrder(std::uint64_t seed, int step, std::size_t question,
                                                   std::size_t count);

#endif
