#include "patcher/frame.h"

#include "patcher/console.h"
#include "patcher/extract.h"
#include "patcher/log.h"
#include "patcher/patches.h"
#include "patcher/report.h"
#include "patcher/run.h"
#include "patcher/settings.h"
#include "patcher/state.h"
#include "patcher/update_api.h"
#include "platform/atomic_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/write_all.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/logger.h"
#include "trellum/system.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>


namespace patcher {

namespace {

constexpr int versionMajor = 0;
constexpr int versionMinor = 9;
constexpr int versionPatch = 2;
constexpr int versionBuild = 0;

constexpr const char* programName = "CVAPatcher";
constexpr const char* teamName = "CVATeam";
constexpr const char* logFileName = "update.log";
// The name under which the update logger holds our file handler, so that a
// second start-up in the same process replaces the stale entry in place.
constexpr const char* logHandlerName = "update.log";
// The permission test's file in the program folder.
constexpr const char* testFileName = "patcher_test_file";
// How long a temporary file of the permission test may be another patcher's
// test in progress: every patcher that starts runs it before the single
// instance is settled, so one started beside this run may be writing its
// file right now. A test takes milliseconds.
constexpr long testFileSeconds = 60;

constexpr const char* permissionFailedText =
    "Permission test failed!\n"
    "Looks like you don't have the permissions to read and/or write in this directory!\n"
    "In order to fix that, you must run this program in any folder where you have permissions.\n"
    "If you don't know how to do that, contact any of the developers from CVATeam, they can help you out!";

bool controlEvent(std::uint32_t event) { return onConsoleControl(event); }

// The temporary files that a patcher ended before its rename (killed, the
// machine switched off) left in the program folder, removed by the run that
// holds the single instance. Only the patcher's own names are looked at: the
// version file and the patch script are written by the instance alone, so
// any temporary file of theirs is stale now; the permission test's only
// once it is older than any test still running.
void removeStaleReplacements()
{
    const std::string folder = programDirectory();
    std::vector<std::string> removed = platform::removeStaleTemporaryFiles(
        folder, [](const std::string& target) { return target == versionFile || target == patchScriptName; }, 0);
    const std::vector<std::string> tests = platform::removeStaleTemporaryFiles(
        folder, [](const std::string& target) { return target == testFileName; }, testFileSeconds);
    removed.insert(removed.end(), tests.begin(), tests.end());
    for (const std::string& name : removed)
        logInfo("Removed the stale temporary file \"" + name + "\"!");
}

} // namespace

void createUpdateLogger()
{
    PatcherState& s = state();
    if (s.logger != nullptr)
        return;
    Trellum::Logger* logger = Trellum::Logger::get("LOG");
    logger->setMaxLevel(Trellum::Logger::All);
    // The log is appended to a regular file only, through the one descriptor
    // opened and checked here. Each record once opened the file anew: a FIFO
    // in its place held the patcher in that open for ever, where no signal
    // ended it, also one put there during a download; and a link took every
    // record into the file it named, a second name (a hard link) into the
    // user's file it shares. A link, a FIFO, a socket, a folder, a device or
    // a second name is left as it is: the run goes on without it, and
    // standard error says why. A regular file of any size takes the records: the log
    // is appended to across runs and never read.
    const std::string path = programPath(logFileName);
    platform::WritableFileStatus status = platform::WritableFileStatus::Failed;
    int fd = platform::openWritableFile(path, platform::WriteOpening::Append, 0644, &status);
    std::string reason = platform::describeWritableFileStatus(status);
    Trellum::Logger::Handler* handler = nullptr;
    s.logToFile = fd >= 0;
    if (s.logToFile) {
        // The shutdown's empty line goes through a copy of the same
        // descriptor.
        s.logFile = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        handler = new Trellum::Logger::FileHandler(fd, path);
    } else {
        const std::string text = "Log file \"" + path + "\" " + reason + ", logging without it!\n";
        std::fflush(stdout);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        // A handler without a stream takes the records and writes nothing.
        handler = new Trellum::Logger::StreamHandler();
    }
    handler->setFilter(new Trellum::Logger::DefaultFilter());
    handler->setFormatter(new Trellum::Logger::DefaultFormatter());
    logger->addHandler(logHandlerName, handler);
    s.logger = logger;
    s.logHandler = handler;
}

void deleteUpdateLogger()
{
    PatcherState& s = state();
    // The registry keeps the logger for the whole process: switch it off, so
    // that it no longer reaches the handler, then free the handler.
    if (s.logger != nullptr)
        s.logger->setMaxLevel(Trellum::Logger::Off);
    delete s.logHandler;
    s.logHandler = nullptr;
    s.logger = nullptr;
    if (s.logFile >= 0)
        ::close(s.logFile);
    s.logFile = -1;
    s.logToFile = false;
}

bool installControlHandler() { return platform::installConsoleControlHandler(&controlEvent); }

std::string versionText()
{
    return Trellum::format("v%d.%d.%d.%d", versionMajor, versionMinor, versionPatch, versionBuild);
}

std::string consoleTitle()
{
    return Trellum::format("%s %s by %s @%s", programName, versionText().c_str(), teamName,
                           programDirectory().c_str());
}

void runPatcher()
{
    PatcherState& s = state();
    s.sampleStart = monotonicNow();

    // A write past the file size limit fails and is reported, never ends
    // the patcher in the middle of an installation.
    platform::ignoreFileSizeSignal();
    HttpRequest::globalInit();
    if (!installControlHandler())
        printLine("Failed to set control handler!", colorYellow);

    const std::string version = versionText();
    if (s.programDirectory.empty())
        s.programDirectory = Trellum::getModuleDirectory();
    Trellum::setCurrentDirectory(s.programDirectory);
    setConsoleTitle(consoleTitle());
    if (honourStopRequest())
        return;

    // No process is ever elevated here, and asking for elevation is refused,
    // so a failed test goes on to the error the user can act on.
    if (!testPermissions(".", "", "") && !Trellum::isElevated() && Trellum::relaunchElevated()) {
        shutdownPatcher(false);
        return;
    }
    if (!testPermissions(".", "", "")) {
        printLine("Permission test failed!", colorRed);
        showErrorBox(permissionFailedText);
        s.exitCode = failedExitCode;
        shutdownPatcher(true);
        return;
    }

    createUpdateLogger();
    printLine(std::string(programName) + " " + version + " has started!", colorWhite);
    logInfo("Log start!");
    loadSettings();

    if (!Trellum::isFirstInstance()) {
        reportFailure("Multiple instance detected, quit!");
        shutdownPatcher(false);
        return;
    }
    if (honourStopRequest())
        return;
    removeStaleReplacements();

    runUpdate();
}

bool onConsoleControl(std::uint32_t event)
{
    switch (event) {
    case 0: // Ctrl+C
    case 1: // Ctrl+Break
    case 2: // console closed
    case 5: // log-off
    case 6: // system shutdown
        requestStop();
        return true;
    default:
        printLine("Unknown console control event detected!", colorYellow);
        return false;
    }
}

bool honourStopRequest()
{
    if (!stopRequested())
        return false;
    shutdownPatcher(false);
    return true;
}

void shutdownPatcher(bool question)
{
    PatcherState& s = state();
    bool restart = false;
    if (question) {
        const platform::MessageBoxAnswer answer = platform::showMessageBox(
            {"Question", "Do you want to restart the patcher?", platform::MessageBoxIcon::Question,
             platform::MessageBoxButtons::YesNo, platform::MessageBoxAnswer::No});
        restart = answer == platform::MessageBoxAnswer::Yes;
    }

    printLine("Cleaning up handles...", colorYellow);
    if (s.logger != nullptr) {
        logInfo("Cleaning up handles...");
        if (s.logFile >= 0)
            platform::writeAll(s.logFile, "\r\n");
    }

    delete s.request;
    s.request = nullptr;

    closeExtraction();
    deleteUpdateLogger();
    closeFindHandles();
    HttpRequest::globalCleanup();

    if (restart) {
        printLine("Restarting...", colorYellow);
        platform::replaceProcessImage(Trellum::getModulePath());
        // Only reached when the exec failed: "Restarting..." alone would be
        // the last line of a patcher that then silently ends.
        printLine("Failed to restart the patcher!", colorRed);
    }
}

bool testPermissions(const std::string& directory, const std::string& folderName, const std::string& fileName)
{
    const std::string base = directory.empty() || directory == "." ? programDirectory() : directory;
    return Trellum::testAccessibility(base, folderName.empty() ? "patcher_test_folder" : folderName,
                                      fileName.empty() ? testFileName : fileName);
}

void closeFindHandles()
{
    for (DIR*& handle : state().findHandles) {
        if (handle != nullptr)
            ::closedir(handle);
        handle = nullptr;
    }
    state().findHandles.clear();
}

} // namespace patcher
