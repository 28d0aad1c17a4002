#ifndef DEMO_OUT_OF_MEMORY_H
#define DEMO_OUT_OF_MEMORY_H

#include <string_view>

// The exit status of a program that ran out of memory.
inline constexpr int kOutOfMemoryStatus = 3;

// From here on, an allocation that fails ends the program at once: one line,
// "<programName>: out of memory" and a bare line feed, in a single write to
// standard error, then exit status kOutOfMemoryStatus, with no abort and no
// core dump. A new handler, not a catch of std::bad_alloc, so that it works
// where exceptions are off. Lines the program wrote before stay whole, as it
// writes each in one call. The entry calls it first, before any allocation.
void InstallOutOfMemoryExit(std::string_view programName) noexcept;

#endif
