#include "client/environment.h"

#include "client/net/account_register.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_filters.h"
#include "client/config/configurator.h"
#include "client/config/input_contexts.h"
#include "client/config/settings_schema.h"
#include "client/folders/pending_actions.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/gui/gui_loader.h"
#include "client/world/item_requests.h"
#include "client/legacyui/item_editor.h"
#include "client/net/network.h"
#include "client/runtime/discord.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/runtime/thread.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "platform/atomic_file.h"
#include "platform/clipboard.h"
#include "platform/console.h"
#include "platform/guarded_hook.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/process_end.h"
#include "platform/x11_display.h"
#include "trellum/file.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/logger.h"
#include "trellum/system.h"
#include "trellum/text.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace CVAClient {

namespace {

// --- Names -----------------------------------------------------------------------

constexpr const char* gameTitle = "Corvessa Beta 0.5";
constexpr const char* patcherProgram = "CVAPatcher";
constexpr const char* updateProgram = "Update";
constexpr const char* restartScriptName = "__restart.sh";

// Waits (at most a minute) until the old client, whose process id is the
// script's argument, has ended and released its single-instance lock, then
// removes itself and starts the client in its own folder. Started at once,
// the new client met the old one's lock still held and stopped with "Client
// is already running!": a restart that never came.
constexpr const char* restartScript = "#!/bin/sh\n"
                                      "cd \"$(dirname -- \"$0\")\" || exit 1\n"
                                      "n=0\n"
                                      "while [ -n \"$1\" ] && [ \"$n\" -lt 60 ] && kill -0 \"$1\" 2>/dev/null; "
                                      "do n=$((n+1)); sleep 1; done\n"
                                      "rm -f -- \"$0\"\n"
                                      "exec ./CVAClient\n";

// --- Threads and seams -----------------------------------------------------------

std::atomic<std::uint32_t> mainThread{currentThreadId().value()};

bool onMainThread() { return currentThreadId().value() == mainThread.load(); }

// Set while the shutdown sequence runs: a fatal error or an exit raised by
// one of its steps does not start it again. Re-entered, the sequence began
// anew in the middle of itself, over subsystems its earlier steps had
// already destroyed, and the first pass then went on over what the second
// had torn down; a Retry answered in the box could not be honoured by a
// process already on its way out either.
std::atomic<bool> shutdownInProgress{false};

// The file the exit's save could not write and why; "" when it wrote all.
std::string unsavedSettings;

// A fatal error raised on another thread, for the main thread to report.
// Reported where it was raised, the box and the shutdown ran on that thread:
// the shutdown's first step destroys the network threads, the very thread
// it ran on among them, and the window and the X display, which only the
// main thread may touch, were used from another thread while the main thread
// went on drawing. The thread that raised it goes on until the main thread's
// next poll of the exit routine ends the client.
struct RecordedFatalError {
    std::mutex lock;
    bool recorded = false;
    std::string message;
    bool retryAllowed = false;
};

RecordedFatalError& recordedFatalError()
{
    static RecordedFatalError instance;
    return instance;
}

std::atomic<bool (*)()> elevationQuery{nullptr};

// An end asked for from outside (SIGINT, SIGHUP, SIGTERM): the handler only
// notes it, the main thread's next exitClient ends the client as Quit does.
std::atomic<bool> endRequested{false};

bool onEndRequest(std::uint32_t /*event*/)
{
    endRequested = true;
    return true;
}

using StepObserver = std::function<void(const std::string&)>;

platform::GuardedHook<StepObserver>& stepObserver()
{
    static platform::GuardedHook<StepObserver> observer;
    return observer;
}

void noteStep(const std::string& name)
{
    if (const StepObserver observer = stepObserver().get())
        observer(name);
}

std::atomic<bool> shaderSupport{false};

// --- Helpers -----------------------------------------------------------------------

void showBox(const std::string& text, const std::string& caption, platform::MessageBoxIcon icon)
{
    platform::showMessageBox({caption, text, icon, platform::MessageBoxButtons::Ok, platform::MessageBoxAnswer::Ok});
}

void logClientError(const std::string& text) { Log::write(text, Log::ChannelClient, Log::LevelError); }

// "The process's current directory": the program folder the environment step
// recorded, else the real current directory.
std::string currentFolder()
{
    const std::string recorded = getCurrentWorkingDirectory();
    return recorded.empty() ? platform::currentDirectory() : recorded;
}

// A program counts as present only as a non-empty regular file (links
// followed) that the user may execute; anything else would be handed to the
// desktop's opener instead of being run.
bool isRunnableProgram(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
           ::access(path.c_str(), X_OK) == 0;
}

const char* startVerb() { return isElevated() ? "runas" : "open"; }

// The restart road: the script (written only when missing), started with this
// process's id so that it waits for this process to end.
void startRestartScript()
{
    const std::string script = currentFolder() + "/" + restartScriptName;
    // Whatever lies there already, a link too, is never written through.
    struct stat status {};
    if (::lstat(script.c_str(), &status) != 0 && !Trellum::replaceFileWithMode(script, restartScript, 0600))
        logClientError("Could not write " + script + "!");
    // The two Error lines: without them a restart that could not be written
    // or started ended the client as if it had restarted, and nothing told
    // why no client came back.
    const bool plainFile = ::lstat(script.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (!plainFile || !Trellum::shellExecuteEx(script, getProgramWorkingDirectory(), std::to_string(::getpid()),
                                               startVerb(), 0))
        logClientError("Could not start " + script + "!");
}

// --- The shutdown sequence ---------------------------------------------------------

struct ShutdownStep {
    const char* name;
    void (*run)();
};

// Every step leaves alone what was never created.
const ShutdownStep shutdownSteps[] = {
    {"Gui::Event::doClientExit", [] { CVAClient::Gui::Event::doClientExit(); }},
    {"GuiLoader::Unload", [] { CVAClient::GuiLoader::Unload(); }},
    {"exitPending cleared", [] { exitPending = false; }},
    {"finish_threads", [] { finish_threads(); }},
    {"Discord::destroy", [] { Discord::destroy(); }},
    {"destroyTileRenderer", [] { destroyTileRenderer(); }},
    {"ChatFactory::destroy", [] { ChatFactory::destroy(30, 1000); }},
    {"unloadChatFilters", [] { unloadChatFilters(); }},
    {"ItemEditor::destroy", [] { CVClient::ItemEditor::destroy(); }},
    {"destroyItemRequests", [] { destroyItemRequests(); }},
    // The ships are drawn straight into the frame: no render texture of
    // theirs exists to delete.
    {"destroyShipTextures", [] {}},
    // The launcher's server check and a registration run their transfers
    // on threads of their own: ended under a running transfer, the HTTP
    // library's global state was freed while that transfer still used it,
    // and the exit could crash. Both are joined first.
    {"Launcher::joinWorker", [] { Launcher::joinWorker(); }},
    {"Register::joinWorker", [] { Register::joinWorker(); }},
    {"HttpRequest::globalCleanup", [] { ::HttpRequest::globalCleanup(); }},
    // No COM and no message queue exist here.
    {"quit message", [] {}},
    {"resetInputContexts", [] { resetInputContexts(); }},
    {"Audio::shutdown", [] { Audio::shutdown(); }},
    {"AssetProvider::destroy", [] { AssetProvider::destroy(); }},
    {"clientVersion deleted", [] {
         delete clientVersion;
         clientVersion = nullptr;
     }},
    {"Launcher::destroy", [] { Launcher::destroy(); }},
    // The settings are saved while the log channels still live: a save that
    // cannot write (a full disk) is named in the log, and said aloud below.
    {"Configurator::save", [] {
         // A client refused by the single-instance check holds no settings
         // of its own: the first client's files stay as that one saved them.
         // Saved, the copy the refused client read at its start was written
         // over the running client's files, and what the player had changed
         // there since was lost.
         if (isRefusedClientInstance()) {
             Configurator::destroy();
             return;
         }
         if (!Configurator::save()) {
             unsavedSettings = Configurator::lastSaveFailure();
             if (unsavedSettings.empty())
                 unsavedSettings = "'" + Configurator::configurationPath() + "'";
         }
         Configurator::destroy();
     }},
    {"Log::shutdown", [] { Log::shutdown(); }},
    // The window goes last, while the graphics library's own state still
    // lives.
    {"free_world_lists", [] {
         free_world_lists();
         destroyGameWindow();
     }},
};

// The asset test environment keeps its asset provider.
bool skipsStep(const ShutdownStep& step)
{
    return std::string(step.name) == "AssetProvider::destroy" && Settings::client::testEnvironment.get() == "asset";
}

void runShutdown()
{
    shutdownInProgress = true;
    for (const ShutdownStep& step : shutdownSteps) {
        if (skipsStep(step))
            continue;
        noteStep(step.name);
        step.run();
    }
    noteStep("end");
    // Ended by a lost connection: said where the one who started the client
    // reads it, and not as a success. With code 0, a client the game server
    // dropped looked to the script or launcher that started it like one the
    // player had quit, and the lost connection went unreported there.
    int code = 0;
    if (!connectionLostReason.empty()) {
        std::fprintf(stderr, "CVAClient: ended after the connection to the game server was lost: %s\n",
                     connectionLostReason.c_str());
        code = lostConnectionExitCode;
    }
    // Settings that could not be saved are lost with the process: not a
    // success either. With code 0 the player's changes were gone at the next
    // start and nothing that started the client had been told.
    if (!unsavedSettings.empty()) {
        std::fprintf(stderr, "CVAClient: the settings could not be saved at exit: %s\n", unsavedSettings.c_str());
        if (code == 0)
            code = unsavedSettingsExitCode;
        unsavedSettings.clear();
    }
    platform::endProcess(code, platform::ProcessEnd::Orderly);
    // Only reached when a test has taken the process end over.
    shutdownInProgress = false;
}

// What still can be done once the X display is gone: nothing that draws or
// speaks to the window. The network threads stop first, so that nothing
// runs while the process ends, then the settings and the logs are written.
const ShutdownStep lostDisplaySteps[] = {
    {"finish_threads", [] { finish_threads(); }},
    {"Configurator::save", [] {
         // Not for a refused second client: its stale copy would overwrite
         // the running client's settings (see the shutdown's save).
         if (!isRefusedClientInstance())
             Configurator::save();
     }},
    {"Log::shutdown", [] { Log::shutdown(); }},
};

void endAfterLostDisplay(const char* displayName)
{
    std::fprintf(stderr, "CVAClient: ended after the X display \"%s\" was lost.\n", displayName);
    if (Trellum::Logger* logger = Log::clientLogger())
        logger->severe(Trellum::format("The X display \"%s\" was lost; the client ends.", displayName));
    // The break is met inside an X call of the main thread; the settings are
    // the main thread's alone, so another thread that meets it only ends.
    if (onMainThread()) {
        shutdownInProgress = true;
        for (const ShutdownStep& step : lostDisplaySteps) {
            noteStep(step.name);
            step.run();
        }
    }
    noteStep("end");
    // Nothing else runs: the exit handlers would tear down the window and
    // the graphics library's state over a connection that is gone. Code 1,
    // not 0: a client whose display went away mid-game told the script or
    // session that started it that the player had quit.
    platform::endProcess(1, platform::ProcessEnd::AtOnce);
}

// The elevated restart: nothing is ever elevated here, so the request is
// refused, unless the process already runs as root and still lacks rights.
void restartElevated()
{
    if (isElevated()) {
        showBox("Permission failure, running as admin, but still no permissions!", "Error",
                platform::MessageBoxIcon::Error);
        // A client that cannot start ended with the success code, so a
        // script or launcher that started it took the failure for a normal
        // quit: the end says it where its starter reads it, and is no success.
        std::fprintf(stderr,
                     "CVAClient: ended after a permission failure: the program folder '%s' cannot be written, "
                     "even as administrator.\n",
                     getProgramWorkingDirectory().c_str());
        platform::endProcess(permissionFailureExitCode, platform::ProcessEnd::AtOnce);
        return;
    }
    showBox("Elevation canceled!", "Warning", platform::MessageBoxIcon::Warning);
}

// The update road; false when the program is missing.
bool startUpdater()
{
    const std::string program = patcherFound ? patcherProgram : updateProgram;
    const std::string path = currentFolder() + "/" + program;
    if (!isRunnableProgram(path)) {
        showBox(program + " not found!", "Error", platform::MessageBoxIcon::Error);
        return false;
    }
    const std::string directory = patcherFound ? getCurrentWorkingDirectory() : getProgramWorkingDirectory();
    // The client ends all the same; without this Error line a hand-over
    // that never started looked like one that had.
    if (!shellExecute(path, directory, "", startVerb()))
        logClientError("Could not start " + path + "!");
    return true;
}

// Takes a fatal error another thread recorded.
bool takeRecordedFatalError(std::string& message, bool& retryAllowed)
{
    RecordedFatalError& record = recordedFatalError();
    const std::lock_guard<std::mutex> guard(record.lock);
    if (!record.recorded)
        return false;
    record.recorded = false;
    message = std::move(record.message);
    retryAllowed = record.retryAllowed;
    return true;
}

std::string fatalErrorText(const std::string& message)
{
    std::string text = "A fatal error has been triggered";
    if (!message.empty())
        text += ":\n\n" + message;
    return text;
}

void logFatalError(const std::string& text)
{
    if (Trellum::Logger* logger = Log::clientLogger())
        logger->severe(Trellum::replaceAll("\n\n", " ", text));
}

void showFatalError(const std::string& message, bool retryAllowed)
{
    const std::string text = fatalErrorText(message);
    const std::string caption = std::string(gameTitle) + " - Fatal error";
    exitPending = true;
    logFatalError(text);
    const platform::MessageBoxAnswer answer = platform::showMessageBox(
        {caption, text, platform::MessageBoxIcon::Error,
         retryAllowed ? platform::MessageBoxButtons::RetryCancel : platform::MessageBoxButtons::Ok,
         retryAllowed ? platform::MessageBoxAnswer::Cancel : platform::MessageBoxAnswer::Ok});
    if (answer == platform::MessageBoxAnswer::Retry) {
        exitPending = false;
        restartPending = true;
    }
    exitClient();
}

} // namespace

// --- Exit routine and fatal error ------------------------------------------------------

void installFatalErrorHandler()
{
    mainThread = currentThreadId().value();
    setFatalErrorHandler(reportFatalError);
    // Made now, before any other thread may record into it, so that it
    // outlives every exit handler that stops a thread.
    recordedFatalError();
}

void installEndHandlers()
{
    platform::ignoreFileSizeSignal();
    platform::installConsoleControlHandler(onEndRequest);
    platform::setDisplayLostHandler(endAfterLostDisplay);
}

bool endRequestPending() { return endRequested.load(); }

void reportFatalError(const std::string& message, const std::string& /*sourceFile*/, bool retryAllowed)
{
    // Raised by a step of the shutdown: logged while the log still lives,
    // but no box and no second shutdown (see shutdownInProgress).
    if (shutdownInProgress) {
        if (onMainThread())
            logFatalError(fatalErrorText(message));
        return;
    }
    if (!onMainThread()) {
        RecordedFatalError& record = recordedFatalError();
        const std::lock_guard<std::mutex> guard(record.lock);
        if (!record.recorded) {
            record.recorded = true;
            record.message = message;
            record.retryAllowed = retryAllowed;
        }
        return;
    }
    showFatalError(message, retryAllowed);
}

void exitClient()
{
    // Another thread leaves its flags for the main thread's next poll, and a
    // step of the shutdown starts no second one (see recordedFatalError and
    // shutdownInProgress for what went wrong otherwise).
    if (shutdownInProgress || !onMainThread())
        return;
    if (endRequested.exchange(false)) {
        exitPending = true;
        runShutdown();
        return;
    }
    std::string message;
    bool retryAllowed = false;
    if (takeRecordedFatalError(message, retryAllowed)) {
        showFatalError(message, retryAllowed);
        return;
    }
    if (restartElevatedPending.exchange(false)) {
        restartElevated();
        return;
    }
    if (restartPending.exchange(false)) {
        startRestartScript();
        exitPending = true;
        exitClient();
        return;
    }
    if (updatePending.exchange(false)) {
        if (!startUpdater())
            return;
        exitPending = true;
        exitClient();
        return;
    }
    if (exitPending)
        runShutdown();
}

bool isElevated()
{
    bool (*query)() = elevationQuery.load();
    return query != nullptr ? query() : Trellum::isElevated();
}

bool isWow64() { return Trellum::isWow64(); }

void setElevationQueryForTesting(bool (*query)()) { elevationQuery = query; }

void setShutdownStepObserverForTesting(std::function<void(const std::string& step)> observer)
{
    stepObserver().set(std::move(observer));
}

// --- The client's version ------------------------------------------------------------------

ClientVersion::ClientVersion() : build(1714) {}

ClientVersion* clientVersion = nullptr;

// --- Shell and clipboard -----------------------------------------------------------------

bool shellOpen(const std::string& target)
{
    // A scheme is matched whatever its case, as the shell does: "HTTPS://"
    // opens as "https://" does.
    static const char* const schemes[] = {"http://", "https://", "mailto:"};
    bool address = false;
    for (const char* scheme : schemes) {
        const std::size_t length = std::strlen(scheme);
        address = address
                  || (target.size() >= length
                      && std::equal(scheme, scheme + length, target.begin(), [](char wanted, char given) {
                             return wanted == std::tolower(static_cast<unsigned char>(given));
                         }));
    }
    std::string opened = target;
    if (!address) {
        if (target.empty() || target.find('\0') != std::string::npos)
            return false;
        if (target[0] != '/')
            opened = getProgramWorkingDirectory() + "/" + target;
        struct stat status {};
        if (::stat(opened.c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
            return false;
        if (opened[0] != '/')
            opened = platform::currentDirectory() + "/" + opened;
    }
    return platform::startProcess("xdg-open", {"xdg-open", opened}, "", true) > 0;
}

bool shellExecute(const std::string& file, const std::string& directory, const std::string& parameters,
                  const std::string& verb)
{
    if (file.empty())
        return false;
    return Trellum::shellExecuteEx(file, directory.empty() ? getCurrentWorkingDirectory() : directory, parameters,
                                   verb, 0);
}

std::string getClipboardText() { return platform::getClipboardText(); }

void setClipboardText(const std::string& text) { platform::setClipboardText(text); }

// --- Value helpers -----------------------------------------------------------------------

std::int64_t fileTimeToUnixSeconds(std::uint64_t fileTime)
{
    constexpr std::int64_t epochDifference = 116444736000000000LL;
    return (static_cast<std::int64_t>(fileTime) - epochDifference) / 10000000LL;
}

void fatalErrorFromException(const std::exception& exception, bool retryAllowed)
{
    fatalError(exception.what(), "", retryAllowed);
}

std::string curlVersion()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info != nullptr && info->version != nullptr ? info->version : "?";
}

std::string curlHost()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info != nullptr && info->host != nullptr ? info->host : "";
}

std::string curlTlsBackEnd()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info != nullptr && info->ssl_version != nullptr ? info->ssl_version : "";
}

// PUGIXML_VERSION is major * 1000 + minor * 10 since 1.10, major * 100 +
// minor * 10 before.
std::string xmlLibraryVersionText()
{
    constexpr int version = PUGIXML_VERSION;
    return version >= 1000 ? Trellum::format("%d.%d", version / 1000, version % 1000 / 10)
                           : Trellum::format("%d.%d", version / 100, version % 100 / 10);
}

bool shadersSupported() { return shaderSupport.load(); }

void setShadersSupported(bool supported) { shaderSupport = supported; }

} // namespace CVAClient
