/*
 * Sends a run's output through the console and keeps the first failure, which later turns the exit
 * status into kOutputError.
 */
#include "output_streams.h"

void OutputStreams::Write(std::string_view bytes)
{
    if (!failure_) {
        failure_ = console_.Write(bytes);
    }
}

int OutputStreams::UsageError(std::string_view message) const
{
    const std::string name(program_);
    Diagnose(name + ": " + std::string(message) + "\nTry '" + name + " --help' for more information.\n");
    return kUsageError;
}

int OutputStreams::Finish(int status)
{
    // Finishing can fail as well, but an earlier failure is the one kept.
    if (!failure_) {
        failure_ = console_.Finish();
    }
    if (!failure_) {
        return status;
    }
    Diagnose(std::string(program_) + ": cannot write standard output: " + *failure_ + "\n");
    return kOutputError;
}
