#include "out_of_memory.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "standard_output.h"

namespace {

constexpr std::string_view kWhat = ": out of memory\n";

// The whole line, made when the handler is installed: once memory has run
// out, nothing may be allocated to form it.
std::array<char, 128> line{};
std::size_t lineSize = 0;

[[noreturn]] void WriteLineAndExit() noexcept
{
    WriteStandardError(std::string_view(line.data(), lineSize));
    // _Exit, not exit: destructors and atexit handlers could allocate again.
    std::_Exit(kOutOfMemoryStatus);
}

}  // namespace

void InstallOutOfMemoryExit(std::string_view programName) noexcept
{
    assert(programName.size() + kWhat.size() <= line.size());
    const std::size_t nameSize = std::min(programName.size(), line.size() - kWhat.size());
    char* const end = std::ranges::copy(kWhat, std::copy_n(programName.data(), nameSize, line.data())).out;
    lineSize = static_cast<std::size_t>(end - line.data());
    std::set_new_handler(WriteLineAndExit);
}
