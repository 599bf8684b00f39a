#include "client/runtime/launcher.h"

#include "client/folders/working_directories.h"
#include "client/config/hosts.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/runtime/thread.h"
#include "platform/files.h"
#include "trellum/conversion.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/text.h"

#include <mutex>
#include <stdexcept>

namespace CVAClient {

namespace {
std::mutex lifecycleMutex;

// The longest version reply taken; a valid one is a few digits.
constexpr std::int64_t maxVersionReplyBytes = 64 * 1024;
// The longest version file read; a valid one holds a number of 32 bits.
constexpr std::size_t versionFileBytes = 64;

// A number of the status list as convert<int> reads it ("4005x" 4005, "abc"
// 0), but 0 where it would not fit in 32 bits.
std::int32_t listNumber(const std::string& text)
{
    try {
        return Trellum::convert<int>(text);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

} // namespace

Launcher::Server::Server(std::string address, std::int32_t number, std::string name, std::int32_t port,
                         std::int32_t status)
    : address(std::move(address)), number(number), name(std::move(name)), port(port), status(status)
{
}

std::string Launcher::Server::statusName(std::int32_t status)
{
    switch (status) {
    case 0:
        return "Offline";
    case 1:
        return "Online";
    default:
        return "Unknown";
    }
}

std::string Launcher::stateName(std::int32_t state)
{
    static const char* const names[] = {"Start", "CheckServers", "LoadDone", "Window", "Wait", "Skip"};
    if (state < 0 || state > Skip)
        return "Unknown";
    return names[state];
}

Launcher::ServerList Launcher::parseServerList(const std::string& reply, const ServerRequest& request)
{
    ServerList list;
    const std::vector<std::string> lines = Trellum::split(reply, "\n");
    if (lines.empty())
        return list;
    std::int32_t next = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = Trellum::split(Trellum::trim(line), "\t");
        if (fields.size() != 5)
            continue;
        const std::int32_t status = fields[4] == "Online" ? 1 : fields[4] == "Offline" ? 0 : -1;
        list[next++] = Server(fields[1], listNumber(fields[3]), fields[0], listNumber(fields[2]), status);
    }
    if (!request.developmentServer.empty())
        list[static_cast<std::int32_t>(lines.size())] =
            Server(request.developmentServer, 0, "Development", request.developmentPort, 1);
    return list;
}

Launcher::ServerList Launcher::fixedServerList()
{
    return {{0, Server(Hosts::gameServerAddress, 0, "Corvessa Live", 4005, -1)},
            {1, Server(Hosts::gameServerAddress, 0, "Corvessa Test", 4015, -1)},
            {2, Server("127.0.0.1", 0, "Localhost", 4005, -1)}};
}

void Launcher::create()
{
    std::lock_guard lock(lifecycleMutex);
    if (instance() == nullptr)
        new Launcher();
}

void Launcher::destroy()
{
    std::lock_guard lock(lifecycleMutex);
    delete instance();
}

bool Launcher::isRunning()
{
    const Launcher* current = instance();
    return current != nullptr && current->running_.load();
}

void Launcher::setRunning(bool running)
{
    if (Launcher* current = instance())
        current->running_ = running;
}

void Launcher::joinWorker()
{
    if (Launcher* current = instance())
        current->joinOwnWorker();
}

Launcher::~Launcher() { joinOwnWorker(); }

void Launcher::adoptWorkerForTesting(Thread* worker)
{
    joinOwnWorker();
    worker_ = worker;
}

void Launcher::joinOwnWorker()
{
    destroyThread(worker_);
    worker_ = nullptr;
}

std::int32_t Launcher::versionNumber(const std::string& text)
{
    return Trellum::isInt32(text) ? std::stoi(text) : -1;
}

std::int32_t Launcher::localVersion(bool force)
{
    if (localVersion_.load() == -1 || force) {
        // A valid file holds at most 11 bytes; a larger one, or one that is
        // not a regular file, is not read and counts as no number (a FIFO in
        // its place hung the launcher with a blocking open).
        std::string text;
        DataFiles::readOnce(getProgramWorkingDirectory() + "/version", text, versionFileBytes, Log::ChannelLauncher,
                            Log::LevelWarning);
        localVersion_.store(versionNumber(text));
    }
    return localVersion_.load();
}

std::int32_t Launcher::remoteVersion(bool force)
{
    if (remoteVersion_.load() == -1 || force) {
        const Services::WebApi& api = Services::webApi();
        HttpRequest request;
        request.setUrl(api.url + "?get=update&action=version&token=" + api.token +
                       Trellum::format("&version=%d", localVersion(false)))
            .setOptions(requestOptions_)
            .setOption("caFile", api.caFile)
            .storeResponse()
            .setBodyLimit(maxVersionReplyBytes)
            .perform();
        // Only a 200 reply is a version. An error page whose body is a bare
        // number (a proxy's "404", a "503") was read as the newest version:
        // the update check then took the client for outdated, or newer than
        // the published one, and acted on a version nobody published.
        bool answered = request.getResultCode() == 0 && request.getResponseCode() == 200;
        remoteVersion_.store(answered ? versionNumber(request.getResponse()) : -1);
    }
    return remoteVersion_.load();
}

std::string Launcher::versionStatus()
{
    std::int32_t local = localVersion(false);
    std::int32_t remote = remoteVersion(true);
    if (local == -1)
        return "Client error, skipping!";
    if (remote == -1)
        return "API error, skipping!";
    if (local == remote)
        return Trellum::format("Latest version detected! (%d)", remote);
    if (local < remote)
        return Trellum::format("Outdated version detected! (%d < %d)", local, remote);
    return Trellum::format("Invalid version detected! (%d > %d)", local, remote);
}

} // namespace CVAClient
