#ifndef EXPLAIN_OUTPUT_EXPLAIN_MAIN_H
#define EXPLAIN_OUTPUT_EXPLAIN_MAIN_H

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class Console;
class OutputStreams;
class RunWriter;
enum class PredictMode;

// What tells slice_explain and the page's explain_web apart; all else they
// share, from their options to their exit statuses.
struct ExplainProgram {
    std::string_view name;     // as its messages name it
    std::string_view version;  // what --version prints after the name
    // --help's text; null for a program that answers --help with its usage
    // line alone (the page's, which keeps its module small).
    std::string (*help)() = nullptr;
    // --predict's writer, which asks in the terminal, in the mode asked for;
    // null for a program that has no terminal to ask in and answers
    // --predict with a usage error (the page's, which asks its own
    // questions).
    std::unique_ptr<RunWriter> (*predict)(OutputStreams& output, Console& console, int columns,
                                          PredictMode mode) = nullptr;
};

// The bytes of a script, or why it could not be read.
struct ReadFileResult {
    std::string bytes;
    std::optional<std::string> error;
};

// What a run needs of the system it runs on, given by each program: its
// standard streams and, for slice_explain, files and the terminal.
class Console {
public:
    // The bytes of a file, or of standard input for "-", up to limit + 1 of
    // them, so that the caller can tell a script too long.
    [[nodiscard]] virtual ReadFileResult Read(std::string_view path, std::size_t limit) = 0;
    // Writes the bytes to standard output; when it cannot, the reason.
    [[nodiscard]] virtual std::optional<std::string> Write(std::string_view bytes) = 0;
    // Flushes standard output and checks that nothing written was lost.
    [[nodiscard]] virtual std::optional<std::string> Finish() = 0;
    // Writes to standard error, whatever comes of it.
    virtual void Diagnose(std::string_view text) = 0;
    // Whether the text pictures may be coloured.
    [[nodiscard]] virtual bool ColourWanted() = 0;
    // The next line of standard input, without its line end; none at its end.
    [[nodiscard]] virtual std::optional<std::string> ReadLine() = 0;
    // Whether standard input is a terminal, whose answers show as typed.
    [[nodiscard]] virtual bool AnswersTyped() = 0;

protected:
    Console() = default;
    Console(const Console&) = default;
    Console& operator=(const Console&) = default;
    ~Console() = default;
};

// What the exit status says.
enum ExitStatus : int {
    kSuccess = 0,
    kRunError = 1,    // the script broke a rule of the view or a limit as it ran
    kUsageError = 2,  // a bad command line, a script that cannot be read, or one that does not parse
    // 3: memory ran out (InstallOutOfMemoryExit)
    kOutputError = 4,  // standard output could not be written, whatever else happened
};

// The whole of a run, from the arguments after the program's name to the
// exit status: the script read, run and written in the format asked for,
// each step as soon as it is drawn, and every error on the error stream.
[[nodiscard]] int ExplainMain(std::span<const std::string_view> arguments, const ExplainProgram& program,
                              Console& console);

#endif
