/*
 * Draws a square map of the surroundings of the player's ship and turns mouse presses on it into a
 * steering destination or a target. Each full draw settles the zoom, computes the world rectangle
 * into the member view and maps the world's lists through it, from the grid at the bottom to the
 * ship icons on top. Presses go the other way: navigate turns a mouse pixel back into world units
 * with the view kept from the last draw, so a draw has to come first. The tile colours also depend
 * on the global collision map.
 */
#include "client/legacyui/gui_window_radar.h"

#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/net/msgsin_ships.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace CVClient {

namespace {

constexpr int radarSize = 128;
// Offset of the last pixel from the corner: a radar 128 pixels wide at x0 ends at column x0 + 127.
constexpr int radarLast = 127;
constexpr double mapEnd = 8192.0;
constexpr int gridStep = 256;
// In world units, not pixels: at zoom 4, where it is used, 120 units are 60 pixels.
constexpr int shipReach = 120;
// In pixels: navigate shifts it into world units, so 6 becomes 12 units at zoom 4 and 48 at zoom
// 2. The clickable spot around the player thus stays the same size on screen.
constexpr int nearPlayerPixels = 6;
// In world units: 128 to each side of the player, sampled every 2 units, gives 128 cells a side,
// one for each pixel at zoom 4.
constexpr int localReach = 128;

const sf::Color fillColour(40, 40, 255);
const sf::Color gridColour(170, 85, 255, 128);
const sf::Color grey(140, 140, 140);
const sf::Color blue(40, 40, 255);
const sf::Color pileColour(85, 255, 170);
const sf::Color friendly(128, 128, 250);
const sf::Color hostile(250, 64, 64);

// Keeps the later 5 - zoom within 1 to 3; a zoom of 0 or 5 becomes 4, so the shift can't turn
// negative.
int effectiveZoom(int zoom) { return zoom >= 2 && zoom <= 4 ? zoom : 4; }

// One axis of the view: centred on the player, moved back inside 0 .. 8192.
void viewAxis(double player, int shift, float& first, float& last)
{
    // The view spans 256 units at shift 1, 512 at shift 2 and 1024 at shift 3. These are all far
    // below 8192, so at most one of the two corrections below applies.
    const double span = static_cast<double>(radarSize << shift);
    double a = player - (span / 2.0);
    double b = a + span - 1.0;
    // Both ends move by the same amount, which keeps the scale. With the player at 100 and shift 1
    // the range -28 .. 227 becomes 0 .. 255, and the player is then drawn left of the centre.
    if (a < 0.0) {
        b -= a;
        a = 0.0;
    }
    // The same at the far end: a player at 8150 gives 8022 .. 8277, which moves back by 85 to 7937
    // .. 8192.
    if (b > mapEnd) {
        a -= b - mapEnd;
        b = mapEnd;
    }
    first = static_cast<float>(a);
    last = static_cast<float>(b);
}

// The heading triangle (3, 0), (5, 3), (0, 3) turned about (3, 2) by the
// heading (256 steps to a turn, 1.4 degrees each), at (x, y).
void headingIcon(int x, int y, std::int32_t heading, const sf::Color& colour)
{
    // Heading 0 points up. As y grows downwards on the screen, larger headings turn clockwise: 64
    // steps are 89.6 degrees, which puts the tip at about (5, 2), to the right of the pivot.
    const double radians = static_cast<double>(heading) * 1.4 * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    sf::VertexArray triangle(sf::Triangles, 3);
    const float corners[3][2] = {{3.0f, 0.0f}, {5.0f, 3.0f}, {0.0f, 3.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double dx = corners[i][0] - 3.0;
        const double dy = corners[i][1] - 2.0;
        triangle[i].position = sf::Vector2f(static_cast<float>(x + 3.0 + dx * c - dy * s),
                                            static_cast<float>(y + 2.0 + dx * s + dy * c));
        triangle[i].color = colour;
    }
    Canvas::vertices(triangle);
}

// Both ends are excluded, so a reach of 2 accepts the pixels from qx - 1 to qx + 1, three to an
// axis.
bool mouseStrictlyNear(int qx, int qy, int reach)
{
    const GuiMouseState& mouse = Hud::mouseState;
    return qx - reach < mouse.x && mouse.x < qx + reach && qy - reach < mouse.y && mouse.y < qy + reach;
}

// A z above 0 means the ship is inside the local map. Draw then locks the zoom, hides unexplored
// cells and leaves out the fields.
bool localMapActive() { return ships[playerSlot].z > 0; }

} // namespace

// --- The view ------------------------------------------------------------------------------

float RadarView::screenX(float x0, double wx) const
{
    // Divides by the world units in a pixel: at shift 1 with left at 1000, world x 1100 lands 50
    // pixels from x0. The result isn't clipped, so callers test strictlyInside or their own bounds
    // first.
    return static_cast<float>(x0 + (wx - left) / static_cast<double>(1 << shift));
}

float RadarView::screenY(float y0, double wy) const
{
    return static_cast<float>(y0 + (wy - top) / static_cast<double>(1 << shift));
}

// The shrink is in world units and pulls in all four edges; a point exactly on an edge counts as
// outside.
bool RadarView::strictlyInside(double wx, double wy, double shrink) const
{
    return left + shrink < wx && wx < right - shrink && top + shrink < wy && wy < bottom - shrink;
}

RadarView radarView(std::int32_t playerX, std::int32_t playerY, int zoom)
{
    RadarView view;
    view.zoom = effectiveZoom(zoom);
    // Zoom 4 gives shift 1 (2 units to a pixel), zoom 3 shift 2 (4 units) and zoom 2 shift 3 (8
    // units).
    view.shift = 5 - view.zoom;
    viewAxis(playerX, view.shift, view.left, view.right);
    viewAxis(playerY, view.shift, view.top, view.bottom);
    return view;
}

std::optional<sf::Color> radarTileColour(std::uint32_t v, std::int32_t v1, int column, int row, bool localMapActive,
                                         bool explored)
{
    // The explored flag matters just while the local map is active; from outside, cells are
    // coloured whether or not they have been seen.
    if (localMapActive && !explored)
        return std::nullopt;
    // Code 0 is drawn grey inside the local map and left out when seen from outside.
    if (v == 0) {
        if (localMapActive)
            return grey;
        return std::nullopt;
    }
    if (v >= 16 && v <= 47)
        return colorCrimson;
    if ((v >= 48 && v <= 63) || (v >= 112 && v <= 143))
        return grey;
    if (v >= 161 && v <= 163)
        return colorGreen;
    // Must stay ahead of the next test, whose range 164 to 224 contains 215 and would make it
    // crimson.
    if (v == 215)
        return blue;
    if (v >= 164 && v <= 224)
        return colorCrimson;
    // Codes from 256 up have no fixed colour. The cell turns grey if the collision map answers 0
    // for either layer, and is left out otherwise. A negative layer code also arrives here, since
    // the caller's cast to unsigned makes it very large.
    if (v >= 256 && solid_map != nullptr) {
        if (solid_map->passability(static_cast<std::int32_t>(v), column, row, false) == 0 ||
            solid_map->passability(v1, column, row, true) == 0)
            return grey;
    }
    return std::nullopt;
}

RadarBracket radarBracket(int sx, int sy, int lock, int x0, int y0, int x1, int y1)
{
    // The lower the lock value, the longer the arms: lock 17 gives 10 pixels, so an arm runs from
    // 5 to 10, and lock 2 gives 40.
    const int d = (22 - lock) * 2;
    // Each arm is clamped along its own direction alone; the other coordinate is the contact's
    // own, so the contact has to lie inside the radar already. std::clamp also needs x0 <= x1 and
    // y0 <= y1.
    const auto cx = [&](int v) { return std::clamp(v, x0, x1); };
    const auto cy = [&](int v) { return std::clamp(v, y0, y1); };
    RadarBracket bracket{};
    bracket.arms[0] = {cx(sx - 5), sy, cx(sx - d), sy};
    bracket.arms[1] = {cx(sx + 5), sy, cx(sx + d), sy};
    bracket.arms[2] = {sx, cy(sy - 5), sx, cy(sy - d)};
    bracket.arms[3] = {sx, cy(sy + 5), sx, cy(sy + d)};
    return bracket;
}

// --- The window ----------------------------------------------------------------------------

GuiWindowRadar::GuiWindowRadar() : GuiWidget(0, 0) { type = T_WINDOW_RADAR; }

GuiWindowRadar::GuiWindowRadar(GuiWidgetContainer* parent) : GuiWidget(296, 5, parent)
{
    type = T_WINDOW_RADAR;
    w = radarSize;
    h = radarSize;
}

// Inverse of screenX and screenY, using the view of the last draw. With the player at 1000 and
// zoom 4 the left edge is 872, so a press 64 pixels in gives 128 + 872 = 1000. Callers check first
// that the mouse is inside, so the shifted difference isn't negative.
void GuiWindowRadar::navigate(int mouseX, int mouseY, int x0, int y0)
{
    const Ship& player = ships[playerSlot];
    const std::int64_t dx = (static_cast<std::int64_t>(mouseX - x0) << view.shift) +
                            static_cast<std::int64_t>(std::trunc(view.left));
    const std::int64_t dy = (static_cast<std::int64_t>(mouseY - y0) << view.shift) +
                            static_cast<std::int64_t>(std::trunc(view.top));
    const std::int64_t near = static_cast<std::int64_t>(nearPlayerPixels) << view.shift;
    // A press next to the ship stores 0, 0 as the destination instead of a point. Draw shows no
    // cross for it, because it asks for both coordinates above 0.
    if (std::llabs(dx - player.x) < near && std::llabs(dy - player.y) < near) {
        steering_x = 0;
        steering_y = 0;
    } else {
        steering_x = static_cast<std::int32_t>(dx);
        steering_y = static_cast<std::int32_t>(dy);
    }
    // Set in both cases, so a cleared destination is also marked as active.
    steering_active = 1;
}

void GuiWindowRadar::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int x0 = x + parentX;
    const int y0 = y + parentY;
    const int x1 = x0 + radarLast;
    const int y1 = y0 + radarLast;
    const float fx0 = static_cast<float>(x0);
    const float fy0 = static_cast<float>(y0);
    // A faint backdrop is painted even when there is no player ship; the stronger one follows once
    // the ship has a gid.
    Canvas::rect(x0, y0, radarSize, radarSize, withAlpha(fillColour, 10), true);
    const Ship& player = ships[playerSlot];
    if (player.gid < 1)
        return;
    const bool local = localMapActive();
    // Inside the local map the zoom is held at 4. The shared HUD value is set too, because the
    // game frame copies it back into zoom and would otherwise undo this.
    if (local) {
        zoom = 4;
        Hud::radarZoom = 4;
    }
    Canvas::rect(x0, y0, radarSize, radarSize, withAlpha(fillColour, 100), true);
    // Leaves before view is replaced, so the previous rectangle stays in place for navigate.
    if (player.x < 0 || player.y < 0)
        return;

    view = radarView(player.x, player.y, zoom);
    // Stores the zoom actually used, so an out-of-range value handed over from outside reads 4
    // from here on.
    zoom = view.zoom;
    const int shift = view.shift;
    // World to whole screen pixels, with the fraction cut off.
    const auto sx = [&](double wx) { return static_cast<int>(view.screenX(fx0, wx)); };
    const auto sy = [&](double wy) { return static_cast<int>(view.screenY(fy0, wy)); };

    // Grid: rows, then columns, strictly between the edges.
    for (std::int64_t line = (static_cast<std::int64_t>(view.top) / gridStep + 1) * gridStep; line < view.bottom;
         line += gridStep)
        Canvas::line(x0, sy(static_cast<double>(line)), x1, sy(static_cast<double>(line)), gridColour);
    for (std::int64_t line = (static_cast<std::int64_t>(view.left) / gridStep + 1) * gridStep; line < view.right;
         line += gridStep)
        Canvas::line(sx(static_cast<double>(line)), y0, sx(static_cast<double>(line)), y1, gridColour);

    // Planets, and the name of one under the mouse.
    std::string hoverText;
    int hoverX = 0;
    int hoverY = 0;
    // Keeps the icons, which reach a few pixels to each side of their point, from spilling over
    // the frame. The wider margin belongs to zoom 4, where the asteroids are drawn as well.
    const int margin = view.zoom == 4 ? 4 : 2;
    const std::int64_t truncLeft = static_cast<std::int64_t>(view.left);
    const std::int64_t truncTop = static_cast<std::int64_t>(view.top);
    // The member points at the world's list head, so the head is read afresh at each draw and a
    // list that has been replaced is picked up.
    for (const Planet* planet = planets ? *planets : nullptr; planet != nullptr; planet = planet->next) {
        if (planet->visible <= 0 || !view.strictlyInside(planet->x, planet->y))
            continue;
        const float px = view.screenX(fx0, planet->x);
        const float py = view.screenY(fy0, planet->y);
        const int ix = static_cast<int>(px);
        const int iy = static_cast<int>(py);
        if (x0 + margin < px && px < x1 - margin && y0 + margin < py && py < y1 - margin) {
            const int kind = planet->kind;
            if (kind == 1)
                Canvas::tinted(markerSheet, ix - 2, iy - 2, 107, paletteColor(planet->colour));
            else if (kind == 2)
                Canvas::tinted(graphic_frame_small, ix - 5, iy - 5, 37, colorGold);
            else if (kind >= 3 && kind <= 8)
                Canvas::tinted(markerSheet, ix - 2, iy - 2, 109, colorWhite);
            else if (kind == 9)
                Canvas::tinted(markerSheet, ix - 1, iy - 1, 126, colorWhite);
            else if (kind >= 10 && view.zoom == 4)
                Canvas::scaledRotatedCentre(graphic_asteroid, ix, iy, 5, 5, kind - 9, 0.0f,
                                            paletteColor(planet->colour));
        }
        // The hover point comes from whole-number shifts rather than from px and py, and is tested
        // even if the margin kept the icon from being drawn. When several planets lie under the
        // mouse, the last in the list gives the name.
        const int qx = x0 + static_cast<int>((static_cast<std::int64_t>(planet->x) - truncLeft) >> shift);
        const int qy = y0 + static_cast<int>((static_cast<std::int64_t>(planet->y) - truncTop) >> shift);
        if (mouseStrictlyNear(qx, qy, 2)) {
            hoverText = planet->name;
            hoverX = qx - 1;
            hoverY = qy - 12;
        }
    }

    headingIcon(sx(player.x) - 2, sy(player.y) - 2, player.angle, colorWhite);

    // The test for values above 0 hides the 0, 0 that navigate stores for a cleared destination.
    if (steering_active > 0 && steering_x > 0 && steering_y > 0 && view.strictlyInside(steering_x, steering_y)) {
        const int dx = sx(steering_x);
        const int dy = sy(steering_y);
        Canvas::line(dx - 2, dy - 2, dx + 2, dy + 2, colorGreen);
        Canvas::line(dx + 2, dy - 2, dx - 2, dy + 2, colorGreen);
    }

    // Everything in this block takes one pixel as 2 world units, which holds at zoom 4 alone. The
    // planet name gathered above is also shown just here.
    if (view.zoom == 4) {
        for (const Pile* pile = piles ? *piles : nullptr; pile != nullptr; pile = pile->next)
            if (pile->visible > 0 && view.strictlyInside(pile->x, pile->y))
                Canvas::point(sx(pile->x), sy(pile->y), pileColour);

        if (layer0 != nullptr) {
            originX = local_origin_x();
            originY = local_origin_y();
            // Kept between draws so that clear can reuse the memory for up to 128 x 128 outlines.
            // It is shared by all instances, which relies on drawing from a single thread.
            static sf::VertexArray dots(sf::Lines);
            dots.clear();
            const int px = sx(player.x);
            const int py = sy(player.y);
            // Row after row, each from left to right.
            int j = 0;
            for (std::int64_t wy = static_cast<std::int64_t>(player.y) - localReach; wy < player.y + localReach;
                 wy += 2, ++j) {
                const std::int64_t row = (wy - originY) / 2;
                int i = 0;
                for (std::int64_t wx = static_cast<std::int64_t>(player.x) - localReach;
                     wx < player.x + localReach; wx += 2, ++i) {
                    // Division rounds towards zero, so a point 1 unit before the origin would give
                    // column 0. That is why the test below also looks at the undivided
                    // differences.
                    const std::int64_t column = (wx - originX) / 2;
                    // Cells outside the layers are not part of the map: unexplored.
                    if (column < 0 || column >= layerSize || row < 0 || row >= layerSize ||
                        wx - originX < 0 || wy - originY < 0)
                        continue;
                    const int c = static_cast<int>(column);
                    const int r = static_cast<int>(row);
                    const bool seen =
                        explored != nullptr && explored[static_cast<std::size_t>(c) * layerSize + static_cast<std::size_t>(r)] != 0;
                    const std::int32_t v1 = layer1 != nullptr ? layer1[c][r] : 0;
                    // Cell i = 64 is the player's own position, hence the - 64 when placing the
                    // dot.
                    if (const auto colour =
                            radarTileColour(static_cast<std::uint32_t>(layer0[c][r]), v1, c, r, local, seen))
                        appendRectOutline(dots, px + i - 64, py + j - 64, 1, 1, *colour);
                }
            }
            if (dots.getVertexCount() > 0)
                Canvas::vertices(dots);
        }

        // Drawn after the map dots so that they don't cover the name.
        if (!hoverText.empty())
            Canvas::textCentered(hoverX, hoverY, colorWhite, false, hoverText);

        if (beacon) {
            // Pulses, brackets and fields collect their lines here and go out in one call at the
            // end, on top of the contact markers.
            sf::VertexArray outlines(sf::Lines);
            const int psx = sx(player.x);
            const int psy = sy(player.y);
            const int* pulses[2] = {pulse1, pulse2};
            const sf::Color pulseColours[2] = {shadeColor(colorGreen, -30), shadeColor(colorGreen, 50)};
            for (int k = 0; k < 2; ++k) {
                if (pulses[k] == nullptr)
                    continue;
                // A counter of 20 gives 13 pixels from the centre to each side. A square that
                // doesn't fit wholly inside the radar is skipped rather than clipped.
                const int r = (*pulses[k] + 6) >> 1;
                if (x0 < psx - r && psx + r < x1 && y0 < psy - r && psy + r < y1)
                    appendRectOutline(outlines, psx - r, psy - r, 2 * r, 2 * r, pulseColours[k]);
            }
            for (const ScanContact* contact = contacts ? *contacts : nullptr; contact != nullptr;
                 contact = contact->next) {
                // The shrink of 2 units is one pixel at this zoom and keeps markers off the
                // border.
                if (contact->fade < 0 || !view.strictlyInside(contact->shown_x, contact->shown_y, 2.0))
                    continue;
                const std::int32_t slot = find_gid(contact->id);
                // A contact whose id has no ship slot is still shown. For a known ship the state
                // decides: cloaked hides it, and so do bits 128 and 2048 together unless it is the
                // player's own.
                if (slot > 0) {
                    const std::int32_t state = ships[static_cast<std::size_t>(slot)].state;
                    if ((state & shipStateCloaked) != 0 ||
                        (slot != playerSlot && (state & 128) != 0 && (state & 2048) != 0))
                        continue;
                }
                const int cx = sx(contact->shown_x);
                const int cy = sy(contact->shown_y);
                // The marker fades with the contact: 10 gives alpha 80, and from 32 up it is
                // opaque. A kind other than 0, 1 or 2 stays full white.
                const int alpha = std::clamp(contact->fade * 8, 0, 255);
                sf::Color colour = colorWhite;
                if (contact->kind == 0)
                    colour = withAlpha(colorWhite, alpha);
                else if (contact->kind == 1)
                    colour = withAlpha(friendly, alpha);
                else if (contact->kind == 2)
                    colour = withAlpha(hostile, alpha);
                Canvas::tinted(markerSheet, cx - 2, cy - 2, 122, colour);
                if (mouseStrictlyNear(cx, cy, 3))
                    Canvas::textCentered(cx, cy - 12, shadeColor(colorWhite, contact->fade), false,
                                         contact->name.empty() ? std::string("Unknown") : contact->name);
                if (contact->ping > 0) {
                    // A ping of 10 gives alpha 120; from 27 up it is capped at 255. The same ping
                    // sets the arm length, so the arms grow as they fade.
                    const sf::Color arm = withAlpha(colorGreen, std::min(contact->ping * 8 + 40, 255));
                    const RadarBracket bracket = radarBracket(cx, cy, contact->ping, x0, y0, x1, y1);
                    for (const RadarArm& a : bracket.arms)
                        appendLine(outlines, static_cast<float>(a.fromX), static_cast<float>(a.fromY),
                                   static_cast<float>(a.toX), static_cast<float>(a.toY), arm);
                }
            }
            if (!local) {
                // Without a counter the shade stays at its lowest step, 4; with one it runs from 4
                // to 124, which makes the outlines pulse.
                const int s = std::clamp(animationCounter ? *animationCounter : 1, 1, 31);
                const sf::Color colour = withAlpha(shadeColor(colorCrimson, 4 * s), 155);
                const double ppx = player.x;
                const double ppy = player.y;
                for (const Field* field = fields ? *fields : nullptr; field != nullptr; field = field->next) {
                    if (field->z != 0 || field->age <= 0)
                        continue;
                    const double r = field->radius;
                    const double l = field->x - r, rr = field->x + r, t = field->y - r, b = field->y + r;
                    // A field counts as visible if one of its corners lies in the view, or if it
                    // spans the whole view along one axis while the player is between its edges on
                    // the other. The second case catches a field so large that all its corners are
                    // outside.
                    const bool corner = view.strictlyInside(l, t) || view.strictlyInside(rr, t) ||
                                        view.strictlyInside(l, b) || view.strictlyInside(rr, b);
                    const bool across = (l <= view.left && rr >= view.right && t < ppy && ppy < b) ||
                                        (t <= view.top && b >= view.bottom && l < ppx && ppx < rr);
                    if (!corner && !across)
                        continue;
                    // Clipped to the view, so a field that covers everything is drawn as a frame
                    // along the radar's border.
                    const int qx0 = sx(std::max<double>(l, view.left));
                    const int qy0 = sy(std::max<double>(t, view.top));
                    const int qx1 = sx(std::min<double>(rr, view.right));
                    const int qy1 = sy(std::min<double>(b, view.bottom));
                    appendRectOutline(outlines, qx0, qy0, qx1 - qx0, qy1 - qy0, colour);
                }
            }
            if (outlines.getVertexCount() > 0)
                Canvas::vertices(outlines);
        }

        const GuiMouseState& mouse = Hud::mouseState;
        for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
            const Ship& ship = ships[slot];
            if (ship.gid <= 0 || ship.visibility <= 0 || (ship.state & shipStateCloaked) != 0)
                continue;
            // The subtraction is done in 64 bits so that far apart coordinates can't overflow. The
            // reach is a square around the player, not a circle.
            if (std::llabs(static_cast<std::int64_t>(ship.x) - player.x) >= shipReach ||
                std::llabs(static_cast<std::int64_t>(ship.y) - player.y) >= shipReach)
                continue;
            const int qx = sx(ship.x) - 2;
            const int qy = sy(ship.y) - 2;
            // Visibility 1, 2 and 3 give alpha 64, 128 and 192; from 4 up the icon is opaque.
            if (x0 < qx && qx < x1 && y0 < qy && qy < y1)
                headingIcon(qx, qy, ship.angle,
                            withAlpha((ship.state & shipStateSecondContact) != 0 ? colorCrimson : friendly,
                                      std::min(ship.visibility * 64, 255)));
            // Covers the pixels qx to qx + 4, about the size of the icon. The hovered ship gets
            // its name and a white box in place of the target marks below.
            if (qx - 1 < mouse.x && mouse.x < qx + 5 && qy - 1 < mouse.y && mouse.y < qy + 5) {
                Canvas::textCentered(qx, qy - 12, colorWhite, false, ship.name);
                Canvas::rect(qx, qy, 6, 6, colorWhite, false);
                // The button is read as held, not as a single press, so the comparison with
                // target_id keeps a ship that is already the target from being requested again at
                // each draw. The other selections are dropped, leaving the ship as the subject.
                if (mouse.leftHeld != 0 && ship.gid != target_id) {
                    lastTargeted = ship.gid;
                    out_target(ship.gid, 0);
                    hovered_pile = nullptr;
                    selected_planet = nullptr;
                    selectedContainer = 0;
                }
            } else if (ship.gid == attack_target_id) {
                Canvas::tinted(markerSheet, qx - 2, qy - 2, 104, colorCrimson);
            } else if (ship.gid == target_id) {
                Canvas::tinted(markerSheet, qx - 2, qy - 2, 104, colorGreen);
            }
        }
    }

    const GuiMouseState& mouse = Hud::mouseState;
    // Repeats navigate at each draw while Shift and the right button are held, so the destination
    // follows a drag. The first press is handled in update.
    if (CVAClient::GuiKeyboard::modifiers().shift && mouse.rightHeld != 0 && x0 <= mouse.x && mouse.x < x1 &&
        y0 <= mouse.y && mouse.y < y1)
        navigate(mouse.x, mouse.y, x0, y0);
}

void GuiWindowRadar::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    // Reacts to the press event itself and leaves a held button to draw.
    if (!visible || mouse == nullptr || mouse->rightEvent != 1 || !CVAClient::GuiKeyboard::modifiers().shift)
        return;
    const int x0 = x + parentX;
    const int y0 = y + parentY;
    if (x0 <= mouse->x && mouse->x < x0 + radarLast && y0 <= mouse->y && mouse->y < y0 + radarLast)
        navigate(mouse->x, mouse->y, x0, y0);
}

} // namespace CVClient
