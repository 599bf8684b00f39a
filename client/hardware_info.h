#pragma once
// What the in-game report tells of the hardware: the processor (vendor,
// brand, features, caches, clock, architecture and type), the names of drive
// types, the hexadecimal text of volume serials, and the graphics driver's
// identification, captured once when the game window first opens.
//
// Main thread only.

#include "platform/cpu_id.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

// The graphics driver's identification, empty until the game window first
// opened (and without a display).
extern std::string graphicsVendor;
extern std::string graphicsRenderer;
extern std::string graphicsVersion;
extern std::vector<std::string> graphicsExtensions;

// Asks OpenGL, under a temporary context, for the vendor, renderer, version
// and extension texts (a missing answer is an empty text; the extensions are
// split at blanks, empty pieces dropped), and hands renderer, version and the
// desktop mode to the system provider's display facts. Only the first call
// that finds a display captures; later window re-creations keep the values.
void captureGraphicsInfo();
// The texts as OpenGL gives them (null for none) into the four values.
void setGraphicsInfo(const char* vendor, const char* renderer, const char* version, const char* extensions);
// For tests: empties the four values and lets the next capture run.
void resetGraphicsInfoForTesting();

// The processor part of the system record.
struct NativeSystemInfo {
    std::uint16_t processorArchitecture = 0xFFFF;
    std::uint32_t numberOfProcessors = 0;
    std::uint32_t processorType = 0;
};

// The machine's record: from the kernel's machine name and the processor
// count. x86_64 gives architecture 9 and type 8664, i386..i686 give 0 and
// 586, armv7* gives 5 and 0, aarch64 12 and 0, anything else 0xFFFF and 0.
NativeSystemInfo getNativeSystemInfo();
NativeSystemInfo nativeSystemInfoFor(const std::string& machine, std::uint32_t processors);

std::string processorArchitectureName(std::uint32_t architecture);
std::string processorTypeName(std::uint32_t type);
std::string driveTypeName(std::uint32_t type);

struct ProcessorInfo {
    std::string vendor;
    // Each name followed by one blank.
    std::string features;
    std::int32_t level1CacheKilobytes = 0;
    std::int32_t level2CacheKilobytes = 0;
    // Trailing blanks removed, leading ones kept.
    std::string brand;
};

using CpuidQuery = std::function<platform::CpuidRegisters(std::uint32_t leaf)>;

// Through the processor's own identification; empty where it has none.
ProcessorInfo queryProcessorInfo();
ProcessorInfo queryProcessorInfo(const CpuidQuery& cpuid);

// The two counters the speed is measured with: the time-stamp counter and a
// reference counter of the given frequency.
struct SpeedCounters {
    std::function<std::uint64_t()> timeStamp;
    std::function<std::uint64_t()> counter;
    std::uint64_t frequency = 1000000000u;
};

// The processor clock in MHz, over a busy loop of a million steps; 0 when the
// reference counter did not move or the time-stamp counter went backwards.
std::uint32_t measureProcessorSpeed();
std::uint32_t measureProcessorSpeed(const SpeedCounters& counters);

// Eight upper-case hexadecimal digits, most significant first.
std::string toHexText(std::uint32_t value);
// The first position of the pattern in the text; -1 when there is none or
// either is null; an empty pattern is found at 0.
std::int32_t findText(const char* pattern, const char* text);

} // namespace CVAClient
