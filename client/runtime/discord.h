#pragma once
// The Discord activity. The GameSDK is not present on this platform, so
// creating the integration makes nothing and the other calls find nothing to
// act on.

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

} // namespace CVAClient::Discord
