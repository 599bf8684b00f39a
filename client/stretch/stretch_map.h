#pragma once
// The explored map around the player, the wall and blocking tests over the
// local tile layers, and the tile renderer of the loaded tile sets.

#include <cstdint>

// Marks the explored cells around the player indoors (from the player's
// half-tile position within the loaded area, GameScreen::localX/localY) and
// clears the per-frame buffer; a player outside the area is a fatal error.
void fill_local_map();
// Every other ship of the player's level in view, with the followed ship's
// marker; ships destroyed but not yet shown are asked for again. The ships'
// own draws are kept in layers (render_target.h LayeredDraws), so the calls
// grow with their sheets, not with the ships; their arcs, label backdrops
// and labels follow in one batch each.
void show_mobs();
// The shadows of the ships of the level in view, the player's included;
// indoors only. Kept in layers as the ships are.
void show_mob_shadows();
// Ids 48 to 75 and 112 to 143 are walls, others when the wall table counts them.
bool is_wall_tile(std::int32_t tile);
// A wall in the first or the third local layer; outside the map: not blocked.
bool is_blocked_tile(std::int32_t row, std::int32_t column);
// Replaces the tile renderer with one over the sheets of every loaded tile
// set (a tile set without a sheet is left out).
void create_tile_renderer();
// Destroys the tile renderer.
void free_tile_renderer();
