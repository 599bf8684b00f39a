#include "client/stretch/stretch_ship.h"

#include "client/legacyui/palette.h"
#include "client/map.h"
#include "client/starnet_movement.h"
#include "client/starnet_ships.h"
#include "client/stretch/drawing_primitives.h"

#include <algorithm>

namespace {

// The colour of a flash kind before it is divided down.
sf::Color flash_tint(std::int32_t flashKind, std::int32_t colourNumber)
{
    switch (flashKind) {
    case 1:
        return sf::Color(colorWhite);
    case 2:
        return sf::Color(colorPureRed);
    case 3:
    case 5:
        return sf::Color(colorPureBlue);
    case 4:
        return sf::Color(colorPureGreen);
    case 6:
        return sf::Color(colorNearBlack);
    default:
        return paletteColor(colourNumber);
    }
}

std::uint8_t saturated_sum(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::min(255, static_cast<int>(a) + static_cast<int>(b)));
}

Ship* ship_at(std::int32_t slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= shipTableSize)
        return nullptr;
    return &ships[static_cast<std::size_t>(slot)];
}

} // namespace

sf::Color flashed_paint_color(std::int32_t colourNumber, std::int32_t flashKind, std::int32_t flashSteps)
{
    sf::Color base = sf::Color::White;
    if (colourNumber > 0)
        base = paletteColor(colourNumber);
    sf::Color tint = base;
    if (flashKind > 0 && flashSteps > 0) {
        tint = flash_tint(flashKind, colourNumber);
        // The steps start at 15 and count down; more than 16 would divide by
        // zero or by a negative number, so the divisor never goes below 1.
        const int divisor = std::max(1, 17 - flashSteps);
        tint.r = static_cast<std::uint8_t>(tint.r / divisor);
        tint.g = static_cast<std::uint8_t>(tint.g / divisor);
        tint.b = static_cast<std::uint8_t>(tint.b / divisor);
    }
    if (tint.r == base.r && tint.g == base.g && tint.b == base.b)
        return base;
    return sf::Color(saturated_sum(base.r, tint.r), saturated_sum(base.g, tint.g), saturated_sum(base.b, tint.b),
                     base.a);
}

sf::Color hull_color(std::int32_t slot)
{
    const Ship* ship = ship_at(slot);
    if (!ship)
        return sf::Color::White;
    return flashed_paint_color(ship->paint_primary, ship->animation.flashColour, ship->animation.flashSteps);
}

sf::Color drive_color(std::int32_t slot)
{
    const Ship* ship = ship_at(slot);
    if (!ship)
        return sf::Color::White;
    return flashed_paint_color(ship->paint_secondary, ship->animation.flashColour, ship->animation.flashSteps);
}

std::int32_t crawl_direction_frame(std::int32_t headingClass)
{
    // Sixteen heading classes folded onto eight pictures.
    static constexpr std::int32_t frames[16] = {1, 1, 2, 3, 3, 3, 4, 5, 5, 5, 6, 7, 7, 7, 8, 1};
    if (headingClass < 1 || headingClass > 16)
        return 1;
    return frames[headingClass - 1];
}

std::int32_t crawl_frame(std::int32_t headingClass, std::int32_t crawlStep)
{
    return crawl_direction_frame(headingClass) + crawlStep * 8;
}

std::int32_t shown_heading_class(std::int32_t headingClass)
{
    return headingClass >= 1 && headingClass <= 16 ? headingClass : 1;
}

std::int32_t painted_heading_class(std::int32_t headingClass)
{
    return headingClass >= 1 && headingClass <= 16 ? headingClass : 15;
}

bool is_dark_tile_id(std::int32_t tileId)
{
    return tileId >= 16 && tileId <= 47;
}

bool on_dark_tile(const Ship& ship)
{
    const std::int64_t lx = (static_cast<std::int64_t>(ship.x) - local_origin_x()) >> 1;
    const std::int64_t ly = (static_cast<std::int64_t>(ship.y) - local_origin_y()) >> 1;
    if (lx < 0 || ly < 0 || lx >= localMapSize || ly >= localMapSize)
        return false;
    return is_dark_tile_id(layer_code(0, static_cast<std::int32_t>(lx), static_cast<std::int32_t>(ly)));
}

ShipLightMode ship_light_mode(bool cloaked, bool darkTile, std::int32_t sunX, std::int32_t sunY)
{
    if (cloaked || darkTile)
        return ShipLightTranslucent;
    if (sunX == 0 && sunY == 0)
        return ShipLightPlain;
    return ShipLightSun;
}

ShipLightMode ship_light_mode(const Ship& ship)
{
    return ship_light_mode((ship.state & shipStateCloaked) != 0, on_dark_tile(ship), ship.dock_x, ship.dock_y);
}

std::int32_t sun_strength(std::int32_t tileX, std::int32_t tileY, std::int32_t sunX, std::int32_t sunY)
{
    // The sun's tile is one less than the stored coordinates; a stored value
    // at the top of the range stays there instead of overflowing.
    const auto sunTile = [](std::int32_t stored) {
        return stored < INT32_MAX ? stored + 1 : stored;
    };
    const std::int32_t distance = calc_distance(tileX, tileY, sunTile(sunX), sunTile(sunY));
    return std::clamp(16 - distance, 0, 15);
}

sf::Color sun_light(std::int32_t tileX, std::int32_t tileY, std::int32_t sunX, std::int32_t sunY)
{
    sf::Color light = colorOrangeRed;
    light.a = static_cast<std::uint8_t>(sun_strength(tileX, tileY, sunX, sunY) * 17);
    return light;
}

sf::Color sun_light(const Ship& ship)
{
    return sun_light(ship.x, ship.y, ship.dock_x, ship.dock_y);
}

std::int32_t next_exhaust_phase(std::int32_t phase)
{
    return phase >= 0 && phase < 2 ? phase + 1 : 0;
}

ExhaustPlan plan_exhaust(std::int32_t phase, std::int32_t length, bool held, bool cloaked)
{
    ExhaustPlan plan;
    plan.alpha = cloaked ? 10 : 50;
    if (length < 1)
        return plan;
    const std::int32_t base = 4 * std::clamp(phase, 0, 2);
    auto add = [&plan, base](std::int32_t offset) {
        plan.frames[plan.count] = ExhaustFrame{base + offset, plan.count};
        ++plan.count;
    };
    if (held || length < 4) {
        add(2);
        return plan;
    }
    switch (std::min(length / 2, 4)) {
    case 2:
        add(3);
        add(1);
        break;
    case 3:
        add(4);
        add(2);
        add(1);
        break;
    default:
        add(4);
        add(3);
        add(2);
        break;
    }
    return plan;
}

void exhaust_colors(bool inDriveColour, std::int32_t driveColour, sf::Color (&colours)[3])
{
    if (!inDriveColour) {
        colours[0] = colorPureRed;
        colours[1] = colorOrange;
        colours[2] = colorPureYellow;
        return;
    }
    const sf::Color drive = paletteColor(driveColour);
    colours[0] = shadeColor(shadeColor(drive, 10), 10);
    colours[1] = shadeColor(drive, 10);
    colours[2] = drive;
}

bool large_hull_on_screen(std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t extentW,
                          std::int32_t extentH)
{
    const std::int64_t l = (static_cast<std::int64_t>(size) >> 1) - 128;
    return !(x - l < -120 || y - l < -120 || x + l + 130 >= extentW || y + l + 130 >= extentH);
}
