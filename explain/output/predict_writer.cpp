#include "predict_writer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "routine_code.h"
#include "step_layout.h"
#include "text_picture.h"

namespace {
// The code of each routine the step calls that the run has not shown yet:
// asked to predict a call, the learner can read what it does.
std::string FirstListings(const StepPicture& step, std::vector<const RoutineCode*>& shown)
{
    std::string listings;
    for (const FramePicture& frame : step.frames) {
        const RoutineCode* routine = FindRoutineCode(frame.routine);
        if (routine != nullptr && std::ranges::find(shown, routine) == shown.end()) {
            shown.push_back(routine);
            listings += "\n" + RoutineListing(*routine);
        }
    }
    return listings;
}
}  // namespace

void PredictWriter::Step(const StepPicture& step, std::span<const Question> questions)
{
    if (Ask(step, questions)) {
        output_.Write((step.index > 1 && questions.empty() ? "\n" : "") +
                      TextPicture(step, colour_, columns_));
    }
}

void PredictWriter::End(const RunEnd& end)
{
    if (end.stage == ErrorStage::kRun) {
        output_.Write("\nYou predicted " + std::to_string(right_) + " of " + std::to_string(asked_) +
                      " right.\n");
    }
}

bool PredictWriter::Ask(const StepPicture& step, std::span<const Question> questions)
{
    if (ended_ || questions.empty()) {
        return !ended_;
    }
    output_.Write(std::string(step.index > 1 ? "\n" : "") + "Before " + StepHeading(step) + step.code + "\n" +
                  (step.index > 1 ? "Before it, memory is as the picture above shows.\n"
                                  : "Before it, memory holds nothing.\n"));
    output_.Write(FirstListings(step, routinesShown_));
    if (!std::ranges::all_of(questions, [this](const Question& question) { return Put(question); })) {
        return false;
    }
    output_.Write("\n");
    return true;
}

bool PredictWriter::Put(const Question& question)
{
    std::string asked = "\n" + question.prompt + "\n";
    for (std::size_t i = 0; i < question.options.size(); ++i) {
        asked += "  " + std::to_string(i + 1) + ". " + question.options[i].text + "\n";
    }
    output_.Write(asked);
    const std::optional<std::size_t> answer = Answer(question.options.size());
    if (!answer) {
        ended_ = true;
        output_.Write("\nThe answers have ended: no more steps are shown.\n");
        return false;
    }
    const QuestionOption& chosen = question.options[*answer];
    ++asked_;
    right_ += chosen.right ? 1 : 0;
    std::string verdict;
    for (const std::string& line :
         Wrapped(chosen.right ? "Right." : "Not so. " + chosen.why, static_cast<std::size_t>(columns_))) {
        verdict += line + "\n";
    }
    output_.Write(verdict);
    return true;
}

std::optional<std::size_t> PredictWriter::Answer(std::size_t options)
{
    const std::string range = "1 to " + std::to_string(options);
    for (;;) {
        output_.Write("Your answer (" + range + "): ");
        const std::optional<std::string> line = console_.ReadLine();
        if (!line) {
            return std::nullopt;
        }
        // Answers piped in are shown, so that the run reads whole.
        if (!console_.AnswersTyped()) {
            output_.Write(*line + "\n");
        }
        std::size_t number = 0;
        const std::string_view text = *line;
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (status == std::errc{} && end == text.data() + text.size() && number >= 1 && number <= options) {
            return number - 1;
        }
        output_.Write("'" + std::string(text.substr(0, 20)) + "' is not an answer: give the number of one, " +
                      range + ".\n");
    }
}
