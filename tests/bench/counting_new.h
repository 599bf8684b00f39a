#pragma once
// The heap allocations of a benchmark program, counted by a replaced global
// operator new. Include this header in exactly one source file of a program:
// it defines the replacement.

#include <cstdlib>
#include <new>

#include "heap_allocations.h"

// Kept out of line: inlined into a container, the replaced pair would look
// mismatched to the compiler.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    benchsupport::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
