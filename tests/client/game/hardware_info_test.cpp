// The hardware identification: name tables, the processor's identification
// through a fake instruction, the speed over injected counters and the
// splitting of the graphics driver's texts.

#include "client/hardware_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

// Packs four characters into a register value in memory order. It reads exactly four bytes and
// needs no terminator, so it can be pointed into the middle of a longer text.
std::uint32_t word(const char* four)
{
    std::uint32_t value = 0;
    std::memcpy(&value, four, 4);
    return value;
}

// A fake instruction: a table of leaves, zeros for the rest.
struct FakeCpu {
    std::map<std::uint32_t, platform::CpuidRegisters> leaves;

    void vendor(const char* twelve, std::uint32_t highestBasic)
    {
        // CPUID leaf 0 spreads the vendor over EBX, EDX and ECX in that order, while the fields
        // here run eax, ebx, ecx, edx. For "AuthenticAMD" ebx gets "Auth", edx "enti" and ecx
        // "cAMD", so the last two offsets look swapped.
        leaves[0] = {highestBasic, word(twelve), word(twelve + 8), word(twelve + 4)};
    }
    void brand(const std::string& text)
    {
        std::string padded = text;
        // The brand spans three leaves of 16 bytes. Padding to 48 lets the loop read full
        // registers from a short text.
        padded.resize(48, ' ');
        for (std::uint32_t leaf = 0; leaf < 3; ++leaf) {
            const char* part = padded.data() + leaf * 16;
            leaves[0x80000002u + leaf] = {word(part), word(part + 4), word(part + 8), word(part + 12)};
        }
    }
    CpuidQuery query() const
    {
        // The function keeps a pointer to this object, so the FakeCpu must outlive it. Changes
        // made to leaves later are seen by it too.
        return [this](std::uint32_t leaf) {
            const auto found = leaves.find(leaf);
            return found == leaves.end() ? platform::CpuidRegisters{} : found->second;
        };
    }
};

FakeCpu answerSet(const char* vendor)
{
    FakeCpu cpu;
    cpu.vendor(vendor, 1);
    // Leaf 1 sets SSE3 and SSSE3 in ecx, and FPU, MMX, SSE, SSE2 and HTT in edx. The extended
    // leaves add the 3DNow! bits, 64 KB of level 1 data cache in the top byte of ecx, and 512 KB
    // of level 2 cache in its upper half.
    cpu.leaves[1] = {0, 0, (1u << 0) | (1u << 9),
                     (1u << 0) | (1u << 23) | (1u << 25) | (1u << 26) | (1u << 28)};
    cpu.leaves[0x80000000u] = {0x80000008u, 0, 0, 0};
    cpu.leaves[0x80000001u] = {0, 0, 0, (1u << 31) | (1u << 30) | (1u << 22)};
    cpu.leaves[0x80000005u] = {0, 0, 64u << 24, 0};
    cpu.leaves[0x80000006u] = {0, 0, 512u << 16, 0};
    cpu.brand("AMD Ryzen 5");
    return cpu;
}

// A counter that answers the given values in turn, then repeats the last.
std::function<std::uint64_t()> sequence(std::vector<std::uint64_t> values)
{
    // The position is shared because std::function may be copied: copies then continue one
    // sequence and do not each restart. The list must not be empty, as size() - 1 would wrap.
    auto index = std::make_shared<std::size_t>(0);
    return [values, index] {
        const std::uint64_t value = values[std::min(*index, values.size() - 1)];
        ++*index;
        return value;
    };
}

} // namespace

TEST(HardwareInfo, NameTables)
{
    const std::pair<std::uint32_t, const char*> architectures[] = {
        {0, "x86"}, {5, "ARM"}, {9, "x64"}, {10, "ia32"}, {12, "Unknown"}, {0xFFFF, "Unknown"}};
    for (const auto& [value, name] : architectures)
        EXPECT_EQ(processorArchitectureName(value), name) << value;
    // Numbers without an entry fall back to "Unknown", so the tables are probed both at known
    // values and beside them.
    const std::pair<std::uint32_t, const char*> types[] = {
        {21064, "Alpha 21054"}, {8664, "AMD"}, {586, "Intel Pentium"}, {0, "Unknown"}, {70001, "ARM 7 TDMI"}};
    for (const auto& [value, name] : types)
        EXPECT_EQ(processorTypeName(value), name) << value;
    const std::pair<std::uint32_t, const char*> drives[] = {
        {0, "Unknown Drive"}, {1, "Invalid Drive"}, {3, "Fixed Drive"}, {5, "Optical Drive"}, {7, "Unknown Drive"}};
    for (const auto& [value, name] : drives)
        EXPECT_EQ(driveTypeName(value), name) << value;
}

TEST(HardwareInfo, HexTextAndTextSearch)
{
    // The text has eight upper-case digits whatever the value, filled with zeros on the left.
    EXPECT_EQ(toHexText(10), "0000000A");
    EXPECT_EQ(toHexText(0), "00000000");
    EXPECT_EQ(toHexText(4294967295u), "FFFFFFFF");
    EXPECT_EQ(toHexText(0x1234ABCDu), "1234ABCD");
    // The text sought comes first and the text searched second. The result is a zero-based
    // position, or -1 when there is no match, when either pointer is null or when the sought text
    // is the longer one.
    EXPECT_EQ(findText("lo", "hello"), 3);
    EXPECT_EQ(findText("x", "hello"), -1);
    EXPECT_EQ(findText(nullptr, "hello"), -1);
    EXPECT_EQ(findText("lo", nullptr), -1);
    EXPECT_EQ(findText("", "abc"), 0);
    EXPECT_EQ(findText("abcd", "abc"), -1);
    EXPECT_EQ(findText("abc", "abc"), 0);
}

TEST(HardwareInfo, NativeSystemInformationFromTheMachineName)
{
    struct Row {
        const char* machine;
        std::uint16_t architecture;
        std::uint32_t type;
    } rows[] = {{"x86_64", 9, 8664}, {"i686", 0, 586},  {"i386", 0, 586},     {"armv7l", 5, 0},
                {"aarch64", 12, 0},  {"riscv64", 0xFFFF, 0}, {"", 0xFFFF, 0}, {"i786", 0xFFFF, 0}};
    for (const Row& row : rows) {
        const NativeSystemInfo info = nativeSystemInfoFor(row.machine, 4);
        EXPECT_EQ(info.processorArchitecture, row.architecture) << row.machine;
        EXPECT_EQ(info.processorType, row.type) << row.machine;
        EXPECT_EQ(info.numberOfProcessors, 4u);
    }
    // The real machine's count varies, so only a lower bound can be checked.
    EXPECT_GE(getNativeSystemInfo().numberOfProcessors, 1u);
}

TEST(HardwareInfo, ProcessorInformationThroughAFakeInstruction)
{
    const FakeCpu amd = answerSet("AuthenticAMD");
    const ProcessorInfo fromAmd = queryProcessorInfo(amd.query());
    EXPECT_EQ(fromAmd.vendor, "AuthenticAMD");
    // The vendor decides which bits are listed. SSSE3 is set in the answers but left out for AMD,
    // while the 3DNow! group appears. The Intel case below reverses this and also reports no level
    // 1 size from the same leaves.
    EXPECT_EQ(fromAmd.features, "FPU MMX SSE SSE2 SSE3 HTT 3DNow! Ex3DNow! MmxExt ");
    EXPECT_EQ(fromAmd.level1CacheKilobytes, 64);
    EXPECT_EQ(fromAmd.level2CacheKilobytes, 512);
    EXPECT_EQ(fromAmd.brand, "AMD Ryzen 5");

    FakeCpu intel = answerSet("GenuineIntel");
    intel.leaves[1].ecx |= 1u << 7;
    const ProcessorInfo fromIntel = queryProcessorInfo(intel.query());
    EXPECT_EQ(fromIntel.features, "FPU MMX SSE SSE2 SSE3 SSSE3 EST HTT ");
    EXPECT_EQ(fromIntel.level1CacheKilobytes, 0);
    EXPECT_EQ(fromIntel.level2CacheKilobytes, 512);

    FakeCpu noBasic = answerSet("GenuineIntel");
    // With 0 as the highest basic leaf, leaf 1 must not be used even though the table still holds
    // its feature bits.
    noBasic.vendor("GenuineIntel", 0);
    EXPECT_EQ(queryProcessorInfo(noBasic.query()).features, "");

    FakeCpu shortExtended = answerSet("AuthenticAMD");
    // The brand needs leaves up to 0x80000004, so a limit of 0x80000003 drops it entirely and
    // gives no partial text. The cache leaves lie beyond the limit too, hence the zeros.
    shortExtended.leaves[0x80000000u].eax = 0x80000003u;
    const ProcessorInfo shortInfo = queryProcessorInfo(shortExtended.query());
    EXPECT_EQ(shortInfo.brand, "");
    EXPECT_EQ(shortInfo.level2CacheKilobytes, 0);
    EXPECT_EQ(shortInfo.level1CacheKilobytes, 0);

    FakeCpu padded = answerSet("GenuineIntel");
    padded.brand("   Xeon   ");
    // Blanks are trimmed at the end only; the leading ones stay.
    EXPECT_EQ(queryProcessorInfo(padded.query()).brand, "   Xeon");

    // A brand filling all 48 bytes without a terminator, and an instruction
    // that claims every leaf.
    FakeCpu full = answerSet("GenuineIntel");
    full.brand(std::string(48, 'B'));
    full.leaves[0].eax = 0xFFFFFFFFu;
    full.leaves[0x80000000u].eax = 0xFFFFFFFFu;
    EXPECT_EQ(queryProcessorInfo(full.query()).brand, std::string(48, 'B'));

    // An empty query function yields an empty result; calling it would throw
    // std::bad_function_call.
    EXPECT_EQ(queryProcessorInfo(CpuidQuery()).vendor, "");
    // The real instruction, whatever the machine has, never fails.
    (void)queryProcessorInfo();
}

TEST(HardwareInfo, ProcessorSpeedOverInjectedCounters)
{
    struct Row {
        std::uint64_t stamps;
        std::uint64_t nanoseconds;
        std::uint32_t megahertz;
    } rows[] = {{3000000u, 1000000u, 3000},
                {30000000000u, 10000000000u, 3000},
                // Above 4294 MHz the ticks per second pass 32 bits.
                {5000000u, 1000000u, 5000},
                {3000000u, 0, 0}};
    for (const Row& row : rows) {
        SpeedCounters counters;
        // Both counters start away from 0, so the result is right only if differences are used.
        counters.timeStamp = sequence({1000, 1000 + row.stamps});
        counters.counter = sequence({5000, 5000 + row.nanoseconds});
        EXPECT_EQ(measureProcessorSpeed(counters), row.megahertz) << row.stamps;
    }
    SpeedCounters backwards;
    // The stamp runs backwards here. Unsigned subtraction would wrap to a huge tick count, so the
    // expected speed is 0.
    backwards.timeStamp = sequence({5000, 1000});
    backwards.counter = sequence({0, 1000000});
    EXPECT_EQ(measureProcessorSpeed(backwards), 0u);
}

TEST(HardwareInfo, GraphicsTextsAreSplitAtBlanks)
{
    // A null text is stored as an empty one, and runs of blanks, including those at both ends,
    // produce no empty entries.
    setGraphicsInfo("Mesa", nullptr, "4.5 Mesa", "  GL_A  GL_B GL_C   ");
    EXPECT_EQ(graphicsVendor, "Mesa");
    EXPECT_EQ(graphicsRenderer, "");
    EXPECT_EQ(graphicsVersion, "4.5 Mesa");
    EXPECT_EQ(graphicsExtensions, (std::vector<std::string>{"GL_A", "GL_B", "GL_C"}));
    // The long list shows that 8000 names are kept without being cut short.
    std::string many;
    for (int index = 0; index < 8000; ++index)
        many += "GL_EXT" + std::to_string(index) + " ";
    setGraphicsInfo(nullptr, nullptr, nullptr, many.c_str());
    EXPECT_EQ(graphicsExtensions.size(), 8000u);
    // The graphics texts are globals, so they are cleared to keep them out of later tests.
    resetGraphicsInfoForTesting();
    EXPECT_TRUE(graphicsExtensions.empty());
    EXPECT_EQ(graphicsVendor, "");
}
