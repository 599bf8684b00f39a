#pragma once
// The patcher's process-wide state: what start-up, the update requests, the
// update loop and the shutdown share. One object, reached through state(),
// that tests can put back to its initial values with resetState().

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "trellum/logger.h"

#include <dirent.h>

class HttpRequest;

namespace patcher {

// The caches' marker for "not read yet".
constexpr std::int32_t versionUnset = -2147483647 - 1;

// The exit code of every run that did not leave the installation current: a
// failure shown to the user, or something unusable from the update server.
constexpr int failedExitCode = 1;

// The settings of "CVAPatcher.ini", section "update".
constexpr const char* defaultToken = "qmz_415_90521068179530";
constexpr const char* defaultHost = "update.corvessa.invalid";
constexpr std::int32_t defaultTimeout = 60;

struct Settings {
    std::string token = defaultToken;
    // Host name, optionally with ":port".
    std::string host = defaultHost;
    // Seconds: connecting, a whole text request, a stalled download.
    std::int32_t timeout = defaultTimeout;
};

struct PatcherState {
    // The folder of the patcher's own executable; empty until start-up sets
    // it (tests set it to their temporary folder).
    std::string programDirectory;

    // HTTPS when set, plain HTTP when not.
    bool secureChannel = true;
    bool updateFailed = false;
    // Set by the extraction when the archive broke its bounds (see
    // unzipArchive): the archive is bad, not the machine.
    bool archiveRefused = false;
    // The process's exit code: 0, or failedExitCode once a failure was
    // reported (reportFailure, the permission test) or the update server gave
    // something that cannot be used.
    int exitCode = 0;
    Settings settings;

    // The update logger "LOG" and the handler this patcher added to it: the
    // file handler of "update.log", or one that writes nothing when that file
    // cannot be used (logToFile false). The logger belongs to the library's
    // registry; the handler to us.
    Trellum::Logger* logger = nullptr;
    Trellum::Logger::Handler* logHandler = nullptr;
    bool logToFile = false;
    // A copy of the update log's descriptor, for the empty line the shutdown
    // appends; -1 without the file.
    int logFile = -1;

    // The one request object of the run, made by the first update request.
    HttpRequest* request = nullptr;
    // The archive being extracted (minizip's unzFile) and the file it is
    // extracted to (a descriptor, -1 when none).
    void* openArchive = nullptr;
    int openOutputFile = -1;
    // Directory searches left open by the recursive walks.
    std::vector<DIR*> findHandles;
    std::int32_t copiedEntries = 0;
    // The files of the last extraction (device and inode) whose archive
    // entries carried no Unix mode: the copy gives each the mode of the file
    // it replaces.
    std::set<std::pair<std::uint64_t, std::uint64_t>> filesWithoutMode;
    // The pending ".patch" files that are no regular file and were named
    // already this run.
    std::set<std::string> namedPatches;

    // Caches of the update requests.
    std::int32_t localVersion = versionUnset;
    std::int32_t remoteVersion = versionUnset;
    std::int32_t startVersion = versionUnset;
    std::string packageFormat;

    // The download's speed sample.
    std::int64_t sampleBytes = 0;
    std::int64_t downloadSpeed = 0;
    std::int64_t sampleStart = 0;
    // The download's stall watch: bytes last seen, since when, and whether
    // the transfer was ended for receiving nothing for the time-out.
    std::int64_t stallBytes = -1;
    std::int64_t stallSince = 0;
    bool stalled = false;

    // When the last progress line was shown (monotonic nanoseconds), or
    // never.
    std::int64_t lastProgress = std::numeric_limits<std::int64_t>::min();

    // The monotonic clock in nanoseconds; empty means the steady clock.
    std::function<std::int64_t()> clock;
    // Told before each file of a version is staged, once the staged files
    // are synced and before each of them is renamed into place; empty in the
    // program (tests end the run at each of these points through it).
    std::function<void()> installStep;
    // Told the byte count of every piece the extraction writes; empty in the
    // program (tests watch the buffer's pieces through it).
    std::function<void(std::size_t)> pieceWritten;
};

PatcherState& state();

// Puts every value back to its initial one. It releases nothing: run
// shutdownPatcher first when resources may be held.
void resetState();

// The program folder: state().programDirectory, or the executable's folder
// when that is not set yet.
std::string programDirectory();

// programDirectory() + "/" + name.
std::string programPath(const std::string& name);

// The monotonic clock of state(), in nanoseconds.
std::int64_t monotonicNow();

// Whether a progress line is shown now: when forced (the first or the last
// of a phase), when none was shown yet, or 100 ms after the last one. A
// true answer counts as shown. A line (and a 1 ms wait) for every entry made
// an update of many small files spend most of its time on the console; the
// player still sees the first, the last and one line a tenth of a second.
bool progressDue(bool force);

// The stop flag: set from the console control handler (a signal handler), read
// by the main thread at its checks.
bool stopRequested();
void requestStop();
void clearStopRequest();

} // namespace patcher
