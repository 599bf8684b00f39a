/*
 * Collects operating system details through a WMI query and reports memory and processor figures
 * from the platform's counters. The query's first row passes through the read overloads, where the
 * type of the destination field picks the conversion and an absent value leaves the field as it
 * was. Processor percentages come from comparing a new sample with the previous one, so
 * initializeProcessorUsage is called first to set the starting point. The previous samples are
 * shared state behind processorMutex, and a usage call replaces the sample it compared against, so
 * callers share one measuring interval.
 */
#include "client/environment.h"

#include "platform/system_counters.h"
#include "trellum/conversion.h"
#include "trellum/wmi.h"

#include <SFML/Window/ContextSettings.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sys/resource.h>

namespace CVAClient {

// A separate object from the one queryOperatingSystemInfo returns: that function fills a local
// value and does not write here.
OperatingSystemInfo operatingSystemInfo;

namespace {

// A value counts when it is neither empty nor null.
bool present(const Trellum::WmiVariant& value)
{
    return value.type() != platform::VT_EMPTY && value.type() != platform::VT_NULL;
}

// Null stands for both a missing column and a present one that is empty or null, so the read
// overloads need a single check. The pointer refers into the row and must not outlive it.
const Trellum::WmiVariant* lookUp(const Trellum::WmiRow& row, const wchar_t* name)
{
    auto found = row.find(name);
    return found != row.end() && present(found->second) ? &found->second : nullptr;
}

// Unsigned types are read unsigned and then carried in a signed result. An unsigned 64-bit value
// above INT64_MAX comes out negative here, and the cast back to std::uint64_t in read restores it:
// 2^64-1 travels as -1.
std::int64_t numberOf(const Trellum::WmiVariant& value)
{
    return value.type() == platform::VT_UI1 || value.type() == platform::VT_UI2 ||
                   value.type() == platform::VT_UI4 || value.type() == platform::VT_UI8 ||
                   value.type() == platform::VT_UINT
               ? static_cast<std::int64_t>(value.asUInt64())
               : value.asInt64();
}

void read(const Trellum::WmiRow& row, const wchar_t* name, std::string& field)
{
    if (const Trellum::WmiVariant* value = lookUp(row, name)) {
        std::string text = value->text();
        // An empty text counts as no answer, so the field keeps its earlier value.
        if (!text.empty())
            field = std::move(text);
    }
}

// Either reading is enough for true, so a column delivered as a number sets the field whenever it
// is not zero.
void read(const Trellum::WmiRow& row, const wchar_t* name, bool& field)
{
    if (const Trellum::WmiVariant* value = lookUp(row, name))
        field = value->asBool() || numberOf(*value) != 0;
}

// Serves the remaining numeric field types. For a string, bool, std::uint64_t or string vector
// field, overload resolution prefers the exact non-template version.
template <typename Number>
void read(const Trellum::WmiRow& row, const wchar_t* name, Number& field)
{
    if (const Trellum::WmiVariant* value = lookUp(row, name))
        field = static_cast<Number>(numberOf(*value));
}

// The 64-bit sizes come as decimal text.
void read(const Trellum::WmiRow& row, const wchar_t* name, std::uint64_t& field)
{
    const Trellum::WmiVariant* value = lookUp(row, name);
    if (value == nullptr)
        return;
    // Values that did arrive as numbers need no parsing; the text path below is for strings alone.
    if (value->type() != platform::VT_BSTR) {
        field = static_cast<std::uint64_t>(numberOf(*value));
        return;
    }
    std::string text = value->text();
    // UINT64_MAX has 20 digits, so longer text is refused. A sign, a space or a decimal point
    // refuses the whole text too, and the field stays unchanged.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return;
    std::uint64_t number = 0;
    for (char c : text) {
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, because unsigned overflow would wrap unnoticed. With number at
        // 1844674407370955161, a digit of 5 gives exactly UINT64_MAX and passes, while a 6 lowers
        // the limit to 1844674407370955160 and is refused.
        if (number > (UINT64_MAX - digit) / 10)
            return; // beyond 64 bits
        number = number * 10 + digit;
    }
    // Assigned only once the whole text has been accepted, so a refusal halfway leaves no partial
    // number behind.
    field = number;
}

// Appends to what the field already holds, so reading twice into the same object would repeat the
// entries.
void read(const Trellum::WmiRow& row, const wchar_t* name, std::vector<std::string>& field)
{
    if (const Trellum::WmiVariant* value = lookUp(row, name))
        for (const std::string& text : value->array())
            field.push_back(text);
}

// --- Processor samplers --------------------------------------------------------

ProcessTimesSample realProcessTimes()
{
    ProcessTimesSample sample;
    // The steady clock does not jump when the system time is changed, which keeps the interval
    // between two samples meaningful.
    sample.wallMicroseconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    struct rusage usage {};
    // RUSAGE_SELF sums the time of all threads in the process, so it can grow faster than wall
    // time on several processors.
    if (::getrusage(RUSAGE_SELF, &usage) == 0) {
        auto micros = [](const timeval& time) {
            // Widens the seconds before multiplying; 2 s and 500000 µs become 2500000.
            return static_cast<std::uint64_t>(time.tv_sec) * 1000000u + static_cast<std::uint64_t>(time.tv_usec);
        };
        sample.userMicroseconds = micros(usage.ru_utime);
        sample.kernelMicroseconds = micros(usage.ru_stime);
    }
    sample.processorCount = platform::processorCount();
    return sample;
}

// Guards the sample source and both previous samples below.
std::mutex processorMutex;
ProcessTimesSample (*processTimesSource)() = &realProcessTimes;
ProcessTimesSample lastProcessTimes;
platform::CpuSample lastCpuSample;

} // namespace

OperatingSystemInfo queryOperatingSystemInfo()
{
    OperatingSystemInfo info;
    std::unique_ptr<Trellum::WmiQuery> query(Trellum::WmiQuery::create("root\\cimv2"));
    query->execute("Select * from Win32_OperatingSystem");
    // Without a query text or a row the caller gets the default-constructed info, not an error.
    if (query->queryText().empty() || query->rows().empty())
        return info;
    const Trellum::WmiRow& row = query->rows().front();
    read(row, L"BootDevice", info.BootDevice);
    read(row, L"BuildNumber", info.BuildNumber);
    read(row, L"BuildType", info.BuildType);
    read(row, L"Caption", info.Caption);
    read(row, L"CodeSet", info.CodeSet);
    read(row, L"CountryCode", info.CountryCode);
    read(row, L"CreationClassName", info.CreationClassName);
    read(row, L"CSCreationClassName", info.CSCreationClassName);
    read(row, L"CSDVersion", info.CSDVersion);
    read(row, L"CSName", info.CSName);
    read(row, L"CurrentTimeZone", info.CurrentTimeZone);
    read(row, L"DataExecutionPrevention_Available", info.DataExecutionPrevention_Available);
    read(row, L"DataExecutionPrevention_32BitApplications", info.DataExecutionPrevention_32BitApplications);
    read(row, L"DataExecutionPrevention_Drivers", info.DataExecutionPrevention_Drivers);
    read(row, L"DataExecutionPrevention_SupportPolicy", info.DataExecutionPrevention_SupportPolicy);
    read(row, L"Debug", info.Debug);
    read(row, L"Description", info.Description);
    read(row, L"Distributed", info.Distributed);
    read(row, L"EncryptionLevel", info.EncryptionLevel);
    read(row, L"ForegroundApplicationBoost", info.ForegroundApplicationBoost);
    read(row, L"FreePhysicalMemory", info.FreePhysicalMemory);
    read(row, L"FreeSpaceInPagingFiles", info.FreeSpaceInPagingFiles);
    read(row, L"FreeVirtualMemory", info.FreeVirtualMemory);
    read(row, L"InstallDate", info.InstallDate);
    read(row, L"LargeSystemCache", info.LargeSystemCache);
    read(row, L"LastBootUpTime", info.LastBootUpTime);
    read(row, L"LocalDateTime", info.LocalDateTime);
    read(row, L"Locale", info.Locale);
    read(row, L"Manufacturer", info.Manufacturer);
    read(row, L"MaxNumberOfProcesses", info.MaxNumberOfProcesses);
    read(row, L"MaxProcessMemorySize", info.MaxProcessMemorySize);
    read(row, L"MUILanguages", info.MUILanguages);
    read(row, L"Name", info.Name);
    read(row, L"NumberOfLicensedUsers", info.NumberOfLicensedUsers);
    read(row, L"NumberOfProcesses", info.NumberOfProcesses);
    read(row, L"NumberOfUsers", info.NumberOfUsers);
    read(row, L"OperatingSystemSKU", info.OperatingSystemSKU);
    read(row, L"Organization", info.Organization);
    read(row, L"OSArchitecture", info.OSArchitecture);
    read(row, L"OSLanguage", info.OSLanguage);
    read(row, L"OSProductSuite", info.OSProductSuite);
    read(row, L"OSType", info.OSType);
    read(row, L"OtherTypeDescription", info.OtherTypeDescription);
    read(row, L"PAEEnabled", info.PAEEnabled);
    read(row, L"PlusProductID", info.PlusProductID);
    read(row, L"PlusVersionNumber", info.PlusVersionNumber);
    read(row, L"PortableOperatingSystem", info.PortableOperatingSystem);
    read(row, L"Primary", info.Primary);
    read(row, L"ProductType", info.ProductType);
    read(row, L"QuantumLength", info.QuantumLength);
    read(row, L"QuantumType", info.QuantumType);
    read(row, L"RegisteredUser", info.RegisteredUser);
    read(row, L"SerialNumber", info.SerialNumber);
    read(row, L"ServicePackMajorVersion", info.ServicePackMajorVersion);
    read(row, L"ServicePackMinorVersion", info.ServicePackMinorVersion);
    read(row, L"SizeStoredInPagingFiles", info.SizeStoredInPagingFiles);
    read(row, L"Status", info.Status);
    read(row, L"SuiteMask", info.SuiteMask);
    read(row, L"SystemDevice", info.SystemDevice);
    read(row, L"SystemDirectory", info.SystemDirectory);
    read(row, L"SystemDrive", info.SystemDrive);
    read(row, L"TotalSwapSpaceSize", info.TotalSwapSpaceSize);
    read(row, L"TotalVirtualMemorySize", info.TotalVirtualMemorySize);
    read(row, L"TotalVisibleMemorySize", info.TotalVisibleMemorySize);
    read(row, L"Version", info.Version);
    read(row, L"WindowsDirectory", info.WindowsDirectory);
    return info;
}

// These getters take a new reading per call, so a total and a used figure fetched one after the
// other may belong to slightly different moments.
std::uint64_t getTotalPhysicalMemory() { return platform::readMemInfo().physicalTotal(); }
std::uint64_t getUsedPhysicalMemory() { return platform::readMemInfo().physicalUsed(); }
std::uint64_t getProcessPhysicalMemory() { return platform::readProcessMemory().resident; }
std::uint64_t getTotalVirtualMemory() { return platform::readMemInfo().commitTotal(); }
std::uint64_t getUsedVirtualMemory() { return platform::readMemInfo().commitUsed(); }
std::uint64_t getProcessVirtualMemory() { return platform::readProcessMemory().data; }

void initializeProcessorUsage()
{
    std::lock_guard lock(processorMutex);
    platform::CpuSample sample;
    // A failed read stores a default sample, so no baseline from an earlier run survives.
    lastCpuSample = platform::readCpuSample(sample) ? sample : platform::CpuSample();
    lastProcessTimes = processTimesSource();
}

double getTotalProcessorUsage()
{
    std::lock_guard lock(processorMutex);
    platform::CpuSample now;
    // A failed read leaves the previous sample in place; the next successful call then covers the
    // longer interval.
    if (!platform::readCpuSample(now))
        return 0.0;
    double percent = cpuUsagePercent(lastCpuSample, now);
    lastCpuSample = now;
    return percent;
}

double getProcessProcessorUsage()
{
    std::lock_guard lock(processorMutex);
    ProcessTimesSample now = processTimesSource();
    ProcessTimesSample last = lastProcessTimes;
    // Stored before the checks, so a call that returns 0 still starts a new interval.
    lastProcessTimes = now;
    // Keeps the unsigned wall difference from wrapping and both divisors from being zero, as when
    // two calls fall in the same microsecond.
    if (now.wallMicroseconds <= last.wallMicroseconds || now.processorCount == 0)
        return 0.0;
    double busy = static_cast<double>(now.userMicroseconds - last.userMicroseconds) +
                  static_cast<double>(now.kernelMicroseconds - last.kernelMicroseconds);
    double wall = static_cast<double>(now.wallMicroseconds - last.wallMicroseconds);
    // Dividing by the processor count makes 100 mean all processors busy. For 300000 µs user and
    // 100000 µs kernel time over 1000000 µs on 4 processors, the result is 10.
    return busy / wall / static_cast<double>(now.processorCount) * 100.0;
}

// Null restores the real source. The previous sample is kept, so call initializeProcessorUsage
// afterwards to take the baseline from the new source. The source runs with processorMutex held
// and must not call back into the processor functions here, or it would deadlock.
void setProcessTimesSourceForTesting(ProcessTimesSample (*source)())
{
    std::lock_guard lock(processorMutex);
    processTimesSource = source != nullptr ? source : &realProcessTimes;
}

float getOpenGLVersion(const sf::ContextSettings& settings)
{
    // Joins the two numbers as decimal text before converting, so major 4 and minor 6 go through
    // "4.6".
    return Trellum::convert<float>(std::to_string(settings.majorVersion) + "." +
                                   std::to_string(settings.minorVersion));
}

} // namespace CVAClient
