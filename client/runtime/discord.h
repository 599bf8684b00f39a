#pragma once
// The Discord activity: what the player is doing, published to the Discord
// desktop client through the platform's Discord core (platform/discord_core.h).
// Created once at start-up, pumped once per frame, torn down at exit or as
// soon as Discord proves unusable (Discord not installed or not running, an
// outdated interface, a foreign application). Where no Discord core exists
// creation fails with one logged error and the client runs on without it.
//
// This layer sees nothing of the world: program main installs a snapshot
// provider and the watcher hook. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace CVAClient::Discord {

// What the activity shows of the world, read once per update.
struct Snapshot {
    struct Server {
        std::string name;
        std::string address;
        std::uint32_t port = 0;
    };
    // The game screen runs a connected game (connection and client state,
    // neither the launcher nor the start-up route running), the player is
    // logged on, and the connection is not marked lost.
    bool inGame = false;
    bool loggedOn = false;
    bool connectionLost = false;
    // Inside a location rather than in open space.
    bool inside = false;
    bool away = false;
    bool anonymous = false;
    bool inGroup = false;
    // The group's member slots; 0 is a free slot. Only the first 20 count.
    std::vector<std::int32_t> groupMembers;
    std::int32_t mapX = 0;
    std::int32_t mapY = 0;
    std::int32_t portrait = 0;
    std::string name;
    std::int32_t tier = 0;
    std::int32_t level = 0;
    std::string race;
    std::string className;
    std::string clan;
    // The launcher window's servers, in its order.
    std::vector<Server> servers;
    // The client's version record, when it exists.
    bool hasVersion = false;
    std::int32_t build = 0;
    std::int32_t protocol = 0;
    std::int32_t update = 0;
    // The player's Discord settings ("integration" group) and the server the
    // client last connected to, as they stand at this update.
    struct Switches {
        bool discord = true;
        bool activity = true;
        bool character = true;
        bool clan = true;
        bool details = true;
        bool group = true;
        bool location = true;
        bool server = true;
        bool state = true;
        bool timer = true;
        std::string lastAddress;
        std::uint32_t lastPort = 0;
    };
    Switches switches;
};

using SnapshotProvider = std::function<Snapshot()>;
using WatchValue = std::variant<std::string, bool, std::int32_t, long long>;
using WatcherHook = std::function<void(const std::string& name, const std::string& group, const WatchValue& value)>;

// Without a provider the world reads as an empty snapshot (not in game).
void setSnapshotProvider(SnapshotProvider provider);
void setWatcherHook(WatcherHook hook);
// Whether the provider and the watcher hook are installed.
bool hasSnapshotProviderForTesting();
bool hasWatcherHookForTesting();
// The clock of the activity's 30-second throttle (seconds, any origin) and
// the wall clock of the start time (seconds since 1970-01-01 UTC); empty
// puts the system's back.
void setClocksForTesting(std::function<double()> activityClock, std::function<std::int64_t()> wallClock);

// Creates the integration once; a second call after it ran through, even
// after a fatal result, does nothing.
void create();
// Once per frame: a due activity, then the core's callbacks. Nothing unless
// active.
void update();
// That step `count` times with a pause of `pauseMs` after each, the pause
// also while inactive.
void update(std::int32_t count, std::int32_t pauseMs);
// Deletes the integration ("Discord connection destroyed." on the Network
// channel); nothing while none exists.
void destroy();
// Whether the integration object exists.
bool exists();
bool isEnabled();
void setEnabled(bool enabled);
// Enabled, created and existing.
bool isActive();
// Marks the activity for an update (away or anonymous state changed).
void requestActivityUpdate();
// The place the player is at, from a location line of the server: kept with
// the player's current quadrant, and an update requested.
void activityLocationName(const std::string& name);

// Logs a non-zero result at Error ("<text> Failed!" with the code's name and
// description); a fatal one (1, 2, 17, 26, 27) also disables the integration
// and destroys it once no core call runs. True for 0.
bool checkResult(const std::string& text, std::int32_t code, bool verbose = false);
const char* resultName(std::int32_t code);
const char* resultDescription(std::int32_t code);
// The core's log messages on the Network channel.
void onLog(std::int32_t level, const char* message);

// Test support: forgets the created flag and every hook and clock; the
// integration must not exist.
void resetForTesting();

} // namespace CVAClient::Discord
