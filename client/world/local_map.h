#pragma once
// The local map of the current area: the explored cells and the three local
// tile layers (which tile ids are walls, the tile set table knows). The world
// state fills them; the map code and the map views read them.

#include <cstdint>

inline constexpr int localMapSize = 384;

// 1 = seen, row-major, localMapSize per row.
inline std::uint8_t explored_map[localMapSize * localMapSize] = {};
// Tile ids of the three local layers, [layer][x][y] by local cell.
inline std::int32_t local_tiles[3][localMapSize][localMapSize] = {};
// The solid map's cells (1 blocks sight) and the field of view (1 out of
// sight), cell (x, y) at x * localMapSize + y (client/world/solid_map.h).
inline std::uint8_t solid_cells[localMapSize * localMapSize] = {};
inline std::uint8_t visibility_map[localMapSize * localMapSize] = {};
// The per-frame buffer the map fill clears.
inline std::uint8_t frame_buffer[5776] = {};
