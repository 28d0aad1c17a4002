// explain_web's own global operator new and delete and libc++'s verbose
// abort, in place of the library's: theirs report a failure through
// printf, which is then the largest code in the page's module. Only the
// page's program links this; the other wasm programs stay as the library
// builds them, as the native ones are.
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
// retry; with none, an allocation that fails ends the program, as the
// library's does when exceptions are off.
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
