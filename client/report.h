#pragma once
// The in-game report: a player's complaint or request as a forum ticket. A
// one-line subject, a body in forum markup (BBCode) that quotes the player
// and, as the settings group "report" allows, describes the client and the
// machine, a form POST of subject and body to the forum's report endpoint
// ("Services.ini" [report]), and a local copy in "Data/Report.txt" of the
// data working directory.
//
// Categories: 0 "Bug", 1 "Cheat", 2 "Feature", 3 "Improvement", 4
// "Multilog", 5 "Rules", 6 "Scam", 7 "Spam", 8 "Task"; 9 makes no report;
// 10 and above are "Unknown".
//
// Main thread; postReport blocks until the transfer ends. Nothing here keeps
// state between calls, and the endpoint's token never reaches a log, the
// console, the HTTP trace, the body or the file. The body carries no secret:
// the configuration goes in with its passwords masked, and nothing of
// "Services.ini", the command line or the process environment is added.

#include "client/environment.h"
#include "client/hardware_info.h"
#include "platform/drives.h"
#include "platform/memory_status.h"
#include "trellum/http.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

// The category's name in the subject; "" for 9, "Unknown" above it.
std::string reportCategoryName(std::uint32_t category);

// "[" + name + "] " + author + ": " + text, cut to its first 67 characters
// plus "..." when longer than 70. "" for category 9, an author of fewer than
// 4 characters or an empty text.
std::string makeReportSubject(std::uint32_t category, const std::string& author, const std::string& text);

// --- Where the body's descriptions come from ------------------------------------

// The library versions the client was built with.
struct ReportLibraries {
    std::string curlVersion;
    std::string curlHost;
    std::string tlsBackEnd; // "" when libcurl has none
    std::string mpg123Version;
    std::int32_t mpg123Api = 0;
    std::uint32_t sfmlMajor = 0;
    std::uint32_t sfmlMinor = 0;
    std::string pugixmlVersion;
};

// The folders and flags of the section "Client environment" that are no
// settings.
struct ReportEnvironment {
    std::string currentWorkingDirectory;
    std::string dataWorkingDirectory;
    std::string programWorkingDirectory;
    bool administrator = false;
    bool wow64 = false;
    bool vistaOrGreater = false;
};

struct ReportGraphics {
    std::string vendor;
    std::string renderer;
    std::string version;
    std::vector<std::string> extensions;
};

// One sound output device, in the shape of the Windows device capabilities.
struct ReportSoundDevice {
    std::string productName;
    std::uint16_t channels = 0;
    std::uint32_t driverVersion = 0; // major in bits 8-15, minor in bits 0-7
    std::uint16_t manufacturerId = 0;
    std::uint16_t productId = 0;
    std::uint32_t support = 0;
    std::uint32_t formats = 0;
};

// Sound device answers: 0 the record is filled, 2 no such device, 6 no
// driver, 7 no memory.
inline constexpr std::uint32_t soundDeviceOk = 0;
inline constexpr std::uint32_t soundDeviceBadId = 2;

// Everything a body describes, asked when the body is made. The default
// record asks the client and this machine; tests give fixed answers. A
// function left empty counts as a query that failed (or, for the version
// record, as none).
struct ReportSources {
    std::function<const ClientVersion*()> version;
    std::function<ReportLibraries()> libraries;
    std::function<ReportEnvironment()> environment;
    std::function<ProcessorInfo()> processor;
    std::function<std::uint32_t()> processorSpeed;
    std::function<NativeSystemInfo()> nativeSystem;
    std::function<bool(platform::MemoryStatus&)> memoryStatus;
    std::function<std::vector<std::string>()> driveRoots;
    std::function<std::uint32_t(const std::string& root)> driveType;
    std::function<bool(const std::string& root, platform::VolumeInformation&)> volumeInformation;
    std::function<bool(const std::string& root, platform::DiskFreeSpace&)> diskFreeSpace;
    std::function<bool(const std::string& root, platform::DiskSize&)> diskSize;
    std::function<ReportGraphics()> graphics;
    std::function<std::uint32_t()> soundDeviceCount;
    std::function<std::uint32_t(std::uint32_t device, ReportSoundDevice&)> soundDevice;
    std::function<OperatingSystemInfo()> operatingSystem;
};

// The client's own records and this machine: clientVersion, the build's
// library versions, the working folders, the processor, the memory status,
// the drives, the graphics identification, one sound device per sound card
// (only its name known) and the start-up snapshot operatingSystemInfo.
ReportSources defaultReportSources();

// --- The report --------------------------------------------------------------------

// The BBCode body: the quote (the author lower-cased, then its first letter
// upper-cased), then the sections the settings group "report" switches on:
// "Client version", "Client dependencies" and "Client configuration"; for
// categories 0..8 whose extended switch is on, also "Client environment",
// "CPU", "RAM", "Drives", "Video", "Sound" and "OS". "" as for the subject.
// The author and the text go in as given (never as a format).
std::string makeReportBody(std::uint32_t category, const std::string& author, const std::string& text);
std::string makeReportBody(const ReportSources& sources, std::uint32_t category, const std::string& author,
                           const std::string& text);

// Sends subject and body; the answer of a completed 200 response read as a
// whole number, else 0 (a refused or failed transfer, another status, an
// answer beyond 64 KiB, none or a non-number, or one outside 32 bits). The
// callback, when given, sees the transfer's progress without user data; a
// non-zero return aborts it.
std::int32_t postReport(::HttpRequest::ProgressCallback progress, const std::string& subject,
                        const std::string& body);

// Replaces "Data/Report.txt" of the data working directory with subject,
// "\n", 80 "=", "\n" and body; false, with nothing made, when the "Data"
// folder is missing or the file cannot be written.
bool writeReportFile(const std::string& subject, const std::string& body);

} // namespace CVAClient
