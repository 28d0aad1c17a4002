#include "given_answers.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

#include "explain_pipeline.h"
#include "run_writer.h"
#include "vocabulary.h"

namespace {

// How many options each question has that the run asks, and before which
// step, in the order it asks them.
class QuestionsCounted final : public RunWriter {
public:
    struct Counted {
        int step = 0;
        std::size_t options = 0;
    };
    explicit QuestionsCounted(bool lines) : lines_(lines) {}
    [[nodiscard]] bool Asks() const override { return true; }
    void LineAsked(const AskedLine& asked) override { line_ = asked.question.options.size(); }
    void Step(const StepPicture& step, std::span<const Question> questions) override
    {
        if (lines_) {
            if (line_) {
                counted.push_back({step.index, *std::exchange(line_, std::nullopt)});
            }
            return;
        }
        std::ranges::transform(questions, std::back_inserter(counted), [&step](const Question& question) {
            return Counted{step.index, question.options.size()};
        });
    }
    void End(const RunEnd& /*end*/) override {}
    std::vector<Counted> counted;

private:
    bool lines_;
    std::optional<std::size_t> line_;  // the next step's line question's options
};

}  // namespace

void GivenAnswers::Asked(const StepPicture& step, std::span<const Question> questions, const AskedLine* line)
{
    if (lines_) {
        questions = line != nullptr ? std::span(&line->question, 1) : std::span<const Question>();
    }
    for (const Question& question : questions) {
        if (next_ == numbers_.size()) {
            return;
        }
        const std::size_t number = numbers_[next_++];
        assert(number >= 1 && number <= question.options.size());
        diagnoser_.Answer(AskedOf(step.index, question), number - 1);
    }
}

std::optional<std::string> AnswersProblem(const Script& script, std::uint64_t seed,
                                          std::span<const std::size_t> numbers, bool lines)
{
    // The run once more, only to count: the document is written as the
    // steps come, so a bad answer must be found before the first of them.
    QuestionsCounted counter(lines);
    // An error that stops it is the real run's to word; the questions
    // before it are those the answers are for.
    static_cast<void>(WriteRun(script, std::nullopt, seed, counter));
    const std::vector<QuestionsCounted::Counted>& counted = counter.counted;
    if (numbers.size() > counted.size()) {
        return "--answers gives " + Count(static_cast<std::int64_t>(numbers.size()), "answer") +
               ", but the run asks " + Count(static_cast<std::int64_t>(counted.size()), "question");
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] > counted[i].options) {
            return "--answers: answer " + std::to_string(i + 1) + " is " + std::to_string(numbers[i]) +
                   ", but question " + std::to_string(i + 1) + ", before step " +
                   std::to_string(counted[i].step) + ", has " + std::to_string(counted[i].options) +
                   " options";
        }
    }
    return std::nullopt;
}
