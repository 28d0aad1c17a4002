#ifndef EXPLAIN_OUTPUT_PREDICT_WRITER_H
#define EXPLAIN_OUTPUT_PREDICT_WRITER_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "diagnosis.h"
#include "explain_main.h"
#include "output_streams.h"
#include "run_writer.h"

struct RoutineCode;

// The terminal's questions and answers (--predict): asks the questions of
// each step before it is shown, with the memory before it, and reads each
// answer a line at a time; once every question of the step is answered,
// says of each whether it was right, or what rule it followed and which
// decides instead, so that no verdict answers a question still to come;
// then shows the step's text picture. Once the answers end, it asks no more
// and nothing more is shown; the run ends with how many questions were left
// unanswered, and the score. In --predict=output's mode it shows nothing
// until the run has ended, then only the code: it asks what each line the
// run prints will be, gives the verdicts once all are answered, and then
// shows the run from the step whose line was first predicted wrongly.
// unanswered, the score, and which wrong rule the answers fit throughout
// (diagnosis.h), which a wrong answer's verdict also names as it comes.
class PredictWriter final : public RunWriter {
public:
    PredictWriter(OutputStreams& output, Console& console, bool colour, int columns,
                  PredictMode mode = PredictMode::kSteps)
        : output_(output), console_(console), colour_(colour), columns_(static_cast<std::size_t>(columns)),
          mode_(mode)
    {
    }
    [[nodiscard]] bool Asks() const override { return true; }
    [[nodiscard]] bool ShowsMemoryBefore() const override { return mode_ == PredictMode::kSteps; }
    void Before(const StepPicture& memory) override;
    void LineAsked(const AskedLine& asked) override { line_ = asked; }
    void Step(const StepPicture& step, std::span<const Question> questions) override;
    void End(const RunEnd& end) override;

private:
    // Asks the step's questions, then gives their verdicts; false once the
    // answers have ended.
    bool Ask(const StepPicture& step, std::span<const Question> questions);
    // An option's number, asked for again until one is given; none at the
    // end of the answers.
    std::optional<std::size_t> Answer(std::size_t options);
    // The code of each routine the step calls that the run has not shown.
    [[nodiscard]] std::string NewRoutineListings(const StepPicture& step);

    // --predict=output (predict_output.cpp): keeps the step, with its line
    // question, until the run has ended.
    void KeepStep(const StepPicture& step);
    // Shows main's statements and the routines' code, asks each line
    // question in turn, then gives the verdicts.
    void AskLines();
    // The run from the step of the first line predicted wrongly.
    void ShowFromFirstWrong();
    // The text in lines within the columns, each after the first starting
    // with indent.
    [[nodiscard]] std::string Lines(std::string_view text, std::string_view indent = "") const;
    // The answer taken into the run's diagnosis; for a wrong one, the
    // sentence its verdict adds: the rules the answers so far fit.
    std::string Diagnosed(const StepPicture& step, const Question& question, std::size_t answer);
    // The diagnosis's summary, from the score on, each command on a line of
    // its own as written.
    [[nodiscard]] std::string Summary() const;

    OutputStreams& output_;
    Console& console_;
    bool colour_;
    std::size_t columns_;
    std::optional<std::string> memoryBefore_;  // the next step's, where the last picture does not show it
    bool ended_ = false;
    Diagnoser diagnoser_;                            // the answers so far, and the score
    int unanswered_ = 0;                             // once the answers have ended
    std::vector<const RoutineCode*> routinesShown_;  // whose code the run has shown

    // --predict=output's: each step kept, with the question of the line it
    // prints, if any; the next step's question; the first step whose line
    // was predicted wrongly.
    struct KeptStep {
        StepPicture step;
        std::optional<AskedLine> line;
    };
    PredictMode mode_;
    std::vector<KeptStep> run_;
    std::optional<AskedLine> line_;
    std::optional<std::size_t> firstWrong_;  // into run_
};

// The PredictWriter of the terminal's console, as a program gives it
// (ExplainProgram::predict).
[[nodiscard]] std::unique_ptr<RunWriter> MakePredictWriter(OutputStreams& output, Console& console,
                                                           int columns, PredictMode mode);

// What a line of answers is shown as: at most kShownAnswerCharacters
// characters, cut on a character's boundary, each byte that starts no
// whole UTF-8 character shown as '?', so that what is written is always
// valid UTF-8; "..." where it was cut.
inline constexpr std::size_t kShownAnswerCharacters = 20;
[[nodiscard]] std::string ShownAnswer(std::string_view line);

#endif
