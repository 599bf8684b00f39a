/*
 * Builds a memory status record from the meminfo figures and the process's own status text. The
 * query reads both and hands them to a pure calculation, which fills a local record and copies it
 * out only on success. Arithmetic that could overflow saturates, and differences that would go
 * negative become 0.
 */
#include "platform/memory_status.h"

#include "platform/system_files.h"

#include <string>

namespace platform {

namespace {

std::uint64_t sumOrMost(std::uint64_t a, std::uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::uint64_t parseVmSize(std::string_view statusText)
{
    constexpr std::string_view key = "VmSize:";
    std::size_t at = 0;
    while (at < statusText.size()) {
        std::size_t end = statusText.find('\n', at);
        if (end == std::string_view::npos)
            end = statusText.size();
        std::string_view line = statusText.substr(at, end - at);
        // Moves past the line before it is examined, so the continue below cannot loop on the same
        // one.
        at = end + 1;
        if (line.substr(0, key.size()) != key)
            continue;
        line.remove_prefix(key.size());
        std::size_t pos = 0;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        std::uint64_t value = 0;
        bool digits = false;
        for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
            digits = true;
            const std::uint64_t digit = static_cast<std::uint64_t>(line[pos] - '0');
            // Tests before multiplying, since the product could wrap; once at the maximum, the
            // value stays there for all further digits.
            value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
        }
        if (!digits)
            return 0;
        const std::string_view unit = line.substr(pos);
        // Without a kB unit the number is taken as bytes; "VmSize: 2048 kB" gives 2048 * 1024 =
        // 2097152.
        if (unit.find("kB") == std::string_view::npos)
            return value;
        return value > UINT64_MAX / 1024 ? UINT64_MAX : value * 1024;
    }
    return 0;
}

bool memoryStatusFrom(const MemoryInfo& info, std::uint64_t processVirtualBytes, std::uint64_t addressSpace,
                      MemoryStatus& out)
{
    if (!info.hasTotal || info.total == 0)
        return false;
    MemoryStatus status;
    const std::uint64_t available = info.hasAvailable ? info.available : 0;
    if (available < info.total) {
        // 128 bits keep used * 100 from wrapping. With a total of 8000 and 2000 available, the
        // load is 6000 * 100 / 8000 = 75.
        const unsigned __int128 used = info.total - available;
        status.memoryLoad = static_cast<std::uint32_t>(used * 100 / info.total);
    }
    status.totalPhysical = info.total;
    status.availablePhysical = available;
    status.totalPageFile = info.commitTotal();
    status.availablePageFile = sumOrMost(available, info.hasSwapFree ? info.swapFree : 0);
    status.totalVirtual = addressSpace;
    // An address space of 0 (unknown) also ends up here as 0 rather than wrapping.
    status.availableVirtual = addressSpace > processVirtualBytes ? addressSpace - processVirtualBytes : 0;
    status.availableExtendedVirtual = 0;
    out = status;
    return true;
}

std::uint64_t userAddressSpace()
{
#if defined(__x86_64__)
    return (std::uint64_t{1} << 47) - 4096;
#else
    return 0;
#endif
}

bool queryMemoryStatus(MemoryStatus& out)
{
    std::string status;
    // An unreadable status file counts as no use, so the query still succeeds.
    const std::uint64_t processVirtual =
        readSystemFile(systemPath("/proc/self/status"), status) ? parseVmSize(status) : 0;
    return memoryStatusFrom(readMemInfo(), processVirtual, userAddressSpace(), out);
}

} // namespace platform
