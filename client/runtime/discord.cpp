#include "client/runtime/discord.h"

#include "client/runtime/log.h"

#include <atomic>

namespace CVAClient::Discord {

namespace {
// Never set here: nothing can be created without the GameSDK.
std::atomic<bool> created{false};
} // namespace

void create() {}

void update() {}

void destroy()
{
    if (!created.exchange(false))
        return;
    Log::write("Discord connection destroyed.", Log::ChannelNetwork, Log::LevelInfo);
}

bool exists() { return created.load(); }

void requestActivityUpdate() {}

void activityLocationName(const std::string&) {}

} // namespace CVAClient::Discord
