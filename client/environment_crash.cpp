// The crash dumps: preparing the crash handler, the dump names, and the
// upload of the dumps to the crash report endpoint.

#include "client/environment.h"

#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_progress_batch.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "platform/crash_handler.h"
#include "platform/files.h"
#include "trellum/http.h"
#include "trellum/logger.h"
#include "trellum/random.h"
#include "trellum/text.h"

#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <istream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

namespace CVAClient {

namespace {

constexpr std::size_t maxCharacterBytes = 64;
constexpr const char* dumpExtension = ".dmp";
// What the endpoint answers to an accepted dump.
constexpr const char* acceptedAnswer = "Success";
// The endpoint's answer is a word; more is cut off and fails the upload.
constexpr std::int64_t maxAnswerBytes = 4096;
// The largest dump sent: the crash handler writes a backtrace and at most the
// memory map, some hundred kilobytes.
constexpr std::size_t maxDumpBytes = std::size_t{64} << 20;
// libcurl's Digest authentication.
constexpr unsigned long digestAuthentication = 2;

const std::regex& dumpNamePattern()
{
    static const std::regex pattern(R"(^([A-Z]+)_([0-9\.]+\.[0-9]+\.[0-9]+_[0-9]{8}_[0-9]{6})(\.dmp)$)");
    return pattern;
}

// A bare name of the dump folder: no separator, not "." or "..".
bool isBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string dumpPath(const std::string& name) { return crashDumpFolder() + "/" + name; }

CVClient::GuiWindowProgressBatch* uploadDialog()
{
    return find_widget<CVClient::GuiWindowProgressBatch>("progress_batch_dialog");
}

// The window's events go to the game screen; a close, or anything while the
// client quits, asks for the exit, which then happens here.
void routeUploadEvents(sf::Clock& eventClock)
{
    const float seconds = eventClock.restart().asSeconds();
    WindowBackend& backend = windowBackend();
    sf::Event event{};
    while (backend.pollEvent(event)) {
        if (event.type == sf::Event::Closed || clientState == 5)
            exitPending = true;
        WindowProc(event, seconds);
    }
    exitClient();
}

struct UploadPass {
    sf::Clock eventClock;
    sf::Clock passClock;
    sf::Clock tickClock;

    void tick() { updateGame(tickClock.restart().asSeconds()); }
};

UploadPass* currentUpload = nullptr;

// The dump's bytes up to the endpoint; true when it accepted them.
bool uploadDump(const std::string& name, const std::string& uploadName, CVClient::GuiWindowProgressBatch& dialog,
                UploadPass& pass)
{
    // Through the one reader, never following a link (a link named as a
    // dump would send the file it names to the crash host): only a regular
    // file within the bound is sent, and it is never waited on. Opened
    // blocking, a FIFO put at the dump's name after the listing held the
    // client in this open for ever; a huge file was sent whole.
    const std::string path = dumpPath(name);
    platform::DataFileStatus status = platform::DataFileStatus::Read;
    const int fd = platform::openDataFileAt(AT_FDCWD, path, maxDumpBytes, platform::LastLink::Refuse, &status);
    if (fd < 0) {
        if (status == platform::DataFileStatus::NotRegular || status == platform::DataFileStatus::TooLarge ||
            status == platform::DataFileStatus::Link) {
            if (Trellum::Logger* logger = Log::launcherLogger())
                logger->warning("Crash dump '" + path + "' " + platform::describeDataFileStatus(status, maxDumpBytes) +
                                ", not uploaded!");
        }
        return false;
    }
    // The stream owns the descriptor from here on.
    __gnu_cxx::stdio_filebuf<char> file(fd, std::ios::in | std::ios::binary);
    std::istream stream(&file);

    dialog.setProgress("Uploading...", 0);
    pass.tick();
    const Services::CrashReport& endpoint = Services::crashReport();
    HttpRequest request;
    request.setUrl(endpoint.url + uploadName)
        .setMethod("PUT")
        .setAuthentication(endpoint.user, endpoint.password, digestAuthentication)
        .setProgressCallback(crashUploadProgress)
        .setUploadStream(stream)
        .setBodyLimit(maxAnswerBytes)
        .storeResponse();
    UploadPass* previous = currentUpload;
    currentUpload = &pass;
    request.perform();
    currentUpload = previous;

    const std::string answer = request.getResponse();
    if (Trellum::Logger* logger = Log::launcherLogger())
        logger->debug("Crashdump upload response: " + answer);
    // An accepted dump is deleted. "Success" alone is not enough: the
    // endpoint is reached over plain HTTP, and an error reply whose body
    // reads "Success" (a proxy's page, or a 5xx of an endpoint that failed to
    // store the dump) would delete a dump that was never kept, and the crash
    // report would be lost. A failed transfer or a status outside 2xx keeps it.
    return request.getResultCode() == 0 && request.getResponseCode() >= 200 && request.getResponseCode() < 300 &&
           answer == acceptedAnswer;
}

void disableCrashUploadButton(GuiWidget* window)
{
    if (window == nullptr)
        return;
    if (GuiWidget* button = Gui::findWidget(window, "btnCrashUpload"))
        button->setEnabled(false, false);
}

} // namespace

std::string crashDumpCharacter(const std::string& lastCharacter)
{
    if (lastCharacter.empty())
        return "UNKNOWN";
    // The name upper-cased, every other byte kept: a name with a digit or a
    // hyphen gives a dump the upload does not take and deletes unsent.
    std::string name;
    for (char c : lastCharacter) {
        // The name is a file name here: at most this many bytes, or a long
        // setting would make the dump's file name too long to create and the
        // crash would leave no dump at all.
        if (name.size() == maxCharacterBytes)
            break;
        // A "/" or a NUL taken over from the setting would put the dump
        // outside the dump folder or cut its name short.
        if (c == '/' || c == '\0')
            c = '_';
        name.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return name;
}

std::string crashDumpNamePrefix(const std::string& lastCharacter)
{
    const ClientVersion version;
    return crashDumpCharacter(lastCharacter) + "_0.5." + std::to_string(version.protocol) + "." +
           std::to_string(version.build) + "_";
}

std::string crashDumpFileNameForTesting(std::int64_t unixSeconds, const std::string& lastCharacter)
{
    char time[16];
    platform::formatCrashTime(unixSeconds, time);
    return crashDumpNamePrefix(lastCharacter) + time + dumpExtension;
}

std::string crashDumpFolder() { return getDataWorkingDirectory() + "/Data"; }

void prepareCrashHandler()
{
    platform::CrashDumpSetup setup;
    setup.enabled = Settings::client::crashDump.get();
    setup.full = Settings::client::crashDumpFull.get();
    // Before the environment step the data folder is not known: no dump.
    if (isDataWorkingDirectoryKnown())
        setup.folder = crashDumpFolder();
    setup.namePrefix = crashDumpNamePrefix(Settings::client::lastCharacter.get());
    platform::prepareCrashHandler(setup);
}

void installCrashHandler()
{
    platform::CrashDumpSetup setup;
    if (isDataWorkingDirectoryKnown())
        setup.folder = crashDumpFolder();
    setup.namePrefix = crashDumpNamePrefix("");
    platform::installCrashHandler(setup);
    prepareCrashHandler();
}

std::string crashDumpUploadName(const std::string& fileName)
{
    // No file name is longer; the pattern matcher recurses once per
    // character and a text some 30,000 bytes long would exhaust the stack.
    constexpr std::size_t longestFileName = 255;
    std::smatch match;
    if (fileName.size() > longestFileName || !std::regex_match(fileName, match, dumpNamePattern()))
        return "";
    const std::string tag = Trellum::randomString(8, "0123456789ABCDEF");
    return match[1].str() + "_" + match[2].str() + "_" + tag + match[3].str();
}

std::vector<std::string> listCrashDumps()
{
    std::vector<std::string> names;
    DIR* folder = opendir(crashDumpFolder().c_str());
    if (folder == nullptr)
        return names;
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, dumpExtension) != 0)
            continue;
        struct stat status = {};
        if (fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

bool deleteCrashDump(const std::string& fileName)
{
    if (!isBareName(fileName))
        return false;
    const std::string path = dumpPath(fileName);
    struct stat status = {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return platform::removeFile(path);
}

int crashUploadProgress(void* /*userData*/, std::int64_t /*downloadTotal*/, std::int64_t /*downloaded*/,
                        std::int64_t uploadTotal, std::int64_t uploaded)
{
    CVClient::GuiWindowProgressBatch* dialog = uploadDialog();
    if (dialog != nullptr && uploadTotal > 0) {
        dialog->total = uploadTotal;
        dialog->setProgress(Trellum::formatByteSize(static_cast<unsigned long long>(uploaded)) + " of " +
                                Trellum::formatByteSize(static_cast<unsigned long long>(uploadTotal)),
                            uploaded);
    }
    UploadPass fallback;
    UploadPass& pass = currentUpload != nullptr ? *currentUpload : fallback;
    routeUploadEvents(pass.eventClock);
    pass.tick();
    update_frame_rate(pass.passClock);
    pass.passClock.restart();
    return 0;
}

bool crashUploadAvailable()
{
    return !listCrashDumps().empty();
}

void uploadCrashDumps()
{
    CVClient::GuiWindowProgressBatch* dialog = uploadDialog();
    if (dialog == nullptr)
        return;
    const std::vector<std::string> dumps = listCrashDumps();
    const auto total = static_cast<std::int32_t>(std::min<std::size_t>(dumps.size(), INT32_MAX));
    std::size_t index = 0;
    bool done = dumps.empty();

    // Opening centres the dialog when it is flagged so.
    dialog->open();
    dialog->setVisible(true);
    dialog->setProgress("Loading...", 0);
    dialog->setBatchProgress("Loading...", 0);
    dialog->batchTotal = total;

    UploadPass pass;
    while (!done) {
        if (dialog->manager == nullptr || !dialog->manager->isOpen(dialog->getWindowId()))
            break;
        routeUploadEvents(pass.eventClock);
        pass.tick();

        const std::string& name = dumps[index];
        const auto item = static_cast<std::int32_t>(std::min<std::size_t>(index + 1, INT32_MAX));
        const std::string uploadName = crashDumpUploadName(name);
        if (uploadName.empty()) {
            // Nothing of the client's pattern: discarded unsent.
            deleteCrashDump(name);
        } else {
            dialog->setProgress("Preparing upload...", 0);
            dialog->setBatchProgress(name + "...", item);
            pass.tick();
            if (uploadDump(name, uploadName, *dialog, pass))
                deleteCrashDump(name);
            dialog->setBatchProgress(name + " uploaded!", item);
            pass.tick();
        }
        ++index;
        done = index >= dumps.size();
        pass.tick();
        update_frame_rate(pass.passClock);
        pass.passClock.restart();
    }

    if (listCrashDumps().empty()) {
        if (CVClient::GuiWidget* button = find_widget("launcher_crashupload"))
            button->setVisible(false);
        disableCrashUploadButton(Gui::Account);
        disableCrashUploadButton(Gui::Launcher);
    }
    dialog->setVisible(false);
    dialog->close();
}

} // namespace CVAClient
