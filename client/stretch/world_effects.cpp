/*
 * Draws the moving parts of the game frame (things, effects, sparks, the player, countdown rings,
 * chat bubbles, radar blips, the chat panel's buttons and the cursor) and advances their state as
 * it does so. Most steps turn world pixels into screen pixels relative to the player's own
 * position, drop what lies out of view and pass the rest to Canvas. Animation frames, effect
 * lives, chat ages and the warp counter move on inside the draw calls, so calling a step twice in
 * a frame runs them at double speed. The blips and the panel buttons also read the mouse and
 * change the shared target, scroll offset and log size, the last two of which textout reads.
 */
#include "client/stretch/world_effects.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/post_effects.h"
#include "client/asset/sprite_sheet.h"
#include "client/audio/sound_effects.h"
#include "client/config/settings_schema.h"
#include "client/world/bolts.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_panels.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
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
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_ship.h"
#include "client/stretch/world_draws.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Full width of a bar in pixels. The track, the fill and the overcharge part are scaled to it, so
// they stay in proportion when it changes.
constexpr std::int32_t barLength = 46;
const sf::Color textBackdrop(16, 16, 16, 150);

// The two names may differ: show_countdown_meters traces its own name but sets "show_things" as
// the current function.
void enter(const char* trace, const char* activity)
{
    if (FrameTrace::call)
        FrameTrace::call(trace);
    set_current_function(activity);
}

// Holds at the int32 limits instead of wrapping, so an extreme position stays far off on its own
// side of the screen.
std::int32_t clamp_to_int(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The screen position of a world pixel position.
std::int64_t world_screen_x(std::int64_t worldX)
{
    // The player's pixel position is what the world scrolls around. With px 1000.5, playerScreenX
    // 400 and worldX 1032 the result is 1032 - 1000 + 400 = 432.
    const float origin = ships[playerSlot].px;
    // Converting a float outside the int64 range is undefined, so the origin is clamped first; NaN
    // and infinity count as 0.
    const std::int64_t floor = std::isfinite(origin) ? static_cast<std::int64_t>(std::floor(std::clamp(origin, -1.0e12f, 1.0e12f))) : 0;
    return worldX - floor + GameScreen::playerScreenX;
}

// The same mapping for y. The two must round alike, by floor, or objects would shift by a pixel
// along one axis only.
std::int64_t world_screen_y(std::int64_t worldY)
{
    const float origin = ships[playerSlot].py;
    const std::int64_t floor = std::isfinite(origin) ? static_cast<std::int64_t>(std::floor(std::clamp(origin, -1.0e12f, 1.0e12f))) : 0;
    return worldY - floor + GameScreen::playerScreenY;
}

// Drops the fraction toward zero, where the origin in world_screen_x is floored; the two differ
// for negative positions.
std::int64_t whole(float value)
{
    return std::isfinite(value) ? static_cast<std::int64_t>(std::clamp(value, -1.0e12f, 1.0e12f)) : 0;
}

// Id 0 means no ship, so it is turned away before the search and cannot match a zero entry in the
// list.
bool is_group_member(std::int32_t id)
{
    return id != 0 && std::find(group_member_id.begin(), group_member_id.end(), id) != group_member_id.end();
}

// A set hook replaces the real sound rather than adding to it. x and y are tile positions, as the
// callers here pass them.
void play(std::int32_t sound, std::int32_t x, std::int32_t y)
{
    if (WorldEffectHooks::sound)
        WorldEffectHooks::sound(sound, x, y);
    else
        play_sound(sound, x, y);
}

// Passes the choice on through out_target only. Callers set target_id and clear the pending target
// state themselves beforehand.
void select_target(std::int32_t id)
{
    out_target(id, 0);
}


// --- Things ------------------------------------------------------------------------

void show_thing(Thing& thing)
{
    // The countdown is reloaded and then lowered in the same call, so a delay of 5 changes the
    // picture every 5 calls. This runs before the view tests, so things on the player's layer keep
    // animating off screen.
    if (thing.animation_delay > 0 && thing.animation_countdown <= 0) {
        thing.animation_countdown = thing.animation_delay;
        // Cycles 0, 1, 2 and back to 0; a frame outside that range also restarts at 0.
        thing.frame = thing.frame >= 0 && thing.frame < 2 ? thing.frame + 1 : 0;
    }
    if (thing.animation_delay > 0)
        --thing.animation_countdown;
    // Things are placed by tile, 32 pixels wide, and the 16 moves the point to the tile's centre.
    const std::int64_t sx = world_screen_x(std::int64_t{thing.x} * 32) + 16;
    const std::int64_t sy = world_screen_y(std::int64_t{thing.y} * 32) + 16;
    const std::int32_t frame = clamp_to_int(std::int64_t{thing.image} + thing.frame);
    SpriteSheet* sheet = nullptr;
    std::int64_t x = sx;
    std::int64_t y = sy;
    // The size picks both the sheet and the shift that seats its picture on the tile. Any other
    // size draws nothing, though its animation has already moved on.
    switch (thing.size) {
    case 64:
        sheet = graphic_stuff;
        x += 16;
        y += 16;
        break;
    case 128:
        sheet = graphic_platform;
        x += 4;
        y -= 26;
        break;
    case 256:
        sheet = graphic_starbase;
        break;
    default:
        return;
    }
    const std::int64_t size = thing.size;
    // The margin is the thing's own size, so one partly in view is still drawn. The test also
    // bounds x and y before they are narrowed to 32 bits.
    if (x < -size || y < -size || x > GameScreen::paddedWidth + size || y > GameScreen::paddedHeight + size)
        return;
    Canvas::frame(sheet, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), frame);
}

// --- Effects -----------------------------------------------------------------------

SpriteSheet* debris_sheet(std::int32_t variant)
{
    switch (variant) {
    case 1:
        return graphic_trash1;
    case 2:
        return graphic_trash2;
    case 3:
        return graphic_trash3;
    case 4:
        return graphic_trash4;
    default:
        return nullptr;
    }
}

// Colours of the ordinary damage numbers. Kinds 2 and 3 get theirs in show_damage_number and do
// not come through here.
sf::Color damage_colour(std::int32_t kind)
{
    switch (kind) {
    case 4:
        return colorRed;
    case 5:
        return colorLavender;
    case 6:
        return colorPink;
    case 7:
        return colorOlive;
    default:
        return colorWhite;
    }
}

void show_damage_number(const Effect& effect, std::int32_t sx, std::int32_t sy)
{
    // One value fades ordinary numbers and shrinks critical ones as life runs out. A life of 30
    // gives 30 / 3 * 8 + 96 = 176, and a life of 0 gives 96.
    const std::int64_t size = std::int64_t{effect.life} / 3 * 8 + 96;
    const std::string text = std::to_string(effect.variant);
    const std::int32_t kind = effect.extra;
    // Kinds 2 and 3 are left to the critical branch below. Kind 9 fits neither branch and shows no
    // number.
    if (CVAClient::Settings::gameplay::normalDamage.get() && kind != 2 && kind != 3 && kind != 9) {
        draw_cstring_centered(sx + 1, sy - 3, text, colorBlack);
        draw_cstring_centered(sx, sy - 4, text,
                              withAlpha(damage_colour(kind), clamp_to_int(std::min<std::int64_t>(size, 255))));
    }
    if (CVAClient::Settings::gameplay::criticalDamage.get() && (kind == 2 || kind == 3)) {
        const sf::Color colour = kind == 3 ? sf::Color(colorCrimson) : sf::Color(colorPaleYellow);
        // Here the value is a percent scale: 176 draws the text at 1.76 times its size in both
        // directions.
        const std::int32_t percent = clamp_to_int(std::clamp<std::int64_t>(size, 0, 10000));
        Canvas::textScaled(sx, sy - 4, percent, percent, withAlpha(colour, clamp_to_int(size)), true, text);
    }
}

// Turns the debris when its life leaves a remainder of 1 after division by 3. It is reached only
// through draw_effect, so debris out of view neither turns nor slows down.
void step_debris(Effect& effect)
{
    if (effect.life % 3 != 1)
        return;
    // Frames run 1 to 8, upward for spin 1 and downward for any other value, wrapping at both
    // ends.
    if (effect.spin == 1)
        effect.frame = effect.frame >= 8 ? 1 : effect.frame + 1;
    else
        effect.frame = effect.frame <= 1 ? 8 : effect.frame - 1;
    // Reaching frame 7 halves the speed, so debris slows with each turn. Integer division brings
    // it to rest: 9, 4, 2, 1, 0.
    if (effect.frame == 7) {
        effect.vx /= 2;
        effect.vy /= 2;
    }
}

void draw_effect(Effect& effect, std::int32_t sx, std::int32_t sy)
{
    switch (effect.kind) {
    case 1:
        // From life 6 upward the explosion flickers among the first frames, picked by game_draw15.
        // Its last five steps then play in order: life 5 shows frame 1 and life 1 shows frame 5.
        Canvas::frame(graphic_explosion, sx, sy, effect.life < 6 ? 6 - effect.life : 1 + game_draw15() % 3);
        break;
    case 6:
        step_debris(effect);
        Canvas::frame(debris_sheet(effect.variant), sx, sy, effect.frame);
        break;
    case 11: {
        // Adding 6 before the second remainder keeps the phase in 0 to 5 even for a negative life.
        // The two draws then run through frames 2 to 7 in opposite directions: phase 1 shows 3 and
        // 6.
        const std::int32_t phase = ((effect.life % 6) + 6) % 6;
        Canvas::sized(graphic_target, sx, sy, 32, 32, phase + 2, sf::Color::White);
        Canvas::sized(graphic_target, sx, sy, 32, 32, 7 - phase, sf::Color::White);
        break;
    }
    case 7:
        show_damage_number(effect, sx, sy);
        break;
    case 5:
        // The mark is stretched to 128 by 128 until its last step, life 1, where frame 20 appears
        // at its own size.
        if (effect.life == 1) {
            if (is_on_screen(sx, sy, 64))
                Canvas::frame(graphic_target, sx, sy, 20);
        } else if (is_on_screen(std::int64_t{sx} - 32, std::int64_t{sy} - 32, 128)) {
            Canvas::sized(graphic_target, sx - 32, sy - 32, 128, 128, 20, sf::Color::White);
        }
        break;
    case 3:
        // This kind shows nothing but takes two values from game_draw15, so removing the case
        // would change how many values a frame uses.
        game_draw15();
        game_draw15();
        break;
    default:
        break;
    }
}

// A velocity over a time in whole pixels.
std::int32_t moved(std::int32_t position, std::int32_t velocity, float seconds)
{
    // Velocity is in pixels per 1/33 second. A velocity of 4 over 0.025 seconds gives 3.3, which
    // moves the position by 3; the fraction is dropped and not carried to the next call.
    const double step = static_cast<double>(velocity) * static_cast<double>(seconds) * 33.0;
    // A step that is no finite number leaves the position where it was.
    if (!std::isfinite(step))
        return position;
    return clamp_to_int(std::int64_t{position} + static_cast<std::int64_t>(std::clamp(step, -1.0e12, 1.0e12)));
}

// --- The player ----------------------------------------------------------------------

void draw_own_ship(std::int32_t vx, std::int32_t vy)
{
    sf::VertexArray lines(sf::Lines);
    sf::VertexArray quads(sf::Quads);
    CGraphicsBatcher glyphs(bitmapFontSheet);
    // show_ship fills the three batches, and nothing in them appears until they are drawn below:
    // lines first, then quads, then glyphs, so text lies over its backdrop.
    show_ship(vx, vy, playerSlot, lines, quads, glyphs);
    Canvas::batch(lines);
    Canvas::batch(quads);
    Canvas::batch(glyphs);
}

void warp_in(Ship& player, std::int32_t vx, std::int32_t vy)
{
    // The counter runs down and the phase trails it by 2: 6, 5, 4, 3, 2 give 4, 3, 2, 1, 0, and
    // the last step, 1, gives 1 instead of -1.
    const std::int32_t phase = player.warpCounter == 1 ? 1 : player.warpCounter - 2;
    // Phase 2 comes once, at counter 4, so the sound and the selection of the own ship happen once
    // per arrival. A counter started below 4 skips both.
    if (phase == 2) {
        play(8, player.x, player.y);
        target_id = player.gid;
        pending_target_action = 0;
        targeting_mode = 0;
        pending_group_target = 0;
        select_target(player.gid);
    }
    const ItemStructure* hull = player.hull_item;
    // Without a hull, with num4 of 128 or more, or with a heading outside 1 to 16, no picture is
    // drawn, but the counter below still runs so the arrival ends.
    if (hull != nullptr && hull->num4 < 128 && player.heading >= 1 && player.heading <= 16) {
        // The ship shrinks toward its normal 64 pixels. Phase 4 gives a size of 144 drawn at vx -
        // 40, so its centre stays at vx + 32; the shift must remain half of the growth.
        const std::int64_t size = 20 * std::int64_t{phase} + 64;
        show_sized_ship(clamp_to_int(vx - 10 * std::int64_t{phase}), clamp_to_int(vy - 10 * std::int64_t{phase}), clamp_to_int(size),
                        clamp_to_int(size));
    }
    --player.warpCounter;
}

void detect_ships(const Ship& player)
{
    // Roughly half the shorter screen side in tiles. At 768 pixels it is 12, so pointers show for
    // distances 13 to 46: nearer ships are left to the normal view, farther ones are ignored.
    const std::int32_t m = std::min(GameScreen::screenWidth, GameScreen::screenHeight) / 64;
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        if (WorldEffectSwitches::detectionAbort)
            break;
        const Ship& ship = ships[slot];
        // Skips free slots, ships with a group marker, ships without the second-contact state and
        // cloaked ones.
        if (ship.gid == 0 || ship.group_marker != 0 || (ship.state & shipStateSecondContact) == 0 ||
            (ship.state & shipStateCloaked) != 0)
            continue;
        const std::int32_t d = calc_distance(player.x, player.y, ship.x, ship.y);
        if (d <= m || d >= m + 35)
            continue;
        // Pointers fade with distance: 13 gives an alpha of 190 and 46 gives 25.
        const std::int32_t alpha = (51 - d) * 5;
        const bool near = d <= 2 * m;
        if (ship.gid == target_id) {
            // The pointer to the current target is left out on every third request cycle, which
            // makes it blink.
            if (request_cycle % 3 == 0)
                continue;
            draw_pointer_to_ship(static_cast<std::int32_t>(slot),
                                 withAlpha(near ? sf::Color(colorCrimson) : sf::Color(colorGold), alpha), 7);
        } else {
            draw_pointer_to_ship(static_cast<std::int32_t>(slot),
                                 withAlpha(near ? sf::Color(colorSalmon) : sf::Color(colorPaleYellow), alpha), 10);
        }
    }
}

// The direction row of the heading dots and the aim marker.
constexpr std::size_t aidStep = 10;

void direction_aid(const Ship& player, std::int32_t vx, std::int32_t vy)
{
    // The wrapped heading indexes the direction tables, so it has to be wrapped before the lookup.
    const auto angle = static_cast<std::size_t>(wrap_heading(player.angle));
    const std::int32_t dx = dir_x[aidStep][angle];
    const std::int32_t dy = dir_y[aidStep][angle];
    const std::int32_t cx = vx + 32;
    const std::int32_t cy = vy + 32;
    if (WorldEffectSwitches::headingDots == 1) {
        const sf::Color green = shadeColor(colorGreen, 31);
        const sf::Color black = shadeColor(colorBlack, 31);
        // Four dots at 2 to 5 times the table offset from the ship's centre, each with a black
        // pixel on its right as a shadow.
        for (std::int32_t k = 2; k <= 5; ++k) {
            const std::int32_t x = cx + k * dx;
            const std::int32_t y = cy + k * dy;
            if (!is_on_screen(x, y, 8))
                continue;
            Canvas::point(x, y, green);
            Canvas::point(x + 1, y, black);
        }
        return;
    }
    const std::uint64_t now = tick_clock_ms();
    // The aim marker stays for 300 ms after the last mouse steering. The first test is needed
    // because the times are unsigned: a steering time later than now would make the difference
    // wrap to a huge number.
    if (now < WorldEffectSwitches::lastMouseSteering || now - WorldEffectSwitches::lastMouseSteering > 300)
        return;
    // The 1 subtracted puts the 2 by 2 square below around the aim point rather than beside it.
    const std::int32_t x = cx + 2 * dx - 1;
    const std::int32_t y = cy + 2 * dy - 1;
    Canvas::tinted(graphic_radar, x, y, 25, colorBlack);
    const sf::Color square = shadeColor(player.z != 0 ? sf::Color(colorBlue) : sf::Color(colorGreen), 31);
    for (std::int32_t i = 0; i < 2; ++i)
        for (std::int32_t j = 0; j < 2; ++j)
            Canvas::point(x + i, y + j, square);
}

// --- Countdown rings -------------------------------------------------------------------

void countdown_ring(std::int32_t cx, std::int32_t cy, std::int32_t row, std::int32_t countdown,
                    std::int32_t filled, const sf::Color& fill, sf::VertexArray& quads, CGraphicsBatcher& glyphs)
{
    // A finished countdown shows neither ring nor label.
    if (countdown <= 0)
        return;
    const sf::Color ring = withAlpha(shadeColor(fill, 20), 90);
    const sf::Color filling = withAlpha(fill, 90);
    // The 32 segments lie 8 heading units apart, from 255 for k = 32 down to 7 for k = 1. With 16
    // filled, segments 1 to 16 get the bright colour.
    for (std::int32_t k = 32; k >= 1; --k) {
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        if (!circle_offset(row, 8 * k - 1, dx, dy))
            continue;
        const std::int32_t x = cx + dx;
        const std::int32_t y = cy + dy;
        // Four black copies, each one pixel off, form an outline. They come before the coloured
        // segment so that it stays on top of them.
        Canvas::shaderTinted(graphic_radar, x, y - 1, 26, colorBlack);
        Canvas::shaderTinted(graphic_radar, x - 1, y, 26, colorBlack);
        Canvas::shaderTinted(graphic_radar, x, y + 1, 26, colorBlack);
        Canvas::shaderTinted(graphic_radar, x + 1, y, 26, colorBlack);
        Canvas::shaderTinted(graphic_radar, x, y, 26, ring);
        // The fill is laid over the dim ring colour rather than replacing it; both are
        // translucent, so the two blend.
        if (k <= filled)
            Canvas::shaderTinted(graphic_radar, x, y, 26, filling);
    }
    const std::string label = countdown_label(countdown);
    const std::int32_t width = text_width(label);
    const std::int32_t x = cx - width / 2;
    const std::int32_t y = cy + 21;
    // The label and its backdrop only join the caller's batches. The backdrop is one pixel wider
    // than the text on each side.
    appendRect(quads, x - 1, y - 1, width + 2, 13, textBackdrop);
    Canvas::batchText(glyphs, x, y, label, sf::Color::White);
}

} // namespace

// --- Helpers ---------------------------------------------------------------------

bool is_on_screen(std::int64_t x, std::int64_t y, std::int64_t margin)
{
    // The limits are inclusive and use the padded screen size. The 64-bit parameters let callers
    // test a position before narrowing it.
    return x >= -margin && y >= -margin && x <= GameScreen::paddedWidth + margin &&
           y <= GameScreen::paddedHeight + margin;
}

bool is_stealthed(std::int32_t slot)
{
    if (slot <= playerSlot || static_cast<std::size_t>(slot) >= shipTableSize)
        return false;
    const std::int32_t state = ships[static_cast<std::size_t>(slot)].state;
    // Needs bit 0x80 together with at least one of 0x800 and 0x2: 0x82 counts as stealthed, while
    // 0x80 alone or 0x802 alone does not.
    return (state & 0x80) != 0 && (state & 0x802) != 0;
}

// Gives the heading from the first point to the second on a circle of 256 steps: 0 toward smaller
// y, 63 toward larger x, 127 toward larger y and 191 toward smaller x. Two equal points give 127.
std::int32_t calc_heading(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    double a = 63;
    if (x1 != x2) {
        const float slope = static_cast<float>(y1 - y2) / static_cast<float>(x1 - x2);
        // The factor is 256 / (2 * pi), turning radians into heading steps. From (0, 0) to (10,
        // 10) the slope is 1, the angle 32 steps, and with the 63 added below the heading is 95.
        a = static_cast<double>(std::atan(slope)) * 40.744;
    }
    double h = 0;
    if (x2 < x1)
        h = a + 191.25;
    else if (x2 > x1)
        h = a + 63;
    else
        h = y2 < y1 ? 0 : 127;
    return std::clamp(static_cast<std::int32_t>(h), 0, 255);
}

std::int32_t bar_fill_width(std::int64_t value, std::int64_t maximum)
{
    value = std::max<std::int64_t>(value, 0);
    maximum = std::max<std::int64_t>(maximum, 0);
    // Avoids a division by zero: without a maximum, any positive value shows as a full bar.
    if (maximum == 0)
        return value > 0 ? barLength : 0;
    // A value of 50 out of 200 gives 46 * 50 / 200 = 11 pixels; values above the maximum stop at
    // the full length.
    return static_cast<std::int32_t>(std::min<std::int64_t>(barLength, barLength * value / maximum));
}

std::int32_t overcharge_width(std::int64_t value, std::int64_t maximum)
{
    if (value <= maximum || value <= 0)
        return 0;
    // The excess is measured against the value, not the maximum: 150 over a maximum of 100 gives
    // 46 * 50 / 150 = 15 pixels. The test above keeps the divisor positive.
    return static_cast<std::int32_t>(std::min<std::int64_t>(barLength, barLength * (value - maximum) / value));
}

void draw_health_bar(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t maximum,
                     const sf::Color& colour)
{
    if (x < -36 || y < -36 || x > GameScreen::paddedWidth + 36 || y > GameScreen::paddedHeight + 36 || maximum < 1)
        return;
    // The dim track is drawn first at full length, then the fill over it. Both need the same
    // origin and angle to stay aligned.
    Canvas::stretchedRotated(x - 8, y, barLength, 4, 2, shadeColor(colour, 70), 180.0f);
    Canvas::stretchedRotated(x - 8, y, bar_fill_width(value, maximum), 4, 6, colour, 180.0f);
}

void draw_overcharge_bar(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t maximum,
                         const sf::Color& colour)
{
    if (x < -36 || y < -36 || x > GameScreen::paddedWidth + 36 || y > GameScreen::paddedHeight + 36 || maximum < 1)
        return;
    Canvas::stretched(graphic_bar, x - 8, y, barLength, 4, 2, shadeColor(colour, 70));
    Canvas::stretched(graphic_bar, x - 8, y, bar_fill_width(value, maximum), 4, 6, colour);
    const std::int32_t excess = overcharge_width(value, maximum);
    // The fill is already at full length here, so the excess is painted over its right end in a
    // lighter colour.
    if (excess > 0)
        Canvas::stretched(graphic_bar, x - 8 + barLength - excess, y, excess, 4, 6, lightenColor(colour, 20));
}

void draw_dotted_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const auto usable = [](std::int64_t x, std::int64_t y) {
        return x > 0 && y > 0 && x < GameScreen::screenWidth - 4 && y < GameScreen::screenHeight - 4;
    };
    // The line is not clipped: if either end is outside the usable area, nothing is drawn.
    if (!usable(x2, y2) || !usable(x1, y1))
        return;
    const std::int32_t n = calc_distance(x1, y1, x2, y2);
    // Ends at no distance get a single dot, which also keeps n from being a zero divisor below.
    if (n <= 0) {
        Canvas::frame(graphic_radar, x1, y1, 15);
        return;
    }
    // Positions carry 8 fraction bits so that uneven steps do not drift. A width of 100 over n =
    // 40 gives a step of 640, or 2.5 pixels per dot.
    const std::int64_t stepX = (std::int64_t{x2} - x1) * 256 / n;
    const std::int64_t stepY = (std::int64_t{y2} - y1) * 256 / n;
    std::int64_t x = std::int64_t{x1} * 256;
    std::int64_t y = std::int64_t{y1} * 256;
    for (std::int32_t dot = 0; dot <= n; ++dot) {
        Canvas::frame(graphic_radar, static_cast<std::int32_t>(x >> 8), static_cast<std::int32_t>(y >> 8), 15);
        x += stepX;
        y += stepY;
    }
}

// The ring is full from a countdown of 20 upward: 10 fills 16 segments and 5 fills 8.
std::int32_t short_ring_segments(std::int32_t countdown)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(32 * std::int64_t{countdown} / 20, 0, 32));
}

std::int32_t long_ring_segments(std::int32_t countdown, std::int32_t startValue)
{
    if (startValue <= 0)
        return 0;
    // The share of the start value that is left: 30 of 120 fills 8 of the 32 segments.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(32 * std::int64_t{countdown} / startValue, 0, 32));
}

// The countdown is in tenths, so 37 reads "3.7". Taking the absolute remainder keeps a second
// minus sign out of the text: -15 reads "-1.5".
std::string countdown_label(std::int32_t countdown)
{
    return std::to_string(countdown / 10) + "." + std::to_string(std::abs(countdown % 10));
}

// --- Frame steps -----------------------------------------------------------------

void show_things()
{
    enter("show_things", "show_things");
    const std::int32_t layer = ships[playerSlot].z;
    for (Thing* thing = things; thing != nullptr; thing = thing->next)
        if (thing->z == layer)
            show_thing(*thing);
}

void showfx(float seconds)
{
    enter("showfx", "showfx");
    // A frame time that is no finite number counts as 0, so effects stay in place but still age.
    if (!std::isfinite(seconds))
        seconds = 0.0f;
    const bool halfTick = gameTick().toggle != 0;
    for (Effect& effect : effects) {
        if (effect.kind <= 0)
            continue;
        const std::int32_t tileX = effect.x / 32;
        const std::int32_t tileY = effect.y / 32;
        const std::int64_t sx = world_screen_x(effect.x);
        const std::int64_t sy = world_screen_y(effect.y);
        // Both the tile window and the pixel bounds must hold. The bounds also limit sx and sy
        // before the casts in the draw call.
        if (tileX >= GameScreen::viewLeft && tileX <= GameScreen::viewRight && tileY >= GameScreen::viewTop &&
            tileY <= GameScreen::viewBottom && is_on_screen(sx, sy, 32))
            draw_effect(effect, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
        // Only explosions that do not move make a sound, at life 5, and they do so whether or not
        // they are in view.
        if (effect.kind == 1 && effect.life == 5 && effect.vx == 0 && effect.vy == 0)
            play(3, tileX, tileY);
        effect.x = moved(effect.x, effect.vx, seconds);
        effect.y = moved(effect.y, effect.vy, seconds);
        // Life falls only in frames where the tick's toggle is set, while movement follows the
        // frame time in every frame.
        if (halfTick)
            --effect.life;
        // Ageing comes after drawing, so an effect is still shown at life 1. Kind 0 marks the
        // entry as free, and the loop passes over it from then on.
        if (effect.life < 1)
            effect.kind = 0;
    }
}

void show_particles()
{
    enter("show_particles", "show_particles");
    for (const Spark* spark = sparks; spark != nullptr; spark = spark->next) {
        if (spark->life <= 0)
            continue;
        const std::int64_t sx = world_screen_x(spark->x);
        const std::int64_t sy = world_screen_y(spark->y);
        if (sx < 0 || sy < 0 || sx > GameScreen::screenWidth || sy > GameScreen::screenHeight)
            continue;
        const auto x = static_cast<std::int32_t>(sx);
        const auto y = static_cast<std::int32_t>(sy);
        // Sparks dim as their life runs down, and large ones start at half the strength: at life
        // 10 a dot has an alpha of 80 and a point 160. Their life is only read here, not lowered.
        if (spark->size == 2)
            Canvas::dot(x, y, 2, withAlpha(spark->colour, clamp_to_int(8 * std::int64_t{spark->life})));
        else
            Canvas::point(x, y, withAlpha(spark->colour, clamp_to_int(16 * std::int64_t{spark->life})));
    }
}

void show_player()
{
    enter("show_player", "show_player");
    Ship& player = ships[playerSlot];
    // A destroyed ship not being shown skips the whole step, including the markers, the status
    // effect and the chat text, whose age then stops too.
    if ((player.state & shipStateDestroyed) != 0 && player.destroyed_shown == 0)
        return;
    const std::int32_t vx = GameScreen::playerScreenX;
    const std::int32_t vy = GameScreen::playerScreenY;
    if (player.warpCounter > 0)
        warp_in(player, vx, vy);
    else
        draw_own_ship(vx, vy);
    // The markers and pointers come after the ship so that they lie over it.
    show_hud_markers(player.gid);
    applyStatusEffect();
    show_nav_pointer();
    if (CVAClient::Settings::gameplay::shipDetection.get())
        detect_ships(player);
    direction_aid(player, vx, vy);
    if (player.chat_age > 0) {
        draw_cstring_centered(vx + 22, vy - 20, player.chat_text, colorWhite);
        // The age counts calls of this step, not time, so the text lasts as many drawn frames as
        // its starting age.
        --player.chat_age;
    }
}

void show_hud_markers(std::int32_t playerId)
{
    if (target_id != 0 && target_id != playerId)
        draw_selected_ship_arrow();
    if (attack_target_id != 0)
        draw_attack_target_arrow();
    // A navigation point counts as set only when both coordinates are positive.
    if (navigation_x > 0 && navigation_y > 0)
        draw_nav_point_arrow();
    if (group_flag != 0)
        draw_group_arrows();
}

void applyStatusEffect()
{
    using namespace PostProcessing;
    if ((ships[playerSlot].state & shipStateCloaked) != 0) {
        // Only a value at or above 1 is replaced, so a lower one already in force is kept while
        // the ship is cloaked.
        if (GrayscaleColorize >= 1.0f)
            GrayscaleColorize = 0.3f;
        // Raises the grain to at least 16 without weakening a stronger one.
        GrainStrength = std::max(GrainStrength, 16.0f);
        return;
    }
    GrayscaleColorize = 1.0f;
    // Without the cloak the grain is cleared in every call unless one of the two keep flags is
    // set, so other code that wants grain has to hold a flag.
    if (!grainKeptA && !grainKeptB)
        GrainStrength = 0.0f;
}

void show_countdown_meters()
{
    enter("show_countdown_meters", "show_things");
    // Both rings share these batches, which are drawn last so that the labels lie over the ring
    // segments.
    sf::VertexArray quads(sf::Quads);
    CGraphicsBatcher glyphs(bitmapFontSheet);
    const std::int32_t vx = GameScreen::playerScreenX;
    const std::int32_t vy = GameScreen::playerScreenY;
    countdown_ring(vx - 24, vy + 30, 11, second_countdown, short_ring_segments(second_countdown), colorCrimson, quads,
                   glyphs);
    countdown_ring(vx + 74, vy + 30, 13, progress_countdown, long_ring_segments(progress_countdown, progress_total),
                   colorGreen, quads, glyphs);
    Canvas::batch(quads);
    Canvas::batch(glyphs);
}

void show_chat_bubbles()
{
    enter("show_chat_bubbles", "show_chat_bubbles");
    sf::VertexArray quads(sf::Quads);
    CGraphicsBatcher glyphs(bitmapFontSheet);
    const std::int32_t layer = ships[playerSlot].z;
    // Only the ships in use: a free slot (gid 0) shows no bubble.
    for (std::int32_t slot = next_ship_slot(2); slot != 0; slot = next_ship_slot(slot + 1)) {
        Ship& ship = ships[static_cast<std::size_t>(slot)];
        // A ship on another layer is skipped before its age is lowered, so its message waits until
        // the player shares that layer.
        if (ship.z != layer || ship.chat_age <= 0)
            continue;
        const std::int32_t width = text_width(ship.chat_text.str());
        // Centres the text over the ship: a width of 40 puts its left edge 31 - 20 = 11 pixels
        // right of the ship's own.
        const std::int32_t x = clamp_to_int(world_screen_x(whole(ship.px)) + 31 - width / 2);
        const std::int32_t y = clamp_to_int(world_screen_y(whole(ship.py)) - 25);
        appendRect(quads, x, y - 2, width + 1, 15, sf::Color(0, 0, 0, 127));
        Canvas::batchText(glyphs, x, y, ship.chat_text, colorWhite);
        --ship.chat_age;
    }
    Canvas::batch(quads);
    Canvas::batch(glyphs);
}

// --- Blips -------------------------------------------------------------------------

void show_ship_blip(std::int32_t slot, std::int32_t x, std::int32_t y)
{
    if (slot < 1 || static_cast<std::size_t>(slot) >= shipTableSize)
        return;
    const Ship& ship = ships[static_cast<std::size_t>(slot)];
    const bool player = slot == playerSlot;
    const bool member = is_group_member(ship.gid);
    if (ship.station != 0)
        return;
    // A cloaked ship stays visible to its own player and to the group, while the stealth test
    // below hides group members too.
    if ((ship.state & shipStateCloaked) != 0 && !player && !member)
        return;
    if (!player && is_stealthed(slot))
        return;
    const ItemStructure* hull = ship.hull_item;
    if (hull == nullptr)
        return;
    // A station hull shows only in state 0 or 2.
    if (is_station_hull(*hull) && ship.state != 0 && ship.state != 2)
        return;

    SpriteSheet* cursor = graphic_cursor;
    const std::int32_t mouseX = Hud::mouseState.x;
    const std::int32_t mouseY = Hud::mouseState.y;
    // The pointer area is 7 by 7 pixels, one more than the blip's corner to the left and above.
    // Pointing wins over the attack mark, and that over the target mark, so one frame at most is
    // drawn.
    if (mouseX >= x - 1 && mouseX <= x + 5 && mouseY >= y - 1 && mouseY <= y + 5) {
        Canvas::tinted(cursor, x - 2, y - 2, 104, colorWhite);
        // Clicking the ship that is already the target does nothing, so the choice is not sent
        // again.
        if (Hud::mouseState.leftEvent == 2 && ship.gid != 0 && target_id != ship.gid) {
            target_id = ship.gid;
            pending_target_action = 0;
            targeting_mode = 0;
            pending_group_target = 0;
            select_target(ship.gid);
        }
    } else if (ship.gid != 0 && ship.gid == attack_target_id) {
        Canvas::tinted(cursor, x - 2, y - 2, 104, colorCrimson);
    } else if (ship.gid != 0 && ship.gid == target_id) {
        Canvas::tinted(cursor, x - 2, y - 2, 104, colorGreen);
    }

    if (hull->num2 == hullStyleFixed) {
        Canvas::tinted(graphic_radar, x, y, 27, colorGreen);
        return;
    }
    // Visibility sets the blip's strength, 32 per level: level 4 gives an alpha of 128.
    const std::int32_t signal = clamp_to_int(32 * std::int64_t{std::clamp(ship.visibility, 0, 8)});
    sf::Color colour = withAlpha(colorLavender, signal);
    if (player)
        colour = colorOffWhite;
    else if (member)
        colour = colorGreen;
    // Comes after the group colour on purpose: second contact turns even a group member's blip
    // red.
    if (!player && (ship.state & shipStateSecondContact) != 0)
        colour = withAlpha(colorRed, signal);
    // Two neighbouring heading classes share a frame: 1 and 2 give frame 1, 3 and 4 give frame 2.
    Canvas::tinted(graphic_radar, x, y, (shown_heading_class(ship.heading) + 1) / 2, colour);
}

// --- The chat panel's controls ---------------------------------------------------

std::int32_t panel_tab_offset(std::int32_t step)
{
    // Step 0 is the tab at rest, mostly off the left edge. Steps 1 to 3 slide it in, and 4 and 5
    // slide it back out.
    static constexpr std::int32_t offsets[6] = {-12, -4, -1, 2, -1, -4};
    return step >= 0 && step < 6 ? offsets[step] : offsets[0];
}

// While pointed at, the step climbs to 3 and stays; from 4 or 5 it jumps back to 3. Otherwise it
// runs on through 4 and 5 to 0, so a tab left at step 1 first finishes sliding in.
std::int32_t next_panel_tab_step(std::int32_t step, bool pointed)
{
    if (pointed)
        return step >= 0 && step < 3 ? step + 1 : 3;
    if (step <= 0)
        return 0;
    return step >= 5 ? 0 : step + 1;
}

void show_text_panel_controls()
{
    enter("show_text_panel_controls", "show_text_panel_controls");
    const std::int32_t x0 = 0;
    const std::int32_t y0 = GameScreen::playerAreaHeight - 160;
    const std::int32_t mouseX = Hud::mouseState.x;
    const std::int32_t mouseY = Hud::mouseState.y;
    // Tests a fixed strip at the screen edge rather than the moving tab, so the slide itself
    // cannot change the answer.
    const bool pointed = Hud::rightHeld != 1 && mouseX >= x0 && mouseX <= x0 + 20 && mouseY >= y0 &&
                         mouseY <= y0 + 90;
    std::int32_t& step = ChatPanelControls::tabStep;
    step = next_panel_tab_step(step, pointed);
    const std::int32_t x = x0 + panel_tab_offset(step);
    Canvas::frame(graphic_panel3, x - 2, y0, 1);

    const auto hovered = [mouseX, mouseY, x](std::int32_t y) {
        return mouseX >= x && mouseX < x + 14 && mouseY >= y && mouseY < y + 14;
    };
    const bool held = Hud::mouseState.leftHeld != 0;
    std::int32_t& scroll = ChatPanelControls::scrollOffset;

    const std::int32_t upY = y0 + 18;
    const bool up = hovered(upY);
    Canvas::frame(graphic_frame_small, x, upY, up ? 21 : 16);
    // Holding the button scrolls 2 lines in every frame. textout limits the offset again to the
    // lines the log has.
    if (up && held)
        scroll = std::min(scroll + 2, 140);

    const std::int32_t heightY = upY + 18;
    const bool height = hovered(heightY);
    const std::int32_t shown = std::clamp(text_log_display_size, 0, 2);
    // The first row is the plain button and the second the pointed one, with a column each for the
    // hidden, small and large log.
    static constexpr std::int32_t heightFrames[2][3] = {{20, 18, 19}, {25, 23, 24}};
    Canvas::frame(graphic_frame_small, x, heightY, heightFrames[height ? 1 : 0][shown]);
    if (height && Hud::leftClick != 0) {
        // Goes round hidden, small and large and returns to the newest line. Clearing the click
        // keeps it from being used again.
        text_log_display_size = (shown + 1) % 3;
        scroll = 0;
        Hud::leftClick = 0;
    }

    const std::int32_t downY = heightY + 18;
    const bool down = hovered(downY);
    Canvas::frame(graphic_frame_small, x, downY, down ? 22 : 17);
    if (down && held)
        scroll = std::max(scroll - 2, 0);
}

// --- The game cursor ----------------------------------------------------------------

void show_game_cursor()
{
    enter("show_game_cursor", "show_game_cursor");
    bool plain = false;
    if (dialogMode != 0) {
        // While a dialog is open the game's mouse position is overwritten with the parked one, so
        // later readers of it see that place too.
        GameScreen::mouseX = HudPointer::parkedX;
        GameScreen::mouseY = HudPointer::parkedY;
        plain = true;
    }
    CVClient::GuiWidgetCursor* cursor = widgetRegistry != nullptr ? widgetRegistry->cursor : nullptr;
    if (cursor == nullptr) {
        // Without the cursor sheet the older interface draws no cursor: the
        // newer pointer stays, over the play area too.
        CVClient::showNewerCursorLayer(true);
        return;
    }
    const std::int32_t mouseX = GameScreen::mouseX;
    const std::int32_t mouseY = GameScreen::mouseY;
    const Ship& player = ships[playerSlot];
    // Without a player ship, with cursor state 0 or outside the play area, the move cursor gives
    // way to the plain one.
    if (player.gid == 0 || Hud::cursorState == 0 || mouseX < 0 || mouseY < 0 || mouseX >= GameScreen::screenWidth ||
        mouseY >= GameScreen::playerAreaHeight)
        plain = true;
    const std::int32_t vx = GameScreen::playerScreenX;
    const std::int32_t vy = GameScreen::playerScreenY;
    const bool onShip = mouseX >= vx && mouseX < vx + 64 && mouseY >= vy && mouseY < vy + 64;
    if (onShip || plain) {
        // In drag phase 2 the cursor carries the item's picture, taken from the dragged item or
        // else from the dragged pile. With neither, the cursor is left as it is.
        if (hudItems.dragPhase == 2) {
            const ItemStructure* item = hudItems.dragItem;
            if (item == nullptr && hudItems.dragPile != nullptr)
                item = hudItems.dragPile->item;
            if (item != nullptr)
                cursor->setItemIcon(item->image_num, paletteColor(item->image_color));
            return;
        }
        // A picked-up item keeps its picture until the drag moves or ends.
        if (item_drag_in_progress())
            return;
        cursor->reset();
        return;
    }
    // The move cursor: frames 3 to 6, one step on every even phase.
    std::int32_t frame = cursor->cursorFrame;
    if (gameTick().phase % 2 == 0)
        ++frame;
    // Wraps after 6 and also catches a frame left by another cursor mode.
    if (frame > 6 || frame < 3)
        frame = 3;
    // Turns the mouse's offset from the ship into whole tiles, dropping the fraction toward zero:
    // 100 pixels right is 3 tiles, 40 pixels left is -1.
    const std::int64_t tileX = std::int64_t{player.x} + (std::int64_t{mouseX} - vx) / 32;
    const std::int64_t tileY = std::int64_t{player.y} + (std::int64_t{mouseY} - vy) / 32;
    const bool free = can_move_to(clamp_to_int(tileX), clamp_to_int(tileY)) != 0;
    // Green, with a shade that follows draw_counter_c, marks a tile the ship can move to; crimson
    // marks a blocked one.
    cursor->applyCursorMode(frame, free ? shadeColor(colorGreen, draw_counter_c) : sf::Color(colorCrimson));
}
