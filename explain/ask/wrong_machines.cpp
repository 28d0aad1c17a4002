/*
 * Runs each misconception's machine alongside the real run; a machine's place in machines_ is its
 * row in kMisconceptions, so the two must keep one order.
 */
#include "wrong_machines.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

WrongMachines::WrongMachines()
{
    machines_.reserve(std::size(kMisconceptions));
    std::ranges::transform(kMisconceptions, std::back_inserter(machines_),
                           [](const MisconceptionRow& row) { return Machine(row.misconception); });
}

std::vector<RuleOutcome> WrongMachines::Step(const StepRecord& record, const StepFacts& facts)
{
    std::vector<RuleOutcome> outcomes;
    if (record.statement == nullptr) {
        return outcomes;
    }
    outcomes.reserve(machines_.size());
    for (std::size_t rule = 0; rule < machines_.size(); ++rule) {
        Machine& machine = machines_[rule];
        outcomes.push_back({kMisconceptions[rule].misconception, machine.Run(*record.statement)});
        // Done even where Run gave no outcome, and after it, with the real step's new blocks and
        // the memory it left.
        machine.NameBlocks(facts.change.newBlocks, record.after);
    }
    return outcomes;
}
