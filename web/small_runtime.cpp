// explain_web's own allocator, global operator new and delete, libc++'s
// verbose abort, memcpy and memset, in place of the libraries': smaller code
// for the page to load. Only the page's program links this; the other wasm
// programs stay as the libraries build them, as the native ones are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void Abort(const char* message) noexcept
{
    std::fputs(message, stderr);
    std::abort();
}

// The allocator. The C library's (dlmalloc) is a ninth of the page's module;
// this one is a tenth of a kilobyte. A run is one short-lived instance
// whose memory goes with it, so a simple scheme serves: each block is a
// power of two of 16 bytes or more, its size class in a header before it,
// and a freed block waits on its class's list for the next request of that
// class; new blocks come from the end of the heap, which grows a page at a
// time. Blocks are never split or joined: at most twice the memory asked
// for, in exchange for no search and no fragmentation to speak of.
constexpr std::size_t kHeader = 16;  // keeps every block 16-byte aligned, as malloc's are
constexpr int kClasses = 28;         // 16 bytes to 2 GiB
constexpr std::size_t kPage = 65536;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeBlocks[kClasses];
std::uintptr_t heapNext = 0;
std::uintptr_t heapEnd = 0;

// Where the linker ends the program's data and the heap starts.
extern "C" char __heap_base;  // NOLINT(bugprone-reserved-identifier): the linker's name

int ClassOf(std::size_t bytes)
{
    int sizeClass = 0;
    while (sizeClass < kClasses && (std::size_t{16} << sizeClass) < bytes) {
        ++sizeClass;
    }
    return sizeClass;
}

void* FromHeap(std::size_t bytes)
{
    if (heapNext == 0) {
        heapNext = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kHeader - 1) & ~(kHeader - 1);
        heapEnd = __builtin_wasm_memory_size(0) * kPage;
    }
    if (bytes > heapEnd - heapNext) {
        const std::size_t pages = (bytes - (heapEnd - heapNext) + kPage - 1) / kPage;
        if (__builtin_wasm_memory_grow(0, pages) == static_cast<std::size_t>(-1)) {
            return nullptr;
        }
        heapEnd += pages * kPage;
    }
    void* block = reinterpret_cast<void*>(heapNext);
    heapNext += bytes;
    return block;
}

std::size_t Capacity(void* memory)
{
    const int sizeClass = *reinterpret_cast<int*>(static_cast<char*>(memory) - kHeader);
    return (std::size_t{16} << sizeClass) - kHeader;
}

}  // namespace

extern "C" void* malloc(std::size_t size)
{
    if (size > (std::size_t{16} << (kClasses - 1)) - kHeader) {
        return nullptr;
    }
    const int sizeClass = ClassOf(size + kHeader);
    void* block = freeBlocks[sizeClass];
    if (block != nullptr) {
        freeBlocks[sizeClass] = freeBlocks[sizeClass]->next;
    } else if ((block = FromHeap(std::size_t{16} << sizeClass)) == nullptr) {
        return nullptr;
    }
    *static_cast<int*>(block) = sizeClass;
    return static_cast<char*>(block) + kHeader;
}

extern "C" void free(void* memory)
{
    if (memory == nullptr) {
        return;
    }
    auto* block = reinterpret_cast<FreeBlock*>(static_cast<char*>(memory) - kHeader);
    const int sizeClass = *reinterpret_cast<int*>(block);
    block->next = freeBlocks[sizeClass];
    freeBlocks[sizeClass] = block;
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > static_cast<std::size_t>(-1) / size) {
        return nullptr;
    }
    void* memory = malloc(count * size);
    return memory == nullptr ? nullptr : __builtin_memset(memory, 0, count * size);
}

// The rest of the C library's allocator, so that none of it is linked: an
// alignment up to the blocks' own, as nothing here asks for more.
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return alignment <= kHeader ? malloc(size) : nullptr;
}

extern "C" int posix_memalign(void** memory, std::size_t alignment, std::size_t size)
{
    *memory = aligned_alloc(alignment, size);
    return *memory != nullptr ? 0 : 12;  // ENOMEM
}

extern "C" std::size_t malloc_usable_size(void* memory) { return memory == nullptr ? 0 : Capacity(memory); }

extern "C" void* realloc(void* memory, std::size_t size)
{
    if (memory == nullptr) {
        return malloc(size);
    }
    const std::size_t capacity = Capacity(memory);
    if (size <= capacity) {
        return memory;
    }
    void* grown = malloc(size);
    if (grown != nullptr) {
        __builtin_memcpy(grown, memory, capacity);
        free(memory);
    }
    return grown;
}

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

// The C library's own names for the same.
extern "C" void* __libc_malloc(std::size_t size)
{
    return malloc(size);
}  // NOLINT(bugprone-reserved-identifier)
extern "C" void __libc_free(void* memory) { free(memory); }          // NOLINT(bugprone-reserved-identifier)
extern "C" void* __libc_calloc(std::size_t count, std::size_t size)  // NOLINT(bugprone-reserved-identifier)
{
    return calloc(count, size);
}
