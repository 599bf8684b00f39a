#pragma once
// The Discord activity. The GameSDK is not present on this platform, so
// creating the integration makes nothing and the other calls find nothing to
// act on.

#include <string>

namespace CVAClient::Discord {

// Creates the integration; without the GameSDK nothing is made.
void create();
// Once per frame: nothing while no integration exists.
void update();
// Deletes the integration ("Discord connection destroyed." on the Network
// channel); nothing while none exists.
void destroy();
// Whether an integration exists.
bool exists();
// Marks the activity for an update (away or anonymous state changed);
// nothing while no integration exists.
void requestActivityUpdate();
// The place the player is at, from a location line of the server; nothing
// while no integration exists.
void activityLocationName(const std::string& name);

} // namespace CVAClient::Discord
