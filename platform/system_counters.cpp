/*
 * Turns the texts of /proc files and a few system calls into memory and processor figures. The
 * read functions load a file and pass its text to the matching parse function; the parsers share
 * one line splitter and one number scanner. Memory fields carry a flag for having been seen, which
 * the MemoryInfo methods check before they combine fields. Processor load needs two samples taken
 * some time apart, which cpuUsagePercent then compares.
 */
#include "platform/system_counters.h"

#include "platform/system_files.h"

#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Moves rest past the line it returns. Without a line feed the whole rest is the line and rest
// becomes empty, so loops that run until it is empty come to an end.
std::string_view nextLine(std::string_view& rest)
{
    const std::size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    return line;
}

// Sums and products of file values stop at the largest value instead of
// wrapping round.
std::uint64_t saturatedSum(std::uint64_t a, std::uint64_t b)
{
    // The test comes before the addition, because a wrapped sum could no longer be told from a
    // valid one.
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b)
{
    // b is tested first, which keeps the division from dividing by zero.
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// The unsigned decimal numbers of a text, in order, up to the first word
// that is not one.
std::vector<std::uint64_t> numbers(std::string_view text)
{
    std::vector<std::uint64_t> out;
    std::size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(" \t\r", pos);
        if (pos == std::string_view::npos || text[pos] < '0' || text[pos] > '9')
            return out;
        std::uint64_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // A number too long for 64 bits stays at or near the largest value and does not come
            // out small.
            value = saturatedSum(saturatedProduct(value, 10), static_cast<std::uint64_t>(text[pos] - '0'));
            ++pos;
        }
        // A number that runs straight into another character, such as 12kB, is dropped and ends
        // the scan; "12 kB" gives 12 and stops at the k.
        if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r')
            return out;
        out.push_back(value);
    }
}

std::uint64_t minusOrZero(std::uint64_t a, std::uint64_t b)
{
    // An unsigned difference would wrap to a huge figure when b is the larger one.
    return a > b ? a - b : 0;
}

} // namespace

std::uint64_t MemoryInfo::physicalTotal() const
{
    return hasTotal ? total : 0;
}

std::uint64_t MemoryInfo::physicalUsed() const
{
    // Both fields are needed: with MemAvailable absent, its default of 0 would make all memory
    // look used.
    return hasTotal && hasAvailable ? minusOrZero(total, available) : 0;
}

std::uint64_t MemoryInfo::commitTotal() const
{
    return hasTotal && hasSwapTotal ? saturatedSum(total, swapTotal) : 0;
}

std::uint64_t MemoryInfo::commitUsed() const
{
    // An absent field leaves a 0 behind that would distort the difference, so one gap makes the
    // whole figure 0.
    if (!hasTotal || !hasSwapTotal || !hasAvailable || !hasSwapFree)
        return 0;
    return minusOrZero(saturatedSum(total, swapTotal), saturatedSum(available, swapFree));
}

MemoryInfo parseMemInfo(std::string_view text)
{
    MemoryInfo info;
    while (!text.empty()) {
        const std::string_view line = nextLine(text);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view field = line.substr(0, colon);
        const std::vector<std::uint64_t> value = numbers(line.substr(colon + 1));
        // A field without a number keeps its flag false, which tells it apart from a field that is
        // really 0.
        if (value.empty())
            continue;
        // Values are in kB unless a line says otherwise.
        const std::uint64_t bytes =
            saturatedProduct(value[0], line.find(" kB") != std::string_view::npos ? 1024 : 1);
        // For "MemTotal: 16384 kB" the value is 16384 and the factor 1024, so 16777216 bytes are
        // stored. If a field comes twice, the later line wins.
        if (field == "MemTotal") {
            info.total = bytes;
            info.hasTotal = true;
        } else if (field == "MemAvailable") {
            info.available = bytes;
            info.hasAvailable = true;
        } else if (field == "SwapTotal") {
            info.swapTotal = bytes;
            info.hasSwapTotal = true;
        } else if (field == "SwapFree") {
            info.swapFree = bytes;
            info.hasSwapFree = true;
        }
    }
    return info;
}

MemoryInfo readMemInfo()
{
    std::string text;
    if (!readSystemFile(systemPath("/proc/meminfo"), text))
        return MemoryInfo();
    return parseMemInfo(text);
}

bool parseCpuSample(std::string_view statText, CpuSample& out)
{
    while (!statText.empty()) {
        const std::string_view line = nextLine(statText);
        // The blank after cpu matters: it picks the line for the whole machine and passes over
        // cpu0, cpu1 and so on.
        if (line.size() < 4 || line.substr(0, 4) != "cpu ")
            continue;
        const std::vector<std::uint64_t> f = numbers(line.substr(4));
        // The figures up to idle must be there; out is left untouched when they are not.
        if (f.size() < 4)
            return false;
        // Figures after idle may be absent and then count as 0.
        auto field = [&](std::size_t i) { return i < f.size() ? f[i] : 0; };
        // user nice system idle iowait irq softirq steal
        out.busy = field(0) + field(1) + field(2) + field(5) + field(6) + field(7);
        out.total = out.busy + field(3) + field(4);
        return true;
    }
    return false;
}

bool readCpuSample(CpuSample& out)
{
    std::string text;
    return readSystemFile(systemPath("/proc/stat"), text) && parseCpuSample(text, out);
}

double cpuUsagePercent(const CpuSample& before, const CpuSample& after)
{
    // Besides equal samples this catches a total that went backwards, where the difference used as
    // divisor below would wrap.
    if (after.total <= before.total)
        return 0.0;
    const std::uint64_t busy = minusOrZero(after.busy, before.busy);
    // With busy going from 100 to 150 and total from 400 to 600, this is 50 / 200 * 100 = 25
    // percent.
    return static_cast<double>(busy) / static_cast<double>(after.total - before.total) * 100.0;
}

ProcessMemory parseStatm(std::string_view text, std::uint64_t pageSize)
{
    // size resident shared text lib data dt
    const std::vector<std::uint64_t> f = numbers(text);
    ProcessMemory memory;
    // The data size is the sixth figure, so a shorter line leaves both sizes at 0.
    if (f.size() >= 6) {
        // The file counts in pages: 250 pages of 4096 bytes are 1024000 bytes.
        memory.resident = saturatedProduct(f[1], pageSize);
        memory.data = saturatedProduct(f[5], pageSize);
    }
    return memory;
}

ProcessMemory readProcessMemory()
{
    std::string text;
    if (!readSystemFile(systemPath("/proc/self/statm"), text))
        return ProcessMemory();
    // sysconf gives -1 on failure, which must not reach the unsigned page size; 4096 is used then.
    const long page = ::sysconf(_SC_PAGESIZE);
    return parseStatm(text, page > 0 ? static_cast<std::uint64_t>(page) : 4096);
}

std::uint32_t processorCount()
{
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<std::uint32_t>(count) : 1;
}

std::uint64_t processCpuMicroseconds()
{
    struct rusage usage;
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    auto micros = [](const timeval& t) {
        // The time comes as whole seconds plus a rest in microseconds: 2 and 500000 give 2500000.
        return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

} // namespace platform
