#pragma once
// Processor and memory figures of this machine, read fresh from /proc (below
// platform::systemRoot()) on every call. The parsers take the file texts, so
// they can be checked on fixtures. A missing file or field gives 0.

#include <cstdint>
#include <string_view>

namespace platform {

// The fields of /proc/meminfo that the figures use, in bytes.
struct MemoryInfo {
    std::uint64_t total = 0;     // MemTotal
    std::uint64_t available = 0; // MemAvailable
    std::uint64_t swapTotal = 0; // SwapTotal
    std::uint64_t swapFree = 0;  // SwapFree
    bool hasTotal = false;
    bool hasAvailable = false;
    bool hasSwapTotal = false;
    bool hasSwapFree = false;

    // Physical memory: MemTotal, and MemTotal - MemAvailable.
    std::uint64_t physicalTotal() const;
    std::uint64_t physicalUsed() const;
    // Commit memory: MemTotal + SwapTotal, and that - (MemAvailable + SwapFree).
    std::uint64_t commitTotal() const;
    std::uint64_t commitUsed() const;
};

MemoryInfo parseMemInfo(std::string_view text);
MemoryInfo readMemInfo();

// The "cpu" line of /proc/stat in clock ticks: busy is user + nice + system
// + irq + softirq + steal, total adds idle and iowait.
struct CpuSample {
    std::uint64_t busy = 0;
    std::uint64_t total = 0;
};

// False when the text has no usable "cpu" line.
bool parseCpuSample(std::string_view statText, CpuSample& out);
bool readCpuSample(CpuSample& out);
// The busy share between two samples in percent; 0 when no time passed.
double cpuUsagePercent(const CpuSample& before, const CpuSample& after);

// The resident and data sizes of /proc/self/statm, in bytes.
struct ProcessMemory {
    std::uint64_t resident = 0;
    std::uint64_t data = 0;
};

ProcessMemory parseStatm(std::string_view text, std::uint64_t pageSize);
ProcessMemory readProcessMemory();

// sysconf(_SC_NPROCESSORS_ONLN), at least 1.
std::uint32_t processorCount();
// User plus system time of this process (getrusage), in microseconds.
std::uint64_t processCpuMicroseconds();

} // namespace platform
