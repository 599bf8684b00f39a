#pragma once
// The chat commands that move the ship or the player to a place: navigate
// sets the navigation point to a quadrant, a tile, a level-table location
// or a bookmark; bookmark keeps named positions in the configuration; goto
// (wizards) asks the server to teleport the player. Positions are tiles,
// 0..8191 per axis; quadrants are 256 tiles. Main thread only.

#include "client/chat/chat_row_command.h"

#include <cstdint>

namespace CVAClient {

struct LevelLocation;

// Sets the navigation point and turns the autopilot on, only for
// 32 <= x, y <= 8160; otherwise changes nothing.
void setNavPoint(std::int32_t x, std::int32_t y);
// Announces the location and navigates to its quadrant's centre.
void navigateToLevelLocation(const LevelLocation& location);

void bookmarkNavigate(const std::string& name);
void bookmarkGet(const std::string& name);
void bookmarkDelete(const std::string& name);
void bookmarkList();
void bookmarkSet(const std::string& x, const std::string& y, const std::string& name);

class ChatCommandBookmark final : public ChatRowCommand<3> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandGoto final : public ChatRowCommand<33> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandNavigate final : public ChatRowCommand<50> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
