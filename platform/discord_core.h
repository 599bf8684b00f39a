#pragma once
// The Discord desktop client's game interface as the activity integration
// uses it: creation, the callback pump, the log hook, the current user, the
// launch command and the rich-presence activity. This platform has no such
// library: the default creation answers 27 (Discord is not running) and makes
// no core. A test, or a real binding, installs its own factory.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::discord {

// The interface version and creation flag the client asks for; the flag lets
// creation proceed when Discord does not start.
inline constexpr std::int32_t sdkVersion = 3;
inline constexpr std::uint64_t createNoRequireDiscord = 1;
// The game's Discord application id; 0 until the project registers one.
inline constexpr std::int64_t applicationId = 0;

// Results: 0 success, anything else a failure code.
inline constexpr std::int32_t resultOk = 0;
inline constexpr std::int32_t resultInternalError = 4;
inline constexpr std::int32_t resultNotRunning = 27;

// Log levels of the interface.
inline constexpr std::int32_t logLevelError = 1;
inline constexpr std::int32_t logLevelWarn = 2;
inline constexpr std::int32_t logLevelInfo = 3;
inline constexpr std::int32_t logLevelDebug = 4;

// The current user: texts are NUL-terminated when they fit; a full field may
// hold none.
struct User {
    std::int64_t id = 0;
    char username[256] = {};
    char discriminator[8] = {};
    char avatar[128] = {};
    bool bot = false;
};

inline constexpr std::int32_t activityPlaying = 0;
inline constexpr std::size_t activityTextSize = 128;

// One rich-presence activity; every text is NUL-terminated within its field.
struct Activity {
    std::int32_t type = activityPlaying;
    std::int64_t applicationId = 0;
    char name[activityTextSize] = {};
    char state[activityTextSize] = {};
    char details[activityTextSize] = {};
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    char largeImage[activityTextSize] = {};
    char largeText[activityTextSize] = {};
    char smallImage[activityTextSize] = {};
    char smallText[activityTextSize] = {};
    std::int32_t partyCurrent = 0;
    std::int32_t partyMax = 0;
};

class Core {
public:
    virtual ~Core() = default;
    // Runs the pending callbacks; their own results go to them.
    virtual std::int32_t runCallbacks() = 0;
    // Messages at this level or more severe go to the hook.
    virtual void setLogHook(std::int32_t minimumLevel,
                            std::function<void(std::int32_t level, const char* message)> hook) = 0;
    // Called whenever the current user changes.
    virtual void onCurrentUserUpdate(std::function<void()> event) = 0;
    virtual std::int32_t getCurrentUser(User& user) = 0;
    virtual std::int32_t registerCommand(const char* command) = 0;
    // The callback receives the result, from inside a later runCallbacks.
    virtual void updateActivity(const Activity& activity, std::function<void(std::int32_t result)> callback) = 0;
};

// A result, and the core when it is 0.
struct Created {
    std::int32_t result = resultNotRunning;
    std::unique_ptr<Core> core;
};

using CoreFactory = std::function<Created(std::int32_t version, std::int64_t applicationId, std::uint64_t flags)>;

// Through the installed factory, else the platform's own creation.
Created createCore(std::int32_t version, std::int64_t applicationId, std::uint64_t flags);
// An empty factory puts the platform's own back.
void setCoreFactory(CoreFactory factory);

} // namespace platform::discord
