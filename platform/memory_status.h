#pragma once
// The machine's memory status in the shape of the Windows memory-status
// record: a load in percent and the physical, paging, virtual and extended
// sizes in bytes. Read fresh from /proc (below platform::systemRoot()) on
// every call; the parsers take the file texts, so fixtures can check them.

#include "platform/system_counters.h"

#include <cstdint>
#include <string_view>

namespace platform {

struct MemoryStatus {
    std::uint32_t memoryLoad = 0;
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availablePageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
    std::uint64_t availableExtendedVirtual = 0;
};

// The "VmSize" line of /proc/self/status in bytes; 0 when it has none.
std::uint64_t parseVmSize(std::string_view statusText);

// The record from the meminfo figures, the process's address-space use and
// the size of the user address space. False, with out untouched, when
// meminfo has no MemTotal (or it is 0).
//   load     (MemTotal - MemAvailable) * 100 / MemTotal, 0 when more is
//            available than there is;
//   physical MemTotal and MemAvailable;
//   paging   MemTotal + SwapTotal, and MemAvailable + SwapFree;
//   virtual  the address space, and that less the process's use;
//   extended 0.
// Sums stop at the largest value instead of wrapping round.
bool memoryStatusFrom(const MemoryInfo& info, std::uint64_t processVirtualBytes, std::uint64_t addressSpace,
                      MemoryStatus& out);

// The user address space of a process of this build: 2^47 - 4096 on x86-64,
// 0 (unknown) elsewhere.
std::uint64_t userAddressSpace();

// memoryStatusFrom over proc/meminfo and proc/self/status.
bool queryMemoryStatus(MemoryStatus& out);

} // namespace platform
