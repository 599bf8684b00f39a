#pragma once
// The game state that the window and the world drawing read: the player's
// tile position, the starbase's rotation, and the start-up of the game
// variables.

#include <cstdint>

// The player's tile position.
inline std::int32_t playerTileX = 0;
inline std::int32_t playerTileY = 0;
// The starbase's current rotation in degrees, advanced by the world.
inline float starbaseAngle = 0.0f;

// Gives the game state its start values and builds its lookup tables, the
// bitmap font's glyph widths among them (client/starnet.h).
void init_game_variables();
