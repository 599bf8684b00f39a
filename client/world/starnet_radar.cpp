/*
 * Draws the radar in one pass and, in the same pass, handles the mouse on it. draw_radar builds a
 * RadarView from the player's position and the zoom setting, and the drawing functions turn map
 * half-tiles into radar pixels through that one view. Grid, planets, things and the player's marks
 * appear at every zoom, while cells, piles, contacts, fields and other ships need the closest one.
 * Clicks and buttons are handled in the pass too: they write the steering target, the marker, the
 * zoom and the scan switch, and a new zoom shows from the next call on, since the view is already
 * built.
 */
#include "client/world/starnet_radar.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/shared_controls.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/net/msgsin_ships.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// --- Looks -----------------------------------------------------------------------------

const sf::Color backgroundColour(40, 40, 255, 100);
const sf::Color gridColour(152, 67, 237);
const sf::Color white(255, 255, 255);
const sf::Color radarYellow(255, 235, 100);
const sf::Color radarGreen(50, 220, 50);
const sf::Color red(200, 0, 40);
const sf::Color blue(40, 40, 255);
const sf::Color pileColour(25, 195, 110);
const sf::Color friendlyContact(128, 128, 250);
const sf::Color hostileContact(250, 64, 64);
const sf::Color lowerLevel(170, 255, 170);
const sf::Color higherLevel(220, 220, 110);
const sf::Color magenta(255, 0, 255);

constexpr int radarSize = 128;
// The last pixel column and row inside the radar, from its corner.
constexpr int radarLast = 127;
// Largest map coordinate a window may reach; windowAxis lets the last position equal it but not
// pass it.
constexpr std::int64_t mapEnd = 8192;
constexpr std::int64_t quadrantSize = 256;
// In half-tiles along each axis, so at the closest zoom a ship has to be less than 60 pixels from
// the player.
constexpr std::int64_t otherShipReach = 120;
// In radar pixels; pointUnderMouse shifts it into half-tiles, so the dead zone looks equally large
// at each zoom.
constexpr std::int64_t nearPlayerPixels = 6;
constexpr int fieldAlpha = 155;
constexpr int buttonRow = 129;

// --- The view window -------------------------------------------------------------------

// The part of the map the radar shows and where it draws it.
struct RadarView {
    std::int32_t x = 0; // the radar's corner
    std::int32_t y = 0;
    std::int32_t zoom = 4;
    std::int32_t shift = 1; // half-tiles per pixel as a power of two
    // First and last half-tile shown on each axis, both included. They span 256 half-tiles at zoom
    // 4, 512 at zoom 3 and 1024 at zoom 2.
    std::int64_t x0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y0 = 0;
    std::int64_t y1 = 0;

    // Neighbouring half-tiles share a pixel: with x0 = 1000 and shift 1, map positions 1006 and
    // 1007 both land 3 pixels from the corner. Nothing is clipped here, so callers test the
    // position first or accept a pixel outside the radar.
    std::int32_t pixelX(std::int64_t mapX) const { return x + static_cast<std::int32_t>((mapX - x0) >> shift); }
    std::int32_t pixelY(std::int64_t mapY) const { return y + static_cast<std::int32_t>((mapY - y0) >> shift); }
    // The borders themselves count as outside. A shrink keeps a symbol's centre that many further
    // half-tiles, not pixels, from the border.
    bool strictlyInside(std::int64_t mapX, std::int64_t mapY, std::int64_t shrink = 0) const
    {
        return x0 + shrink < mapX && mapX < x1 - shrink && y0 + shrink < mapY && mapY < y1 - shrink;
    }
    bool pixelStrictlyInside(std::int64_t px, std::int64_t py) const
    {
        return x < px && px < x + radarLast && y < py && py < y + radarLast;
    }
};

// One axis of the window: centred on the player, moved back inside the map
// at its edges.
void windowAxis(std::int64_t player, std::int32_t shift, std::int64_t& first, std::int64_t& last)
{
    // At shift 1 the span is 256. A player at 100 would give -28..227, which becomes 0..255; a
    // player at 8150 gives 8022..8277, which moves back by 85 to 7937..8192. The span stays the
    // same in both cases, so the scale holds, but the player is then no longer in the middle of
    // the radar.
    const std::int64_t span = static_cast<std::int64_t>(radarSize) << shift;
    first = player - (span >> 1);
    last = first + span - 1;
    if (first < 0) {
        first = 0;
        last = span - 1;
    }
    if (last > mapEnd) {
        first -= last - mapEnd;
        last = mapEnd;
    }
}

RadarView makeView(std::int32_t x, std::int32_t y, const Ship& player)
{
    // Inside a layered area the closest zoom is forced by overwriting the shared setting, so it is
    // still 4 after the player comes back to level 0, and a zoom button pressed in there is undone
    // by the next call.
    if (player.z > 0)
        Hud::radarZoom = 4;
    RadarView view;
    view.x = x;
    view.y = y;
    // The setting is clamped before the shift is derived from it: zoom 4, 3 and 2 give shifts 1, 2
    // and 3, that is 2, 4 and 8 half-tiles per pixel.
    view.zoom = std::clamp(Hud::radarZoom, 2, 4);
    view.shift = 5 - view.zoom;
    windowAxis(player.x, view.shift, view.x0, view.x1);
    windowAxis(player.y, view.shift, view.y0, view.y1);
    return view;
}

bool mouseWithin(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    // The right and bottom edges are excluded, unlike in mouseStrictlyNear, which leaves out both
    // ends and so accepts 2 pixels to either side for a reach of 3.
    return left <= GameScreen::mouseX && GameScreen::mouseX < right && top <= GameScreen::mouseY &&
           GameScreen::mouseY < bottom;
}

bool mouseStrictlyNear(std::int64_t qx, std::int64_t qy, std::int64_t reach)
{
    return qx - reach < GameScreen::mouseX && GameScreen::mouseX < qx + reach && qy - reach < GameScreen::mouseY &&
           GameScreen::mouseY < qy + reach;
}

// --- Every zoom --------------------------------------------------------------------------

void drawGrid(const RadarView& view)
{
    // Starts at the first multiple of 256 beyond x0, so a boundary exactly on the window's edge
    // gets no line: x0 = 0 starts at 256, x0 = 300 at 512. The division rounds down as needed
    // because windowAxis keeps x0 from going negative.
    for (std::int64_t line = (view.x0 / quadrantSize + 1) * quadrantSize; line < view.x1; line += quadrantSize) {
        const std::int32_t px = view.pixelX(line);
        Canvas::line(px, view.y, px, view.y + radarLast, gridColour);
    }
    for (std::int64_t line = (view.y0 / quadrantSize + 1) * quadrantSize; line < view.y1; line += quadrantSize) {
        const std::int32_t py = view.pixelY(line);
        Canvas::line(view.x, py, view.x + radarLast, py, gridColour);
    }
}

struct HoverText {
    std::string text;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The planets' symbols; the name of the last planet under the mouse.
std::optional<HoverText> drawPlanets(const RadarView& view)
{
    std::optional<HoverText> hover;
    // Half the symbol's box in pixels: 4 at zoom 4, 2 at zooms 3 and 2. It serves both as the
    // margin to the radar's edge and as the mouse's hit box.
    const std::int32_t m = 1 << (view.zoom >> 1);
    for (const Planet* planet = planets; planet != nullptr; planet = planet->next) {
        if (planet->visible <= 0 || !view.strictlyInside(planet->x, planet->y))
            continue;
        const std::int32_t qx = view.pixelX(planet->x);
        const std::int32_t qy = view.pixelY(planet->y);
        const std::int32_t kind = planet->kind;
        // Only the symbol needs this margin. The mouse test below stands outside it, so a planet
        // too close to the edge for a symbol, or of a kind without one at this zoom, can still
        // give its name.
        if (view.x + m < qx && qx < view.x + radarLast - m && view.y + m < qy && qy < view.y + radarLast - m) {
            if (kind == 9)
                Canvas::tinted(graphic_text, qx - 1, qy - 1, 126, white);
            else if (kind >= 3 && kind <= 8)
                Canvas::tinted(graphic_text, qx - 2, qy - 2, 109, white);
            else if (kind == 2)
                Canvas::tinted(graphic_frame_small, qx - 5, qy - 5, 37, radarYellow);
            else if (kind == 1)
                Canvas::tinted(graphic_text, qx - 2, qy - 2, 107, paletteColor(planet->colour));
            else if (kind >= 10 && view.zoom == 4)
                Canvas::sized(graphic_asteroid, qx, qy, 5, 5, kind - 9, paletteColor(planet->colour));
        }
        // A later planet in the list replaces an earlier one. The text is returned instead of
        // drawn because draw_radar paints the cells after the planets and would cover it.
        if (mouseWithin(qx - m, qy - m, qx + m, qy + m))
            hover = HoverText{planet->display_name, qx - 1, qy - 12};
    }
    return hover;
}

void drawThings(const RadarView& view, const Ship& player)
{
    const sf::Color inner = darkened(white, 36);
    const sf::Color outer = darkened(white, 28);
    for (const Thing* thing = things; thing != nullptr; thing = thing->next) {
        // Things on the player's own level alone are shown, and of those just the two sizes that
        // have a symbol; size 128 further needs level 0.
        if (thing->z != player.z || (thing->size != 256 && thing->size != 128) ||
            !view.strictlyInside(thing->x, thing->y, 1))
            continue;
        const std::int32_t qx = view.pixelX(thing->x);
        const std::int32_t qy = view.pixelY(thing->y);
        if (thing->size == 256) {
            Canvas::tinted(graphic_text, qx - 1, qy - 1, 126, white);
        } else if (player.z == 0) {
            Canvas::tinted(graphic_radar, qx - 1, qy - 1, 27, white);
            for (const int d : {2, 4}) {
                const sf::Color colour = d == 2 ? inner : outer;
                Canvas::point(qx - d, qy, colour);
                Canvas::point(qx + d, qy, colour);
                Canvas::point(qx, qy - d, colour);
                Canvas::point(qx, qy + d, colour);
            }
        }
    }
}

void drawPlayerAndTargets(const RadarView& view, const Ship& player)
{
    // The player needs no inside test, as windowAxis builds the window around this position. The
    // blip's corner is 2 pixels up and left of it to centre the symbol.
    show_ship_blip(playerSlot, view.pixelX(player.x) - 2, view.pixelY(player.y) - 2);
    // Coordinates of zero mean no target: pointUnderMouse returns (0, 0) for a click near the
    // player, and steering_active is set to 1 even then, so the flag alone is not enough to draw
    // the mark.
    if (steering_active != 0 && steering_x > 0 && steering_y > 0 && view.strictlyInside(steering_x, steering_y))
        Canvas::tinted(graphic_text, view.pixelX(steering_x) - 2, view.pixelY(steering_y) - 2, 123, radarGreen);
    if (markerPosition.x >= 0 && markerPosition.y >= 0 && view.strictlyInside(markerPosition.x, markerPosition.y))
        Canvas::tinted(graphic_text, view.pixelX(markerPosition.x) - 2, view.pixelY(markerPosition.y) - 2, 123, magenta);
}

// --- Closest zoom ---------------------------------------------------------------------------

void drawPiles(const RadarView& view)
{
    for (const Pile* pile = piles; pile != nullptr; pile = pile->next) {
        if (pile->visible != 0 && view.strictlyInside(pile->x, pile->y))
            Canvas::point(view.pixelX(pile->x), view.pixelY(pile->y), pileColour);
    }
}

// The colour of a local cell on the radar; none for a cell it leaves out.
// The radar window colours its cells by the same rule: inside a layered
// area only explored cells show.
std::optional<sf::Color> cellColour(std::int32_t lx, std::int32_t ly, std::int32_t z)
{
    // Both arrays are indexed with x first. The caller must have checked that lx and ly lie in
    // 0..localMapSize - 1, since nothing is checked here.
    const bool explored = explored_map[static_cast<std::size_t>(lx) * localMapSize + static_cast<std::size_t>(ly)] != 0;
    return CVClient::radarTileColour(static_cast<std::uint32_t>(local_tiles[0][lx][ly]), local_tiles[1][lx][ly], lx,
                                     ly, z > 0, explored);
}

// The 128 x 128 half-tile pairs around the player, one pixel each, in one batch.
void drawTileMap(const RadarView& view, const Ship& player)
{
    // Kept between calls so that the vertex storage is reused; clear() drops the vertices but not
    // the memory. This relies on drawing from one thread only.
    static sf::VertexArray pixels(sf::Lines);
    pixels.clear();
    const std::int64_t originX = local_origin_x();
    const std::int64_t originY = local_origin_y();
    // Anchored to the player's pixel and not to the radar's corner, so the cells still line up
    // with the other symbols when the window has been moved back at a map edge.
    const std::int32_t left = view.pixelX(player.x) - 64;
    const std::int32_t top = view.pixelY(player.y) - 64;
    for (std::int32_t i = 0; i < radarSize; ++i) {
        // Column i stands for half-tile player.x - 128 + 2 * i, and two half-tiles make a cell.
        // With the player at 1000 and the origin at 700, column 0 is cell 86 and column 64, the
        // player's own, is cell 150. The shift rounds down, so an offset of -1 gives cell -1 and
        // is skipped; a division would round it to cell 0.
        const std::int64_t lx = (static_cast<std::int64_t>(player.x) - 128 + 2 * i - originX) >> 1;
        if (lx < 0 || lx >= localMapSize)
            continue;
        for (std::int32_t j = 0; j < radarSize; ++j) {
            const std::int64_t ly = (static_cast<std::int64_t>(player.y) - 128 + 2 * j - originY) >> 1;
            if (ly < 0 || ly >= localMapSize)
                continue;
            if (const auto colour =
                    cellColour(static_cast<std::int32_t>(lx), static_cast<std::int32_t>(ly), player.z))
                appendRectOutline(pixels, left + i, top + j, 1, 1, *colour);
        }
    }
    Canvas::vertices(pixels);
}

void drawScanRanges(const RadarView& view, const Ship& player)
{
    if (Hud::radarSwitch == 0)
        return;
    const std::int64_t px = view.pixelX(player.x);
    const std::int64_t py = view.pixelY(player.y);
    const sf::Color colour = brightened(radarGreen, 60);
    const GameTickState& tick = gameTick();
    for (const std::int64_t range : {static_cast<std::int64_t>(tick.sweepA), static_cast<std::int64_t>(tick.sweepB)}) {
        // Half the square's side in pixels, at the closest zoom's 2 half-tiles per pixel: a range
        // of 40 gives 23, hence a square 46 wide. Testing two opposite corners is enough, and a
        // square that would cross the radar's edge is left out whole, not clipped.
        const std::int64_t h = (range + 6) >> 1;
        if (h < 0 || !view.pixelStrictlyInside(px - h, py - h) || !view.pixelStrictlyInside(px + h, py + h))
            continue;
        Canvas::rect(static_cast<int>(px - h), static_cast<int>(py - h), static_cast<int>(2 * h), static_cast<int>(2 * h), colour, false);
    }
}

sf::Color contactColour(const ScanContact& contact)
{
    sf::Color colour = contact.kind == 1 ? friendlyContact : contact.kind == 2 ? hostileContact : white;
    // Opacity follows the fade: 10 gives 80, and from 32 on the cap of 255 holds. The fade must
    // not be negative, or the value would wrap in the 8-bit channel; contactShown filters those
    // contacts out beforehand.
    colour.a = static_cast<sf::Uint8>(std::min<std::int64_t>(8 * static_cast<std::int64_t>(contact.fade), 255));
    return colour;
}

bool contactShown(const ScanContact& contact, const RadarView& view)
{
    return contact.fade >= 0 && view.strictlyInside(contact.shown_x, contact.shown_y, 2);
}

// The contacts' symbols with their closing cross-hairs (one batch), then the
// name of a contact under the mouse.
void drawContacts(const RadarView& view)
{
    sf::VertexArray crossHairs(sf::Lines);
    const auto clampX = [&](std::int64_t v) { return static_cast<float>(std::clamp<std::int64_t>(v, view.x, view.x + radarLast)); };
    const auto clampY = [&](std::int64_t v) { return static_cast<float>(std::clamp<std::int64_t>(v, view.y, view.y + radarLast)); };
    for (const ScanContact* contact = scan_contacts; contact != nullptr; contact = contact->next) {
        if (!contactShown(*contact, view))
            continue;
        const std::int64_t qx = view.pixelX(contact->shown_x);
        const std::int64_t qy = view.pixelY(contact->shown_y);
        Canvas::tinted(graphic_text, static_cast<int>(qx - 2), static_cast<int>(qy - 2), 122, contactColour(*contact));
        if (contact->ping <= 0)
            continue;
        // The arms run from 5 pixels off the centre to d pixels off it, and d shrinks as ping
        // grows: ping 1 gives 42, ping 12 gives 20, ping 21 gives 2. The far ends are clamped so
        // that long arms stop at the radar's edge.
        const std::int64_t d = 2 * (22 - static_cast<std::int64_t>(contact->ping));
        const float fx = static_cast<float>(qx);
        const float fy = static_cast<float>(qy);
        appendLine(crossHairs, clampX(qx - 5), fy, clampX(qx - d), fy, radarGreen);
        appendLine(crossHairs, clampX(qx + 5), fy, clampX(qx + d), fy, radarGreen);
        appendLine(crossHairs, fx, clampY(qy - 5), fx, clampY(qy - d), radarGreen);
        appendLine(crossHairs, fx, clampY(qy + 5), fx, clampY(qy + d), radarGreen);
    }
    if (crossHairs.getVertexCount() > 0)
        Canvas::vertices(crossHairs);
    // A second walk over the list, so that names lie on top of all symbols and of the cross-hair
    // batch, which is drawn only after the first walk.
    for (const ScanContact* contact = scan_contacts; contact != nullptr; contact = contact->next) {
        if (!contactShown(*contact, view))
            continue;
        const std::int32_t qx = view.pixelX(contact->shown_x);
        const std::int32_t qy = view.pixelY(contact->shown_y);
        if (!mouseStrictlyNear(qx, qy, 3))
            continue;
        sf::Color colour = white;
        // The name fades together with its symbol.
        colour.a = contactColour(*contact).a;
        Canvas::textCentered(qx, qy - 12, colour, false, contact->name.empty() ? std::string("Unknown") : contact->name);
    }
}

void drawFields(const RadarView& view, const Ship& player)
{
    if (player.z != 0)
        return;
    // The clamp keeps the darkening between 8 and 248, so the fields pulse with the game tick's
    // phase. The alpha is set afterwards and stays the same throughout the pulse.
    const std::int32_t phase = std::clamp(gameTick().phase, 1, 31);
    sf::Color colour = darkened(red, 8 * phase);
    colour.a = fieldAlpha;
    for (const Field* field = fields; field != nullptr; field = field->next) {
        if (field->kind <= 0 || field->z != 0 || field->radius < 0)
            continue;
        const std::int64_t r = field->radius;
        // Fields are squares, matching the Chebyshev measure of field_distance, so clipping each
        // side to the window is exact. A field wholly outside ends up with left beyond right, or
        // top beyond bottom, and is skipped.
        const std::int64_t left = std::max<std::int64_t>(field->x - r, view.x0);
        const std::int64_t right = std::min<std::int64_t>(field->x + r, view.x1);
        const std::int64_t top = std::max<std::int64_t>(field->y - r, view.y0);
        const std::int64_t bottom = std::min<std::int64_t>(field->y + r, view.y1);
        if (left > right || top > bottom)
            continue;
        const std::int32_t qx0 = view.pixelX(left);
        const std::int32_t qy0 = view.pixelY(top);
        Canvas::rect(qx0, qy0, view.pixelX(right) - qx0, view.pixelY(bottom) - qy0, colour, true);
    }
}

void drawOtherShips(const RadarView& view, const Ship& player)
{
    // Starts after the player's slot 1, whose blip drawPlayerAndTargets has already drawn.
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        const Ship& ship = ships[slot];
        if (ship.gid <= 0 || ship.visibility <= 0 || (ship.state & shipStateCloaked) != 0)
            continue;
        // The differences are taken in 64 bits so that they cannot overflow, whatever the two
        // positions hold.
        if (std::llabs(static_cast<std::int64_t>(ship.x) - player.x) >= otherShipReach ||
            std::llabs(static_cast<std::int64_t>(ship.y) - player.y) >= otherShipReach)
            continue;
        const std::int32_t qx = view.pixelX(ship.x);
        const std::int32_t qy = view.pixelY(ship.y);
        if (view.pixelStrictlyInside(qx - 2, qy - 2))
            show_ship_blip(static_cast<std::int32_t>(slot), qx - 2, qy - 2);
        if (mouseStrictlyNear(qx, qy, 3))
            Canvas::textCentered(qx - 2, qy - 14, white, false, ship.name);
    }
}

// --- Clicks, target and buttons ---------------------------------------------------------------

// The map point under the mouse, or (0, 0) near the player.
MapPoint pointUnderMouse(const RadarView& view, const Ship& player)
{
    // The inverse of pixelX, giving the first half-tile of those the pixel covers. At zoom 2 the
    // points are therefore 8 half-tiles apart, and the near zone below is 6 << 3 = 48 half-tiles,
    // against 12 at zoom 4.
    const std::int64_t px = view.x0 + ((static_cast<std::int64_t>(GameScreen::mouseX) - view.x) << view.shift);
    const std::int64_t py = view.y0 + ((static_cast<std::int64_t>(GameScreen::mouseY) - view.y) << view.shift);
    const std::int64_t near = nearPlayerPixels << view.shift;
    if (std::llabs(px - player.x) < near && std::llabs(py - player.y) < near)
        return MapPoint{0, 0};
    return MapPoint{static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
}

void handleClicks(const RadarView& view, const Ship& player)
{
    // Without Shift the radar leaves clicks alone. Past this test the mouse is on the radar, so
    // the offsets in pointUnderMouse are not negative.
    if (!PlayerInput::shiftHeld || !mouseWithin(view.x, view.y, view.x + radarLast, view.y + radarLast))
        return;
    if (Hud::leftClick != 0) {
        const MapPoint point = pointUnderMouse(view, player);
        steering_x = point.x;
        steering_y = point.y;
        steering_active = 1;
        PlayerInput::pendingClick = 0;
    }
    if (Hud::rightClick != 0) {
        const MapPoint point = pointUnderMouse(view, player);
        const bool nearPlayer = point == MapPoint{0, 0};
        // A right click on the marked point again, or near the player, resets the marker. The
        // match is exact, so it takes the same pixel with an unmoved window, or another pixel that
        // maps to the same half-tile.
        markerPosition = point == markerPosition || nearPlayer ? MapPoint{} : point;
    }
}

sf::Color levelColour(std::int32_t con)
{
    // Uneven on purpose of the scale: below zero there are three steps, down to -3 and less, above
    // zero just two, with 2 and more sharing red.
    if (con <= -3)
        return radarGreen;
    if (con == -2)
        return lowerLevel;
    if (con == -1)
        return blue;
    if (con == 0)
        return white;
    if (con == 1)
        return higherLevel;
    return red;
}

std::string percentText(const char* label, std::int32_t current, std::int32_t maximum)
{
    float share = 0.0f;
    if (maximum > 0) {
        // Computed from the missing part: 150 of 200 lacks 50, which is 25 percent, so the text
        // ends in 75.0. A maximum of zero or less skips the division and gives 0.0.
        share = 100.0f - static_cast<float>(static_cast<std::int64_t>(maximum) - current) * 100.0f /
                             static_cast<float>(maximum);
        // Rounding may leave a tiny remainder when nothing is left, so a current value of 0 is set
        // to exactly 0.
        if (share < 0.1f && current == 0)
            share = 0.0f;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s %.1f", label, static_cast<double>(share));
    return text;
}

void drawRequestedTarget(const RadarView& view, const Ship& player)
{
    if (requested_target_id <= 0)
        return;
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        if (ship.gid != requested_target_id)
            continue;
        // This writes to the ship table, not just to the screen: the level difference is refreshed
        // here before it picks the colour, and only for the requested target. The search starts at
        // slot 1, so the player's own ship can be the target.
        ship.con = level_difference(player.level, ship.level);
        const sf::Color colour = levelColour(ship.con);
        Canvas::textCentered(view.x + 64, view.y + 147, colour, false, "[L" + std::to_string(ship.level) + "] " + ship.name);
        Canvas::textCentered(view.x - 11, view.y + 133, colour, false, percentText("H", ship.hull, ship.max_hull));
        Canvas::textCentered(view.x + 139, view.y + 133, colour, false, percentText("C", ship.crew, ship.max_crew));
        return;
    }
}

void handleButtons(const RadarView& view)
{
    const std::int32_t row = view.y + buttonRow;
    // Both zoom buttons wrap around within 2..4: zooming out from 2 leads to 4, zooming in from 4
    // leads to 2.
    if (zoom_out_button(view.x + 14, row) != 0) {
        Hud::radarZoom -= 1;
        if (Hud::radarZoom < 2)
            Hud::radarZoom = 4;
    }
    if (text_button(view.x + 36, row, "Scan", 1) != 0) {
        // The radar window may not exist, and then only Hud::radarSwitch flips, the switch that
        // drawScanRanges reads.
        if (auto* radar = find_widget<CVClient::GuiWindowRadar>("radar"))
            radar->beacon = !radar->beacon;
        Hud::radarSwitch = Hud::radarSwitch == 0 ? 1 : 0;
    }
    if (zoom_in_button(view.x + 97, row) != 0) {
        Hud::radarZoom += 1;
        if (Hud::radarZoom > 4)
            Hud::radarZoom = 2;
    }
}

} // namespace

// Does nothing, clicks and buttons included, while the player's slot holds no ship. The order of
// calls is the stacking order: the cells go over grid, planets and the player's marks, so the
// planet's name is drawn only after them, and contacts, fields and other ships come on top. At the
// wider zooms the planet's name is not shown at all.
void draw_radar(std::int32_t x, std::int32_t y)
{
    if (WorldTrace::call)
        WorldTrace::call("draw_radar");
    const Ship& player = ships[playerSlot];
    if (player.gid < 1)
        return;
    const RadarView view = makeView(x, y, player);
    Canvas::rect(x, y, radarSize, radarSize, backgroundColour, true);
    drawGrid(view);
    std::optional<HoverText> hover = drawPlanets(view);
    drawThings(view, player);
    drawPlayerAndTargets(view, player);
    if (view.zoom == 4) {
        drawPiles(view);
        drawTileMap(view, player);
        if (hover)
            Canvas::textCentered(hover->x, hover->y, white, false, hover->text);
        drawScanRanges(view, player);
        drawContacts(view);
        drawFields(view, player);
        drawOtherShips(view, player);
    }
    handleClicks(view, player);
    drawRequestedTarget(view, player);
    handleButtons(view);
}
