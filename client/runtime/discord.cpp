#include "client/runtime/discord.h"

namespace CVAClient::Discord {

void requestActivityUpdate()
{
}

void activityLocationName(const std::string&)
{
}

} // namespace CVAClient::Discord
