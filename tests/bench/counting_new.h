#pragma once
// The heap allocations of a benchmark program, counted by a replaced global
// operator new. Include this header in exactly one source file of a program:
// it defines the replacement.

#include <cstdlib>
#include <malloc.h>
#include <new>

#include "heap_allocations.h"

namespace benchsupport {
inline void countHeld(long long change)
{
    const long long held = heapHeld.fetch_add(change, std::memory_order_relaxed) + change;
    long long peak = heapPeak.load(std::memory_order_relaxed);
    while (held > peak && !heapPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}
} // namespace benchsupport

// Kept out of line: inlined into a container, the replaced pair would look
// mismatched to the compiler.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    benchsupport::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::heapBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        if (benchsupport::trackHeld.load(std::memory_order_relaxed))
            benchsupport::countHeld(static_cast<long long>(malloc_usable_size(p)));
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    if (p != nullptr && benchsupport::trackHeld.load(std::memory_order_relaxed))
        benchsupport::countHeld(-static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
