// The memory texts: whatever meminfo and the process status hold, the status
// exists only with a MemTotal, its load is a percentage, and nothing free is
// larger than what there is (the sums stop at the largest value).

#include "fuzz/fuzz_support.h"
#include "platform/memory_status.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    // The first line is the process status, the rest meminfo.
    const std::string text = fuzzsupport::text(data, size);
    const std::size_t split = text.find('\n');
    const std::string status = split == std::string::npos ? text : text.substr(0, split);
    const std::string meminfo = split == std::string::npos ? std::string() : text.substr(split + 1);

    const platform::MemoryInfo info = platform::parseMemInfo(meminfo);
    const std::uint64_t processSize = platform::parseVmSize(status);
    platform::MemoryStatus out;
    const bool answered = platform::memoryStatusFrom(info, processSize, std::uint64_t{1} << 47, out);
    if (answered != (info.hasTotal && info.total != 0))
        std::abort();
    if (!answered)
        return 0;
    if (out.memoryLoad > 100 || out.totalPhysical != info.total || out.availableVirtual > out.totalVirtual)
        std::abort();
    if (out.availablePageFile < out.availablePhysical || out.availableExtendedVirtual != 0)
        std::abort();
    return 0;
}
