#ifndef EXPLAIN_OUTPUT_OUTPUT_STREAMS_H
#define EXPLAIN_OUTPUT_OUTPUT_STREAMS_H

#include <optional>
#include <string>
#include <string_view>

#include "explain_main.h"

// One run's standard output and error. Once a write to standard output
// fails, nothing more is written to it; the run goes on, so that its own
// errors are still reported, and ends with why.
class OutputStreams {
public:
    OutputStreams(std::string_view program, Console& console) : program_(program), console_(console) {}

    void Write(std::string_view bytes);
    void Diagnose(std::string_view text) const { console_.Diagnose(text); }
    // The usage error's words, with where to read more; its status.
    [[nodiscard]] int UsageError(std::string_view message) const;
    // The exit status: status, unless some of the output was lost.
    [[nodiscard]] int Finish(int status);

private:
    std::string_view program_;
    Console& console_;
    std::optional<std::string> failure_;
};

#endif
