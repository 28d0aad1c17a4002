#include "predict_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "diagnosis_words.h"
#include "routine_code.h"
#include "step_layout.h"
#include "text_picture.h"
#include "vocabulary.h"

namespace {

// Each routine the step calls whose code the run has not shown yet: asked
// to predict a call, the learner can read what it does.
std::vector<const RoutineCode*> NewRoutines(const StepPicture& step, std::vector<const RoutineCode*>& shown)
{
    std::vector<const RoutineCode*> routines;
    for (const FramePicture& frame : step.frames) {
        const RoutineCode* routine = FindRoutineCode(frame.routine);
        if (routine != nullptr && std::ranges::find(shown, routine) == shown.end()) {
            shown.push_back(routine);
            routines.push_back(routine);
        }
    }
    return routines;
}

// The bytes of the whole UTF-8 character text starts with, else 0: no
// overlong form, no surrogate, nothing above U+10FFFF. By hand, as the
// standard library's one decoder, codecvt, is deprecated since C++17.
std::size_t CharacterBytes(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80U) {
        return 1;
    }
    // The lead's length, and the range its first continuation byte must be in.
    std::size_t length = 0;
    std::uint8_t low = 0x80U;
    std::uint8_t high = 0xbfU;
    if (lead >= 0xc2U && lead <= 0xdfU) {
        length = 2;
    } else if (lead >= 0xe0U && lead <= 0xefU) {
        length = 3;
        low = lead == 0xe0U ? 0xa0U : low;
        high = lead == 0xedU ? 0x9fU : high;
    } else if (lead >= 0xf0U && lead <= 0xf4U) {
        length = 4;
        low = lead == 0xf0U ? 0x90U : low;
        high = lead == 0xf4U ? 0x8fU : high;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80U || byte(i) > 0xbfU) {
            return 0;
        }
    }
    return length;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::string ShownAnswer(std::string_view line)
{
    std::string shown;
    for (std::size_t characters = 0; !line.empty(); ++characters) {
        if (characters == kShownAnswerCharacters) {
            return shown + "...";
        }
        const std::size_t bytes = CharacterBytes(line);
        shown += bytes == 0 ? std::string_view("?") : line.substr(0, bytes);
        line.remove_prefix(bytes == 0 ? 1 : bytes);
    }
    return shown;
}

std::unique_ptr<RunWriter> MakePredictWriter(OutputStreams& output, Console& console, int columns,
                                             PredictMode mode)
{
    return std::make_unique<PredictWriter>(output, console, console.ColourWanted(), columns, mode);
}

void PredictWriter::Before(const StepPicture& memory)
{
    // Its heading is the step's; the question's own heading says which.
    const std::string picture = TextPicture(memory, colour_, static_cast<int>(columns_));
    memoryBefore_ = picture.substr(picture.find("\n\n") + 1);
}

void PredictWriter::Step(const StepPicture& step, std::span<const Question> questions)
{
    if (mode_ == PredictMode::kOutput) {
        KeepStep(step);
        return;
    }
    if (Ask(step, questions)) {
        output_.Write((step.index > 1 && questions.empty() ? "\n" : "") +
                      TextPicture(step, colour_, static_cast<int>(columns_)));
    }
    memoryBefore_.reset();
}

void PredictWriter::End(const RunEnd& end)
{
    if (end.stage != ErrorStage::kRun) {
        return;
    }
    if (mode_ == PredictMode::kOutput) {
        AskLines();
    }
    if (ended_) {
        output_.Write("\n" + Lines("The answers have ended, " + Count(unanswered_, "question") +
                                   " unanswered: no more steps are shown."));
    }
    if (mode_ == PredictMode::kOutput) {
        ShowFromFirstWrong();
    }
    // The score and the rules the answers fit come last, as what a learner
    // takes away.
    output_.Write("\n" + Summary());
}

std::string PredictWriter::Diagnosed(const StepPicture& step, const Question& question, std::size_t answer)
{
    const AnswerVerdict& verdict = diagnoser_.Answer(AskedOf(step.index, question), answer);
    return verdict.right ? std::string() : HeldSoFarSentence(diagnoser_.Held());
}

std::string PredictWriter::Summary() const
{
    std::string summary;
    for (const SummaryPart& part : SummaryParts(diagnoser_.Result())) {
        switch (part.kind) {
        case SummaryPart::Kind::kSentence:
            summary += Lines(part.text);
            break;
        case SummaryPart::Kind::kCommand:
            summary += "  " + part.text + "\n";
            break;
        case SummaryPart::Kind::kItem:
            summary += Lines("  " + part.text, "    ");
            break;
        }
    }
    return summary;
}

std::string PredictWriter::Lines(std::string_view text, std::string_view indent) const
{
    std::string lines;
    for (const std::string& line : Wrapped(text, columns_, indent)) {
        lines += line + "\n";
    }
    return lines;
}

std::string PredictWriter::NewRoutineListings(const StepPicture& step)
{
    std::string listings;
    for (const RoutineCode* routine : NewRoutines(step, routinesShown_)) {
        // Its heading wraps as the prose does; the code stays as written,
        // since C++ broken at a width would not read as what is compiled.
        const std::string listing = RoutineListing(*routine);
        const std::size_t heading = listing.find('\n');
        listings += "\n" + Lines(std::string_view(listing).substr(0, heading)) + listing.substr(heading + 1);
    }
    return listings;
}

bool PredictWriter::Ask(const StepPicture& step, std::span<const Question> questions)
{
    if (ended_) {
        unanswered_ += static_cast<int>(questions.size());
        return false;
    }
    if (questions.empty()) {
        return true;
    }
    const std::string_view memory = step.index == 1 ? "Before it, memory holds nothing."
                                    : memoryBefore_ ? "Before it, memory is:"
                                                    : "Before it, memory is as the picture above shows.";
    output_.Write(std::string(step.index > 1 ? "\n" : "") +
                  Lines("Before " + StepHeading(step) + step.code, "  ") + Lines(memory) +
                  (memoryBefore_ ? *memoryBefore_ : ""));
    output_.Write(NewRoutineListings(step));
    std::vector<const QuestionOption*> chosen;
    std::vector<std::string> held;  // what each wrong answer's verdict adds
    for (const Question& question : questions) {
        std::string asked = "\n" + Lines(question.prompt);
        for (std::size_t i = 0; i < question.options.size(); ++i) {
            asked += Lines("  " + std::to_string(i + 1) + ". " + question.options[i].text, "     ");
        }
        output_.Write(asked);
        const std::optional<std::size_t> answer = Answer(question.options.size());
        if (!answer) {
            ended_ = true;
            unanswered_ += static_cast<int>(questions.size() - chosen.size());
            break;
        }
        chosen.push_back(&question.options[*answer]);
        held.push_back(Diagnosed(step, question, *answer));
    }
    // The verdicts only once the step's questions are all answered: a why
    // tells what the step does, which would answer the questions after it.
    std::string verdicts = chosen.empty() ? "" : "\n";
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        verdicts += Lines("Question " + std::to_string(i + 1) + ": " +
                              (chosen[i]->right
                                   ? "Right."
                                   : "Not so. " + chosen[i]->why + (held[i].empty() ? "" : " ") + held[i]),
                          "  ");
    }
    output_.Write(verdicts + (ended_ ? "" : "\n"));
    return !ended_;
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
            output_.Write(ShownAnswer(*line) + "\n");
        }
        std::size_t number = 0;
        const std::string_view text = Trimmed(*line);
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (status == std::errc{} && end == text.data() + text.size() && number >= 1 && number <= options) {
            return number - 1;
        }
        // The answer is never cut where the line wraps: a cut could split a
        // character.
        const std::string quoted = "'" + ShownAnswer(text) + "'";
        const std::string said = " is not an answer: give the number of one, " + range + ".";
        output_.Write(quoted.size() < columns_ ? Lines(quoted + said)
                                               : quoted + "\n" + Lines(said.substr(1)));
    }
}
