#include "client/stretch/stretch_map.h"

#include "client/asset/asset_image_tileset.h"
#include "client/world/local_map.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet_ships.h"
#include "client/world/starnet.h"
#include "client/net/clientmsgs.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/player_input.h"
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/world_draws.h"
#include "client/world/world.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cstring>

void fill_local_map()
{
    const Ship& player = ships[playerSlot];
    const std::int64_t x = GameScreen::localX;
    const std::int64_t y = GameScreen::localY;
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

namespace {

// Whether a ship's tile lies within the view's tile bounds widened by 24.
bool in_wide_view(const Ship& ship)
{
    return ship.x >= GameScreen::viewLeft - 24 && ship.x <= GameScreen::viewRight + 24 &&
           ship.y >= GameScreen::viewTop - 24 && ship.y <= GameScreen::viewBottom + 24;
}

bool in_quick_targets(std::int32_t id)
{
    const std::int32_t count = std::clamp<std::int32_t>(quick_target_count, 0, quick_targets.size());
    return std::find(quick_targets.begin(), quick_targets.begin() + count, id) != quick_targets.begin() + count;
}

} // namespace

void show_mobs()
{
    set_current_function("show_mobs");
    sf::VertexArray lines(sf::Lines);
    sf::VertexArray quads(sf::Quads);
    CGraphicsBatcher glyphs(bitmapFontSheet);
    if (followed_ship_id == 0 && trackedParticleSystem != nullptr) {
        trackedParticleSystem->setPosition(-128.0f, -128.0f);
        trackedParticleSystem->setTarget(-128.0f, -128.0f);
    }
    const Ship& player = ships[playerSlot];
    // Whether the mouse rests on another ship, in the box its name label
    // answers to: a held button there picks the ship rather than steering.
    PlayerInput::shipHover = 0;
    {
        // The ships' own draws join by sheet across ships where their
        // pixels do not meet; where they do, the later ship is drawn over.
        LayeredDraws layers;
        for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
            Ship& ship = ships[slot];
            if (ship.gid == 0 || ship.z != player.z)
                continue;
            if (ship.gid == followed_ship_id && followed_ship_id != 0 && trackedParticleSystem != nullptr)
                trackedParticleSystem->setTarget(ship.px, ship.py);
            if (slot >= 2 && in_wide_view(ship)) {
                const std::int32_t x = static_cast<std::int32_t>(ship.px - player.px) + GameScreen::playerScreenX;
                const std::int32_t y = static_cast<std::int32_t>(ship.py - player.py) + GameScreen::playerScreenY;
                layers.beginItem();
                show_ship(x, y, static_cast<std::int32_t>(slot), lines, quads, glyphs);
                if (GameScreen::mouseX >= x && GameScreen::mouseX < x + 64 && GameScreen::mouseY >= y + 5 &&
                    GameScreen::mouseY < y + 69)
                    PlayerInput::shipHover = 1;
            }
            ship.old_state = ship.state;
            // A wreck is applied once: one position request, the targets
            // let go, and from the next frame on it is drawn. A quick
            // target waits for its request until it leaves the list. A
            // ship the server restores is applied afresh when it is
            // destroyed again. Nothing else marks a wreck applied: left
            // unmarked, every frame would send the server another position
            // request for it, and the wreck would never be drawn.
            if ((ship.state & shipStateDestroyed) == 0) {
                ship.destroyed_shown = 0;
            } else if (ship.destroyed_shown == 0 && !in_quick_targets(ship.gid)) {
                out_request_ship_pos(ship.gid);
                if (target_id == ship.gid)
                    target_id = 0;
                if (attack_target_id == ship.gid)
                    attack_target_id = 0;
                ship.destroyed_shown = 1;
            }
        }
    }
    Canvas::batch(lines);
    Canvas::batch(quads);
    Canvas::batch(glyphs);
    // One frame of the wait between two attack requests (the attack
    // command, the right-click quick target, the space bar) has passed.
    if (attack_request_delay > 0)
        --attack_request_delay;
}

void show_mob_shadows()
{
    set_current_function("show_mob_shadows");
    const Ship& player = ships[playerSlot];
    if (player.z <= 0)
        return;
    LayeredDraws layers;
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        const Ship& ship = ships[slot];
        if (ship.gid == 0 || ship.z != player.z || !in_wide_view(ship))
            continue;
        if ((ship.state & shipStateDestroyed) != 0 && ship.destroyed_shown == 0)
            continue;
        layers.beginItem();
        show_ship_shadow(static_cast<std::int32_t>(slot),
                         GameScreen::playerScreenX + static_cast<std::int32_t>(ship.px - player.px),
                         GameScreen::playerScreenY + static_cast<std::int32_t>(ship.py - player.py));
    }
}

bool is_wall_tile(std::int32_t tile)
{
    if ((tile >= 48 && tile <= 75) || (tile >= 112 && tile <= 143)) {
        return true;
    }
    // Beyond the fixed wall ranges, a tile is a wall once the server listed
    // it as colliding.
    return tile_collision_flag(tile);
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
