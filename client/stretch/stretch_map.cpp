#include "client/stretch/stretch_map.h"

#include "client/asset/asset_image.h"
#include "client/local_map.h"
#include "client/runtime/fatal_error.h"
#include "client/starnet_ships.h"
#include "client/stretch/graphics_batcher.h"

#include <algorithm>
#include <cstring>

void fill_local_map()
{
    const Ship& player = ships[playerSlot];
    const std::int64_t x = player.x;
    const std::int64_t y = player.y;
    if (x - 18 < 0 || x - 18 > 767 || y - 18 < 0 || y - 18 > 767) {
        CVAClient::fatalError("Failed to fill local maps, out of bounds error!", "stretch/stretch_map", false);
        return;
    }
    if (player.z > 0) {
        const std::int64_t r0 = std::max<std::int64_t>(0, (((x - 3) >> 1) & ~7) - 4);
        const std::int64_t r1 = std::min<std::int64_t>(localMapSize - 1, (((x + 34) >> 1) & ~7) + 4);
        const std::int64_t c0 = std::max<std::int64_t>(0, (((y - 3) >> 1) & ~7) - 4);
        const std::int64_t c1 = std::min<std::int64_t>(localMapSize - 1, (((y + 34) >> 1) & ~7) + 4);
        for (std::int64_t row = r0; row < r1; ++row) {
            for (std::int64_t column = c0; column < c1; ++column) {
                explored_map[row * localMapSize + column] = 1;
            }
        }
    }
    std::memset(frame_buffer, 0, sizeof frame_buffer);
}

bool is_wall_tile(std::int32_t tile)
{
    if ((tile >= 48 && tile <= 75) || (tile >= 112 && tile <= 143)) {
        return true;
    }
    return tile >= 0 && tile < wallTableSize && wall_table[tile] > 0;
}

bool is_blocked_tile(std::int32_t row, std::int32_t column)
{
    if (row < 0 || row >= localMapSize || column < 0 || column >= localMapSize) {
        return false;
    }
    return is_wall_tile(local_tiles[0][row][column]) || is_wall_tile(local_tiles[2][row][column]);
}

void create_tile_renderer()
{
    destroyTileRenderer();
    auto sheets = CVAClient::AssetImageTileset::getSpriteSheets();
    std::erase_if(sheets, [](const auto& entry) { return entry.second == nullptr; });
    tileRenderer = new TileRenderer(sheets);
}

void free_tile_renderer() { destroyTileRenderer(); }
