#pragma once
// The level table: the galaxy's named locations with their quadrant, the
// level range of their monsters, their PvP flag and their sector, read once
// at start-up from "Data/LevelData.tsv" below the program working directory
// and kept, in file order, for the whole run. The level, navigate and goto
// commands search it; the galaxy map window copies it.
//
// File: tab-separated rows of exactly seven non-empty fields (quadrant x,
// quadrant y, PvP flag, minimum level, maximum level, sector, name); ";"
// lines are comments. Numbers read as convert<int> reads them, 0 where they
// do not convert (32-bit overflow included); the sector name compares
// exactly, anything else is Unknown.
//
// The loader's trace goes to the console seam (standard output unless
// replaced), never to the chat. Main thread only.

#include "client/chat/chat_row_command.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

enum class LevelSector : std::int32_t { Unknown = 0, Cythris = 1, Medusa = 2, Sirrah = 3, Talitha = 4 };

struct LevelLocation {
    LevelLocation(LevelSector sector, std::string name, std::int32_t quadX, std::int32_t quadY, bool pvp,
                  std::int32_t minLevel, std::int32_t maxLevel);

    // Both levels above 0; a 0-0 place has no monsters.
    bool hasMobs() const { return minLevel > 0 && maxLevel > 0; }

    std::int32_t maxLevel = 0;
    std::int32_t minLevel = 0;
    std::string name;
    bool pvp = false;
    std::int32_t quadX = 0;
    std::int32_t quadY = 0;
    LevelSector sector = LevelSector::Unknown;
};

// The centre tile of a quadrant (wrapping in 32 bits for the table's
// outlandish values), and the quadrant of a tile.
constexpr std::int32_t quadCenter(std::int32_t quadrant)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(quadrant) * 256u + 128u);
}
constexpr std::int32_t quadOf(std::int32_t tile)
{
    return tile >> 8;
}

// Where the loader's trace lines go (each text ends in "\n"); an empty
// function restores standard output.
void setLevelTableConsoleForTesting(std::function<void(const std::string&)> console);

// Reads the table unless it is loaded already. Program start-up calls it.
void loadLevelData();
// Turns the rows of a level file into locations, tracing each to the
// console as the loader does; the row count is what the loader printed as
// processed.
std::vector<LevelLocation> parseLevelRows(const std::vector<std::vector<std::string>>& rows);
// The table, in file order.
const std::vector<LevelLocation>& levelLocations();
// For tests: empties the table and clears the loaded flag.
void resetLevelTableForTesting();

LevelSector sectorFromName(const std::string& name);
// Every location whose range holds the level (signed), in file order.
std::vector<LevelLocation> locationsForLevel(std::int32_t level);
// Every location whose name contains the text, both lower-cased (A-Z) and
// trimmed first, in file order.
std::vector<LevelLocation> findLocations(const std::string& text);
// One chat line per location, coloured by its level against the player's.
void printLocations(const std::vector<LevelLocation>& locations);
// The table's counts, gaps and size; "Level database is empty!" alone for an
// empty table.
void printLevelStatistics();

class ChatCommandLevel final : public ChatRowCommand<44> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient

// The start-up's name for the loader.
using CVAClient::loadLevelData;
