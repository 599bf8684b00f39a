#pragma once
// The client's environment module.
//
//  - The one exit routine and the fatal-error report. Whatever wants the
//    client to quit, restart, restart elevated or hand over to the patcher
//    or the update program sets a pending-action flag
//    (client/folders/pending_actions.h) and calls exitClient; every unrecoverable
//    error goes through CVAClient::fatalError (client/runtime/fatal_error.h),
//    whose handler lives here. The process ends with exit code 0, 2 after a
//    lost connection, 1 after a lost X display.
//  - The client's version record.
//  - The shell, clipboard and value helpers the whole client uses.
//
// Threads: the exit routine runs on the main thread only. fatalError on
// another thread records its message (the first one wins) and returns;
// exitClient on another thread returns at once. The main thread's next
// exitClient (the loops poll it once per pass) carries a recorded error out.

#include "client/folders/pending_actions.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sf {
struct ContextSettings;
}

namespace CVAClient {

// --- Exit routine and fatal error ------------------------------------------------

// Installs the fatal-error report below as the handler of fatalError and
// takes the calling thread as the main thread. Program main calls it first.
void installFatalErrorHandler();

// Ends the client from outside as Quit does: SIGINT, SIGHUP and SIGTERM ask
// for the end, which the main thread's next exitClient carries out (saving
// the settings, exit code 0, or 2 after a lost connection). A lost X display
// ends the client at once with exit code 1 and a line on standard error
// naming the display, after the network threads stopped and the settings
// and logs were written. A write past the file size limit fails (EFBIG)
// instead of ending the client, so the exit save says it. Program main
// calls it once, after installFatalErrorHandler.
void installEndHandlers();
// Whether such an end waits for the next exitClient.
bool endRequestPending();

// Carries out the most urgent pending action, in this order: an end asked
// for from outside (installEndHandlers), restart
// elevated, restart, update, exit. Returns only when none is pending, when
// the elevation is refused (always, unless the process runs as root), or when
// the program to hand over to is missing; the flag is cleared first, so the
// next poll does not repeat it.
void exitClient();

// The report itself: shows "A fatal error has been triggered" (":\n\n" and the
// message when there is one) in a box captioned "Corvessa Beta 0.5 - Fatal
// error", logs it at Severe on the Client channel's logger, offers Retry
// (which restarts the client) when retryAllowed, and leaves through
// exitClient. The source file is neither shown nor logged; the message is
// text, never a format.
void reportFatalError(const std::string& message, const std::string& sourceFile, bool retryAllowed);

// Whether the process runs with administrator rights (as root).
bool isElevated();
// Always false: this is a 64-bit program.
bool isWow64();

// Test seams: the answer of isElevated (null restores the real query), and an
// observer that sees the name of every shutdown step before it runs.
void setElevationQueryForTesting(bool (*query)());
void setShutdownStepObserverForTesting(std::function<void(const std::string& step)> observer);

// --- The client's version ----------------------------------------------------------

struct ClientVersion {
    ClientVersion();

    std::string text = "0.5 Beta";
    std::int32_t build;
    std::int32_t protocol = 35;
    // The installed version number from the "version" file; -1 when unknown.
    std::int32_t update = -1;
};

// Created once by the environment step, deleted by the exit routine.
extern ClientVersion* clientVersion;

// --- System information --------------------------------------------------------------

// The properties of the first Win32_OperatingSystem object, by the same
// names. Sizes are in kilobytes. A new record holds empty texts, an empty
// list, zeros and false; a property the system leaves missing, empty or null
// keeps its field at that value.
struct OperatingSystemInfo {
    std::string BootDevice;
    std::string BuildNumber;
    std::string BuildType;
    std::string Caption;
    std::string CodeSet;
    std::string CountryCode;
    std::string CreationClassName;
    std::string CSCreationClassName;
    std::string CSDVersion;
    std::string CSName;
    std::int16_t CurrentTimeZone = 0;
    bool DataExecutionPrevention_Available = false;
    bool DataExecutionPrevention_32BitApplications = false;
    bool DataExecutionPrevention_Drivers = false;
    std::uint8_t DataExecutionPrevention_SupportPolicy = 0;
    bool Debug = false;
    std::string Description;
    bool Distributed = false;
    std::uint32_t EncryptionLevel = 0;
    std::uint8_t ForegroundApplicationBoost = 0;
    std::uint64_t FreePhysicalMemory = 0;
    std::uint64_t FreeSpaceInPagingFiles = 0;
    std::uint64_t FreeVirtualMemory = 0;
    std::string InstallDate;
    std::uint32_t LargeSystemCache = 0;
    std::string LastBootUpTime;
    std::string LocalDateTime;
    std::string Locale;
    std::string Manufacturer;
    std::uint32_t MaxNumberOfProcesses = 0;
    std::uint64_t MaxProcessMemorySize = 0;
    std::vector<std::string> MUILanguages;
    std::string Name;
    std::uint32_t NumberOfLicensedUsers = 0;
    std::uint32_t NumberOfProcesses = 0;
    std::uint32_t NumberOfUsers = 0;
    std::uint32_t OperatingSystemSKU = 0;
    std::string Organization;
    std::string OSArchitecture;
    std::uint32_t OSLanguage = 0;
    std::uint32_t OSProductSuite = 0;
    std::uint32_t OSType = 0;
    std::string OtherTypeDescription;
    bool PAEEnabled = false;
    std::string PlusProductID;
    std::string PlusVersionNumber;
    bool PortableOperatingSystem = false;
    bool Primary = false;
    std::uint32_t ProductType = 0;
    std::uint8_t QuantumLength = 0;
    std::uint8_t QuantumType = 0;
    std::string RegisteredUser;
    std::string SerialNumber;
    std::uint32_t ServicePackMajorVersion = 0;
    std::uint32_t ServicePackMinorVersion = 0;
    std::uint64_t SizeStoredInPagingFiles = 0;
    std::string Status;
    std::uint32_t SuiteMask = 0;
    std::string SystemDevice;
    std::string SystemDirectory;
    std::string SystemDrive;
    std::uint64_t TotalSwapSpaceSize = 0;
    std::uint64_t TotalVirtualMemorySize = 0;
    std::uint64_t TotalVisibleMemorySize = 0;
    std::string Version;
    std::string WindowsDirectory;
};

// Runs "Select * from Win32_OperatingSystem" on "root\cimv2" and fills a
// record from its first object; the default record when nothing answers.
OperatingSystemInfo queryOperatingSystemInfo();

// The snapshot the environment step takes once at start-up; never refreshed.
extern OperatingSystemInfo operatingSystemInfo;

// Memory samplers, in bytes, asked anew on every call; 0 when a read fails.
// Physical: MemTotal, and MemTotal - MemAvailable; the process's resident
// set. Virtual: MemTotal + SwapTotal, and that less MemAvailable + SwapFree;
// the process's data size.
std::uint64_t getTotalPhysicalMemory();
std::uint64_t getUsedPhysicalMemory();
std::uint64_t getProcessPhysicalMemory();
std::uint64_t getTotalVirtualMemory();
std::uint64_t getUsedVirtualMemory();
std::uint64_t getProcessVirtualMemory();

// Takes the baseline of both processor samplers; may run again (the GUI test
// run does), which starts a new interval.
void initializeProcessorUsage();
// The busy share of all processors since the previous call, in percent.
double getTotalProcessorUsage();
// The client's processor time since the previous sample over the wall time
// passed, divided by the processor count, in percent; 0 when no time passed.
// The interval is shared by every caller.
double getProcessProcessorUsage();

// One sample of the process's times, in microseconds.
struct ProcessTimesSample {
    std::uint64_t wallMicroseconds = 0;
    std::uint64_t userMicroseconds = 0;
    std::uint64_t kernelMicroseconds = 0;
    std::uint32_t processorCount = 1;
};
// Test seam: where getProcessProcessorUsage takes its samples (null restores
// the steady clock, getrusage and the online processor count).
void setProcessTimesSourceForTesting(ProcessTimesSample (*source)());

// The context's major version, ".", and its minor version, read as a number:
// 3.10 gives 3.1.
float getOpenGLVersion(const sf::ContextSettings& settings);

// --- The environment step ------------------------------------------------------------

// The first thing the client does after reading its command line: records
// the program folder (and makes it the current directory), gathers the
// system facts, takes the single-instance lock, checks for patches and
// updates (handing over to the patcher and ending the process when one is
// due), loads the configuration, starts logging, prepares the data folder,
// creates the version record, registers the client and starts the
// neighbouring subsystems; last, a test environment when
// client.testEnvironment asks for one. A second call returns at once.
void initializeEnvironment();

// The answer of the single-instance lock, taken once by the update check;
// false before it ran.
bool isFirstClientInstance();

// Whether the single-instance lock was asked and refused: another client
// runs in this folder, whose settings and files this process leaves alone.
bool isRefusedClientInstance();

// The update check of the environment step: prints its progress lines and
// either returns (continue with the client) or starts the patcher and ends
// the process.
void checkForUpdates();

// Pending patch files below folder, as the patcher pairs them: every regular
// file whose name ends in ".patch" (case-sensitive), in the folder and in
// folders named so (never through a link; each folder is searched once), as
// pairs (path, path without ".patch"), in byte order of the names. Anything
// else so named (a link, a FIFO, a socket) is no patch: it is added to
// refused, when given, with its reason ("is a symbolic link", "is not a
// regular file"). Empty for a path that is no folder.
std::vector<std::pair<std::string, std::string>> findPendingPatches(
    const std::string& folder, std::vector<std::pair<std::string, std::string>>* refused = nullptr);

// Runs the test environment client.testEnvironment names exactly ("asset",
// "gui", "mpg123", "synth"), which ends the process; returns for anything
// else.
void runTestEnvironment();

// --- Command line and start-up route ----------------------------------------------

// Every argument of the process, the program path first; program main fills
// it before the environment step. It may hold a login token: never log it.
extern std::vector<std::string> commandLineArguments;

// Set while the start-up route runs; the in-game behaviour of the interface,
// the chat, the HUD and the activity holds back while it is set.
extern std::atomic<bool> startupRouteRunning;

// The pre-connection step: the route dialog (cleanup, update check,
// changelogs), then, at the first route of the process only, a
// "cvaclient://" command from the command line; when none took over, the
// flag is cleared and the launcher stage runs. Tests may watch the calls.
void runStartupRoute();
// Clears the flag and runs the launcher stage; true.
bool endStartupRoute();
bool isStartupRouteRunning();
void setStartupRouteObserverForTesting(std::function<void()> observer);

// The progress dialog "dlgProgressRouteStartup" walking its five steps while
// the frame runs underneath; it loops while the flag is set and closes at
// the last step.
void showRouteDialog();

// The command of a "cvaclient://" link given as the first argument: true
// when it took over the start ("loginToken/<token>" hands the token to the
// account login); false for no link, "run" and "noop". A missing, unknown or
// unfinished command is a fatal error without retry. Neither the link nor
// the token is ever logged.
bool runUrlCommand();

// For tests: the launcher stage the route hands over to, the route's
// three-second wait before an update, the token login, and clearing the
// route's running flag.
void setRouteLauncherStageForTesting(std::function<void()> stage);
void setRouteSleepForTesting(std::function<void(float seconds)> sleep);
void setRouteTokenLoginForTesting(std::function<void(const std::string& token)> login);
void resetStartupRouteForTesting();

// --- Crash dumps and their upload ---------------------------------------------------

// The character part of a dump's name: the name upper-cased with only the
// letters A-Z kept (at most 64), "UNKNOWN" when none is left. So every dump
// the client writes matches the upload pattern and lies in the dump folder.
std::string crashDumpCharacter(const std::string& lastCharacter);
// "<CHARACTER>_0.5.35.1714_": a dump's file name before the crash time.
std::string crashDumpNamePrefix(const std::string& lastCharacter);
// The dump's file name for a crash at unixSeconds (UTC):
// "NOVA_0.5.35.1714_20231225_140307.dmp".
std::string crashDumpFileNameForTesting(std::int64_t unixSeconds, const std::string& lastCharacter);
// The data working directory + "/Data".
std::string crashDumpFolder();

// Installs the crash handler (platform/crash_handler.h); program main does it
// first. Until the data working directory is known no dump is written.
void installCrashHandler();
// Prepares the handler anew from client.crashDump, client.crashDumpFull and
// client.lastCharacter (empty counts as "Unknown") and the dump folder.
void prepareCrashHandler();

// The name a dump is uploaded under: character, version and time, a random
// tag of eight hexadecimal digits and ".dmp"; "" for a name that is no dump
// of the client's pattern.
std::string crashDumpUploadName(const std::string& fileName);
// The names of the regular files in the dump folder that end with ".dmp",
// byte-wise sorted; symbolic links and other entries are left out.
std::vector<std::string> listCrashDumps();
// Removes the regular file of that bare name from the dump folder; true when
// it went.
bool deleteCrashDump(const std::string& fileName);
// Uploads every dump to the crash report endpoint behind the older
// interface's batch progress dialog, deletes those it accepted (and those of
// no dump pattern), and keeps the client alive while it runs. Returns when
// done, when the dialog is closed, or not at all when the client quits.
void uploadCrashDumps();
// Whether the Crash upload buttons have something to do: a dump to send.
// Without one they are greyed.
bool crashUploadAvailable();
// The HTTP client's transfer callback during an upload: shows the progress
// and keeps the client alive; 0 lets the transfer go on.
int crashUploadProgress(void* userData, std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                        std::int64_t uploaded);

// --- Registration with the desktop -------------------------------------------------

// Registers the client for the current user, at every start: the App Paths
// key of the executable's file name (its full path and folder) and the
// "cvaclient" URL scheme under Software/Classes/CVAClient, then the desktop
// entry that hands cvaclient: links to the executable
// (applications/cvaclient.desktop in the user's XDG data folder; none for a
// path that cannot stand on its Exec line). Every failure is silent.
void registerClient();

// --- Shell and clipboard -------------------------------------------------------------

// Opens an "http", "https" or "mailto" address, or an existing local file or
// folder (a relative path from the program working directory), with the
// desktop's default program (xdg-open, the target as its one argument).
// True when xdg-open was started; anything else starts nothing and gives false.
bool shellOpen(const std::string& target);

// Starts or opens file in directory (the current working directory when
// empty) with the parameters split into arguments, and does not wait. The
// verbs "", "open" and "runas" start normally. False for an empty file name
// or when nothing could be started.
bool shellExecute(const std::string& file, const std::string& directory, const std::string& parameters,
                  const std::string& verb);

// The clipboard's text up to its first NUL; "" when it holds none or there
// is no display.
std::string getClipboardText();
// Puts the text, up to its first NUL, on the clipboard; nothing without a
// display.
void setClipboardText(const std::string& text);

// --- Value helpers ---------------------------------------------------------------------

// A file time (100 ns steps since 1601-01-01) as seconds since 1970-01-01,
// by signed 64-bit division (towards zero).
std::int64_t fileTimeToUnixSeconds(std::uint64_t fileTime);
// Reports the exception's what() through fatalError.
void fatalErrorFromException(const std::exception& exception, bool retryAllowed);
// The XML library's version the client was built with ("1.13").
std::string xmlLibraryVersionText();
// libcurl's version text ("?" when it gives none), the host it was built
// for and its TLS library's text ("" when it has none).
std::string curlVersion();
std::string curlHost();
std::string curlTlsBackEnd();
// Whether the start-up shader test found shaders usable; false until then.
bool shadersSupported();
// Recorded by the start-up shader test.
void setShadersSupported(bool supported);

} // namespace CVAClient
