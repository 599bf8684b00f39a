#include "client/stretch/world_draws.h"

#include "client/asset/asset_image_tileset.h"
#include "client/local_map.h"
#include "client/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/tileset_table.h"

#include <algorithm>
#include <cmath>

namespace {

void trace(const char* name)
{
    if (FrameTrace::call)
        FrameTrace::call(name);
}

// The tile set frame of one tile id, or 0 when it has none.
void add_tile(std::int32_t x, std::int32_t y, std::int32_t id)
{
    if (id < 1)
        return;
    if (id < 16)
        id = 80;
    const TileRange range = find_tile_range(id);
    if (range.name.empty())
        return;
    const std::int64_t position = tile_position(range, id);
    const auto* meta = CVAClient::AssetImageTileset::getTilesetMeta(range.name);
    const auto* record = meta->getTile(position);
    std::int64_t frame = position;
    if (record->getDoorType() == 0 && is_animated_tile(id))
        frame += tile_animation_frame(id);
    if (frame < 1 || frame > INT32_MAX)
        return;
    tileRenderer->addTile(x, y, static_cast<int>(frame), range.name);
}

} // namespace

void show_bsp() { trace("show_bsp"); }
void show_surrounding_stars() { trace("show_surrounding_stars"); }
void move_stars() { trace("move_stars"); }
void show_stars() { trace("show_stars"); }
void show_things() { trace("show_things"); }
void show_pile_shadows() { trace("show_pile_shadows"); }
void show_piles() { trace("show_piles"); }
void show_bullets() { trace("show_bullets"); }
void show_bolts() { trace("show_bolts"); }
void show_missiles() { trace("show_missiles"); }
void showfx(float) { trace("showfx"); }
void show_particles() { trace("show_particles"); }
void show_countdown_meters() { trace("show_countdown_meters"); }
void show_player() { trace("show_player"); }
void show_tracked_markers() { trace("show_tracked_markers"); }
void show_chat_bubbles() { trace("show_chat_bubbles"); }
void textout() { trace("textout"); }
void show_text_panel_controls() { trace("show_text_panel_controls"); }
void show_game_cursor() { trace("show_game_cursor"); }
void show_ship(std::int32_t, std::int32_t, std::int32_t) { trace("show_ship"); }
void show_ship_shadow(std::int32_t, std::int32_t, std::int32_t) { trace("show_ship_shadow"); }
void move_ship_towards_nav_point(float) { trace("move_ship_towards_nav_point"); }

bool applyPostProcessing(float)
{
    trace("applyPostProcessing");
    return false;
}

void fill_tile_layer(std::int32_t layer)
{
    trace("fill_tile_layer");
    if (tileRenderer == nullptr || layer < 0 || layer > 3)
        return;
    const Ship& player = ships[playerSlot];
    const int halfX = (GameScreen::screenWidth / 64 + 3) / 2;
    const int halfY = (GameScreen::screenHeight / 64 + 3) / 2;
    const int offsetX = -(static_cast<int>(player.px) % 64);
    const int offsetY = -(static_cast<int>(player.py) % 64);
    for (int i = -halfX; i <= halfX; ++i) {
        for (int j = -halfY; j <= halfY; ++j) {
            const int cellX = GameScreen::localX + i;
            const int cellY = GameScreen::localY + j;
            if (cellX < 0 || cellX >= localMapSize || cellY < 0 || cellY >= localMapSize)
                continue;
            std::int32_t id = 0;
            if (layer == 3)
                id = local_tiles[2][cellX][cellY] != 0 ? local_tiles[2][cellX][cellY] : local_tiles[0][cellX][cellY];
            else
                id = local_tiles[layer][cellX][cellY];
            add_tile(GameScreen::playerScreenX + i * 64 + offsetX, GameScreen::playerScreenY + j * 64 + offsetY, id);
        }
    }
}

sf::Color lerpColor(float t, const sf::Color& a, const sf::Color& b)
{
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(from + (static_cast<float>(to) - static_cast<float>(from)) * t);
    };
    return sf::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255);
}

void draw_small_text_at(std::int32_t x, std::int32_t y, const std::string& text, const sf::Color& colour)
{
    if (x < -4 || y < -4 || x > GameScreen::screenWidth + 4 || y > GameScreen::screenHeight + 4)
        return;
    draw_small_text_centered(x, y, colour, text);
}
