/*
 * Gathers facts about the graphics driver, the processor and the machine, and turns numeric codes
 * into readable names. captureGraphicsInfo asks the driver once, stores the answers in the
 * graphics globals through setGraphicsInfo and hands a summary with the desktop mode to the
 * platform layer. The processor functions come in pairs: the one without arguments picks the real
 * platform calls, the other works on whatever it is given, so it can be run with prepared values.
 */
#include "client/hardware_info.h"

#include "platform/system_counters.h"
#include "platform/wide.h"
#include "platform/wmi_provider.h"
#include "platform/x11_display.h"

#include <SFML/Window/Context.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <sys/utsname.h>

#include <cstring>

namespace CVAClient {

std::string graphicsVendor;
std::string graphicsRenderer;
std::string graphicsVersion;
std::vector<std::string> graphicsExtensions;

namespace {

// Set once a capture starts. A call without a display leaves it false, so a later call tries
// again.
bool graphicsCaptured = false;

std::string textOf(const char* text)
{
    return text ? std::string(text) : std::string();
}

bool bit(std::uint32_t value, int index)
{
    return ((value >> index) & 1u) != 0;
}

} // namespace

// Replaces all four values; a null argument becomes an empty one. The extension text is cut at
// blanks, and neighbouring blanks give no empty names: "A  B " yields "A" and "B".
void setGraphicsInfo(const char* vendor, const char* renderer, const char* version, const char* extensions)
{
    graphicsVendor = textOf(vendor);
    graphicsRenderer = textOf(renderer);
    graphicsVersion = textOf(version);
    graphicsExtensions.clear();
    const std::string all = textOf(extensions);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(' ', start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start)
            graphicsExtensions.push_back(all.substr(start, end - start));
        start = end + 1;
    }
}

void captureGraphicsInfo()
{
    // SFML aborts the process when it cannot reach a display, so nothing is
    // asked without one; the values then stay empty.
    if (graphicsCaptured || !platform::canOpenX11Display())
        return;
    graphicsCaptured = true;
    {
        // glGetString answers only while a context is current on this thread, which this object
        // provides until the block ends. The returned text belongs to the driver, so
        // setGraphicsInfo has to copy it inside the block.
        sf::Context context;
        using GetString = const unsigned char* (*)(unsigned int);
        const auto getString = reinterpret_cast<GetString>(sf::Context::getFunction("glGetString"));
        const auto ask = [getString](unsigned int name) {
            return getString ? reinterpret_cast<const char*>(getString(name)) : nullptr;
        };
        setGraphicsInfo(ask(0x1F00), ask(0x1F01), ask(0x1F02), ask(0x1F03));
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    platform::DisplayFacts facts;
    facts.renderer = platform::widen(graphicsRenderer);
    facts.version = platform::widen(graphicsVersion);
    facts.width = desktop.width;
    facts.height = desktop.height;
    facts.bitsPerPixel = desktop.bitsPerPixel;
    facts.refreshRate = platform::desktopRefreshRate();
    platform::setDisplayFacts(facts);
}

void resetGraphicsInfoForTesting()
{
    graphicsCaptured = false;
    setGraphicsInfo(nullptr, nullptr, nullptr, nullptr);
}

// Maps a machine name to the codes that processorArchitectureName and processorTypeName read:
// "i686" passes the test for 'i', a digit from 3 to 6 and "86", and gives 0 and 586, hence "x86"
// and "Intel Pentium". The ARM branches set no processor type. An unknown name, or the empty one
// after a failed uname, leaves both codes at the defaults of NativeSystemInfo.
NativeSystemInfo nativeSystemInfoFor(const std::string& machine, std::uint32_t processors)
{
    NativeSystemInfo info;
    info.numberOfProcessors = processors;
    if (machine == "x86_64") {
        info.processorArchitecture = 9;
        info.processorType = 8664;
    } else if (machine.size() == 4 && machine[0] == 'i' && machine[1] >= '3' && machine[1] <= '6' &&
               machine.compare(2, 2, "86") == 0) {
        info.processorArchitecture = 0;
        info.processorType = 586;
    } else if (machine.rfind("armv7", 0) == 0) {
        info.processorArchitecture = 5;
    } else if (machine == "aarch64") {
        info.processorArchitecture = 12;
    }
    return info;
}

NativeSystemInfo getNativeSystemInfo()
{
    utsname names{};
    const std::string machine = uname(&names) == 0 ? std::string(names.machine) : std::string();
    return nativeSystemInfoFor(machine, platform::processorCount());
}

// The code is the index, so the order of the names is fixed. The table ends at 10; anything higher
// gives "Unknown".
std::string processorArchitectureName(std::uint32_t architecture)
{
    static const char* const names[] = {"x86", "MIPS", "Alpha", "PPC",  "SHx", "ARM",
                                        "ia64", "Alpha 64", "MSIL", "x64", "ia32"};
    return architecture < std::size(names) ? names[architecture] : "Unknown";
}

std::string processorTypeName(std::uint32_t type)
{
    switch (type) {
    case 103: return "SHx SH3";
    case 104: return "SHx SH4";
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 601: return "PowerPC 601";
    case 603: return "PowerPC 603";
    case 604: return "PowerPC 604";
    case 620: return "PowerPC 620";
    case 821: return "Motorola 821";
    case 1824: return "ARM 720";
    case 2080: return "ARM 820";
    case 2200: return "Intel Itanium 64";
    case 2336: return "ARM 920";
    case 2577: return "StrongARM";
    case 4000: return "MIPS R4000";
    case 8664: return "AMD";
    case 10003: return "Hitachi SH3";
    case 10004: return "Hitachi SH3E";
    case 10005: return "Hitachi SH4";
    case 18767: return "MSIL";
    case 21064: return "Alpha 21054";
    case 70001: return "ARM 7 TDMI";
    default: return "Unknown";
    }
}

std::string driveTypeName(std::uint32_t type)
{
    switch (type) {
    case 1: return "Invalid Drive";
    case 2: return "Removable Drive";
    case 3: return "Fixed Drive";
    case 4: return "Network Drive";
    case 5: return "Optical Drive";
    case 6: return "RAM Drive";
    default: return "Unknown Drive";
    }
}

// Leaves 0 and 0x80000000 report the highest basic and extended leaf, and every further leaf is
// read only after a check against these, since a leaf beyond the limit does not return the data
// expected here. Fields whose leaf is not reached keep their defaults, as do all of them when the
// function is empty.
ProcessorInfo queryProcessorInfo(const CpuidQuery& cpuid)
{
    ProcessorInfo info;
    if (!cpuid)
        return info;

    const platform::CpuidRegisters leaf0 = cpuid(0);
    const std::uint32_t highestBasic = leaf0.eax;
    char vendor[13] = {};
    // The vendor text lies in EBX, EDX, ECX, in that order, unlike the brand below: "Genu",
    // "ineI", "ntel".
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    info.vendor = vendor; // stops at a zero byte; the 13th is always one
    const int kind = info.vendor == "AuthenticAMD" ? 1 : info.vendor == "GenuineIntel" ? 2 : 0;

    const std::uint32_t highestExtended = cpuid(0x80000000u).eax;
    if (highestExtended >= 0x80000004u) {
        // Three leaves of 16 bytes fill 48; the 49th byte stays zero and ends the text.
        char brand[49] = {};
        for (std::uint32_t leaf = 0; leaf < 3; ++leaf) {
            const platform::CpuidRegisters part = cpuid(0x80000002u + leaf);
            std::memcpy(brand + leaf * 16, &part.eax, 4);
            std::memcpy(brand + leaf * 16 + 4, &part.ebx, 4);
            std::memcpy(brand + leaf * 16 + 8, &part.ecx, 4);
            std::memcpy(brand + leaf * 16 + 12, &part.edx, 4);
        }
        info.brand = brand;
        while (!info.brand.empty() && info.brand.back() == ' ')
            info.brand.pop_back();
    }

    if (highestBasic >= 1) {
        const platform::CpuidRegisters leaf1 = cpuid(1);
        if (bit(leaf1.edx, 0))
            info.features += "FPU ";
        if (bit(leaf1.edx, 23))
            info.features += "MMX ";
        if (bit(leaf1.edx, 25))
            info.features += "SSE ";
        if (bit(leaf1.edx, 26))
            info.features += "SSE2 ";
        if (bit(leaf1.ecx, 0))
            info.features += "SSE3 ";
        // Listed for Intel only: on another vendor the absence of these two names says nothing
        // about the processor.
        if (kind == 2) {
            if (bit(leaf1.ecx, 9))
                info.features += "SSSE3 ";
            if (bit(leaf1.ecx, 7))
                info.features += "EST ";
        }
        if (bit(leaf1.edx, 28))
            info.features += "HTT ";
    }

    if (kind == 1 && highestExtended >= 0x80000001u) {
        const platform::CpuidRegisters extended = cpuid(0x80000001u);
        if (bit(extended.edx, 31))
            info.features += "3DNow! ";
        if (bit(extended.edx, 30))
            info.features += "Ex3DNow! ";
        if (bit(extended.edx, 22))
            info.features += "MmxExt ";
        // The top byte of ECX is the level 1 data cache in kilobytes: 0x20080140 >> 24 is 0x20, or
        // 32.
        if (highestExtended >= 0x80000005u)
            info.level1CacheKilobytes = static_cast<std::int32_t>(cpuid(0x80000005u).ecx >> 24);
    }
    // Read for every vendor, unlike level 1. The upper half of ECX is the size: 0x02006140 >> 16
    // is 0x0200, or 512 KB.
    if (highestExtended >= 0x80000006u)
        info.level2CacheKilobytes = static_cast<std::int32_t>(cpuid(0x80000006u).ecx >> 16);
    return info;
}

ProcessorInfo queryProcessorInfo()
{
    if (!platform::cpuidSupported())
        return {};
    return queryProcessorInfo([](std::uint32_t leaf) { return platform::cpuid(leaf); });
}

// Speed in MHz, or 0 when it cannot be measured: the time-stamp ticks of a busy loop, divided by
// the time the other counter saw. With 3,000,000 ticks over 1,000,000 counter units at a frequency
// of 10^9, the product 3*10^15 divided by 10^6 gives 3*10^9 ticks per second, so 3000.
std::uint32_t measureProcessorSpeed(const SpeedCounters& counters)
{
    if (!counters.timeStamp || !counters.counter)
        return 0;
    // The counter is read first and last, so its span encloses the time-stamp span, and the cost
    // of the calls makes the result slightly low rather than high.
    const std::uint64_t counterStart = counters.counter();
    const std::uint64_t stampStart = counters.timeStamp();
    // A volatile counter: the compiler may not drop the loop.
    volatile std::uint32_t step = 0;
    while (step < 1000000u) {
        const std::uint32_t next = step + 1;
        step = next;
    }
    const std::uint64_t stampEnd = counters.timeStamp();
    const std::uint64_t counterEnd = counters.counter();
    // A counter that did not move divided by zero (the client ended on
    // SIGFPE); a time-stamp counter that went back gave a huge speed.
    if (counterEnd <= counterStart || stampEnd < stampStart)
        return 0;
    // 128 bits: a 3 GHz counter times 10^9 passes 64 bits after six seconds.
    const unsigned __int128 product =
        static_cast<unsigned __int128>(stampEnd - stampStart) * counters.frequency;
    // Multiplying before dividing keeps the fraction that a whole-number quotient would lose. A
    // tiny counter span can push the result past 64 bits, hence the clip below.
    const unsigned __int128 ticks = product / (counterEnd - counterStart);
    const std::uint64_t clipped = ticks > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(ticks);
    // The ticks per second are divided down to MHz before they are narrowed:
    // narrowed first to 32 bits, a clock above 4294 MHz wrapped, and the
    // report gave a 5000 MHz processor as 705 MHz.
    return static_cast<std::uint32_t>(clipped / 1000000u);
}

std::uint32_t measureProcessorSpeed()
{
    // frequency keeps the default of SpeedCounters, which has to be 10^9 per second to match a
    // counter in nanoseconds.
    SpeedCounters counters;
    counters.timeStamp = platform::readTimeStampCounter;
    counters.counter = platform::steadyNanoseconds;
    return measureProcessorSpeed(counters);
}

// Gives eight digits for every value, highest first: the shift runs from 28 down to 0, so 0x1A2B
// becomes "00001A2B".
std::string toHexText(std::uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int nibble = 0; nibble < 8; ++nibble)
        text[static_cast<std::size_t>(nibble)] = digits[(value >> (28 - 4 * nibble)) & 0xFu];
    return text;
}

// Byte offset of the first match, case-sensitive, or -1 for no match or a null argument. "lo" in
// "hello" gives 3; an empty pattern matches at 0.
std::int32_t findText(const char* pattern, const char* text)
{
    if (!pattern || !text)
        return -1;
    const std::size_t patternLength = std::strlen(pattern);
    const std::size_t textLength = std::strlen(text);
    if (patternLength > textLength)
        return -1;
    for (std::size_t start = 0; start + patternLength <= textLength; ++start)
        if (std::memcmp(text + start, pattern, patternLength) == 0)
            return static_cast<std::int32_t>(start);
    return -1;
}

} // namespace CVAClient
