// A plain driver for the fuzz target, for any compiler: runs it once on each
// input given, a file or every file in a folder, as libFuzzer runs its seeds.
// The test suite replays fuzz/corpus with it, so the seeds are regression
// cases wherever the tests run, not only where libFuzzer does.
//
// Usage: slice_fuzzer_replay INPUT...
// Exit status: 0 when every input ran, 1 when an input could not be read or
// none was given; a divergence aborts, as under libFuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The files an argument names: itself, or a folder's regular files in order.
std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& given, std::error_code& error)
{
    if (!std::filesystem::is_directory(given, error)) {
        return {given};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(given, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

bool Replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return false;
    }
    // Named before it runs: a divergence aborts with the steps, not the file.
    std::printf("%s\n", file.filename().string().c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    bool allRead = true;
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
        std::error_code error;
        for (const std::filesystem::path& file : InputsOf(argument, error)) {
            allRead = Replay(file) && allRead;
            replayed += 1;
        }
        if (error) {
            std::fprintf(stderr, "cannot list %s: %s\n", argument, error.message().c_str());
            allRead = false;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    return allRead && replayed > 0 ? 0 : 1;
}
