// getenv: MSVC's C runtime would have the test read its one variable with an
// allocating _dupenv_s instead.
#if defined(_MSC_VER)
#define _CRT_SECURE_NO_WARNINGS
#endif

#include "replaced_new.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

// Read at the first allocation; getenv allocates nothing.
std::size_t FailingAllocation() noexcept
{
    static const std::size_t failing = [] {
        const char* number = std::getenv("SLICE_FAIL_ALLOCATION");
        return number != nullptr ? static_cast<std::size_t>(std::strtoull(number, nullptr, 10)) : 0;
    }();
    return failing;
}

void* Allocate(std::size_t size)
{
    const bool fails = ++allocations == FailingAllocation();
    for (;;) {
        void* const block = fails ? nullptr : std::malloc(size == 0 ? 1 : size);
        if (block != nullptr) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

}  // namespace

std::size_t AllocationCount() noexcept { return allocations; }

// The other forms the standard library's defaults would route here anyway;
// replaced too, so that no compiler's runtime can bypass the count. Nothing in
// the programs is over-aligned, so the aligned forms are left as they are.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }
