#ifndef EXPLAIN_OUTPUT_GIVEN_ANSWERS_H
#define EXPLAIN_OUTPUT_GIVEN_ANSWERS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnosis.h"
#include "questions.h"
#include "run_writer.h"
#include "script.h"
#include "step_picture.h"

// The answers --answers gives, taken by a JSON document's writer as the run
// asks its questions, a question at a time in the order it asks them: the
// diagnosis they make.
class GivenAnswers {
public:
    // Each question's option, from 1, as the learner sees them numbered;
    // the questions of the steps, or with lines the line questions.
    GivenAnswers(std::vector<std::size_t> numbers, bool lines) : numbers_(std::move(numbers)), lines_(lines)
    {
    }

    // The step's questions and its line question, asked before it: those
    // the answers are for each answered in turn, while the answers last.
    void Asked(const StepPicture& step, std::span<const Question> questions, const AskedLine* line);
    [[nodiscard]] Diagnosis Result() const { return diagnoser_.Result(); }

private:
    std::vector<std::size_t> numbers_;
    bool lines_ = false;
    std::size_t next_ = 0;
    Diagnoser diagnoser_;
};

// What is wrong with the answers for the questions the script's run asks,
// in words: an option past a question's, or more answers than questions.
// None where every answer is one of its question's options.
[[nodiscard]] std::optional<std::string> AnswersProblem(const Script& script, std::uint64_t seed,
                                                        std::span<const std::size_t> numbers, bool lines);

#endif
