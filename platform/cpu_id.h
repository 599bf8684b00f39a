#pragma once
// The processor-identification instruction and the time-stamp counter, where
// the machine has them (x86 and x86-64). Elsewhere cpuidSupported() is false,
// every leaf reads as zeros and the counter reads 0.

#include <cstdint>

namespace platform {

struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

bool cpuidSupported();
// The registers of one leaf (sub-leaf 0).
CpuidRegisters cpuid(std::uint32_t leaf);
// The processor's time-stamp counter.
std::uint64_t readTimeStampCounter();
// The steady clock in nanoseconds, the counter that times the time-stamp
// counter (its frequency is 10^9).
std::uint64_t steadyNanoseconds();

} // namespace platform
