/*
 * Weighs a learner's answers, one at a time, against each misconception. Answer first updates the
 * evidence, then the guessing flag, and only then calls Held, which reads both. Result sorts the
 * same evidence into held, possible and ruled out, and Diagnose replays a list of answers through
 * a fresh Diagnoser. The evidence array, the bits of a Rules value and kMisconceptions share one
 * index, so their order must agree.
 */
#include "diagnosis.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

void AddStep(std::vector<int>& steps, int step)
{
    // Comparing with the last entry is enough to drop duplicates, because steps never arrive in
    // falling order.
    if (steps.empty() || steps.back() != step) {
        steps.push_back(step);
    }
}

bool Names(const OptionRules& option, Misconception rule)
{
    return std::ranges::find(option.misconceptions, rule) != option.misconceptions.end();
}

}  // namespace

AskedQuestion AskedOf(int step, const Question& question)
{
    AskedQuestion asked{step, {}};
    for (const QuestionOption& option : question.options) {
        asked.options.push_back({option.right, option.misconceptions});
    }
    return asked;
}

bool Diagnoser::Held(std::size_t rule) const
{
    const Evidence& evidence = evidence_[rule];
    return !guessed_ && evidence.misses.empty() && !evidence.wrongFits.empty() && evidence.odds >= kLeastOdds;
}

const AnswerVerdict& Diagnoser::Answer(const AskedQuestion& question, std::size_t chosen)
{
    assert(chosen < question.options.size());
    assert(verdicts_.empty() || verdicts_.back().step <= question.step);
    const OptionRules& answer = question.options[chosen];
    Rules fits = 0;
    for (std::size_t i = 0; i < evidence_.size(); ++i) {
        const Misconception rule = kMisconceptions[i].misconception;
        Evidence& evidence = evidence_[i];
        if (Names(answer, rule)) {
            fits |= Rules{1} << i;
            // Right answers lengthen the odds too. The cap keeps the product from overflowing:
            // three questions of four options give 4, 16, then 32, not 64.
            evidence.odds = std::min(evidence.odds * question.options.size(), kLeastOdds);
            if (!answer.right) {
                AddStep(evidence.wrongFits, question.step);
            }
        } else if (std::ranges::any_of(question.options,
                                       [rule](const OptionRules& option) { return Names(option, rule); })) {
            // A right answer can also miss a rule, when only another option names it.
            AddStep(evidence.misses, question.step);
            missed_ |= Rules{1} << i;
        }
    }
    if (!answer.right && std::ranges::find(wrongAnswers_, fits) == wrongAnswers_.end()) {
        wrongAnswers_.push_back(fits);
    }
    // Worked out afresh over all wrong answers, after the loop has completed missed_, since a new
    // miss can take away the last rule that explained an earlier answer. A wrong answer that fits
    // no rule is stored as 0 and keeps this true from then on.
    guessed_ = std::ranges::any_of(wrongAnswers_, [this](Rules rules) { return (rules & ~missed_) == 0; });
    ++answered_;
    right_ += answer.right ? 1 : 0;
    const bool sameStep = !verdicts_.empty() && verdicts_.back().step == question.step;
    AnswerVerdict verdict{question.step, sameStep ? verdicts_.back().question + 1 : 1, answer.right, {}};
    for (std::size_t i = 0; i < evidence_.size(); ++i) {
        if (Held(i)) {
            verdict.held.push_back(kMisconceptions[i].misconception);
        }
    }
    verdicts_.push_back(std::move(verdict));
    // The reference points into verdicts_, so a later call may leave it dangling.
    return verdicts_.back();
}

std::vector<RuleSteps> Diagnoser::Held() const
{
    std::vector<RuleSteps> held;
    for (std::size_t i = 0; i < evidence_.size(); ++i) {
        if (Held(i)) {
            held.push_back({kMisconceptions[i].misconception, evidence_[i].wrongFits});
        }
    }
    return held;
}

Diagnosis Diagnoser::Result() const
{
    Diagnosis diagnosis{answered_, right_, verdicts_, Held(), {}, {}};
    for (std::size_t i = 0; i < evidence_.size(); ++i) {
        const Evidence& evidence = evidence_[i];
        // A rule that only right answers fit has no wrong fits and no misses, so it lands in none
        // of the three lists.
        if (!Held(i) && evidence.misses.empty() && !evidence.wrongFits.empty()) {
            diagnosis.possible.push_back({kMisconceptions[i].misconception, evidence.wrongFits});
        }
        if (!evidence_[i].misses.empty()) {
            diagnosis.ruledOut.push_back({kMisconceptions[i].misconception, evidence_[i].misses});
        }
    }
    return diagnosis;
}

Diagnosis Diagnose(std::span<const AskedQuestion> asked, std::span<const std::size_t> chosen)
{
    assert(chosen.size() <= asked.size());
    Diagnoser diagnoser;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        diagnoser.Answer(asked[i], chosen[i]);
    }
    return diagnoser.Result();
}
