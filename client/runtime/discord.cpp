/*
 * Builds a Discord activity from a snapshot of the world and sends it when a change was requested
 * and the throttle allows. create() makes the core, hooks its callbacks and forces a first
 * activity; after that each updateStep() sends a due activity and then runs the core's callbacks.
 * Results from both paths meet in checkResult(), which on a fatal code only marks the integration
 * for destruction. Because a callback can run while the core is still on the stack, the coreCalls
 * count holds the deletion back until settle() finds it at zero.
 */
#include "client/runtime/discord.h"

#include "client/runtime/log.h"
#include "platform/discord_core.h"
#include "trellum/singleton.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <utility>

namespace CVAClient::Discord {

namespace {

namespace core = platform::discord;

// The integration object: the activity bookkeeping, the core and the
// current user.
class Integration : public Trellum::Singleton<Integration> {
public:
    // Starts the throttle at construction, so an activity that is not forced waits the full
    // interval from here.
    explicit Integration(double now) : activityStart(now) {}

    std::string locationName;
    // Any quadrant below 1 counts as not yet known; activityUpdate() then takes over the player's
    // current one.
    std::int32_t quadrantX = -1;
    std::int32_t quadrantY = -1;
    bool updateRequested = false;
    // The activity clock's reading at the last send (or construction).
    double activityStart = 0.0;
    // Stays null when creation failed; exists() is then still true while active() is false.
    std::unique_ptr<core::Core> core;
    // Buffer that getCurrentUser() fills. Declared after the core, so it is freed before it.
    std::unique_ptr<core::User> user;
};

std::unique_ptr<Integration> integration;
// Taken from the player's settings in create(), changed by setEnabled() and cleared by a fatal
// result. While it is false neither activities nor callbacks run, but the integration stays alive.
bool enabled = false;
bool created = false;
// Core calls running now; the integration is destroyed only outside them.
std::int32_t coreCalls = 0;
// Set when destruction was asked for during a core call; settle() carries it out later.
bool destroyPending = false;

SnapshotProvider snapshotProvider;
WatcherHook watcherHook;
std::function<double()> activityClock;
std::function<std::int64_t()> wallClock;

constexpr const char* launchCommand = "CVAClient://run";
constexpr double activityInterval = 30.0;
// Both the party size shown and the limit on how many member slots are counted.
constexpr std::size_t groupSlots = 20;
constexpr std::int32_t portraitCount = 20;
constexpr const char* logoImage = "logo_512_red";
// U+00A0 in UTF-8, two bytes, so each space replaced by it makes a text one byte longer against
// the field limit.
constexpr const char* noBreakSpace = "\xC2\xA0";

double activityNow()
{
    if (activityClock)
        return activityClock();
    using namespace std::chrono;
    // A steady clock, so setting the system time neither shortens nor stretches the throttle.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t wallNow()
{
    if (wallClock)
        return wallClock();
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Scope guard put around calls into the core. It counts rather than flags, so nested calls work,
// and it cannot be copied because a copy would decrement without having incremented.
struct CoreCall {
    CoreCall() { ++coreCalls; }
    ~CoreCall() { --coreCalls; }
    CoreCall(const CoreCall&) = delete;
    CoreCall& operator=(const CoreCall&) = delete;
};

void destroyNow()
{
    destroyPending = false;
    if (!integration)
        return;
    // reset() clears the pointer before it deletes the object, so a callback arriving during the
    // teardown finds no integration and returns.
    integration.reset();
    logNetworkInfo("Discord connection destroyed.");
}

// Every entry point ends here: a fatal result seen during its core calls
// destroys the integration now that none runs.
void settle()
{
    if (destroyPending && coreCalls == 0)
        destroyNow();
}

bool active() { return enabled && created && integration && integration->core; }

// The text cut to fit a field with its NUL, never inside a UTF-8 sequence.
void copyField(char (&field)[core::activityTextSize], const std::string& text)
{
    std::size_t length = text.size();
    // The cut keeps one byte for the NUL, then steps back while the first dropped byte is a
    // continuation byte (10xxxxxx). If the cut falls between the bytes C3 and A9 of one character,
    // text[length] is A9, length drops by one, and the whole character is left out.
    if (length > core::activityTextSize - 1) {
        length = core::activityTextSize - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// A fixed field up to its first NUL, never past its end.
std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

std::string noBreakSpaces(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == ' ')
            out += noBreakSpace;
        else
            out += c;
    }
    return out;
}

// A quadrant is 256 map units wide: position 600 gives 2. The shift rounds down, so -1 gives -1
// and not 0.
std::int32_t quadrantOf(std::int32_t position) { return position >> 8; }

void watch(const std::string& name, const WatchValue& value)
{
    if (watcherHook)
        watcherHook(name, "Discord", value);
}

void doDiscordUpdateActivity(std::int32_t result) { checkResult("Discord::doDiscordUpdateActivity()", result); }

void doDiscordCurrentUserUpdate()
{
    if (!integration || !integration->core)
        return;
    // Without a user buffer the call is skipped and reported as an internal error, which takes the
    // same logging path as a failure of the core.
    const std::int32_t result =
        integration->user ? integration->core->getCurrentUser(*integration->user) : core::resultInternalError;
    if (!checkResult("Discord::doDiscordCurrentUserUpdate()", result))
        return;
    // Looked up again, since a check or a callback in between may have removed the integration.
    if (!integration || !integration->user) {
        logNetworkError("%s User is still nullptr!", "Discord::doDiscordCurrentUserUpdate()");
        return;
    }
    const core::User& user = *integration->user;
    logNetworkInfo("Discord client user updated to '%s#%s'.",
                   fieldText(user.username, sizeof user.username).c_str(),
                   fieldText(user.discriminator, sizeof user.discriminator).c_str());
}

// Sends one activity, or leaves early without touching the request flag so that a later frame
// tries again. With force, both the request and the interval are ignored, but the switches still
// apply.
void activityUpdate(bool force)
{
    if (!integration || !integration->core || !enabled)
        return;
    // Without a provider the default snapshot has every switch on and is not in game, so the
    // activity reads "Not connected" and "Launcher".
    const Snapshot world = snapshotProvider ? snapshotProvider() : Snapshot();
    const Snapshot::Switches& switches = world.switches;
    if (!switches.activity)
        return;
    Integration& self = *integration;

    const std::int32_t currentX = quadrantOf(world.mapX);
    const std::int32_t currentY = quadrantOf(world.mapY);
    if (self.quadrantX < 1 || self.quadrantY < 1) {
        self.quadrantX = currentX;
        self.quadrantY = currentY;
    }
    // A place name holds only for the quadrant it arrived in. Crossing a border clears it, which
    // also stores the new quadrant and requests an update, so the check just below already sees
    // the request.
    if (!self.locationName.empty() && (currentX != self.quadrantX || currentY != self.quadrantY))
        activityLocationName("");

    // After a send at 100.0 s, a request at 110.0 s waits until the clock is past 130.0 s; exactly
    // 130.0 still waits. Requests made meanwhile merge into one send that shows the state at that
    // moment.
    if (!force && (!self.updateRequested || activityNow() - self.activityStart <= activityInterval))
        return;

    const bool away = world.away;
    const bool anonymous = world.anonymous;
    const bool group = world.inGroup;
    // The later parts test this combined value, so a lost connection is shown like the launcher
    // even while the game screen is still up.
    const bool inGame = world.inGame && world.loggedOn && !world.connectionLost;
    const bool inside = inGame && world.inside;

    core::Activity activity;
    std::string version = "Corvessa Beta 0.5";
    // Build 12, protocol 3 and update 4 give "Corvessa Beta 0.5 (R b12 p3 u4)".
    if (world.hasVersion)
        version += " (R b" + std::to_string(world.build) + " p" + std::to_string(world.protocol) + " u" +
                   std::to_string(world.update) + ")";
    if (inGame && !anonymous && switches.server) {
        for (const Snapshot::Server& server : world.servers) {
            // Address and port must both match, as servers may share an address. The first match
            // wins; with none, the text simply names no server.
            if (server.address == switches.lastAddress && server.port == switches.lastPort) {
                version += " @" + server.name + " (" + server.address + ":" + std::to_string(server.port) + ")";
                break;
            }
        }
    }
    copyField(activity.name, version);

    if (inGame && !anonymous && switches.character) {
        // A portrait outside 1 to 20 falls back to 0: 7 gives "portrait_512_07", 21 gives
        // "portrait_512_00".
        const std::int32_t portrait = world.portrait >= 1 && world.portrait <= portraitCount ? world.portrait : 0;
        char image[32];
        std::snprintf(image, sizeof image, "portrait_512_%02d", static_cast<int>(portrait));
        copyField(activity.largeImage, image);
        // Ordinary spaces are added only before the race and the clan, so a wrapped text breaks
        // there and keeps level with tier and race with class. The clan's own spaces are replaced
        // for the same reason.
        std::string text = world.name + noBreakSpace + "T" + std::to_string(world.tier) + noBreakSpace +
                           std::to_string(world.level) + " " + world.race + noBreakSpace + world.className + " ";
        if (switches.clan && !world.clan.empty())
            text += noBreakSpaces(world.clan);
        copyField(activity.largeText, text);
        copyField(activity.smallImage, logoImage);
        copyField(activity.smallText, version);
    } else {
        copyField(activity.largeImage, logoImage);
        copyField(activity.largeText, version);
    }

    std::string details;
    if (switches.details) {
        if (!inGame) {
            details = "Not connected";
        } else if (anonymous) {
            details = "Anonymous";
        } else if (switches.location) {
            // Uses the stored quadrant, which the border check above has already brought up to
            // date.
            const std::string quadrant =
                "[" + std::to_string(self.quadrantX) + "," + std::to_string(self.quadrantY) + "] ";
            if (!self.locationName.empty())
                details = inside ? self.locationName : quadrant + self.locationName;
            else if (!inside)
                details = quadrant + "Quadrant";
            else
                return; // the place's name has not arrived yet: the request stays
            if (away)
                details += " (AFK)";
        } else {
            details = away ? "Connected (AFK)" : "Connected";
        }
    }
    copyField(activity.details, details);

    if (inGame && group && !anonymous && switches.group) {
        activity.partyMax = static_cast<std::int32_t>(groupSlots);
        std::int32_t members = 0;
        // Slots may have gaps, so the used ones are counted rather than taking the list's size:
        // {5, 0, 9} gives 2 members.
        for (std::size_t slot = 0; slot < world.groupMembers.size() && slot < groupSlots; ++slot)
            members += world.groupMembers[slot] != 0 ? 1 : 0;
        activity.partyCurrent = members;
    }

    std::string state;
    if (switches.state) {
        if (!inGame)
            state = "Launcher";
        else if (!anonymous)
            state = group ? "Playing in a group" : "Playing solo";
    }
    copyField(activity.state, state);

    // Taken afresh for each send. The activity carries it only when the timer switch is on and the
    // player is not anonymous in game.
    const std::int64_t startTime = wallNow();
    if (switches.timer && !(inGame && anonymous))
        activity.startTime = startTime;

    {
        // A fatal result reported from inside this call only sets destroyPending, which keeps self
        // valid for the lines that follow. The caller's settle() then does the deletion.
        CoreCall call;
        self.core->updateActivity(activity, &doDiscordUpdateActivity);
    }
    // Cleared once the activity is handed over, whatever result the callback reports; another send
    // needs a new request.
    self.updateRequested = false;
    self.activityStart = activityNow();

    logNetworkDebug("%s Added new activity...\n    details='%s'\n    state='%s'\n    quadrant=[%d,%d]",
                    "Discord::activityUpdate_()", details.c_str(), state.c_str(), static_cast<int>(self.quadrantX),
                    static_cast<int>(self.quadrantY));

    watch("activity.details", details);
    watch("activity.isAfk", away);
    watch("activity.isAnonymous", anonymous);
    watch("activity.isGroup", group);
    watch("activity.isIngame", inGame);
    watch("activity.isInside", inside);
    watch("activity.locationName", self.locationName);
    watch("activity.locationX", self.quadrantX);
    watch("activity.locationY", self.quadrantY);
    watch("activity.name", fieldText(activity.name, sizeof activity.name));
    watch("activity.state", state);
    // The watcher gets the start time even when the activity was sent without one.
    watch("activity.timeStart", static_cast<long long>(startTime));
}

void updateStep()
{
    if (!active())
        return;
    activityUpdate(false);
    // Checked again because sending may have led to a fatal result or a destroy(); no callbacks
    // are run on a core that is due to go.
    if (integration && integration->core && !destroyPending) {
        std::int32_t result = 0;
        {
            CoreCall call;
            result = integration->core->runCallbacks();
        }
        // Outside the guard's scope on purpose: with the count back at zero, a fatal result can
        // destroy the integration right here.
        checkResult("Discord::update() RunCallbacks", result);
    }
    settle();
}

struct ResultText {
    const char* name;
    const char* description;
};

// Indexed directly by the result code, so the order is fixed and a new entry belongs at the end:
// code 4 is "InternalError", code 27 "NotRunning". Codes outside 0 to 44 get the unknown entry.
constexpr ResultText resultTexts[] = {
    {"Ok", "Everything is good!"},
    {"ServiceUnavailable", "Discord isn't working!"},
    {"InvalidVersion", "The SDK version may be outdated!"},
    {"LockFailed", "An internal error on transactional operations!"},
    {"InternalError", "Something on our side went wrong!"},
    {"InvalidPayload", "The data you sent didn't match what we expect!"},
    {"InvalidCommand", "That's not a thing you can do!"},
    {"InvalidPermissions", "You aren't authorized to do that!"},
    {"NotFetched", "Couldn't fetch what you wanted!"},
    {"NotFound", "What you're looking for doesn't exist!"},
    {"Conflict", "User already has a network connection open on that channel!"},
    {"InvalidSecret", "Activity secrets must be unique and not match party id!"},
    {"InvalidJoinSecret", "Join request for that user does not exist!"},
    {"NoEligibleActivity", "You accidentally set an ApplicationId in your UpdateActivity() payload!"},
    {"InvalidInvite", "Your game invite is no longer valid!"},
    {"NotAuthenticated", "The internal auth call failed for the user, and you can't do this!"},
    {"InvalidAccessToken", "The user's bearer token is invalid!"},
    {"ApplicationMismatch", "Access token belongs to another application!"},
    {"InvalidDataUrl", "Something internally went wrong fetching image data!"},
    {"InvalidBase64", "Not valid Base64 data!"},
    {"NotFiltered", "You're trying to access the list before creating a stable list with Filter()!"},
    {"LobbyFull", "The lobby is full!"},
    {"InvalidLobbySecret", "The secret you're using to connect is wrong!"},
    {"InvalidFilename", "File name is too long!"},
    {"InvalidFileSize", "File is too large!"},
    {"InvalidEntitlement", "The user does not have the right entitlement for this game!"},
    {"NotInstalled", "Discord is not installed!"},
    {"NotRunning", "Discord is not running!"},
    {"InsufficientBuffer", "Insufficient buffer space when trying to write!"},
    {"PurchaseCanceled", "User cancelled the purchase flow!"},
    {"InvalidGuild", "Discord guild does not exist!"},
    {"InvalidEvent", "The event you're trying to subscribe to does not exist!"},
    {"InvalidChannel", "Discord channel does not exist!"},
    {"InvalidOrigin",
     "The origin header on the socket does not match what you've registered (you should not see this)!"},
    {"RateLimited", "You are calling that method too quickly!"},
    {"OAuth2Error", "The OAuth2 process failed at some point!"},
    {"SelectChannelTimeout", "The user took too long selecting a channel for an invite!"},
    {"GetGuildTimeout", "Took too long trying to fetch the guild!"},
    {"SelectVoiceForceRequired", "Push to talk is required for this channel!"},
    {"CaptureShortcutAlreadyListening", "That push to talk shortcut is already registered!"},
    {"UnauthorizedForAchievement", "Your application cannot update this achievement!"},
    {"InvalidGiftCode", "The gift code is not valid!"},
    {"PurchaseError", "Something went wrong during the purchase flow!"},
    {"TransactionAborted", "Transaction aborted because the SDK is being torn down!"},
    {"DrawingInitFailed", "Failed to initialize for drawing!"},
};
constexpr ResultText unknownResult{"Unknown", "Unknown error!"};

const ResultText& resultText(std::int32_t code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= std::size(resultTexts))
        return unknownResult;
    return resultTexts[code];
}

// Codes for which going on is pointless: service unavailable, wrong version, application mismatch,
// Discord not installed, Discord not running.
bool isFatal(std::int32_t code) { return code == 1 || code == 2 || code == 17 || code == 26 || code == 27; }

} // namespace

void setSnapshotProvider(SnapshotProvider provider) { snapshotProvider = std::move(provider); }

void setWatcherHook(WatcherHook hook) { watcherHook = std::move(hook); }

bool hasSnapshotProviderForTesting() { return static_cast<bool>(snapshotProvider); }

bool hasWatcherHookForTesting() { return static_cast<bool>(watcherHook); }

void setClocksForTesting(std::function<double()> activity, std::function<std::int64_t()> wall)
{
    activityClock = std::move(activity);
    wallClock = std::move(wall);
}

const char* resultName(std::int32_t code) { return resultText(code).name; }

const char* resultDescription(std::int32_t code) { return resultText(code).description; }

bool checkResult(const std::string& text, std::int32_t code, bool verbose)
{
    if (code == 0) {
        if (verbose)
            logNetworkDebug("%s Success!", text.c_str());
        return true;
    }
    logNetworkError("%s Failed!\n    #%d = %s \"%s\"", text.c_str(), static_cast<int>(code), resultName(code),
                    resultDescription(code));
    // Within a core call settle() does nothing and the entry point finishes the job; outside one
    // the integration is gone on return. Callers must therefore look it up again before using it.
    if (isFatal(code)) {
        enabled = false;
        destroyPending = true;
        settle();
    }
    return false;
}

void onLog(std::int32_t level, const char* message)
{
    if (message == nullptr || message[0] == '\0')
        return;
    std::int32_t clientLevel = 0;
    switch (level) {
    case core::logLevelError:
        clientLevel = Log::LevelError;
        break;
    case core::logLevelWarn:
        clientLevel = Log::LevelWarning;
        break;
    case core::logLevelInfo:
        clientLevel = Log::LevelInfo;
        break;
    case core::logLevelDebug:
        clientLevel = Log::LevelDebug;
        break;
    // A message at a level without a client counterpart is dropped.
    default:
        return;
    }
    Log::write(std::string("Discord GameSDK: ") + message, Log::ChannelNetwork, clientLevel);
}

void create()
{
    // After a fatal result the created flag stays: nothing is made again.
    if (created)
        return;
    // An integration left without a core by an earlier failed attempt is used again.
    if (!integration)
        integration = std::make_unique<Integration>(activityNow());
    Integration& self = *integration;
    core::Created made;
    {
        CoreCall call;
        made = core::createCore(core::sdkVersion, core::applicationId, core::createNoRequireDiscord);
    }
    // Success without a core is turned into an error, so the code after the check can use
    // self.core without testing it.
    if (made.result == core::resultOk && !made.core)
        made.result = core::resultInternalError;
    if (made.result == core::resultOk)
        self.core = std::move(made.core);
    if (!checkResult("Discord::create()", made.result)) {
        settle();
        return;
    }
    logNetworkInfo("Discord connection created.");
    {
        CoreCall call;
        self.core->setLogHook(core::logLevelWarn, &onLog);
        // The user buffer must exist before the callback is hooked, because the callback has the
        // core write into it.
        self.user = std::make_unique<core::User>();
        self.core->onCurrentUserUpdate(&doDiscordCurrentUserUpdate);
    }
    std::int32_t registered = 0;
    {
        CoreCall call;
        registered = self.core->registerCommand(launchCommand);
    }
    // A failed registration is only logged and creation goes on, unless the code is fatal. In that
    // case the integration may already be destroyed here, so self must not be used from this point
    // on.
    checkResult("Discord::create()", registered);
    // Set before the forced update, which does nothing while disabled. With the player's Discord
    // switch off, the connection exists but stays idle.
    enabled = (snapshotProvider ? snapshotProvider() : Snapshot()).switches.discord;
    created = true;
    // Forced, so that the first activity needs neither a request nor the 30-second wait.
    if (!destroyPending)
        activityUpdate(true);
    settle();
}

void update()
{
    updateStep();
}

void update(std::int32_t count, std::int32_t pauseMs)
{
    // Blocks the calling thread during the pauses; a count of zero or less does nothing.
    for (std::int32_t step = 0; step < count; ++step) {
        updateStep();
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

void destroy()
{
    // Called from within a callback, for example, deletion would pull the core away from under its
    // own running call, so it is left to settle(). The created flag is not reset, so create() will
    // not connect again afterwards.
    if (coreCalls > 0) {
        destroyPending = true;
        return;
    }
    destroyNow();
}

bool exists() { return integration != nullptr; }

bool isEnabled() { return enabled; }

void setEnabled(bool value) { enabled = value; }

bool isActive() { return active(); }

void requestActivityUpdate()
{
    // A request made while inactive is dropped, not kept for later.
    if (active())
        integration->updateRequested = true;
}

void activityLocationName(const std::string& name)
{
    if (!active())
        return;
    Integration& self = *integration;
    const Snapshot world = snapshotProvider ? snapshotProvider() : Snapshot();
    self.locationName = name;
    // The quadrant stored with the name is what activityUpdate() compares against to notice that
    // the player has left the place.
    self.quadrantX = quadrantOf(world.mapX);
    self.quadrantY = quadrantOf(world.mapY);
    self.updateRequested = true;
    logNetworkDebug("%s '%s'", "Discord::activityLocationName()", name.c_str());
}

void resetForTesting()
{
    // Drops the integration directly, without the log line that destroyNow() writes.
    integration.reset();
    enabled = false;
    created = false;
    coreCalls = 0;
    destroyPending = false;
    snapshotProvider = nullptr;
    watcherHook = nullptr;
    activityClock = nullptr;
    wallClock = nullptr;
}

} // namespace CVAClient::Discord
