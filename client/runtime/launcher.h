#pragma once
// The launcher: one process-wide object, created by the environment step and
// deleted by the exit routine. It carries the version check (the installed
// version from the "version" file against the newest one the game's web API
// publishes) and owns the server-check worker of the launcher stage.

#include "trellum/singleton.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace CVAClient {

class Thread;

class Launcher : public Trellum::Singleton<Launcher> {
public:
    // One entry of the launcher stage's server list.
    struct Server {};
    // The dialog shown while the servers are checked (not owned).
    class ProgressDialog;

    // Creates the launcher when none exists; a second call does nothing.
    static void create();
    // Deletes the launcher; a still running worker is joined first.
    static void destroy();
    // The running flag: true while the launcher stage runs.
    static bool isRunning();
    // Stops and joins the worker of the launcher, when one runs; nothing
    // without a launcher.
    static void joinWorker();

    ~Launcher() override;

    // Takes over a started worker (the server check); a worker taken before
    // is joined first.
    void adoptWorker(Thread* worker);

    // The installed version: the whole file "version" in the program working
    // directory as a bare decimal 32-bit number, else -1. Read when the cache
    // is -1 or force is set.
    std::int32_t localVersion(bool force);
    // The newest published version, asked from the web API when the cache is
    // -1 or force is set: only a complete 200 reply whose whole body is a
    // decimal 32-bit number counts, anything else gives -1.
    std::int32_t remoteVersion(bool force);
    // The verdict of the two (the remote one asked anew): "Client error,
    // skipping!", "API error, skipping!", "Latest version detected! (n)",
    // "Outdated version detected! (a < b)" or "Invalid version detected!
    // (a > b)".
    std::string versionStatus();

    // A version text, from the file or the web API: its number when the whole
    // text is a decimal 32-bit number (no blank, sign "+" or line end), else -1.
    static std::int32_t versionNumber(const std::string& text);

private:
    Launcher() = default;

    void joinOwnWorker();

    std::unordered_map<std::string, std::string> requestOptions_{{"timeoutMs", "2500"}};
    std::atomic<bool> running_{false};
    std::map<std::int32_t, Server> servers_;
    Thread* worker_ = nullptr;
    ProgressDialog* progressDialog_ = nullptr;
    std::atomic<bool> busy_{false};
    std::atomic<std::int32_t> localVersion_{-1};
    std::atomic<std::int32_t> remoteVersion_{-1};
};

} // namespace CVAClient
