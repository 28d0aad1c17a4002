#ifndef EXPLAIN_OUTPUT_RUN_WRITER_H
#define EXPLAIN_OUTPUT_RUN_WRITER_H

#include <span>
#include <string_view>

#include "questions.h"
#include "script_error.h"
#include "step_picture.h"

// Where the error that stopped a script was found: by the reader, so that
// no step ran, or as the script ran.
enum class ErrorStage { kRead, kRun };

// How a run ended: the script, as its errors name and quote it, and the
// errors that stopped it, none where it ran to its end.
struct RunEnd {
    std::string_view sourceName;
    std::string_view source;
    ErrorStage stage = ErrorStage::kRun;
    std::span<const ScriptError> errors;
    bool stoppedEarly = false;  // the reader gave up before the script's end
};

// A step's line question as a writer is given it: the number of the line
// the step prints in the run's output, from 1, and the question.
struct AskedLine {
    int line = 0;
    Question question;
};

// An output format: given each step as soon as it is drawn, then how the
// run ended, and writing its document as they come. Which one a run writes
// is chosen once, from its command line (WriterFor).
class RunWriter {
public:
    RunWriter() = default;
    RunWriter(const RunWriter&) = delete;
    RunWriter& operator=(const RunWriter&) = delete;
    RunWriter(RunWriter&&) = delete;
    RunWriter& operator=(RunWriter&&) = delete;
    virtual ~RunWriter() = default;

    // Whether the steps need the questions asked before them: only the
    // formats that show them ask.
    [[nodiscard]] virtual bool Asks() const { return false; }
    // Whether it shows the memory before a step it asks about: only the
    // terminal's questions do, so no other format pays for that picture.
    [[nodiscard]] virtual bool ShowsMemoryBefore() const { return false; }
    // Before a step with questions, to a writer that shows it: the memory
    // before it, unmarked, where the picture of the step before shows other
    // memory (a routine's frame and blocks that went as it returned).
    virtual void Before(const StepPicture& memory) { static_cast<void>(memory); }
    // Before a step that prints, to a writer that asks: the question of the
    // line it prints, where some wrong rule's run prints another there.
    virtual void LineAsked(const AskedLine& asked) { static_cast<void>(asked); }
    virtual void Step(const StepPicture& step, std::span<const Question> questions) = 0;
    // The end of the document: after every step given, or at once where
    // the script did not read.
    virtual void End(const RunEnd& end) = 0;
};

#endif
