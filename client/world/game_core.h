#pragma once
// The older game core's start-up pieces that program main runs around the
// game state (client/world/starnet.h): the start values it writes before the
// window exists and the item descriptions.
//
// Main thread only.

#include <cstdint>

// --- Start values, written by program main before the window is created --------

// 1 while the client hides the system cursor and draws its own.
inline std::int32_t own_cursor = 0;
// The random spread of the star-streak effect.
inline std::int32_t star_streak_spread = 100;
// 1 makes the game tick show its timing line.
inline std::int32_t tick_diagnostics = 0;
// 1 while the player is not in the world (at start and after a disconnect).
inline std::int32_t out_of_world = 1;
// 1 while the game screen runs (program main sets it before the loop).
inline std::int32_t game_running = 0;
// Switches read by the game tick and the effects drawing, and by the frame
// drawing.
inline std::int32_t tick_effects_switch = 0;
inline std::int32_t frame_switch = 1;

// The player's tile position.
inline std::int32_t playerTileX = 0;
inline std::int32_t playerTileY = 0;
// The starbase's current rotation in degrees, advanced by the world.
inline float starbaseAngle = 0.0f;

// The group member count that the group segment keeps beside the group tables.
inline std::int32_t group_member_count = 0;

// Puts every start value above back to what is written beside it.
void reset_game_core_values_for_testing();

// Loads the item descriptions from the "ItemDesc.*.tsv" files of the Data
// folder, writing the default ones when there are none.
void loadItemDescriptions();
