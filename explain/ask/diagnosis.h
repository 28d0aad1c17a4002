#ifndef EXPLAIN_ASK_DIAGNOSIS_H
#define EXPLAIN_ASK_DIAGNOSIS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "misconceptions.h"
#include "questions.h"

// Which wrong rules a learner's answers across a run follow: a learner who
// holds a belief holds it at every question, so a rule is named only where
// every answer that bears on it agrees with it. Values in, a value out; the
// words are diagnosis_words.h's.

// An option as the diagnosis reads it.
struct OptionRules {
    bool right = false;
    std::vector<Misconception> misconceptions;  // every rule that gives it
};

// A question as it was asked: before which step, and its options in the
// order shown.
struct AskedQuestion {
    int step = 0;
    std::vector<OptionRules> options;
};

[[nodiscard]] AskedQuestion AskedOf(int step, const Question& question);

// A rule, and the steps that bear on it, in order, each once.
struct RuleSteps {
    Misconception rule = Misconception::kByReference;
    std::vector<int> steps;
    bool operator==(const RuleSteps&) const = default;
};

struct AnswerVerdict {
    int step = 0;
    int question = 0;  // its number among its step's, from 1
    bool right = false;
    // The rules the answers so far, this one included, are held to.
    std::vector<Misconception> held;
    bool operator==(const AnswerVerdict&) const = default;
};

struct Diagnosis {
    int answered = 0;
    int right = 0;
    std::vector<AnswerVerdict> verdicts;  // one an answer, in order
    // A rule no answer missed that some wrong answer fit, with the steps of
    // those wrong answers; in the order of kMisconceptions.
    std::vector<RuleSteps> held;
    // A rule no answer missed that some wrong answer fit, but too few
    // answers, or answers that guess, to hold it: with the steps of those
    // wrong answers, so that a learner is told what the answers point to.
    std::vector<RuleSteps> possible;
    // A rule some answer missed, with the steps of those answers.
    std::vector<RuleSteps> ruledOut;
    bool operator==(const Diagnosis&) const = default;
};

// A rule is held only where chance alone would seldom fit it: answers
// picked at random agree with a rule at each question that bears on it one
// time in that question's number of options, so at all of them at odds of
// one in their product. This bar is one a learner who holds a rule
// throughout clears on each shipped script that shows the rule wrong (a
// test holds it there): a run of a few questions cannot tell more.
inline constexpr std::uint64_t kLeastOdds = 32;

// The diagnosis an answer at a time, for a writer that gives a verdict as
// the answers come. A rule fits an answer when the option chosen names it;
// it misses when another option of the question names it and the one
// chosen does not; else the question says nothing of it. It is held where
// no answer missed it, some wrong answer fit it, the odds that the answers
// bearing on it fit it by chance are kLeastOdds or longer, and every wrong
// answer fits some rule no answer missed: a wrong answer that no belief
// explains is a guess, and answers that guess say nothing of beliefs.
class Diagnoser {
public:
    // The verdict on the answer: option chosen (from 0) of the question.
    const AnswerVerdict& Answer(const AskedQuestion& question, std::size_t chosen);

    // The rules held now, with the steps of the wrong answers they fit.
    [[nodiscard]] std::vector<RuleSteps> Held() const;
    // The whole diagnosis of the answers so far.
    [[nodiscard]] Diagnosis Result() const;

private:
    struct Evidence {
        std::vector<int> wrongFits;  // the steps where a wrong option it gives was chosen
        std::vector<int> misses;     // the steps where an answer missed it
        std::uint64_t odds = 1;      // of chance fitting it, up to kLeastOdds
    };
    // Which rules, as bits in the order of kMisconceptions.
    using Rules = std::uint32_t;
    static_assert(std::size(kMisconceptions) <= 32);

    [[nodiscard]] bool Held(std::size_t rule) const;

    std::array<Evidence, std::size(kMisconceptions)> evidence_{};
    Rules missed_ = 0;
    // The rules each wrong answer fit, each set once: every one must meet a
    // rule not missed.
    std::vector<Rules> wrongAnswers_;
    bool guessed_ = false;  // some wrong answer fits no rule not missed
    int answered_ = 0;
    int right_ = 0;
    std::vector<AnswerVerdict> verdicts_;
};

// The diagnosis of the answers given, chosen[i] to asked[i] (from 0), in
// order; the questions past the last answer are not counted.
[[nodiscard]] Diagnosis Diagnose(std::span<const AskedQuestion> asked, std::span<const std::size_t> chosen);

#endif
