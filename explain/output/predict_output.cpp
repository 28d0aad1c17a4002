// --predict=output: what the run prints, predicted a line at a time from
// the code alone, before any step is shown.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "predict_writer.h"
#include "routine_code.h"
#include "text_picture.h"
#include "vocabulary.h"

void PredictWriter::KeepStep(const StepPicture& step)
{
    run_.push_back({step, std::exchange(line_, std::nullopt)});
}

void PredictWriter::AskLines()
{
    // The code first, all of it, as the learner predicts the whole output.
    std::string code = Lines("What does this run print? main's statements, a step each:");
    for (const KeptStep& kept : run_) {
        code += Lines("  step " + std::to_string(kept.step.index) + ": " + kept.step.code, "      ");
    }
    for (const KeptStep& kept : run_) {
        code += NewRoutineListings(kept.step);
    }
    output_.Write(code + "\n" + Lines("What it prints, a line at a time; answer each line asked about:"));
    int line = 0;
    bool inList = true;  // the last written is a line shown as printed, or the heading, which it follows
    struct Chosen {
        int line;
        const QuestionOption* option;
        std::string held;  // what a wrong answer's verdict adds
    };
    std::vector<Chosen> chosen;
    for (std::size_t at = 0; at < run_.size() && !ended_; ++at) {
        const KeptStep& kept = run_[at];
        if (!kept.step.printed) {
            continue;
        }
        ++line;
        if (!kept.line) {
            // No wrong rule prints another line here: shown as printed.
            output_.Write(
                (inList ? "" : "\n") +
                Lines("Line " + std::to_string(line) + ": " + std::string(LineOf(*kept.step.printed)), "  "));
            inList = true;
            continue;
        }
        const Question& question = kept.line->question;
        std::string asked = "\n" + Lines(question.prompt);
        for (std::size_t i = 0; i < question.options.size(); ++i) {
            asked += Lines("  " + std::to_string(i + 1) + ". " + question.options[i].text, "     ");
        }
        output_.Write(asked);
        const std::optional<std::size_t> answer = Answer(question.options.size());
        inList = false;
        if (!answer) {
            ended_ = true;
            break;
        }
        const QuestionOption& option = question.options[*answer];
        chosen.push_back({line, &option, Diagnosed(kept.step, question, *answer)});
        if (!option.right && !firstWrong_) {
            firstWrong_ = at;
        }
    }
    if (ended_) {
        unanswered_ = static_cast<int>(
            std::ranges::count_if(run_, [](const KeptStep& kept) { return kept.line.has_value(); }) -
            std::ssize(chosen));
    }
    if (chosen.empty() && !ended_) {
        output_.Write("\n" + Lines("No wrong rule's run prints a line of this run otherwise: there is "
                                   "nothing to ask."));
    }
    // The verdicts only once every line is answered: a why tells what a step
    // does, which would answer the lines after it.
    std::string verdicts = chosen.empty() ? "" : "\n";
    for (const Chosen& answered : chosen) {
        verdicts +=
            Lines("Line " + std::to_string(answered.line) + ": " +
                      (answered.option->right ? "Right."
                                              : "Not so. " + answered.option->why +
                                                    (answered.held.empty() ? "" : " " + answered.held)),
                  "  ");
    }
    output_.Write(verdicts);
}

void PredictWriter::ShowFromFirstWrong()
{
    if (ended_ || diagnoser_.Result().answered == 0) {
        return;
    }
    if (!firstWrong_) {
        output_.Write("\n" + Lines("Every line as you predicted: no step need be shown."));
        return;
    }
    int line = 0;
    for (std::size_t at = 0; at <= *firstWrong_; ++at) {
        line += run_[at].step.printed ? 1 : 0;
    }
    const StepPicture& first = run_[*firstWrong_].step;
    std::string shown =
        "\n" + Lines("The run from step " + std::to_string(first.index) + ", which prints line " +
                     std::to_string(line) + ", the first you predicted wrongly:");
    for (std::size_t at = *firstWrong_; at < run_.size(); ++at) {
        shown += "\n" + TextPicture(run_[at].step, colour_, static_cast<int>(columns_));
    }
    output_.Write(shown);
}
