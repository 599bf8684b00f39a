#pragma once
// The game state that the window and the world drawing read: the player's
// tile position, the starbase's rotation, and the start-up of the game
// variables.

#include <cstdint>
#include <string>

// The player's tile position.
inline std::int32_t playerTileX = 0;
inline std::int32_t playerTileY = 0;
// The starbase's current rotation in degrees, advanced by the world.
inline float starbaseAngle = 0.0f;

// Gives the game state its start values and builds its lookup tables, the
// bitmap font's glyph widths among them (client/starnet.h).
void init_game_variables();

// Reads a definition file: every line beginning with "#" is split at tabs
// and acted on by its keyword ("#DEF_LAUNCH", "#DEF_ACTION_LOC",
// "#DEF_ITEM", "#DEF_RES_FILE" reading a bare-named file beside this one,
// at most 8 deep and never one already being read). A byte outside tab and
// 32..122 (146 reads as 96) ends the file with a warning. The file is only
// read; a missing file is left missing. Nothing in the client calls it.
void read_definition_file(const std::string& path);
