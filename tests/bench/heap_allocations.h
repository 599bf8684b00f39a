#pragma once
// The count of heap allocations that counting_new.h keeps. Include this in
// the other sources of a program that read it; counting_new.h itself goes
// into exactly one.

#include <atomic>

namespace benchsupport {
inline std::atomic<long long> heapAllocations{0};
}
