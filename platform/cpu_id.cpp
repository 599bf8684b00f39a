#include "platform/cpu_id.h"

#include <chrono>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define PLATFORM_HAS_CPUID 1
#else
#define PLATFORM_HAS_CPUID 0
#endif

namespace platform {

bool cpuidSupported()
{
#if PLATFORM_HAS_CPUID
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

CpuidRegisters cpuid(std::uint32_t leaf)
{
    CpuidRegisters registers;
#if PLATFORM_HAS_CPUID
    // The leaf is asked as given: the callers check the highest leaf first,
    // as the instruction answers an unsupported leaf with another's data.
    __cpuid_count(leaf, 0, registers.eax, registers.ebx, registers.ecx, registers.edx);
#else
    (void)leaf;
#endif
    return registers;
}

std::uint64_t readTimeStampCounter()
{
#if PLATFORM_HAS_CPUID
    return __rdtsc();
#else
    return 0;
#endif
}

std::uint64_t steadyNanoseconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace platform
