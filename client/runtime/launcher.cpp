#include "client/runtime/launcher.h"

#include "client/folders/working_directories.h"
#include "client/runtime/services.h"
#include "client/runtime/thread.h"
#include "trellum/file.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/text.h"

#include <mutex>

namespace CVAClient {

namespace {
std::mutex lifecycleMutex;

// The longest version reply taken; a valid one is a few digits.
constexpr std::int64_t maxVersionReplyBytes = 64 * 1024;

} // namespace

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

void Launcher::joinWorker()
{
    if (Launcher* current = instance())
        current->joinOwnWorker();
}

Launcher::~Launcher() { joinOwnWorker(); }

void Launcher::adoptWorker(Thread* worker)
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
    if (localVersion_.load() == -1 || force)
        localVersion_.store(versionNumber(Trellum::readFile(getProgramWorkingDirectory() + "/version")));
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
            .storeResponse()
            .setBodyLimit(maxVersionReplyBytes)
            .perform();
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
