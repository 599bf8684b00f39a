/*
 * Works out how a ship is painted, lit and animated, keeps the drifting star field, steps through
 * possible targets, and holds a few text and number helpers. The ship helpers turn a slot or plain
 * values into colours and frame numbers and change no game state. The stars live in the shared
 * starField: make_stars fills it, move_stars shifts it by the player's movement and show_stars
 * draws it, so make_stars has to run first; the other two return on an empty field. Targeting is
 * split in two: the pick functions only read the ship table and target_id, and the target
 * functions act on the pick.
 */
#include "client/stretch/stretch_ship.h"

#include "client/legacyui/palette.h"
#include "client/world/map.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/net/clientmsgs.h"
#include "client/audio/sound_effects.h"
#include "client/config/settings_schema.h"
#include "client/world/item_levels.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/hud_items.h"
#include "client/world/starnet.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/world_draws.h"
#include "platform/random_draw.h"
#include "trellum/random.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The colour of a flash kind before it is divided down.
sf::Color flash_tint(std::int32_t flashKind, std::int32_t colourNumber)
{
    // Any other kind tints with the ship's own paint, so that flash brightens the paint instead of
    // shifting its hue.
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

// Adds in int and stops at 255; a plain byte sum would wrap, 200 + 100 giving 44 instead of full
// brightness.
std::uint8_t saturated_sum(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::min(255, static_cast<int>(a) + static_cast<int>(b)));
}

// Null for a slot outside the table, which the colour functions answer with white. An empty slot
// inside the table still gives its entry.
Ship* ship_at(std::int32_t slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= shipTableSize)
        return nullptr;
    return &ships[static_cast<std::size_t>(slot)];
}

} // namespace

// Adds a fading tint to the paint. At 15 steps the divisor is 2 and a tint channel of 255 adds
// 127; at 1 step it is 16 and adds 15. Paint number 0 or below means white.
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
    // Without a flash the tint is still the paint itself, and adding it would double the paint's
    // brightness.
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

// Odd pictures take three neighbouring classes and even pictures one: 16, 1 and 2 share picture 1,
// class 3 alone has picture 2, and 4 to 6 share picture 3. An unknown class shows picture 1.
std::int32_t crawl_direction_frame(std::int32_t headingClass)
{
    // Sixteen heading classes folded onto eight pictures.
    static constexpr std::int32_t frames[16] = {1, 1, 2, 3, 3, 3, 4, 5, 5, 5, 6, 7, 7, 7, 8, 1};
    if (headingClass < 1 || headingClass > 16)
        return 1;
    return frames[headingClass - 1];
}

// Each crawl step is a row of eight pictures, numbered from 1: class 7 at step 2 gives 4 + 16 =
// 20.
std::int32_t crawl_frame(std::int32_t headingClass, std::int32_t crawlStep)
{
    return crawl_direction_frame(headingClass) + crawlStep * 8;
}

std::int32_t shown_heading_class(std::int32_t headingClass)
{
    return headingClass >= 1 && headingClass <= 16 ? headingClass : 1;
}

// Differs from shown_heading_class only in the fallback, 15 instead of 1, so the two can't stand
// in for each other on an unknown heading.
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
    // Two tiles make one cell. The subtraction is done in 64 bits so far-apart coordinates can't
    // overflow, and the shift rounds down: a tile one before the origin gives -1 and is rejected
    // below, where a division by 2 would give cell 0.
    const std::int64_t lx = (static_cast<std::int64_t>(ship.x) - local_origin_x()) >> 1;
    const std::int64_t ly = (static_cast<std::int64_t>(ship.y) - local_origin_y()) >> 1;
    if (lx < 0 || ly < 0 || lx >= localMapSize || ly >= localMapSize)
        return false;
    return is_dark_tile_id(layer_code(0, static_cast<std::int32_t>(lx), static_cast<std::int32_t>(ly)));
}

// The order decides: a cloak or a dark tile wins over a sun. Only 0 in both coordinates means no
// sun; a single 0 is still a position.
ShipLightMode ship_light_mode(bool cloaked, bool darkTile, std::int32_t sunX, std::int32_t sunY)
{
    if (cloaked || darkTile)
        return ShipLightTranslucent;
    if (sunX == 0 && sunY == 0)
        return ShipLightPlain;
    return ShipLightSun;
}

// The ship's dock_x and dock_y serve as the sun coordinates here and in sun_light.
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
    // Strength falls by one per unit of distance: 15 at distance 1 or less, 6 at 10, and 0 from 16
    // on.
    const std::int32_t distance = calc_distance(tileX, tileY, sunTile(sunX), sunTile(sunY));
    return std::clamp(16 - distance, 0, 15);
}

sf::Color sun_light(std::int32_t tileX, std::int32_t tileY, std::int32_t sunX, std::int32_t sunY)
{
    sf::Color light = colorOrangeRed;
    // 17 spreads strengths 0 to 15 over the whole alpha range: 15 * 17 = 255, and strength 6 gives
    // 102.
    light.a = static_cast<std::uint8_t>(sun_strength(tileX, tileY, sunX, sunY) * 17);
    return light;
}

sf::Color sun_light(const Ship& ship)
{
    return sun_light(ship.x, ship.y, ship.dock_x, ship.dock_y);
}

// Cycles 0, 1, 2 and back to 0; a phase outside that range also restarts at 0.
std::int32_t next_exhaust_phase(std::int32_t phase)
{
    return phase >= 0 && phase < 2 ? phase + 1 : 0;
}

// Chooses up to three frames for the trail. A length below 1 gives a plan with no frames, though
// its alpha is already set.
ExhaustPlan plan_exhaust(std::int32_t phase, std::int32_t length, bool held, bool cloaked)
{
    ExhaustPlan plan;
    plan.alpha = cloaked ? 10 : 50;
    if (length < 1)
        return plan;
    // Each phase owns four consecutive frames, numbered from 1: phase 1 has 5 to 8. The clamp
    // keeps a stray phase within frames 1 to 12.
    const std::int32_t base = 4 * std::clamp(phase, 0, 2);
    // The second value is the frame's place in the trail, counted from 0, so the order of the add
    // calls matters.
    auto add = [&plan, base](std::int32_t offset) {
        plan.frames[plan.count] = ExhaustFrame{base + offset, plan.count};
        ++plan.count;
    };
    if (held || length < 4) {
        add(2);
        return plan;
    }
    // Length is at least 4 here, so the halves run from 2 up: 4 and 5 give two frames, 6 and 7
    // give three, and 8 or more take the default. Phase 1 at length 6 gives frames 8, 6 and 5.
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

// Fills all three entries in either case. In the drive colour the first is shaded twice, the
// second once, and the last is the plain colour.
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
    // The margin grows with half the hull's size beyond 256: size 256 gives 0 and allows x from
    // -120, size 512 gives 128 and allows x only from 8. The 64-bit type also keeps the sums below
    // from overflowing.
    const std::int64_t l = (static_cast<std::int64_t>(size) >> 1) - 128;
    return !(x - l < -120 || y - l < -120 || x + l + 130 >= extentW || y + l + 130 >= extentH);
}

// --- Star field ------------------------------------------------------------------

const sf::Color starColours[starColourCount] = {
    sf::Color(154, 175, 255), sf::Color(199, 217, 255), sf::Color(248, 247, 253), sf::Color(252, 255, 212),
    sf::Color(255, 243, 161), sf::Color(255, 163, 80),  sf::Color(253, 97, 84),
};

namespace {

// The hook, when set, replaces the random source, so a caller can make the star field repeatable.
std::int32_t star_draw15() { return StarFieldHooks::draw15 ? StarFieldHooks::draw15() : platform::randomDraw15(); }

std::uint32_t star_colour_index()
{
    // The remainder keeps whatever number the hook returns inside the colour table.
    if (StarFieldHooks::colourIndex)
        return StarFieldHooks::colourIndex() % starColourCount;
    static const Trellum::RandomRequest<unsigned int> request(0u, starColourCount - 1, 0);
    return Trellum::randomRange(request);
}

// A pixel position as a whole number; 0 for one that has none.
std::int64_t whole_pixel(float value)
{
    // Converting a float that is not finite or doesn't fit is undefined in C++. The limit also
    // leaves room for drift_star_field to subtract two such positions without overflowing 64 bits.
    return std::isfinite(value) && std::fabs(value) < 4.0e18f ? static_cast<std::int64_t>(value) : 0;
}

bool player_in_space() { return ships[playerSlot].z == 0; }

// One axis of a star's drift with its wrap.
float drifted(float position, float speed, std::int64_t moved, std::int32_t size)
{
    // A star of speed 200 moves as far as the ship and one of speed 100 half as far, which gives
    // the field its depth. The wrap puts a star exactly on the opposite edge and drops the
    // overshoot.
    position += speed / 100.0f * static_cast<float>(moved) * 0.5f;
    if (position < 0.0f)
        position = static_cast<float>(size);
    else if (position > static_cast<float>(size))
        position = 0.0f;
    return position;
}

} // namespace

// Counts whole 64-pixel cells only: 1920 by 1080 has 30 * 16 = 480 cells, times perCell. The early
// return also keeps negative sizes out of the unsigned product.
std::uint64_t star_count(std::int32_t width, std::int32_t height, std::uint32_t perCell)
{
    if (width < 64 || height < 64)
        return 0;
    return static_cast<std::uint64_t>(width / 64) * static_cast<std::uint64_t>(height / 64) * perCell;
}

// Rebuilds the field from nothing. The five arrays run in parallel, one entry per star in each, so
// a star must be added to all of them or to none.
void fill_star_field(StarField& field, std::uint64_t count, std::int32_t width, std::int32_t height)
{
    field.x.clear();
    field.y.clear();
    field.speed.clear();
    field.colour.clear();
    field.brightness.clear();
    const std::size_t reserved = std::max<std::size_t>(static_cast<std::size_t>(count), 1);
    field.x.reserve(reserved);
    field.y.reserve(reserved);
    field.speed.reserve(reserved);
    field.colour.reserve(reserved);
    field.brightness.reserve(reserved);
    // The remainders below would divide by zero on an empty screen; the field is then left empty.
    if (width <= 0 || height <= 0)
        return;
    for (std::uint64_t i = 0; i < count; ++i) {
        field.x.push_back(static_cast<float>(star_draw15() % width));
        field.y.push_back(static_cast<float>(star_draw15() % height));
        // Speeds run from 1 to 200, so every star drifts at least a little.
        field.speed.push_back(static_cast<float>(star_draw15() % 200 + 1));
        field.colour.push_back(static_cast<std::uint8_t>(star_colour_index()));
        field.brightness.push_back(star_draw15() % 200);
    }
}

void drift_star_field(StarField& field, std::int64_t x, std::int64_t y, std::int32_t width, std::int32_t height)
{
    if (x == field.lastX && y == field.lastY)
        return;
    // Old minus new, so the stars slide against the ship's movement: flying right moves them left.
    const std::int64_t movedX = field.lastX - x;
    const std::int64_t movedY = field.lastY - y;
    // Stored before the jump test, so after a jump the next call measures from the new place.
    // Stored later, the distance would stay too large and the stars would stand still.
    field.lastX = x;
    field.lastY = y;
    // Compared as magnitudes that cannot overflow.
    const auto beyond = [](std::int64_t moved) { return moved > starJumpPixels || moved < -starJumpPixels; };
    if (beyond(movedX) || beyond(movedY))
        return;
    for (std::size_t i = 0; i < field.x.size(); ++i) {
        field.x[i] = drifted(field.x[i], field.speed[i], movedX, width);
        field.y[i] = drifted(field.y[i], field.speed[i], movedY, height);
    }
}

void make_stars()
{
    auto& setting = CVAClient::Settings::video::maxStars;
    // A setting above the limit goes back to the default, not to the limit, and the change is
    // written to the setting itself.
    if (setting.get() > maxStarsPerCell)
        setting.set(defaultStarsPerCell);
    const std::int32_t width = GameScreen::screenWidth;
    const std::int32_t height = GameScreen::screenHeight;
    fill_star_field(starField, star_count(width, height, setting.get()), width, height);
}

void move_stars()
{
    if (FrameTrace::call)
        FrameTrace::call("move_stars");
    if (!player_in_space() || starField.x.empty())
        return;
    const Ship& player = ships[playerSlot];
    drift_star_field(starField, whole_pixel(player.px), whole_pixel(player.py), GameScreen::screenWidth,
                     GameScreen::screenHeight);
}

void show_stars()
{
    if (FrameTrace::call)
        FrameTrace::call("show_stars");
    if (!player_in_space() || starField.x.empty())
        return;
    const auto width = static_cast<float>(GameScreen::screenWidth);
    const auto height = static_cast<float>(GameScreen::screenHeight);
    sf::VertexArray points(sf::Points);
    for (std::size_t i = 0; i < starField.x.size(); ++i) {
        const float x = starField.x[i];
        const float y = starField.y[i];
        // Positions can lie beyond the edges when the screen has shrunk since the field was
        // filled; those stars are skipped, not moved.
        if (x < -1.0f || y < -1.0f || x > width + 1.0f || y > height + 1.0f)
            continue;
        sf::Color colour = starColours[starField.colour[i] % starColourCount];
        colour.a = static_cast<std::uint8_t>(std::clamp(starField.brightness[i], 0, 255));
        points.append(sf::Vertex(sf::Vector2f(x, y), colour));
    }
    Canvas::vertices(points);
}

// --- Target cycling --------------------------------------------------------------

namespace {

constexpr std::int32_t hostileShipState = 0x400;

// Widened before subtracting, because the difference of two 32-bit coordinates may not fit in 32
// bits.
std::int64_t tile_distance(std::int32_t a, std::int32_t b) { return std::int64_t{a} - std::int64_t{b}; }

// The reach is exclusive here, while ship_candidate includes a ship exactly targetReachTiles away.
// Both leave out the current target, so cycling moves on.
bool hostile_candidate(const Ship& ship, const Ship& player)
{
    const std::int64_t dx = tile_distance(ship.x, player.x);
    const std::int64_t dy = tile_distance(ship.y, player.y);
    return ship.gid != 0 && (ship.state & shipStateDestroyed) == 0 && dx > -targetReachTiles &&
           dx < targetReachTiles && dy > -targetReachTiles && dy < targetReachTiles &&
           (ship.state & shipStateCloaked) == 0 && ship.gid != target_id && (ship.state & hostileShipState) != 0;
}

bool ship_candidate(const Ship& ship, const Ship& player)
{
    const std::int64_t dx = tile_distance(ship.x, player.x);
    const std::int64_t dy = tile_distance(ship.y, player.y);
    return ship.gid != 0 && (ship.state & shipStateDestroyed) == 0 && ship.visibility > 0 && ship.holdFlag == 0 &&
           dx >= -targetReachTiles && dx <= targetReachTiles && dy >= -targetReachTiles &&
           dy <= targetReachTiles && ship.gid != target_id && (ship.state & shipStateCloaked) == 0;
}

// The first candidate after slot k, else from slot 2 up to k.
template <typename Candidate>
TargetPick search_from(std::int32_t k, Candidate candidate)
{
    // With k = 5 the search runs from 6 to the end, then from 2 to 5. The flag is true only for a
    // find in the first part, and send_target plays a sound only then. Slots 0 and 1 are never
    // picked, so slot 0 can mean no find.
    const Ship& player = ships[playerSlot];
    const auto last = static_cast<std::int32_t>(shipTableSize) - 1;
    for (std::int32_t slot = std::max(k + 1, 2); slot <= last; ++slot)
        if (candidate(ships[static_cast<std::size_t>(slot)], player))
            return {slot, true};
    for (std::int32_t slot = 2; slot <= k && slot <= last; ++slot)
        if (candidate(ships[static_cast<std::size_t>(slot)], player))
            return {slot, false};
    return {};
}

// Needs a pick that found a ship; the callers check for slot 0 first.
void send_target(const TargetPick& pick)
{
    const Ship& ship = ships[static_cast<std::size_t>(pick.slot)];
    out_target(ship.gid, 0);
    hovered_pile = nullptr;
    cancel_item_drag();
    if (pick.forward && ship.hull_item != nullptr)
        play_mob_sound(ship.x, ship.y, ship.hull_item, pick.slot % 8);
}

} // namespace

TargetPick pick_next_hostile()
{
    const Ship& player = ships[playerSlot];
    // The first pick has its own test instead of hostile_candidate, so a change to one doesn't
    // reach the other.
    if (target_id == 0) {
        for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
            const Ship& ship = ships[slot];
            const std::int64_t dx = tile_distance(ship.x, player.x);
            const std::int64_t dy = tile_distance(ship.y, player.y);
            if (ship.gid != 0 && ship.visibility > 0 && dx > -targetReachTiles && dx < targetReachTiles &&
                dy > -targetReachTiles && dy < targetReachTiles && (ship.state & hostileShipState) != 0)
                return {static_cast<std::int32_t>(slot), false};
        }
        return {};
    }
    std::int32_t k = find_gid(target_id);
    if (k > 0) {
        const Ship& current = ships[static_cast<std::size_t>(k)];
        // A target that is cloaked, no longer hostile or gone from the table gives no place to go
        // on from; k = 1 restarts the search at slot 2.
        if ((current.state & shipStateCloaked) != 0 || (current.state & hostileShipState) == 0)
            k = 1;
    } else {
        k = 1;
    }
    return search_from(k, hostile_candidate);
}

TargetPick pick_next_ship()
{
    // Without a target, or with one no longer in the table, k is 0 and the search covers every
    // slot from 2 once.
    const std::int32_t k = target_id != 0 ? std::max(find_gid(target_id), 0) : 0;
    return search_from(k, ship_candidate);
}

void target_next_hostile()
{
    const bool hadTarget = target_id != 0;
    const TargetPick pick = pick_next_hostile();
    if (pick.slot == 0)
        return;
    // The first target is stored in target_id at once and makes no sound; later ones go through
    // send_target.
    if (!hadTarget) {
        const Ship& ship = ships[static_cast<std::size_t>(pick.slot)];
        out_target(ship.gid, 0);
        target_id = ship.gid;
        hovered_pile = nullptr;
        cancel_item_drag();
        return;
    }
    send_target(pick);
}

void target_next_ship()
{
    const TargetPick pick = pick_next_ship();
    if (pick.slot != 0)
        send_target(pick);
}

// --- Text and number helpers -----------------------------------------------------

std::int32_t cstring_width(std::string_view text)
{
    std::int32_t width = 0;
    for (const char c : text) {
        // Glyph frames start at the space: code 32 is frame 1 and 'A' is frame 34. Control codes
        // and bytes from 128 up, negative as signed char, fall outside and count as 10 pixels.
        const int frame = static_cast<signed char>(c) - 31;
        width += frame >= 1 && frame <= 250 ? glyphWidths[frame] : 10;
    }
    return width;
}

void draw_cstring_centered(std::int32_t x, std::int32_t y, const std::string& text, const sf::Color& colour)
{
    const std::int32_t width = cstring_width(text);
    Canvas::textCenteredIn(x - width / 2, y, width, colour, false, text);
}

void draw_status_text(std::int32_t x, std::int32_t y, const sf::Color& colour)
{
    Canvas::textCenteredIn(x, y, cstring_width(status_text) / 2, colour, true, status_text);
}

// Divides by 2 to the power n, eight halvings at a time: 1024 with n = 10 becomes 4, then 1. An n
// of 0 or less leaves the value as it is.
float halve_n_times(std::int32_t n, float v)
{
    if (v == 0.0f)
        return 0.0f;
    if (!std::isfinite(v))
        return v;
    // Stopping at zero ends the loop early for a huge n, since a finite value soon underflows.
    // Infinity never would, hence the return above.
    for (; n >= 8 && v != 0.0f; n -= 8)
        v /= 256.0f;
    for (; n > 0 && v != 0.0f; --n)
        v /= 2.0f;
    return v;
}

// Changes the value only while the skill is below both 180 and the level. With value 100, skill 50
// and level 100, mode 2 raises it to 150 and any other mode lowers it to 50.
std::int32_t scale_by_skill_level(std::int32_t mode, std::int32_t value, std::int64_t skill, std::int32_t level)
{
    std::int64_t result = value;
    // A level of 0 under a negative skill sum would divide by zero.
    if (skill < 180 && skill < level && level != 0) {
        if (mode == 2) {
            const double scaled =
                static_cast<double>(value) * (2.0 - static_cast<double>(static_cast<float>(skill) / level));
            // The cap of 325 applies only to a scaled value; one that needs no scaling may be
            // higher.
            result = static_cast<std::int64_t>(std::min(scaled, 325.0));
        } else {
            // The percentage is cut to a whole number first: skill 1 at level 3 is 33, so 200
            // becomes 66.
            result = std::int64_t{value} * (skill * 100 / level) / 100;
        }
    }
    // The result is at least 1, even for a value of 0 or a negative skill.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(result, 1, INT32_MAX));
}

std::int32_t scale_by_skill(std::int32_t mode, std::int32_t value, const ItemStructure* item)
{
    // The skill sum: ten times skill 5 and the last modified skill.
    const std::int64_t skill = std::int64_t{10} * skills[5] + modified_skills[skillCount - 1];
    // No item counts as level 0, which skips the scaling and leaves only the lower limit of 1.
    return scale_by_skill_level(mode, value, skill, item != nullptr ? item_level(item) : 0);
}
