// explain_web's own global operator new and delete, libc++'s verbose abort,
// memcpy and memset, in place of the libraries': smaller code for the page
// to load. Only the page's program links this; the other wasm programs stay
// as the libraries build them, as the native ones are.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void Abort(const char* message) noexcept
{
    std::fputs(message, stderr);
    std::abort();
}

}  // namespace

// As the standard asks: the new handler, where one is set, runs before each
// retry (explain_web sets the project's, InstallOutOfMemoryExit, which ends
// the program as slice_explain ends); with none, an allocation that fails
// ends the program, as the library's does when exceptions are off.
void* operator new(std::size_t size)
{
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            return memory;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            Abort("explain_web: out of memory\n");
        }
        handler();
    }
}

void operator delete(void* memory) noexcept { std::free(memory); }

// What the library calls when it gives up (libc++ lets a program replace
// it): its message as written, the details left in their printf places.
[[noreturn]] void std::__libcpp_verbose_abort(const char* format, ...) noexcept
{
    std::fputs("explain_web: ", stderr);
    std::fputs(format, stderr);
    Abort("\n");
}

// The C library's copy and fill loop a word at a time, in code the page
// would load; the engine's memory.copy and memory.fill do each in one
// instruction (memory.copy also where the ranges overlap). Without bulk
// memory, these builtins would call the very functions they define.
#ifndef __wasm_bulk_memory__
#error "memcpy and memset here need wasm's bulk memory instructions"
#endif

extern "C" void* memcpy(void* to, const void* from, std::size_t size)
{
    return __builtin_memmove(to, from, size);
}

extern "C" void* memset(void* to, int byte, std::size_t size) { return __builtin_memset(to, byte, size); }
