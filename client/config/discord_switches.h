#pragma once
// The Discord activity's settings as the activity reads them: a copy taken
// with each snapshot of the world, so the activity itself never reaches into
// the configuration.

#include "client/config/settings_schema.h"
#include "client/runtime/discord.h"

namespace CVAClient::Settings {

inline Discord::Snapshot::Switches discordSwitches()
{
    Discord::Snapshot::Switches switches;
    switches.discord = integration::discordEnabled.get();
    switches.activity = integration::discordActivityEnabled.get();
    switches.character = integration::discordActivityCharacter.get();
    switches.clan = integration::discordActivityClan.get();
    switches.details = integration::discordActivityDetails.get();
    switches.group = integration::discordActivityGroup.get();
    switches.location = integration::discordActivityLocation.get();
    switches.server = integration::discordActivityServer.get();
    switches.state = integration::discordActivityState.get();
    switches.timer = integration::discordActivityTimer.get();
    switches.lastAddress = client::lastAddress.get();
    switches.lastPort = client::lastPort.get();
    return switches;
}

} // namespace CVAClient::Settings
