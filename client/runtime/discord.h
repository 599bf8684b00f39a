#pragma once
// The Discord activity as the chat reaches it. The GameSDK is not present on
// this platform, so the integration never exists and both calls do nothing;
// the full activity code takes their place when it is built.

#include <string>

namespace CVAClient::Discord {

// Marks the activity for an update (away or anonymous state changed).
void requestActivityUpdate();
// The place the player is at, from a location line of the server.
void activityLocationName(const std::string& name);

} // namespace CVAClient::Discord
