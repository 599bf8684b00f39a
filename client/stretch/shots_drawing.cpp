#include "client/stretch/shots_drawing.h"

#include "client/asset/graphic_slots.h"
#include "client/bolts.h"
#include "client/legacyui/palette.h"
#include "client/starnet.h"
#include "client/starnet_items.h"
#include "client/starnet_movement.h"
#include "client/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Whether a point lies within margin pixels of the screen.
bool near_screen(std::int64_t x, std::int64_t y, std::int64_t margin)
{
    return x >= -margin && y >= -margin && x <= GameScreen::screenWidth + margin &&
           y <= GameScreen::screenHeight + margin;
}

std::int32_t displacement(std::int32_t spread)
{
    const std::int32_t amount = game_draw15() % spread;
    return game_draw15() % 2 == 0 ? amount : -amount;
}

sf::Color stepped(sf::Color colour, std::int32_t step)
{
    const auto channel = [step](sf::Uint8 value) {
        return static_cast<sf::Uint8>(std::clamp<std::int32_t>(value + step, 0, 255));
    };
    return sf::Color(channel(colour.r), channel(colour.g), channel(colour.b), colour.a);
}

void stroke(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length, sf::Color colour,
            sf::VertexArray& lines, std::int32_t spread, std::int32_t colourStep)
{
    const std::int64_t segments = std::clamp<std::int64_t>(static_cast<std::int64_t>(length) >> 6, 1,
                                                           maxStrokeSegments);
    // The walk in 1/256 pixel.
    const std::int64_t stepX = ((static_cast<std::int64_t>(x1) - x0) * 256) / segments;
    const std::int64_t stepY = ((static_cast<std::int64_t>(y1) - y0) * 256) / segments;
    std::int64_t fromX = x0;
    std::int64_t fromY = y0;
    for (std::int64_t segment = 1; segment <= segments; ++segment) {
        std::int64_t toX = x1;
        std::int64_t toY = y1;
        if (segment < segments) {
            toX = ((static_cast<std::int64_t>(x0) * 256 + stepX * segment) >> 8) + displacement(spread);
            toY = ((static_cast<std::int64_t>(y0) * 256 + stepY * segment) >> 8) + displacement(spread);
        }
        if (near_screen(fromX, fromY, 1) && near_screen(toX, toY, 1)) {
            lines.append(sf::Vertex({static_cast<float>(fromX), static_cast<float>(fromY)}, colour));
            lines.append(sf::Vertex({static_cast<float>(toX), static_cast<float>(toY)}, colour));
        }
        colour = stepped(colour, colourStep);
        fromX = toX;
        fromY = toY;
    }
}

std::int32_t screen_x(std::int64_t pixel)
{
    const std::int64_t x = pixel - static_cast<std::int64_t>(ships[playerSlot].px) + GameScreen::playerScreenX;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
}

std::int32_t screen_y(std::int64_t pixel)
{
    const std::int64_t y = pixel - static_cast<std::int64_t>(ships[playerSlot].py) + GameScreen::playerScreenY;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN / 2, INT32_MAX / 2));
}

bool in_view_tiles(std::int32_t tileX, std::int32_t tileY)
{
    return tileX >= GameScreen::viewLeft - 2 && tileX <= GameScreen::viewRight + 2 &&
           tileY >= GameScreen::viewTop - 2 && tileY <= GameScreen::viewBottom + 2;
}

sf::Color weapon_colour(const Bolt& bolt)
{
    return bolt.item != nullptr ? paletteColor(bolt.item->num2) : sf::Color::White;
}

// The frame of a bolt projectile by its weapon's num1, and whether it is
// tinted.
std::int32_t projectile_frame(const ItemStructure* item)
{
    const std::int32_t kind = item != nullptr ? item->num1 : 0;
    const std::int32_t pick = game_draw15() % 3;
    const bool tinted = item != nullptr && item->num2 != 0;
    switch (kind) {
    case 20:
    case 2: return 18 + pick;
    case 21: return 15 + pick;
    case 22: return tinted ? 12 + pick : 13 + pick;
    default: return 18 + pick;
    }
}

void show_tether(Bolt& bolt, sf::VertexArray& lines)
{
    if (bolt.source < 1 || static_cast<std::size_t>(bolt.source) >= shipTableSize)
        return;
    const Ship& owner = ships[static_cast<std::size_t>(bolt.source)];
    if (owner.gid == 0)
        return;
    const std::int64_t fromPixelX = static_cast<std::int64_t>(owner.px) + (owner.drift_x >> 8) + 29;
    const std::int64_t fromPixelY = static_cast<std::int64_t>(owner.py) + (owner.drift_y >> 8) + 34;
    const std::int64_t toPixelX = static_cast<std::int64_t>(bolt.x) + bolt.aim_x;
    const std::int64_t toPixelY = static_cast<std::int64_t>(bolt.y) + bolt.aim_y;
    if (game_draw15() % 20 == 0)
        add_fx(static_cast<std::int32_t>(toPixelX), static_cast<std::int32_t>(toPixelY), 1);
    if (game_draw15() % 10 == 0)
        add_fx(static_cast<std::int32_t>(toPixelX), static_cast<std::int32_t>(toPixelY), 6);
    bolt.aim_x += game_range_draw(-1, 1);
    bolt.aim_y += game_range_draw(-1, 1);
    const std::int32_t x0 = screen_x(fromPixelX);
    const std::int32_t y0 = screen_y(fromPixelY);
    const std::int32_t x1 = screen_x(toPixelX);
    const std::int32_t y1 = screen_y(toPixelY);
    if (calc_distance(x0, y0, x1, y1) > tetherReach) {
        bolt.tile_x = bolt.tile_y = 0;
        return;
    }
    draw_beam(x0, y0, x1, y1, weapon_colour(bolt), lines);
}

} // namespace

void draw_lightning(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length,
                    sf::Color colour, sf::VertexArray& lines)
{
    stroke(x0, y0, x1, y1, length, colour, lines, 19, 4);
}

void draw_jagged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length,
                 sf::Color colour, sf::VertexArray& lines)
{
    stroke(x0, y0, x1, y1, length, colour, lines, 5, -4);
}

void draw_beam(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, sf::Color colour,
               sf::VertexArray& lines)
{
    const std::int32_t d = calc_distance(x0, y0, x1, y1);
    if (d < 1 || !near_screen(x0, y0, 1) || !near_screen(x1, y1, 1))
        return;
    draw_jagged(x0, y0, x1, y1, d, shadeColor(colour, -10), lines);
    const sf::Color straight = shadeColor(colour, -31);
    lines.append(sf::Vertex({static_cast<float>(x0), static_cast<float>(y0)}, straight));
    lines.append(sf::Vertex({static_cast<float>(x1), static_cast<float>(y1)}, straight));
}

void show_bolts()
{
    if (FrameTrace::call)
        FrameTrace::call("show_bolts");
    set_current_function("show_bolts");
    sf::VertexArray lines(sf::Lines);
    for (Bolt* bolt = bolts; bolt != nullptr; bolt = bolt->next) {
        const std::int32_t kind = bolt->weaponClass;
        if (kind <= 0 || (bolt->tile_x == 0 && bolt->tile_y == 0) || !in_view_tiles(bolt->tile_x, bolt->tile_y))
            continue;
        const std::int32_t x = screen_x(bolt->x);
        const std::int32_t y = screen_y(bolt->y);
        switch (kind) {
        case 1:
            draw_beam(screen_x(bolt->start_x) + 24, screen_y(bolt->start_y) + 24, x + 24, y + 24,
                      weapon_colour(*bolt), lines);
            break;
        case 2:
        case 20:
        case 21:
        case 22:
            if (is_on_screen(x, y, 32)) {
                const std::int32_t frame = projectile_frame(bolt->item);
                if (bolt->item != nullptr && bolt->item->num2 != 0)
                    Canvas::tinted(graphic_bolt, x, y, frame, paletteColor(bolt->item->num2));
                else
                    Canvas::frame(graphic_bolt, x, y, frame);
            }
            break;
        case 3: {
            const std::int32_t x0 = screen_x(bolt->start_x) + 24;
            const std::int32_t y0 = screen_y(bolt->start_y) + 24;
            const std::int32_t length = calc_distance(x0, y0, x + 24, y + 24);
            draw_lightning(x0, y0, x + 24, y + 24, length, shadeColor(weapon_colour(*bolt), 40), lines);
            draw_lightning(x0, y0, x + 24, y + 24, length, shadeColor(weapon_colour(*bolt), 5), lines);
            break;
        }
        case 6: show_tether(*bolt, lines); break;
        default: break;
        }
    }
    if (lines.getVertexCount() > 0)
        Canvas::vertices(lines);
}
