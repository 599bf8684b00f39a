#include "client/runtime/launcher.h"

#include "client/runtime/thread.h"

#include <atomic>

namespace CVAClient {

namespace {
std::atomic<Launcher*> launcher{nullptr};
} // namespace

void Launcher::create()
{
    if (launcher.load() == nullptr)
        launcher.store(new Launcher());
}

void Launcher::destroy() { delete launcher.exchange(nullptr); }

Launcher* Launcher::instance() { return launcher.load(); }

bool Launcher::isRunning()
{
    const Launcher* current = launcher.load();
    return current != nullptr && current->running_.load();
}

void Launcher::joinWorker()
{
    if (Launcher* current = launcher.load())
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

} // namespace CVAClient
