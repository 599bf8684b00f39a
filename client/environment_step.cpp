#include "client/environment.h"

#include "client/asset/asset_provider.h"
#include "client/asset/asset_tests.h"
#include "client/audio/audio.h"
#include "client/audio_test_modes.h"
#include "client/audio/sound_effects.h"
#include "client/chat/chat_filters.h"
#include "client/config/configurator.h"
#include "client/config/input_contexts.h"
#include "client/config/settings_schema.h"
#include "client/world/description_tables.h"
#include "client/folders/working_directories.h"
#include "client/gui/window/gui_test_environment.h"
#include "client/world/item_requests.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/world/textlog.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace CVAClient {

namespace {

std::atomic<bool> environmentDone{false};
std::atomic<bool> firstInstance{false};
std::atomic<bool> refusedInstance{false};

// Console colours of the start-up lines.
constexpr std::uint16_t colourWhite = 15;
constexpr std::uint16_t colourYellow = 14;
constexpr std::uint16_t colourRed = 12;
constexpr std::uint16_t colourGreen = 10;

void printLine(std::uint16_t colour, const std::string& text) { print_console_line(colour, text.c_str()); }

void pause100ms() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

std::string patcherPath() { return getProgramWorkingDirectory() + "/CVAPatcher"; }

// A regular file the user may execute. Anything else counted as the
// patcher: a file without its execute bit was handed to the desktop's
// opener instead of being run, a FIFO was not started at all, and either
// way the client ended at every start with nothing patched. Now the client
// goes on as with no patcher.
bool patcherPresent()
{
    struct stat st;
    const std::string path = patcherPath();
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

[[noreturn]] void runPatcher()
{
    printLine(colourYellow, "Running patcher...");
    pause100ms();
    shellExecute(patcherPath(), getProgramWorkingDirectory(), "", isElevated() ? "runas" : "open");
    HttpRequest::globalCleanup();
    resetInputContexts();
    platform::endProcess(0, platform::ProcessEnd::Orderly);
    std::_Exit(0); // only reached under a test's end hook
}

bool endsWithPatch(const std::string& name)
{
    static const std::string suffix = ".patch";
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The pending patches of folder and of the folders named like patches below
// it, as the patcher pairs them: a regular file is a patch, a folder is
// searched, and anything else (a link of any kind, a FIFO, a socket) is no
// patch and is added to refused. The patcher never puts such a thing in
// place, nor follows a link to a folder: counted here, it had every start
// run the patcher, which found nothing to apply and started the client
// again, for ever. Each folder is searched once.
void collectPendingPatches(const std::string& folder, std::set<std::pair<dev_t, ino_t>>& searched,
                           std::vector<std::pair<std::string, std::string>>& found,
                           std::vector<std::pair<std::string, std::string>>* refused)
{
    struct stat self {};
    if (::stat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)
        || !searched.emplace(self.st_dev, self.st_ino).second)
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (!name.empty() && name != "." && name != ".." && endsWithPatch(name))
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            collectPendingPatches(path, searched, found, refused);
        else if (S_ISREG(st.st_mode))
            found.emplace_back(path, path.substr(0, path.size() - 6));
        else if (refused != nullptr)
            refused->emplace_back(path, S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a regular file");
    }
}

} // namespace

bool isFirstClientInstance() { return firstInstance.load(); }

bool isRefusedClientInstance() { return refusedInstance.load(); }

std::vector<std::pair<std::string, std::string>> findPendingPatches(
    const std::string& folder, std::vector<std::pair<std::string, std::string>>* refused)
{
    std::vector<std::pair<std::string, std::string>> found;
    std::set<std::pair<dev_t, ino_t>> searched;
    collectPendingPatches(folder, searched, found, refused);
    return found;
}

void checkForUpdates()
{
    printLine(colourWhite, "CVAClient v0.5.35.1714 has started!");
    firstInstance.store(Trellum::isFirstInstance(std::string("CVAClient")));
    refusedInstance.store(!firstInstance.load());
    if (!firstInstance.load()) {
        printLine(colourRed, "Program already running!");
        return;
    }
    if (!patcherPresent()) {
        printLine(colourRed, "Patcher not found!");
        return;
    }
    patcherFound.store(true);
    printLine(colourYellow, "Checking for patches...");
    // What is no patch is named by its path in the folder: the console's
    // lines are cut at its width.
    const std::string folder = getCurrentWorkingDirectory();
    std::vector<std::pair<std::string, std::string>> refused;
    const bool pending = !findPendingPatches(folder, &refused).empty();
    const std::size_t prefix = folder.size() + (folder.empty() || folder.back() != '/' ? 1 : 0);
    for (const auto& [path, reason] : refused)
        printLine(colourYellow, "Pending '" + path.substr(prefix) + "' " + reason + ", left as it is!");
    if (pending) {
        printLine(colourRed, "Patches found!");
        runPatcher();
    }
    printLine(colourGreen, "No patches found!");

    printLine(colourYellow, "Checking for new updates...");
    Launcher* launcher = Launcher::instance();
    const std::int32_t local = launcher != nullptr ? launcher->localVersion(true) : -1;
    const std::int32_t remote = launcher != nullptr ? launcher->remoteVersion(true) : -1;
    if (local == -1) {
        printLine(colourRed, "Client error, skipping!");
        runPatcher();
    }
    if (remote == -1) {
        printLine(colourRed, "API error, skipping!");
    } else if (local == remote) {
        printLine(colourGreen, Trellum::format("Latest version detected! (%d)", remote));
    } else if (local < remote) {
        printLine(colourRed, Trellum::format("Outdated version detected! (%d < %d)", local, remote));
        runPatcher();
    } else {
        printLine(colourRed, Trellum::format("Invalid version detected! (%d > %d)", local, remote));
    }
    printLine(colourGreen, "Continue with client...");
    pause100ms();
}

void runTestEnvironment()
{
    const std::string environment = Settings::client::testEnvironment.get();
    if (environment == "asset")
        runAssetTests();
    else if (environment == "gui")
        runGuiTestEnvironment();
    else if (environment == "mpg123")
        mpg123TestLifetime();
    else if (environment == "synth")
        synthDemo();
}

void initializeEnvironment()
{
    if (environmentDone.load())
        return;
    const std::string programFolder = Trellum::getProcessDirectory();
    setCurrentWorkingDirectory(programFolder);
    Trellum::setCurrentDirectory(programFolder);
    initializeProcessorUsage();
    operatingSystemInfo = queryOperatingSystemInfo();
    HttpRequest::globalInit();
    selectWorkingDirectories();
    Launcher::create();
    checkForUpdates();
    Configurator::load();
    // An empty name takes the user's default; an unknown one changes nothing.
    std::setlocale(LC_CTYPE, Settings::client::localeCTYPE.get().c_str());
    // Without client.console the client gives up its console: the terminal
    // it was started from gets no more of its standard output. Standard
    // error keeps the terminal: without a display it is where message boxes
    // and the reason of a failed end are written, which the player would
    // otherwise never learn.
    if (!Settings::client::console.get())
        platform::releaseTerminalOutput();
    Log::initialize();
    Log::configure();
    if (needsElevation())
        exitClient();
    prepareDataWorkingDirectory();

    const std::string data = getDataWorkingDirectory();
    const std::string program = getProgramWorkingDirectory();
    if (data == program) {
        addEnvironmentMessage("cwd = " + getCurrentWorkingDirectory());
    } else {
        addEnvironmentMessage("dwd = " + data);
        addEnvironmentMessage("pwd = " + program);
    }
    auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    addEnvironmentMessage("adm = " + flag(isElevated()));
    addEnvironmentMessage("w6+ = " + flag(isWindows6OrLater()));
    addEnvironmentMessage("64e = " + flag(isWow64()));

    ClientVersion* version = new ClientVersion();
    version->text = "0.5 Beta";
    version->protocol = 35;
    version->update = Launcher::instance() != nullptr ? Launcher::instance()->localVersion(false) : -1;
    delete clientVersion;
    clientVersion = version;

    registerClient();
    if (Settings::client::testEnvironment.get() != "asset")
        AssetProvider::create();
    Audio::initialize();
    initInputContexts();
    loadChatFilters();
    createItemRequests();
    loadDescriptionTables();
    environmentDone.store(true);
    runTestEnvironment();
}

} // namespace CVAClient
