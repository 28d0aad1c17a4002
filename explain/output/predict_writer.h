#ifndef EXPLAIN_OUTPUT_PREDICT_WRITER_H
#define EXPLAIN_OUTPUT_PREDICT_WRITER_H

#include <cstddef>
#include <optional>
#include <vector>

#include "explain_main.h"
#include "output_streams.h"
#include "run_writer.h"

struct RoutineCode;

// The terminal's questions and answers (--predict): asks the questions of
// each step before it is shown, reads each answer a line at a time, and
// says whether it was right, or what rule it followed and which decides
// instead; then shows the step's text picture. Once the answers end, it
// asks no more and nothing more is shown; the run ends with the score.
class PredictWriter final : public RunWriter {
public:
    PredictWriter(OutputStreams& output, Console& console, bool colour, int columns)
        : output_(output), console_(console), colour_(colour), columns_(columns)
    {
    }
    [[nodiscard]] bool Asks() const override { return true; }
    void Step(const StepPicture& step, std::span<const Question> questions) override;
    void End(const RunEnd& end) override;

private:
    // Asks the step's questions; false once the answers have ended.
    bool Ask(const StepPicture& step, std::span<const Question> questions);
    // Asks one question and says what came of the answer; false, and no
    // more asked, once the answers have ended.
    bool Put(const Question& question);
    // An option's number, asked for again until one is given; none at the
    // end of the answers.
    std::optional<std::size_t> Answer(std::size_t options);

    OutputStreams& output_;
    Console& console_;
    bool colour_;
    int columns_;
    bool ended_ = false;
    int asked_ = 0;
    int right_ = 0;
    std::vector<const RoutineCode*> routinesShown_;  // whose code the run has shown
};

#endif
