#pragma once
// The launcher: one process-wide object that owns the server-check worker.

#include <atomic>

namespace CVAClient {

class Thread;

class Launcher {
public:
    // Creates the launcher when none exists.
    static void create();
    // Deletes the launcher; a still running worker is joined first.
    static void destroy();
    // The launcher, or null.
    static Launcher* instance();
    // The running flag: true while the launcher stage runs.
    static bool isRunning();
    // Stops and joins the worker of the launcher, when one runs; nothing
    // without a launcher.
    static void joinWorker();

    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Takes over a started worker (the server check); a worker taken before
    // is joined first.
    void adoptWorker(Thread* worker);

private:
    Launcher() = default;

    void joinOwnWorker();

    Thread* worker_ = nullptr;
    std::atomic<bool> running_{false};
};

} // namespace CVAClient
