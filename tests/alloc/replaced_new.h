#ifndef TESTS_ALLOC_REPLACED_NEW_H
#define TESTS_ALLOC_REPLACED_NEW_H

#include <cstddef>

// A test program that links the replaced_new object library has its operator
// new and delete replaced for the whole program: every allocation is counted,
// and the one the environment variable SLICE_FAIL_ALLOCATION numbers (from 1)
// fails as an allocation does when memory has run out, for good: the new
// handler is called until it ends the program, and with none installed
// std::bad_alloc is thrown, as the standard operator new does.

// The allocations the program has made so far.
[[nodiscard]] std::size_t AllocationCount() noexcept;

#endif
