#pragma once
// The launcher: one process-wide object, created by the environment step and
// deleted by the exit routine. It carries the version check (the installed
// version from the "version" file against the newest one the game's web API
// publishes) and owns the server-check worker of the launcher stage.
//
// The server list and the stored characters read settings and the launcher
// stage drives the interface, so those members are defined by the game
// library (client/stretch/launcher_stage.cpp); this library holds the rest.

#include "trellum/singleton.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace sf {
class Color;
}

namespace CVAClient {

class GuiWindowDialogProgress;
class Thread;

class Launcher : public Trellum::Singleton<Launcher> {
public:
    // One entry of the launcher stage's server list.
    struct Server {
        Server() = default;
        Server(std::string address, std::int32_t number, std::string name, std::int32_t port, std::int32_t status);
        Server(const Server&) = default;
        Server& operator=(const Server&) = default;
        virtual ~Server() = default;

        // 0 "Offline", 1 "Online", anything else "Unknown".
        static std::string statusName(std::int32_t status);

        std::string address;
        std::int32_t number = 0; // the status list's fourth column
        std::string name;
        std::int32_t port = 0;
        std::int32_t status = 0; // 1 online, 0 offline, -1 unknown
        bool operator==(const Server& other) const = default;
    };
    using ServerList = std::map<std::int32_t, Server>;

    // The states of the launcher stage.
    enum State : std::int32_t { Start = 0, CheckServers = 1, LoadDone = 2, Window = 3, Wait = 4, Skip = 5 };
    // "Start" ... "Skip"; "Unknown" for any other value.
    static std::string stateName(std::int32_t state);

    // What one server-status request needs, copied from the settings and
    // Services.ini on the main thread so that the worker reads neither.
    struct ServerRequest {
        std::string url; // carries the API token: never log it
        std::string caFile;
        std::string developmentServer;
        std::int32_t developmentPort = 4005;
    };
    // The lines of a status reply as a server list: each line trimmed and
    // split at tabs (empty fields collapse); exactly five fields (name,
    // address, port, number, status) make an entry under the next index.
    // Then the "Development" entry when a development server is set, under
    // the index equal to the number of reply lines. Empty when the reply has
    // no line.
    static ServerList parseServerList(const std::string& reply, const ServerRequest& request);
    // The list used when the web API gives none: "Corvessa Live" and
    // "Corvessa Test" on the game server's address, "Localhost", all unknown.
    static ServerList fixedServerList();

    // Creates the launcher when none exists; a second call does nothing.
    static void create();
    // Deletes the launcher; a still running worker is joined first.
    static void destroy();
    // The running flag: true while the launcher stage runs.
    static bool isRunning();
    // Sets it on the launcher, when one exists (the stage does this itself).
    static void setRunning(bool running);
    // Stops and joins the worker of the launcher, when one runs; nothing
    // without a launcher.
    static void joinWorker();

    ~Launcher() override;

    // Takes over a started worker (the server check); a worker taken before
    // is joined first.
    void adoptWorkerForTesting(Thread* worker);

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

    // --- Server list and characters (defined by the game library) -----------

    // The request as the settings give it now.
    static ServerRequest serverRequest();
    // Refills the list from the web API when it is empty or force is set:
    // only a complete 200 reply counts; otherwise the fixed list.
    const ServerList& requestServers(bool force);
    const ServerList& requestServers(bool force, const ServerRequest& request);
    const ServerList& servers() const { return servers_; }
    // The names of the stored characters, in ascending order.
    static std::vector<std::string> storedCharacterNames();
    // Lower case, then the first character upper case.
    static std::string capitalizeName(const std::string& name);

    // --- The launcher stage (defined by the game library) ---------------------

    // The pre-game stage: checks the servers behind a progress dialog, then
    // shows the launcher window and waits until it is finished, or logs
    // straight in with the last choice when the launcher is skipped. True.
    bool run();
    // One frame of the server check; true once the list is complete.
    bool checkServers();
    // Validates the window's choice (each failure shown titled "Error") and
    // stores the logon credentials and the last choice.
    bool login();

    // The colour of the lines that open a step of the start ("Checking
    // servers...", "Checking update...", "Performing cleanup...").
    static const sf::Color headingColour;
    // A line of the start: in the game text log in colour, and at Info on
    // the launcher's own logger (its level setting decides, not the general
    // log level).
    static void report(const std::string& text, const sf::Color& colour);

    // For the server-check worker: the request it sends, and its last step,
    // which marks the list complete.
    const ServerRequest& pendingRequest() const { return workerRequest_; }
    void finishServerWorker() { busy_.store(false, std::memory_order_release); }

private:
    Launcher() = default;

    void joinOwnWorker();

    const std::unordered_map<std::string, std::string> requestOptions_{{"timeoutMs", "2500"}};
    std::atomic<bool> running_{false};
    ServerList servers_;
    Thread* worker_ = nullptr;
    // The dialog shown while the servers are checked (owned by the interface).
    GuiWindowDialogProgress* progressDialog_ = nullptr;
    // The request the worker sends, copied before it starts.
    ServerRequest workerRequest_;
    std::atomic<bool> busy_{false};
    std::atomic<std::int32_t> localVersion_{-1};
    std::atomic<std::int32_t> remoteVersion_{-1};
};

} // namespace CVAClient
