#pragma once
// The count of heap allocations that counting_new.h keeps, and the bytes
// they asked for. Include this in the other sources of a program that read
// it; counting_new.h itself goes into exactly one.

#include <atomic>
#include <cstddef>

namespace benchsupport {
inline std::atomic<long long> heapAllocations{0};
// The bytes every allocation so far asked for, added up.
inline std::atomic<long long> heapBytes{0};
// While trackHeld is on: the bytes held now (as the allocator counts them,
// changes since it was turned on), and the most held since the last
// resetHeapPeak. Off by default, as it costs a look-up per allocation.
inline std::atomic<bool> trackHeld{false};
inline std::atomic<long long> heapHeld{0};
inline std::atomic<long long> heapPeak{0};

inline void resetHeapPeak() { heapPeak.store(heapHeld.load(std::memory_order_relaxed), std::memory_order_relaxed); }
} // namespace benchsupport
