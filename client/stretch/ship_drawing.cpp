/*
 * Draws the ships of the table with their shadows and overlays, and the pointers and edge markers
 * that lead to far ones. show_ship decides whether a slot is visible and in which light mode,
 * hands the hull to paint_ship, which picks a painter by the hull item's num2, and then lays
 * marks, label, bars, values, sparks and shield animations over it. Names, backdrops and arc
 * segments are appended to the caller's batches, while pictures go straight to Canvas. Drawing
 * also changes state: headings, exhaust phase, mark counters and shown values move on here, so a
 * second call in one frame is not neutral. fade_hull_flashes steps the flash and crawl counters
 * apart from the drawing.
 */
#include "client/stretch/ship_drawing.h"
#include "client/stretch/post_processing.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/bolts.h"
#include "client/net/clientmsgs.h"
#include "client/config/render_switches.h"
#include "client/gui/gui_watcher.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/shared_controls.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/real_timer.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/stretch_ship.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* sourcePath = "stretch/stretch_ship";
// The rows of the circle table (pixel radii).
constexpr std::int64_t circleRows = static_cast<std::int64_t>(directionSpeeds);
// A pixel distance that is beyond every screen, so wide sums stay exact.
constexpr std::int64_t farAway = std::int64_t{1} << 40;

// Shared by the name labels and the shown values; alpha 150 lets the picture behind them show
// through.
const sf::Color labelBackdrop(16, 16, 16, 150);
const sf::Color shownValueColour(210, 40, 150);
const sf::Color shadowNear(10, 10, 10, 127);
// Opaque, unlike shadowNear: show_ship_shadow uses it for hulls whose num4 is above 128, which are
// drawn scaled.
const sf::Color shadowLarge(15, 15, 15, 255);
const sf::Color unknownShadow(64, 64, 64, 255);
const sf::Color unpaintedGrey(64, 64, 64, 255);

// Slot 0 is refused like a slot past the end of the table. A pointer says nothing about the slot
// being in use: a ship whose gid is 0 is returned too, so callers test that themselves.
Ship* ship_in(std::int32_t slot)
{
    if (slot < 1 || static_cast<std::size_t>(slot) >= shipTableSize)
        return nullptr;
    return &ships[static_cast<std::size_t>(slot)];
}

// Saturates instead of wrapping. Positions are summed in 64 bits and brought back here, so a sum
// that is too large ends at INT32_MAX and stays far off the screen instead of reappearing on the
// other side.
std::int32_t to_int(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A float pixel position as a wide integer; far away when it is none.
std::int64_t pixel(float value)
{
    // Infinity and NaN have no integer value and casting them is undefined, so they are caught
    // before the cast.
    if (!std::isfinite(value))
        return farAway;
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(value), -farAway, farAway);
}

// Takes one random draw. With a draw of zero or more, a spread of 3 gives -1 to 1 and 9 gives -4
// to 4; odd spreads are centred on zero. The spread must not be 0, since it is the divisor.
std::int32_t jitter(std::int32_t spread)
{
    return game_draw15() % spread - spread / 2;
}

// A ship of the table with a hull item; null otherwise.
Ship* hulled_ship(std::int32_t slot)
{
    Ship* ship = ship_in(slot);
    return ship != nullptr && ship->hull_item != nullptr ? ship : nullptr;
}

// The animated hull frame of a ship (its animation advances).
std::int32_t hull_frame(Ship& ship)
{
    // The frame comes back unsigned, so it is capped before the cast; a value above INT32_MAX
    // would otherwise turn negative.
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(CVAClient::AssetImageHulls::animateShipHull(&ship), INT32_MAX));
}

// Separates ships that can be painted in full from placeholders. When this is false, show_ship and
// show_ship_shadow fall back to hull sheet 1 in a flat colour, and show_sized_ship draws nothing.
bool details_known(const Ship& ship)
{
    return ship.gid != 0 && ship.detail_state != 0 && ship.detail_state != 2;
}

std::int32_t extent_width() { return GameScreen::paddedWidth; }
std::int32_t extent_height() { return GameScreen::paddedHeight; }

float rotation_of(const Ship& ship) { return static_cast<float>(ship_rotation(ship.angle)); }

// The key stays 64 bits wide up to this check, so a negative item number is refused here rather
// than cast into a huge unsigned key. The result can be null and has to be tested before its
// fields are read.
SpriteSheet* hull_sheet(std::int64_t key)
{
    if (graphic_hulls == nullptr || key < 0 || key > UINT32_MAX)
        return nullptr;
    return graphic_hulls->getSpriteSheet(static_cast<std::uint32_t>(key));
}

std::int64_t hull_count() { return graphic_hulls != nullptr ? static_cast<std::int64_t>(graphic_hulls->sheets.size()) : 0; }

CVAClient::AssetImageHullsMeta* hull_meta(std::int64_t key)
{
    if (graphic_hulls == nullptr || key < 0 || key > UINT32_MAX)
        return nullptr;
    return graphic_hulls->getMeta(static_cast<std::uint32_t>(key));
}

// Keys run from 0 to one below the count; anything else, or a collection that is not loaded, gives
// null.
SpriteSheet* collection_sheet(CVAClient::AssetImageCollection* collection, std::int64_t key)
{
    if (collection == nullptr || key < 0 || key >= static_cast<std::int64_t>(collection->getCount()))
        return nullptr;
    return collection->getSpriteSheet(static_cast<std::uint32_t>(key));
}

// A hull larger than 128 pixels is scaled to its size.
std::int32_t scale_percent(std::int64_t size, const SpriteSheet& sheet)
{
    // A sheet without a frame size counts as a single frame as wide as the sheet. A hull of size
    // 192 on 128-pixel frames gives 192 * 100 / 128 = 150 percent; a sheet without any width keeps
    // 100, which also avoids dividing by zero.
    const std::int64_t frame = sheet.frameSize > 0 ? sheet.frameSize : sheet.width;
    if (frame <= 0)
        return 100;
    return to_int(size * 100 / frame);
}

// Has to use the same fallback as scale_percent, because paint_crawl_ship multiplies the two to
// find the drawn size.
std::int32_t frame_of(const SpriteSheet& sheet)
{
    return sheet.frameSize > 0 ? sheet.frameSize : sheet.width;
}

// Replaces the alpha rather than scaling it, so a colour that was already fainter than 127 becomes
// stronger.
sf::Color translucent(sf::Color colour)
{
    colour.a = 127;
    return colour;
}

// The sun post-processing of the player's ship.
void light_player_by_sun(const Ship& ship)
{
    // The distortion is one value for the screen and not one per ship, so callers check for the
    // player's slot first; another ship would overwrite the player's value.
    const std::int32_t n = sun_strength(ship.x, ship.y, ship.dock_x, ship.dock_y);
    setDamageDistortion(static_cast<float>(n));
}

// A line of the ship drawing, skipped when an end lies more than `slack`
// pixels outside the screen; one of zero length is a point.
void screen_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const sf::Color& colour,
                 std::int32_t slack)
{
    if (!is_on_screen(x1, y1, slack) || !is_on_screen(x2, y2, slack))
        return;
    if (x1 == x2 && y1 == y2)
        Canvas::point(x1, y1, colour);
    else
        Canvas::line(x1, y1, x2, y2, colour);
}


// A shown tenths value over its backdrop; `shift` moves both to the right.
void shown_value(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t shift, const sf::Color& colour,
                 sf::VertexArray& quads, CGraphicsBatcher& glyphs)
{
    // The value is in tenths: 57 is shown as 5.7. It must not be negative, since quotient and
    // remainder would both carry a minus sign; show_ship passes values above zero only.
    const std::string text = std::to_string(value / 10) + "." + std::to_string(value % 10);
    const std::int32_t width = text_width(text);
    Canvas::batchText(glyphs, x - width / 2 - 13 + shift, y + 60, text, colour);
    appendRect(quads, x - width / 2 - 15 + shift, y + 57, width + 2, 13, labelBackdrop);
}

// A shown value is sent once when it grew large and cleared, unless its
// state bit keeps it.
void settle_shown_value(std::int32_t& value, bool kept)
{
    // While the state bit is set the value stays as it is and is shown again on the next draw.
    if (kept)
        return;
    // More than 10 means more than 1.0 as shown. sync_pending is raised with the message, so
    // further values send nothing until something lowers it again.
    if (value > 10 && sync_pending == 0) {
        CVAClient::resetRealTimer("SyncClient");
        out_sync(value);
        sync_pending = 1;
    }
    // Cleared whether or not it was sent: a value of 10 or less, or one that comes while a sync is
    // pending, is shown and then dropped.
    value = 0;
}

void spawn_near(const Ship& ship, std::int32_t slot, std::int32_t kind, std::int32_t count, std::int32_t colour)
{
    // Offsets of 0 to 59 scatter the particles over the ship's 64-pixel cell, starting from its
    // world position and not from screen coordinates. The two draws are separate statements
    // because the order in which call arguments are evaluated is not fixed, and the random
    // sequence would depend on it.
    const std::int32_t rx = game_draw15() % 60;
    const std::int32_t ry = game_draw15() % 60;
    spawn_particles(to_int(pixel(ship.px) + rx), to_int(pixel(ship.py) + ry), kind, count, colour, slot);
}

void draw_label(const Ship& ship, std::int32_t slot, std::int32_t x, std::int32_t y, sf::VertexArray& quads,
                CGraphicsBatcher& glyphs)
{
    // The hover area is 64 by 64 pixels and lies 5 pixels below the cell's top, level with the
    // reticle.
    const bool mouseOver = GameScreen::mouseX >= x && GameScreen::mouseX < x + 64 && GameScreen::mouseY >= y + 5 &&
                           GameScreen::mouseY < y + 69;
    // One of three things brings up the name: the toggle, the mouse, or being the target. The test
    // for gid 0 keeps a ship without an id from matching a target_id of 0, which means no target.
    if (label_toggle == 0 && !mouseOver && (ship.gid == 0 || ship.gid != target_id))
        return;
    const std::string text = ship.name.substr(0, 31);
    const std::int32_t width = text_width(text);
    sf::Color colour = sf::Color::White;
    // Bit 0x80 is tested first, so a ship that has it is green even when it is also a second
    // contact. The player's own name never turns red.
    if ((ship.state & 0x80) != 0)
        colour = colorGreen;
    else if (slot != playerSlot && (ship.state & shipStateSecondContact) != 0)
        colour = sf::Color(255, 50, 50);
    Canvas::batchText(glyphs, x + 32 - width / 2, y - 10, text, colour);
    appendRect(quads, x + 30 - width / 2, y - 14, width + 2, 15, labelBackdrop);
}

// With the label toggle at exactly 1: the relation marker of another ship and
// its quick-target key, also for a held ship or during an action, when the
// name label stays away.
void draw_label_marks(const Ship& ship, std::int32_t slot, std::int32_t x, std::int32_t y, CGraphicsBatcher& glyphs)
{
    if (label_toggle != 1)
        return;
    if (slot != playerSlot)
        Canvas::tinted(graphic_target, x, y, 15, relation_color(ship.con));
    // The count is kept elsewhere, so it is held within the array before it is used as a loop
    // bound.
    const std::int32_t count = std::clamp<std::int32_t>(quick_target_count, 0, quick_targets.size());
    // Ids from 10000 up get no key shown, even when they stand in the quick-target list.
    if (count == 0 || ship.gid >= 10000)
        return;
    for (std::int32_t index = 0; index < count; ++index) {
        if (quick_targets[static_cast<std::size_t>(index)] != ship.gid)
            continue;
        const std::string key = quick_target_key(index);
        Canvas::batchText(glyphs, centeredTextStart(x + 32, key), y + 49, key, sf::Color::White);
        // Stops at the first match: a ship listed twice shows the key of its lower index.
        break;
    }
}

// Stacks up to three bars (shield, hull, crew) under the ship and two more at its sides. The label
// toggle forces the stacked bars to appear even when they are full or empty.
void draw_status_bars(Ship& ship, std::int32_t x, std::int32_t y)
{
    const bool toggle = label_toggle != 0;
    if ((ship.state & shipStateDestroyed) != 0)
        return;
    // A ship at full strength and not recently hit gets no bars. The shield is compared with its
    // peak as well as its maximum, so one that has fallen from its highest seen value is still
    // shown.
    if (!toggle && ship.hit_timer <= 0 && ship.shield == ship.max_shields && ship.shield == ship.shieldPeak &&
        ship.hull == ship.max_hull && ship.crew == ship.max_crew)
        return;
    const std::int32_t barX = x + 17;
    std::int32_t barY = y + 59;
    const auto visible = [barX](std::int32_t at) { return is_on_screen(barX, std::int64_t{at} - 8, 92); };
    if ((ship.shield > 0 || toggle) && (ship.shield != ship.max_shields || toggle)) {
        // The peak serves as the full length of the bar when max_shields is 0. It is raised before
        // drawing, so the shield never exceeds the scale it is drawn on.
        ship.shieldPeak = std::max(ship.shieldPeak, ship.shield);
        if (visible(barY))
            draw_health_bar(barX, barY, ship.shield, ship.max_shields != 0 ? ship.max_shields : ship.shieldPeak,
                            colorBlue);
        // Moves down even when the bar itself was off the screen, so the layout depends on the
        // ship's values and not on its position. Without a shield bar the hull bar takes this
        // place at y + 59.
        barY = y + 64;
    }
    if ((ship.hull != 0 || toggle) && (ship.hull < ship.max_hull || toggle)) {
        // Without a known maximum the bar shows hull_damage on a scale of 100 instead.
        if (visible(barY)) {
            if (ship.max_hull > 0)
                draw_status_bar(barX, barY, ship.hull, ship.max_hull);
            else
                draw_status_bar(barX, barY, ship.hull_damage, 100);
        }
        barY += 5;
    }
    // With the toggle off this comes down to crew below max_crew; a crew above its maximum draws
    // no bar.
    if ((ship.crew != ship.max_crew || toggle) && (ship.crew < ship.max_crew || toggle)) {
        if (visible(barY))
            draw_health_bar(barX, barY, ship.crew, ship.max_crew, colorGold);
    }
    // Either of the bits 0x400 and 0x2 hides both side bars.
    if ((ship.state & 0x402) == 0) {
        if (ship.sync_a != 0 && is_on_screen(x + 10, y + 61, 92))
            draw_health_bar(x + 10, y + 61, ship.sync_a, ship.sync_b, colorGreen);
        if (ship.sync_c != 0 && is_on_screen(x + 74, y + 61, 92))
            draw_health_bar(x + 74, y + 61, ship.sync_c, 20, colorCrimson);
    }
}

// Draws one arc for each weapon that is cooling down. Requires a ship with a hull item, which
// show_ship has checked by then.
void draw_weapon_arcs(const Ship& ship, std::int32_t x, std::int32_t y, sf::VertexArray& lines)
{
    // Picked by the weapon's index, so weapon_cooldown may not hold more than four entries, and
    // weap_status needs one for each of them.
    static const sf::Color colours[4] = {sf::Color(0, 255, 255), colorGreen, colorPureYellow, colorPureRed};
    for (std::size_t k = 0; k < ship.weapon_cooldown.size(); ++k) {
        const float delay = ship.weapon_cooldown[k];
        const std::int32_t value = ship.weap_status[k];
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // delays.
        if (!(delay > 0.0f) || value == 0)
            continue;
        // Capped while still a float, because casting a value beyond the 64-bit range is
        // undefined.
        const auto truncated = static_cast<std::int64_t>(std::min(delay, 1.0e15f));
        const std::int64_t spread = std::clamp<std::int64_t>(std::int64_t{value} * 16, INT32_MIN, INT32_MAX);
        const auto step = static_cast<std::int64_t>(4 * k);
        // Each weapon gets a ring 4 pixels further out, so arcs do not cover each other: 30, 34,
        // 38 and 42 for hulls with num3 up to 100. Beyond that the ring follows the size: num4 of
        // 160 starts at 160 + 30 - 94 = 96.
        const std::int64_t radius = ship.hull_item->num3 <= 100 ? 30 + step : std::int64_t{ship.hull_item->num4} + 30 + step - 94;
        draw_weapon_arc(x + 32, y + 32, ship.angle, truncated, spread, radius, lines, colours[k]);
    }
}

void draw_shield_animations(const Ship& ship, std::int32_t slot, std::int32_t x, std::int32_t y)
{
    // Read without a check: callers must pass a ship that has a hull item.
    const std::int64_t size = ship.hull_item->num4;
    for (const ShieldAnimation& entry : gameTick().shieldAnimations) {
        if (entry.slot != slot)
            continue;
        SpriteSheet* sheet = graphic_shield_anim;
        std::int64_t scaledSize = 0;
        // The size picks the sheet and a margin around the hull. A hull of 200 uses the 128 sheet
        // scaled to 264 pixels, one of 256 uses the 256 sheet scaled to 384, and below 128 the
        // plain sheet is drawn at 100 percent.
        if (size >= 256) {
            sheet = graphic_shield_anim256;
            scaledSize = size + 128;
        } else if (size >= 128) {
            sheet = graphic_shield_anim128;
            scaledSize = size + 64;
        }
        if (sheet == nullptr)
            continue;
        const std::int32_t percent = scaledSize == 0 ? 100 : scale_percent(scaledSize, *sheet);
        sf::Color colour = sheet->color;
        colour.a = 128;
        // Turns a heading of 256 steps into degrees and keeps the fraction, unlike ship_rotation:
        // 64 gives 90.24.
        const float angle = static_cast<float>(static_cast<double>(entry.rotation) * 1.41);
        Canvas::scaledRotated(sheet, x + 32, y + 37, percent, percent, entry.frame, angle, colour);
    }
}

void draw_hull_sparks(const Ship& ship, std::int32_t slot)
{
    // No sparks until hull_damage passes an eighth of the maximum: with max_hull 800 it has to be
    // above 100. The test for zero also protects the division below.
    if (ship.max_hull <= 0 || (ship.max_hull >> 3) >= ship.hull_damage)
        return;
    const float lost = static_cast<float>(std::int64_t{ship.max_hull} - ship.hull) * 100.0f / static_cast<float>(ship.max_hull);
    // The more hull is lost, the more often it sparks. With max_hull 800 and hull 200, 75 percent
    // is lost and the chance is one in 25 per draw; the floor of 3 limits it to one in three and
    // keeps the divisor above zero.
    const auto chance = static_cast<std::int32_t>(std::clamp(100.0f - lost, 3.0f, 1.0e9f));
    if (game_draw15() % chance == 0)
        spawn_near(ship, slot, 32, 7, 40);
}

void draw_spark_states(const Ship& ship, std::int32_t slot, std::int32_t x, std::int32_t y)
{
    const auto sparkle = [&](std::int32_t bit, const sf::Color& colour, std::int32_t kind) {
        if ((ship.state & bit) == 0)
            return;
        // Guards the lines only. The roll for a particle below is made for ships outside the
        // screen too, about once in 15 draws.
        if (is_on_screen(std::int64_t{x} - 32, std::int64_t{y} + 5 - 32, 128))
            draw_sparks(x, y + 5, colour);
        if (game_draw15() % 15 == 0)
            spawn_near(ship, slot, kind, 1, 30);
    };
    // These are the same bits that keep resync_a and resync_b on display in show_ship, and each
    // uses the colour of its value.
    sparkle(0x100, shownValueColour, 9);
    sparkle(0x200, sf::Color::White, 31);
}

// The default hull of a ship without a hull item.
void paint_default_hull(Ship& ship, std::int32_t slot, std::int32_t mode, std::int32_t x, std::int32_t y)
{
    // Stored back into the ship, so later readers of heading see the class and not the earlier
    // value. The picture itself is turned by angle.
    ship.heading = painted_heading_class(ship.heading);
    SpriteSheet* sheet = hull_sheet(1);
    const float angle = rotation_of(ship);
    if (mode == ShipLightPlain) {
        Canvas::rotated(sheet, x + 32, y + 32, 1, angle, paletteColor(8));
    } else if (mode == ShipLightTranslucent) {
        Canvas::rotated(sheet, x + 32, y + 32, 1, angle, translucent(sf::Color::White));
    } else {
        Canvas::twoTone(sheet, x + 32, y + 32, 1, hull_color(slot), sun_light(ship), angle);
        if (slot == playerSlot)
            light_player_by_sun(ship);
    }
}

// A hull or drive picture by the light mode.
void paint_by_mode(SpriteSheet* sheet, std::int32_t x, std::int32_t y, std::int32_t frame, float angle,
                   std::int32_t mode, const sf::Color& plain, const sf::Color& painted, bool gradient,
                   const sf::Color& sun, std::int32_t ox, std::int32_t oy)
{
    // The two colours serve different modes: painted is read in the sun mode only, plain in the
    // other two. A caller that changes one has to consider the other. Unknown modes are drawn like
    // the plain one.
    switch (mode) {
    case ShipLightSun:
        // With a gradient the paint is blended with the sun's light; without it the paint alone is
        // used and sun is ignored.
        if (gradient)
            Canvas::twoTone(sheet, x, y, frame, painted, sun, angle, ox, oy);
        else
            Canvas::rotated(sheet, x, y, frame, angle, painted, ox, oy);
        break;
    case ShipLightTranslucent:
        Canvas::rotated(sheet, x, y, frame, angle, translucent(plain), ox, oy);
        break;
    default:
        Canvas::rotated(sheet, x, y, frame, angle, plain, ox, oy);
        break;
    }
}

// A pointer of "graphic_pointer" toward a pixel point, radius row r.
void pointer_toward(std::int64_t targetX, std::int64_t targetY, const sf::Color& colour, std::int32_t radiusClass)
{
    const Ship& player = ships[playerSlot];
    const std::int64_t fromX = pixel(player.px);
    const std::int64_t fromY = pixel(player.py);
    // On the same pixel there is no direction to point in.
    if (fromX == targetX && fromY == targetY)
        return;
    // The heading only needs the direction: bring far points nearer first.
    std::int64_t dx = targetX - fromX;
    std::int64_t dy = targetY - fromY;
    // Halving both sides keeps their ratio and so the heading, while making the values small
    // enough for 32 bits. An offset of 4000000 by 1000000 is halved twice, to 1000000 by 250000.
    while (std::llabs(dx) > 1000000 || std::llabs(dy) > 1000000) {
        dx /= 2;
        dy /= 2;
    }
    const std::int32_t heading = calc_heading(0, 0, static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    // The radius class is a row of the circle table; one outside it draws no pointer.
    if (!circle_offset(radiusClass, heading, ox, oy))
        return;
    const std::int32_t px = GameScreen::playerScreenX + 24 + ox;
    const std::int32_t py = GameScreen::playerScreenY + 24 + oy;
    if (!is_on_screen(px, py, 16))
        return;
    Canvas::tinted(graphic_pointer, px, py, pointer_frame(heading), colour);
}

} // namespace

// --- Small pieces ----------------------------------------------------------------

std::int32_t ship_rotation(std::int64_t heading)
{
    // Approximate degrees for a heading of 256 steps, cut to a whole number: 64 gives 89.6 and so
    // 89. Hull, drive, shadow and exhaust share this through rotation_of, which keeps them
    // aligned; a finer factor in one place alone would pull them apart.
    return to_int(static_cast<std::int64_t>(static_cast<double>(heading) * 1.4));
}

std::int32_t wrap_heading(std::int64_t angle)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
    // 255, and 300 becomes 44. The result can be used directly as a table index.
    return static_cast<std::int32_t>(((angle % 256) + 256) % 256);
}

bool circle_offset(std::int64_t row, std::int64_t angle, std::int32_t& dx, std::int32_t& dy)
{
    // On failure dx and dy are left untouched, so callers set them first or leave when this
    // returns false. The row is a radius in pixels, and the angle may be any number since it is
    // wrapped.
    if (row < 0 || row >= circleRows)
        return false;
    const auto a = static_cast<std::size_t>(wrap_heading(angle));
    dx = dir_x[row][a];
    dy = dir_y[row][a];
    return true;
}

std::string quick_target_key(std::int32_t index)
{
    // Indices 0 to 9 are F2 to F11, and from 10 on the same keys with Shift: 10 is Shift+F2.
    if (index <= 9)
        return "F" + std::to_string(index + 2);
    return "Shift+F" + std::to_string(index - 8);
}

sf::Color relation_color(std::int32_t relation)
{
    // Has to come before the switch, whose default takes the remaining values, 2 and above, as
    // crimson.
    if (relation < -2)
        return colorGreen;
    switch (relation) {
    case -2:
        return paletteColor(15);
    case -1:
        return colorBlue;
    case 0:
        return sf::Color::White;
    case 1:
        return colorPaleYellow;
    default:
        return colorCrimson;
    }
}

// --- Ships -----------------------------------------------------------------------

bool show_ship(std::int32_t x, std::int32_t y, std::int32_t slot, sf::VertexArray& lines, sf::VertexArray& quads,
               CGraphicsBatcher& glyphs)
{
    // Returns true when the ship counts as shown, if only as a star or a placeholder, and false
    // when it is hidden, off the screen, or without a hull item. The tests run from the cheapest
    // to those that change the ship, so a hidden ship keeps its heading and counters.
    set_current_function("show_ship");
    Ship* found = ship_in(slot);
    if (found == nullptr)
        return false;
    Ship& ship = *found;
    const bool other = slot != playerSlot;
    // Another ship with bit 0x80 is hidden when it also has 0x800 or 0x2; the player's own ship is
    // exempt.
    if (other && (ship.state & 0x80) != 0 && (ship.state & 0x802) != 0)
        return false;
    if (ship.hull_item == nullptr)
        return false;
    if ((ship.state & shipStateDestroyed) != 0 && ship.destroyed_shown == 0)
        return false;
    const ItemStructure& hull = *ship.hull_item;
    // The drift is in 1/256 pixel: 640 moves the ship 2 pixels. Hulls with num2 of 6 neither drift
    // nor shake.
    if (hull.num2 != 6) {
        x = to_int(std::int64_t{x} + (ship.drift_x >> 8));
        y = to_int(std::int64_t{y} + (ship.drift_y >> 8));
        if (ship.shake > 0) {
            x += jitter(3);
            y += jitter(3);
        }
    }
    // Tested after the drift, since that can carry a ship over the edge. The margin of 128 pixels
    // lets hulls that reach beyond their cell slide out instead of vanishing.
    if (x < -128 || y < -128 || x > extent_width() + 128 || y > extent_height() + 128)
        return false;
    if (!details_known(ship)) {
        if ((ship.state & shipStateDestroyed) == 0)
            Canvas::tinted(hull_sheet(1), x, y, 1, paletteColor(8));
        // Counts as shown even when the ship is destroyed and nothing was painted.
        return true;
    }
    if (ship.visibility == 0)
        return false;
    ship.heading = shown_heading_class(ship.heading);
    const bool dark = on_dark_tile(ship);

    const bool cloaked = (ship.state & shipStateCloaked) != 0;
    // Another ship that is cloaked has four cases. Without bit 0x800 it is a twinkling star within
    // a distance of 10 and nothing beyond. With the bit it is a star when far, and when near it
    // goes on to be painted in the mode for cloaked ships.
    if (other && cloaked) {
        const Ship& player = ships[playerSlot];
        const bool revealed = (ship.state & 0x800) != 0;
        const bool near = calc_distance(player.x, player.y, ship.x, ship.y) <= 10;
        if (!revealed) {
            if (near)
                Canvas::frame(graphic_star, x + 16, y + 16, 1 + game_draw15() % 16);
            return near;
        }
        if (!near) {
            if (is_on_screen(std::int64_t{x} - 8, std::int64_t{y} - 8, 64))
                Canvas::frame(graphic_star, x - 8, y - 8, 1 + game_draw15() % 16);
            return true;
        }
    }

    if (drawShipWeaponDelay)
        draw_weapon_arcs(ship, x, y, lines);

    paint_ship(slot, ship_light_mode(cloaked, dark, ship.dock_x, ship.dock_y), x, y);

    // The hold is shared between the ships and drops once for each one that gets this far, so it
    // counts painted ships rather than frames.
    if (ShipView::reticleHold > 0)
        --ShipView::reticleHold;
    if (ship.gid == last_attack_target && ShipView::reticleHold == 0) {
        Canvas::tinted(graphic_target, x, y + 5, ShipView::reticleFrame, sf::Color(255, 120, 120));
        // Drawn over the red reticle, so it turns gold once the last target is no longer the one
        // under attack.
        if (attack_target_id != last_attack_target)
            Canvas::tinted(graphic_target, x, y + 5, ShipView::reticleFrame, colorGold);
    }
    // The count is lowered further down, after this use: a mark set to 2 shows frame 10, then
    // frame 9 on the next draw, and is then gone.
    if (ship.markCount > 0)
        Canvas::tinted(graphic_target, x, y + 5, ship.markCount == 2 ? 10 : 9, translucent(sf::Color::White));

    if (ShipView::actionInProgress == 0 && ship.holdFlag == 0)
        draw_label(ship, slot, x, y, quads, glyphs);
    draw_label_marks(ship, slot, x, y, glyphs);

    draw_status_bars(ship, x, y);

    if (ship.resync_a > 0) {
        shown_value(x, y, ship.resync_a, 0, shownValueColour, quads, glyphs);
        // Settled after it was drawn, so even a value that is cleared at once has been visible for
        // one frame.
        settle_shown_value(ship.resync_a, (ship.state & 0x100) != 0);
    }
    if (ship.resync_b > 0) {
        // Moved 93 pixels to the right, so that both values can stand side by side.
        shown_value(x, y, ship.resync_b, 93, sf::Color::White, quads, glyphs);
        settle_shown_value(ship.resync_b, (ship.state & 0x200) != 0);
    }

    draw_spark_states(ship, slot, x, y);
    if (ship.markCount > 0)
        --ship.markCount;
    draw_shield_animations(ship, slot, x, y);
    draw_hull_sparks(ship, slot);
    return true;
}

void paint_ship(std::int32_t slot, std::int32_t mode, std::int32_t x, std::int32_t y)
{
    set_current_function("paint_ship");
    Ship* found = ship_in(slot);
    if (found == nullptr)
        return;
    Ship& ship = *found;
    const ItemStructure* hull = ship.hull_item;
    if (hull != nullptr) {
        // A row of the circle table, used as the ring's radius. The size in num4 wins over num3:
        // num4 of 200 gives 24 whatever num3 is, while num3 of 130 with num4 of 150 gives 20.
        const std::int32_t ringClass = hull->num4 >= 200 ? 24 : hull->num3 >= 128 ? 20 : 10;
        const bool small = ringClass == 10;
        if ((ship.state & 0x40) != 0)
            draw_ship_ring(x, y, ringClass, small ? 2 : 3, shadeColor(colorBlue, ShipView::shadeAmount));
        // With both bits set both rings are drawn on the same radius. This one is narrower and
        // comes second, so the outer part is green and the inner edge stays blue.
        if ((ship.state & 0x1000) != 0)
            draw_ship_ring(x, y, ringClass, small ? 1 : 2, shadeColor(colorGreen, ShipView::shadeAmount));
        // Kind 0 is turned to its angle, kind 2 has a picture for each heading, and kind 6 is one
        // fixed picture that ignores the light mode. Other kinds show their rings and nothing
        // else.
        switch (hull->num2) {
        case 0:
            paint_spin_ship(x, y, slot, mode);
            break;
        case 2:
            paint_crawl_ship(x, y, slot, mode);
            break;
        case 6:
            Canvas::frame(graphic_stuff, x, y, 12);
            break;
        default:
            break;
        }
        return;
    }
    paint_default_hull(ship, slot, mode, x, y);
}

void paint_spin_ship(std::int32_t x, std::int32_t y, std::int32_t slot, std::int32_t mode)
{
    set_current_function("paint_spin_ship");
    Ship* found = hulled_ship(slot);
    if (found == nullptr)
        return;
    Ship& ship = *found;
    const ItemStructure& hull = *ship.hull_item;
    // Comes before the hull so that the hull covers the root of the flames.
    draw_exhaust(x, y, slot);
    const auto frame = hull_frame(ship);
    const bool unpainted = (ship.state & 0x2000) != 0;
    const sf::Color sun = sun_light(ship);
    // In the sun mode this colour matters for scaled hulls only, because paint_by_mode then takes
    // the hull colour passed beside it.
    sf::Color colour = mode == ShipLightSun ? sun : hull_color(slot);
    if (unpainted)
        colour = unpaintedGrey;
    if (slot == playerSlot) {
        if (mode == ShipLightTranslucent && (ship.dock_x > 0 || ship.dock_y > 0))
            light_player_by_sun(ship);
        // Reported on each draw of the player's ship, so the watched value also goes back when the
        // ship leaves the sun mode.
        CVAClient::GuiWatcher::setValue(mode == ShipLightSun, "SHIP_NEARSUN", "PPFX");
    }
    const float angle = rotation_of(ship);
    const std::int32_t cx = x + 32;
    const std::int32_t cy = y + 32;
    // Large hulls are scaled and drawn in one colour, without the light modes' blending. When they
    // are off the screen the return skips the drive as well.
    if (hull.num4 > 128) {
        if (!large_hull_on_screen(x, y, hull.num4, extent_width(), extent_height()))
            return;
        if (SpriteSheet* sheet = hull_sheet(hull.num3)) {
            const std::int32_t percent = scale_percent(hull.num4, *sheet);
            Canvas::scaledRotated(sheet, cx, cy, percent, percent, frame, angle, colour);
        }
    } else if (hull.num3 >= 0 && hull.num3 < hull_count()) {
        // A negative primary paint asks for the gradient; bit 0x2000 switches it off. The drive
        // follows the same rule with the secondary paint.
        const bool gradient = ship.paint_primary < 0 && !unpainted;
        paint_by_mode(hull_sheet(hull.num3), cx, cy, frame, angle, mode, colour, hull_color(slot), gradient, sun, 0,
                      0);
    }

    const CVAClient::AssetImageHullsMeta* meta = hull_meta(hull.num3);
    if (meta == nullptr || meta->isHideDrive() || ship.drive_item == nullptr)
        return;
    SpriteSheet* drive = collection_sheet(graphic_drive, ship.drive_item->num3);
    if (drive == nullptr)
        return;
    // The hull's metadata says where its drive sits, and the offset is passed with the angle so
    // that the drive keeps its place on a turning hull.
    const auto [ox, oy] = meta->getDrive();
    sf::Color driveColour = mode == ShipLightSun ? sun : drive_color(slot);
    if (unpainted)
        driveColour = unpaintedGrey;
    const bool gradient = ship.paint_secondary < 0 && !unpainted;
    paint_by_mode(drive, cx, cy, 1, angle, mode, driveColour, drive_color(slot), gradient, sun, ox, oy);
    // Lays the same drive picture over itself in a palette colour. Values outside 1 to 32 mean no
    // highlight.
    if (ship.driveHighlight >= 1 && ship.driveHighlight <= 32)
        Canvas::rotated(drive, cx, cy, 1, angle, paletteColor(ship.driveHighlight), ox, oy);
}

void paint_crawl_ship(std::int32_t x, std::int32_t y, std::int32_t slot, std::int32_t mode)
{
    set_current_function("paint_crawl_ship");
    Ship* found = hulled_ship(slot);
    if (found == nullptr)
        return;
    Ship& ship = *found;
    const ItemStructure& hull = *ship.hull_item;
    const std::int64_t number = hull.num3;
    // Numbers up to 128 index the small collection directly; from 129 on they index the big one
    // starting at 0, so 130 is key 1. show_ship_shadow splits them in the same way and has to be
    // changed along with this.
    CVAClient::AssetImageCollection* collection = number <= 128 ? graphic_crawl : graphic_bigcrawl;
    const std::int64_t key = number <= 128 ? number : number - 129;
    if (collection == nullptr || key < 0)
        return;
    // A number past the end is reported, while a negative one or a missing collection is passed
    // over quietly above.
    if (key >= static_cast<std::int64_t>(collection->getCount())) {
        CVAClient::fatalError("Crawl ship exceeded image number!", sourcePath, false);
        return;
    }
    // Two separate properties: num4 decides whether the picture is scaled, num3 which collection
    // it comes from.
    const bool large = hull.num4 > 128;
    if (number > 128 && !large_hull_on_screen(x, y, hull.num4, extent_width(), extent_height()))
        return;
    SpriteSheet* sheet = collection->getSpriteSheet(static_cast<std::uint32_t>(key));
    if (sheet == nullptr)
        return;
    const std::int32_t frame = crawl_frame(ship.heading, ship.animation.phase);
    if (large) {
        const std::int32_t percent = scale_percent(hull.num4, *sheet);
        // Canvas::scaled is given a corner and not a centre, so half the drawn size is taken off.
        // Frames of 256 for a hull of 192 give 75 percent and a half of 96, which puts the corner
        // at x - 64.
        const std::int64_t half = std::int64_t{frame_of(*sheet)} / 2 * percent / 100;
        Canvas::scaled(sheet, to_int(x + 32 - half), to_int(y + 32 - half), percent, percent, frame,
                          hull_color(slot));
        return;
    }
    switch (mode) {
    case ShipLightSun:
        Canvas::twoTone(sheet, x, y, 1, hull_color(slot), hull_color(slot), rotation_of(ship));
        break;
    case ShipLightTranslucent:
        Canvas::tinted(sheet, x, y, frame, translucent(sf::Color::White));
        break;
    default:
        Canvas::frame(sheet, x - 32, y - 32, frame);
        break;
    }
}

void flash_ship(std::int32_t slot, std::int32_t kind)
{
    Ship* ship = ship_in(slot);
    if (ship == nullptr)
        return;
    // Restarts a flash that is still running. fade_hull_flashes takes the state down first and the
    // steps after it, so a flash ends after 2 + 15 = 17 of its calls.
    ship->animation.flashState = 2;
    ship->animation.flashColour = kind;
    ship->animation.flashSteps = 15;
}

void fade_hull_flashes()
{
    for (Ship& ship : ships) {
        CVAClient::HullAnimation& animation = ship.animation;
        if (animation.flashState > 0)
            --animation.flashState;
        else if (animation.flashSteps > 0)
            --animation.flashSteps;
        // Cycles 0, 1, 2, 3 and back to 0; a phase outside that range also restarts at 0. It runs
        // for each slot, used or not, and crawl_frame turns it into the walking picture.
        animation.phase = animation.phase >= 0 && animation.phase < 3 ? animation.phase + 1 : 0;
    }
}

void draw_exhaust(std::int32_t x, std::int32_t y, std::int32_t slot)
{
    Ship* found = ship_in(slot);
    if (found == nullptr)
        return;
    Ship& ship = *found;
    std::int32_t ox = 0;
    // Used when the ship has no hull item or the hull has no metadata.
    std::int32_t oy = -16;
    if (ship.hull_item != nullptr) {
        if (const CVAClient::AssetImageHullsMeta* meta = hull_meta(ship.hull_item->num3)) {
            ox = meta->getExhaust().first;
            oy = meta->getExhaust().second;
        }
    }
    std::int64_t length = ship.speed;
    // The player's flames also answer to the steering, so they show before the ship has gained
    // speed. The values are widened before abs, because the lowest 32-bit number has no positive
    // counterpart there.
    if (slot == playerSlot)
        length = std::max({length, std::int64_t{std::abs(std::int64_t{Hud::steerTurn})}, std::int64_t{std::abs(std::int64_t{Hud::steerSpeed})}});
    if (length < 1)
        return;
    // Advances once per call and stands still while there is no thrust, since the return above
    // comes first.
    ship.exhaustPhase = next_exhaust_phase(ship.exhaustPhase);
    const ExhaustPlan plan = plan_exhaust(ship.exhaustPhase, to_int(length), ship.holdFlag > 0,
                                          (ship.state & shipStateCloaked) != 0);
    sf::Color colours[3];
    exhaust_colors(drawExhaustInDriveColor, ship.paint_secondary, colours);
    const float angle = rotation_of(ship);
    for (std::int32_t index = 0; index < plan.count; ++index) {
        const ExhaustFrame& frame = plan.frames[index];
        sf::Color colour = colours[frame.colour];
        // Clamped before the cast to 8 bits, where 256 would wrap to 0 and make the flame vanish.
        colour.a = static_cast<std::uint8_t>(std::clamp(plan.alpha, 0, 255));
        Canvas::exhaust(x + 32, y + 32, frame.frame, angle, ox, oy, colour);
    }
}

void draw_weapon_arc(std::int32_t cx, std::int32_t cy, std::int64_t heading, std::int64_t delay,
                     std::int64_t spread, std::int64_t radius, sf::VertexArray& lines, const sf::Color& colour)
{
    const std::int32_t h = wrap_heading(heading);
    // While the delay is longer than the spread there is no arc yet, only a dot of five pixels at
    // the heading. This branch also takes a spread of zero or less, so the division further down
    // has a positive divisor.
    if (spread <= 0 || delay > spread) {
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        if (!circle_offset(radius, h, dx, dy))
            return;
        const std::int32_t px = cx + dx;
        const std::int32_t py = cy + dy;
        if (!is_on_screen(px, py, 0))
            return;
        Canvas::point(px, py, shadeColor(colour, 28));
        const sf::Color neighbour = shadeColor(colour, 18);
        Canvas::point(px - 1, py, neighbour);
        Canvas::point(px + 1, py, neighbour);
        Canvas::point(px, py - 1, neighbour);
        Canvas::point(px, py + 1, neighbour);
        return;
    }
    // Checked once here, which is why the results of circle_offset in the loop can be ignored.
    if (radius < 0 || radius >= circleRows)
        return;
    std::int32_t previous[4] = {};
    for (std::int64_t k = 0; k <= 9 && delay + 6 * k <= spread; ++k) {
        // Two arms run from the heading to both sides, and 128 steps are half a turn. A delay of
        // 20 with a spread of 80 starts 32 steps from the heading, and the next point is at 26 *
        // 128 / 80 = 41. When delay equals spread, both meet opposite the heading.
        const std::int64_t offset = (delay + 6 * k) * 128 / spread;
        std::int32_t points[4] = {};
        circle_offset(radius, h - offset, points[0], points[1]);
        circle_offset(radius, h + offset, points[2], points[3]);
        points[0] += cx;
        points[1] += cy;
        points[2] += cx;
        points[3] += cy;
        // The first pass has no earlier point to join to and only fills previous.
        if (k >= 1) {
            sf::Color shaded = colour;
            // Fades along the arm: 220 for the first segment, 10 for the seventh, and 0 after
            // that.
            shaded.a = static_cast<std::uint8_t>(std::max<std::int64_t>(0, 255 - 35 * k));
            for (int side = 0; side < 4; side += 2) {
                const std::int32_t x1 = previous[side];
                const std::int32_t y1 = previous[side + 1];
                const std::int32_t x2 = points[side];
                const std::int32_t y2 = points[side + 1];
                if (!is_on_screen(x1, y1, 4) || !is_on_screen(x2, y2, 4))
                    continue;
                if (x1 == x2 && y1 == y2) {
                    Canvas::point(x1, y1, shaded);
                    continue;
                }
                // Vertices are added in pairs, so the array has to hold separate lines; in a strip
                // the two arms would be joined.
                lines.append(sf::Vertex(sf::Vector2f(static_cast<float>(x1), static_cast<float>(y1)), shaded));
                lines.append(sf::Vertex(sf::Vector2f(static_cast<float>(x2), static_cast<float>(y2)), shaded));
            }
        }
        // Copied even when a segment was skipped at the screen's edge, so the next one starts from
        // its true neighbour.
        std::copy(std::begin(points), std::end(points), std::begin(previous));
    }
}

void draw_ship_ring(std::int32_t x, std::int32_t y, std::int32_t radius, std::int32_t width,
                    const sf::Color& colour)
{
    // The ring turns with the draw counter: 1 starts at heading 0 and 64 at 252. Any other count
    // draws nothing.
    const std::int64_t start = 4 * std::int64_t{draw_counter_a} - 4;
    if (start < 0 || start >= 256)
        return;
    const sf::Color shaded = shadeColor(colour, 30);
    const std::int32_t cx = x + 32;
    const std::int32_t cy = y + 32;
    // Spokes stand 32 steps apart and end at 255. A start of 8 gives eight, from 8 to 232, while a
    // start of 200 gives only 200 and 232, so the ring thins out as the counter grows.
    for (std::int64_t angle = start; angle <= 255; angle += 32) {
        // Two neighbouring headings make one spoke, which looks thicker than a single line.
        for (std::int64_t spoke = angle; spoke <= angle + 1; ++spoke) {
            std::int32_t ox = 0;
            std::int32_t oy = 0;
            std::int32_t ix = 0;
            std::int32_t iy = 0;
            // The inner radius must be a valid row as well, so the width may not exceed the
            // radius.
            if (!circle_offset(radius, spoke, ox, oy) || !circle_offset(std::int64_t{radius} - width, spoke, ix, iy))
                return;
            screen_line(cx + ox, cy + oy, cx + ix, cy + iy, shaded, 4);
        }
    }
}

void draw_sparks(std::int32_t x, std::int32_t y, const sf::Color& colour)
{
    static constexpr std::int32_t corners[8][2] = {{0, 0},   {32, -10}, {64, 0},  {74, 32},
                                                   {64, 64}, {32, 74},  {0, 64},  {-10, 32}};
    std::int32_t points[8][2];
    // The points are shaken before a line is drawn, so two neighbouring lines share the same moved
    // corner and the outline stays closed.
    for (int index = 0; index < 8; ++index) {
        points[index][0] = x + corners[index][0] + jitter(9);
        points[index][1] = y + corners[index][1] + jitter(9);
    }
    const auto lower = [](std::uint8_t channel) {
        // Stops at 0, because an 8-bit channel below 24 would wrap round to a bright value.
        return static_cast<std::uint8_t>(channel <= 24 ? 0 : channel - 24);
    };
    const sf::Color shaded(lower(colour.r), lower(colour.g), lower(colour.b), colour.a);
    for (int index = 0; index < 8; ++index) {
        const int next = (index + 1) % 8;
        screen_line(points[index][0], points[index][1], points[next][0], points[next][1], shaded, 1);
    }
}

// --- Shadows, interface views, markers and pointers ------------------------------

void show_ship_shadow(std::int32_t slot, std::int32_t x, std::int32_t y)
{
    // The trace hook is optional and may be unset.
    if (FrameTrace::call)
        FrameTrace::call("show_ship_shadow");
    set_current_function("show_ship_shadow");
    Ship* found = ship_in(slot);
    if (found == nullptr)
        return;
    Ship& ship = *found;
    // The drift counts half as much as in show_ship, which shifts by 8, so the shadow moves less
    // than the hull and the gap between them changes as the ship bobs.
    std::int64_t sx = std::int64_t{x} + (ship.drift_x >> 9) + 4;
    std::int64_t sy = std::int64_t{y} + (ship.drift_y >> 9) + 8;
    const ItemStructure* hull = ship.hull_item;
    if (hull != nullptr && hull->num3 > 128 && !is_on_screen(sx, sy, std::int64_t{hull->num3} + 32))
        return;
    const bool known = details_known(ship);
    const bool destroyed = (ship.state & shipStateDestroyed) != 0;
    if (known && !destroyed && hull != nullptr) {
        if (hull->num2 == 2) {
            // Crawlers stand on the ground, so their shadow is drawn closer in. Without drift it
            // ends up at 2 and 4 pixels from the cell, or at 1 and 2 for the small hulls numbered
            // 3 to 5.
            const bool nearFoot = hull->num4 < 128 && hull->num3 >= 3 && hull->num3 <= 5;
            sx += nearFoot ? -3 : -2;
            sy += nearFoot ? -6 : -4;
        } else if (hull->num4 <= 128 && (ship.state & shipStateNoDrift) != 0) {
            sx -= 2;
            sy -= 4;
        } else if (hull->num2 == 0 && hull->num4 > 128) {
            // A large turning hull gets its shadow much further out: 30 and 40 pixels without
            // drift.
            sx += 26;
            sy += 32;
        }
    }
    if (!is_on_screen(sx, sy, 64))
        return;
    if (known)
        ship.heading = shown_heading_class(ship.heading);
    if (ship.shake > 0) {
        sx += jitter(3);
        sy += jitter(3);
    }
    // Comes after the heading was settled and the jitter drawn, so a cloaked ship on the screen
    // still takes part in both.
    if ((ship.state & shipStateCloaked) != 0)
        return;
    // The shadow of another destroyed ship is drawn only while the player's own state has bit
    // 0x80.
    if (slot != playerSlot && (ships[playerSlot].state & 0x80) == 0 && destroyed)
        return;
    const auto px = static_cast<std::int32_t>(sx);
    const auto py = static_cast<std::int32_t>(sy);
    if (!known) {
        if (!destroyed)
            Canvas::tinted(hull_sheet(1), px, py, 1, unknownShadow);
        return;
    }
    if (hull == nullptr) {
        Canvas::tinted(hull_sheet(1), px + 32, py + 32, painted_heading_class(ship.heading), shadowNear);
        return;
    }
    const float angle = rotation_of(ship);
    if (hull->num2 == 0) {
        SpriteSheet* sheet = hull_sheet(hull->num3);
        if (sheet == nullptr)
            return;
        const auto frame = hull_frame(ship);
        if (hull->num4 <= 128) {
            Canvas::rotated(sheet, px + 32, py + 32, frame, angle, shadowNear);
        } else {
            const std::int32_t percent = scale_percent(hull->num4, *sheet);
            Canvas::scaledRotated(sheet, px + 32, py + 32, percent, percent, frame, angle, shadowLarge);
        }
    } else if (hull->num2 == 2) {
        const std::int64_t number = hull->num3;
        SpriteSheet* sheet = number <= 128 ? collection_sheet(graphic_crawl, number)
                                           : collection_sheet(graphic_bigcrawl, number - 129);
        if (sheet == nullptr)
            return;
        const std::int32_t frame = crawl_frame(ship.heading, ship.animation.phase);
        if (hull->num4 <= 128) {
            Canvas::tinted(sheet, px + 8, py + 8, frame, shadowNear);
        } else {
            const std::int32_t percent = scale_percent(hull->num4, *sheet);
            // The 32-pixel shift is scaled along with the picture: 150 percent moves the corner by
            // 48 pixels.
            const std::int64_t shift = std::int64_t{percent} * 32 / 100;
            Canvas::scaled(sheet, to_int(px - shift), to_int(py - shift), percent, percent, frame, shadowLarge);
        }
    }
}

void show_sized_ship(std::int32_t x, std::int32_t y, std::int32_t wPct, std::int32_t hPct)
{
    set_current_function("show_sized_ship");
    Ship& ship = ships[playerSlot];
    if (!details_known(ship) || ship.hull_item == nullptr)
        return;
    // The hull frame moves on here as well. No light mode applies, and the drive is placed without
    // the offset from the hull's metadata that paint_spin_ship uses.
    const auto frame = hull_frame(ship);
    const float angle = rotation_of(ship);
    Canvas::scaledRotated(hull_sheet(ship.hull_item->num3), x + 32, y + 32, wPct, hPct, frame, angle,
                             hull_color(playerSlot));
    if (ship.drive_item != nullptr)
        Canvas::scaledRotated(collection_sheet(graphic_drive, ship.drive_item->num3), x + 32, y + 32, wPct, hPct, 1,
                                 angle, drive_color(playerSlot));
}

void paint_crawl_ship_scaled(std::int32_t x, std::int32_t y, std::int32_t slot)
{
    const Ship* ship = ship_in(slot);
    if (ship == nullptr || ship->hull_item == nullptr || graphic_crawl == nullptr)
        return;
    const std::int64_t number = ship->hull_item->num3;
    // Only the small collection is supported here, so numbers that paint_crawl_ship would look up
    // in the big one are reported instead.
    if (number > 128) {
        CVAClient::fatalError("Scaled crawl ship exceeded image size!", sourcePath, false);
        return;
    }
    if (number >= static_cast<std::int64_t>(graphic_crawl->getCount())) {
        CVAClient::fatalError("Scaled crawl ship exceeded image number!", sourcePath, false);
        return;
    }
    if (number < 0)
        return;
    Canvas::tinted(graphic_crawl->getSpriteSheet(static_cast<std::uint32_t>(number)), x, y,
                      crawl_frame(ship->heading, ship->animation.phase), paletteColor(ship->paint_primary));
}

EdgeMarker tracked_marker(std::int64_t dx, std::int64_t dy, std::int32_t cameraX, std::int32_t cameraY,
                          std::int32_t windowWidth, std::int32_t windowHeight, bool menuOpen)
{
    // Limits the offsets to 2 to the power of 40, so that multiplying them by up to 502 below
    // still fits in 64 bits.
    dx = std::clamp(dx, -farAway, farAway);
    dy = std::clamp(dy, -farAway, farAway);
    const std::int64_t ax = std::llabs(dx);
    const std::int64_t ay = std::llabs(dy);
    // Close enough to be seen, so no marker: an empty result has frame 0, which
    // show_tracked_markers skips.
    if (ax < 500 && ay < 330)
        return {};
    const std::int64_t cx = std::int64_t{cameraX} + 32;
    const std::int64_t cy = std::int64_t{cameraY} + 32;
    const std::int64_t inset = menuOpen ? 282 : 372;
    // Steep directions go to the upper or lower edge, flat ones to a side. For dx 300 and dy -600
    // the marker sits at cx + 300 * 372 / 600 = cx + 186 on the upper edge, with frame 5. ay
    // cannot be 0 here, since ax would then be at least 500 and fail the test.
    if (static_cast<double>(ay) * 1.3 >= static_cast<double>(ax)) {
        const std::int64_t x = cx + dx * inset / ay;
        // A point beyond the window gives no marker; it is not pushed back to the corner.
        if (x <= 0 || x >= windowWidth)
            return {};
        if (dy <= 0)
            return {5, static_cast<std::int32_t>(x), to_int(cy - inset)};
        return {1, static_cast<std::int32_t>(x), to_int(std::int64_t{cameraY} + inset + 29)};
    }
    // For dx -1000 and dy 200 this is cy + 200 * 502 / 1000 = cy + 100, on the left with frame 3.
    // ax is above 0 because it exceeded 1.3 times ay.
    const std::int64_t y = cy + dy * 502 / ax;
    if (y <= 0 || y >= windowHeight)
        return {};
    if (dx < 0)
        return {3, to_int(std::int64_t{cameraX} - 470), static_cast<std::int32_t>(y)};
    return {7, to_int(std::int64_t{cameraX} + 531), static_cast<std::int32_t>(y)};
}

void show_tracked_markers()
{
    if (FrameTrace::call)
        FrameTrace::call("show_tracked_markers");
    const Ship& player = ships[playerSlot];
    // The moving states count as open too, so the markers draw in as soon as the menu starts to
    // slide.
    const bool menuOpen = GameScreen::menuSlideState != 0;
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        const Ship& ship = ships[slot];
        // Only ships with bit 0x4000 are tracked. A position that is cut to 0 is taken as not
        // known yet.
        if (ship.gid == 0 || static_cast<std::int64_t>(ship.px) == 0 || (ship.state & 0x4000) == 0)
            continue;
        const EdgeMarker marker =
            tracked_marker(pixel(ship.px) - pixel(player.px), pixel(ship.py) - pixel(player.py),
                           GameScreen::playerScreenX, GameScreen::playerScreenY, GameScreen::screenWidth,
                           GameScreen::screenHeight, menuOpen);
        if (marker.frame == 0)
            continue;
        sf::Color colour = (ship.state & shipStateSecondContact) != 0 ? sf::Color(colorCrimson) : sf::Color(colorGreen);
        colour.a = 75;
        Canvas::tinted(graphic_radar, marker.x, marker.y, marker.frame, colour);
    }
}

std::int32_t pointer_frame(std::int32_t heading)
{
    // Each frame covers 8 heading steps: 64 gives 10 and 247 gives 32. The headings on both sides
    // of 0, up to 7 and from 248, share frame 1.
    return heading >= 8 && heading <= 247 ? (heading >> 3) + 2 : 1;
}

void draw_pointer_to_ship(std::int32_t slot, const sf::Color& colour, std::int32_t radiusClass)
{
    const Ship* ship = ship_in(slot);
    if (ship == nullptr)
        return;
    pointer_toward(pixel(ship->px), pixel(ship->py), colour, radiusClass);
}

void show_target_pointer(const sf::Color& colour, std::int32_t radiusClass)
{
    if (target_id == 0)
        return;
    const std::int32_t slot = find_gid(target_id);
    // Results below 2 are refused here because ship_in would still accept slot 1.
    if (slot < 2)
        return;
    draw_pointer_to_ship(slot, colour, radiusClass);
}

void show_nav_pointer()
{
    const Ship& player = ships[playerSlot];
    // Shown on level 0 only, and a coordinate of 0 or less means that no course is set.
    if (player.z != 0 || navigation_x <= 0 || navigation_y <= 0)
        return;
    const std::int32_t distance = calc_distance(player.x, player.y, navigation_x, navigation_y);
    if (distance < 6)
        return;
    sf::Color colour(255, 0, 255);
    // Fades as the goal comes nearer: a distance of 50 gives 100, and from 128 on it is opaque.
    // Below 6 the pointer is gone altogether.
    colour.a = static_cast<std::uint8_t>(std::min<std::int64_t>(255, 2 * std::int64_t{distance}));
    // The course is in map cells, and 32 pixels per cell bring it to the scale of the player's px
    // and py.
    pointer_toward(std::int64_t{navigation_x} * 32, std::int64_t{navigation_y} * 32, colour, 7);
}
