#include "option_order.h"

#include <numeric>
#include <utility>

std::uint64_t SplitMix64(std::uint64_t& state)
{
    state += 0x9e3779b97f4a7c15U;
    std::uint64_t mixed = state;
    mixed = (mixed ^ (mixed >> 30U)) * 0xbf58476d1ce4e5b9U;
    mixed = (mixed ^ (mixed >> 27U)) * 0x94d049bb133111ebU;
    return mixed ^ (mixed >> 31U);
}

std::vector<std::size_t> OptionOrder(std::uint64_t seed, int step, std::size_t question, std::size_t count)
{
    // Each of the three moves the state through a draw of its own, so that
    // neighbouring steps and questions get unrelated orders.
    std::uint64_t state = seed;
    state = SplitMix64(state) ^ static_cast<std::uint64_t>(step);
    state = SplitMix64(state) ^ static_cast<std::uint64_t>(question);
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The remainder's bias is below one in 2^61 for so few options.
    for (std::size_t i = count; i > 1; --i) {
        const auto j = static_cast<std::size_t>(SplitMix64(state) % i);
        std::swap(order[i - 1], order[j]);
    }
    return order;
}
