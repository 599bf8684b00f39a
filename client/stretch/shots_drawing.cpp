/*
 * Draws the missiles, bullets and bolts in flight by walking their linked lists once per pass.
 * World pixels become screen positions relative to the player's ship, and line pieces gather in
 * vertex arrays that go to the Canvas at the end of each pass. The passes also change the game's
 * state: the bullet pass tests for hits and reports them, fighters start shield animations and
 * hull flashes, and tethers move and end their own bolts. Running a pass twice in a frame would
 * therefore repeat these effects as well as the picture.
 */
#include "client/stretch/shots_drawing.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/bolts.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/world/map.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/render_target.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "trellum/format.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Whether a point lies within margin pixels of the screen.
bool near_screen(std::int64_t x, std::int64_t y, std::int64_t margin)
{
    // Both limits are inclusive: margin 1 accepts -1 up to the screen size plus 1. The 64-bit
    // parameters let callers pass unclamped positions without wrapping them onto the screen.
    return x >= -margin && y >= -margin && x <= GameScreen::screenWidth + margin &&
           y <= GameScreen::screenHeight + margin;
}

// The size stays below spread, so 19 moves a point by at most 18 pixels either way. Spread is a
// divisor and must not be 0. Each call uses two random draws, one for the size and one for the
// sign.
std::int32_t displacement(std::int32_t spread)
{
    const std::int32_t amount = game_draw15() % spread;
    return game_draw15() % 2 == 0 ? amount : -amount;
}

// Shifts red, green and blue by step and keeps alpha. The sum is clamped before it is narrowed to
// a byte, so 254 + 4 stays at 255 and does not wrap to 2.
sf::Color stepped(sf::Color colour, std::int32_t step)
{
    const auto channel = [step](sf::Uint8 value) {
        return static_cast<sf::Uint8>(std::clamp<std::int32_t>(value + step, 0, 255));
    };
    return sf::Color(channel(colour.r), channel(colour.g), channel(colour.b), colour.a);
}

// Walks from the first point to the second in pieces of about 64 pixels of length and knocks each
// inner joint off the straight line. The last piece ends exactly on (x1, y1), so the stroke still
// meets its target. A length of 200 gives 200 >> 6 = 3 pieces; anything under 128 gives one
// straight, undisplaced piece.
void stroke(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length, sf::Color colour,
            sf::VertexArray& lines, std::int32_t spread, std::int32_t colourStep)
{
    // The lower bound of 1 also keeps the divisions below from dividing by zero when the length is
    // under 64.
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
            // Each joint is computed from the start point, so neither rounding nor displacement
            // adds up along the way. From 0 to 100 in 3 pieces the step is 25600 / 3 = 8533, which
            // puts the joints at 33 and 66 before displacement.
            toX = ((static_cast<std::int64_t>(x0) * 256 + stepX * segment) >> 8) + displacement(spread);
            toY = ((static_cast<std::int64_t>(y0) * 256 + stepY * segment) >> 8) + displacement(spread);
        }
        // A piece with either end off the screen is dropped whole, not clipped at the edge.
        if (near_screen(fromX, fromY, 1) && near_screen(toX, toY, 1)) {
            lines.append(sf::Vertex({static_cast<float>(fromX), static_cast<float>(fromY)}, colour));
            lines.append(sf::Vertex({static_cast<float>(toX), static_cast<float>(toY)}, colour));
        }
        // The colour advances for dropped pieces too, so a stroke partly off the screen keeps the
        // same gradient on its visible part.
        colour = stepped(colour, colourStep);
        // The next piece starts from the displaced end of this one, which keeps the stroke joined.
        fromX = toX;
        fromY = toY;
    }
}

// The player's ship is the fixed point: a pixel 100 to the right of its px lands 100 to the right
// of playerScreenX. Clamping to half the 32-bit range leaves callers room to add small offsets
// such as 24 or 32 without overflow.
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

// The two extra tiles on every side keep shots whose tile lies just outside the view but whose
// picture or line may still reach into it.
bool in_view_tiles(std::int32_t tileX, std::int32_t tileY)
{
    return tileX >= GameScreen::viewLeft - 2 && tileX <= GameScreen::viewRight + 2 &&
           tileY >= GameScreen::viewTop - 2 && tileY <= GameScreen::viewBottom + 2;
}

sf::Color weapon_colour(const Bolt& bolt)
{
    return bolt.item != nullptr ? paletteColor(bolt.item->num2) : sf::Color::White;
}

// The frame of a bolt projectile by its weapon's num1 (tinted or not); 0
// for a weapon of another num1, or none, which has no projectile picture.
std::int32_t projectile_frame(const ItemStructure* item)
{
    if (item == nullptr)
        return 0;
    const bool tinted = item->num2 != 0;
    // Three neighbouring frames are drawn from at random on every call, so the projectile
    // flickers: 18 to 20 for 2 and 20, 15 to 17 for 21, and for 22 either 12 to 14 tinted or 13 to
    // 15 plain.
    switch (item->num1) {
    case 20:
    case 2: return 18 + game_draw15() % 3;
    case 21: return 15 + game_draw15() % 3;
    case 22: return (tinted ? 12 : 13) + game_draw15() % 3;
    default: return 0;
    }
}

// Draws a beam from the owning ship to the bolt's aim point, and also updates the bolt. Nothing is
// drawn when the source slot is outside the table or holds no ship.
void show_tether(Bolt& bolt, sf::VertexArray& lines)
{
    if (bolt.source < 1 || static_cast<std::size_t>(bolt.source) >= shipTableSize)
        return;
    const Ship& owner = ships[static_cast<std::size_t>(bolt.source)];
    if (owner.gid == 0)
        return;
    // The drift is held in 1/256 pixel, so a drift_x of 512 moves the start by 2 pixels. The fixed
    // offsets put the start near the hull centre at + 32.
    const std::int64_t fromPixelX = static_cast<std::int64_t>(owner.px) + (owner.drift_x >> 8) + 29;
    const std::int64_t fromPixelY = static_cast<std::int64_t>(owner.py) + (owner.drift_y >> 8) + 34;
    const std::int64_t toPixelX = static_cast<std::int64_t>(bolt.x) + bolt.aim_x;
    const std::int64_t toPixelY = static_cast<std::int64_t>(bolt.y) + bolt.aim_y;
    // The two effects have separate draws, about one pass in 20 and one in 10, so a single pass
    // can add both. They are placed in world pixels, not screen pixels.
    if (game_draw15() % 20 == 0)
        add_fx(static_cast<std::int32_t>(toPixelX), static_cast<std::int32_t>(toPixelY), 1);
    if (game_draw15() % 10 == 0)
        add_fx(static_cast<std::int32_t>(toPixelX), static_cast<std::int32_t>(toPixelY), 6);
    // The change is stored in the bolt, so the far end wanders further from pass to pass. This
    // pass still draws the point taken above; the move shows in the next one.
    bolt.aim_x += game_range_draw(-1, 1);
    bolt.aim_y += game_range_draw(-1, 1);
    const std::int32_t x0 = screen_x(fromPixelX);
    const std::int32_t y0 = screen_y(fromPixelY);
    const std::int32_t x1 = screen_x(toPixelX);
    const std::int32_t y1 = screen_y(toPixelY);
    // Tile (0, 0) means no position: once a tether is stretched past its reach, show_bolts skips
    // this bolt from the next pass on, for as long as the tile stays zero.
    if (calc_distance(x0, y0, x1, y1) > tetherReach) {
        bolt.tile_x = bolt.tile_y = 0;
        return;
    }
    draw_beam(x0, y0, x1, y1, weapon_colour(bolt), lines);
}

// The hostile side's bit of a ship's state.
constexpr std::int32_t hostileBit = 0x400;
// Bullets younger than this many steps are not tested against ships.
constexpr std::int32_t bulletArmingAge = 4;
// The line colour of a kind 6 bullet.
const sf::Color friendlyLineColour(50, 220, 50);

// Both conditions must hold: bit 0x80 in the state of the player's own ship and the debug setting.
// The setting alone prints nothing.
bool debug_texts()
{
    return (ships[playerSlot].state & 0x80) != 0 && CVAClient::Settings::client::debug.get();
}

// A trail point of a bullet on the screen.
sf::Vector2<std::int64_t> bullet_point(std::int32_t x, std::int32_t y)
{
    // Bullet positions are in quarter pixels, so 4003 becomes pixel 1000. The result is not
    // clamped as in screen_x, so a caller must check its range before narrowing it to 32 bits.
    return {static_cast<std::int64_t>(x / 4) + GameScreen::playerScreenX - static_cast<std::int64_t>(ships[playerSlot].px),
            static_cast<std::int64_t>(y / 4) + GameScreen::playerScreenY - static_cast<std::int64_t>(ships[playerSlot].py)};
}

// The bolt frames go into one batch for all bullets.
void draw_bullet(const Bullet& bullet, sf::VertexArray& lines, std::vector<Canvas::Tile>& frames)
{
    // The remainder keeps the sign of the age, so abs is needed to keep the frame offset within 0
    // to 2: an age of -4 gives -1, then 1.
    const std::int32_t age = std::abs(bullet.age % 3);
    // Segment d runs from trail point 7 - d (d 0 is the head) to the one
    // before it.
    for (std::int32_t d = 0; d < 7; ++d) {
        // A bullet's newest trail point is at index 7, the reverse of a missile's trail, which
        // holds its newest at 0. Segment 6 ends at index 0, so all eight points are used.
        const auto from = bullet_point(bullet.trail_x[static_cast<std::size_t>(7 - d)],
                                       bullet.trail_y[static_cast<std::size_t>(7 - d)]);
        const auto to = bullet_point(bullet.trail_x[static_cast<std::size_t>(6 - d)],
                                     bullet.trail_y[static_cast<std::size_t>(6 - d)]);
        // Skipping far segments here also ensures that the 32-bit casts below lose nothing.
        if (!near_screen(from.x, from.y, 33) || !near_screen(to.x, to.y, 33))
            continue;
        const auto x = static_cast<std::int32_t>(from.x);
        const auto y = static_cast<std::int32_t>(from.y);
        switch (bullet.kind) {
        case 4:
        case 8:
        case 5: {
            const bool heavy = bullet.kind == 5;
            // Kind 5 uses frames 15 to 17 and adds one of 12 to 14 at its head; kinds 4 and 8 use
            // 12 to 14 alone.
            const std::int32_t base = (heavy ? 15 : 12) + age;
            if (d == 0) {
                if (is_on_screen(x, y, 32)) {
                    frames.push_back({x - 16, y - 16, base, sf::Color::White});
                    if (heavy)
                        frames.push_back({x - 16, y - 16, 12 + age, sf::Color::White});
                }
            } else if (d >= 2) {
                // Segment 1 draws nothing, which leaves a gap behind the head. The shade amount
                // then falls from 16 at segment 2 to 8 at segment 6.
                const sf::Color tint = heavy ? sf::Color(64, 64, 64) : sf::Color::White;
                frames.push_back({x - 16, y - 16, base, shadeColor(tint, 20 - 2 * d)});
            }
            break;
        }
        case 6:
        case 7: {
            // Lines need a tighter margin than the 33 pixels allowed for frames, which extend 16
            // pixels to the left of and above their point.
            if (!near_screen(from.x, from.y, 2) || !near_screen(to.x, to.y, 2))
                break;
            // Only the head shows the side's colour. The segments behind it are white, with a
            // shade amount falling from 18 to 8.
            const sf::Color colour = d == 0 ? shadeColor(bullet.kind == 6 ? friendlyLineColour : sf::Color(colorRed), 30)
                                            : shadeColor(sf::Color::White, 20 - 2 * d);
            lines.append(sf::Vertex({static_cast<float>(from.x), static_cast<float>(from.y)}, colour));
            lines.append(sf::Vertex({static_cast<float>(to.x), static_cast<float>(to.y)}, colour));
            break;
        }
        default: break;
        }
    }
}

// The frames of the missile sheets drawn whole on the screen: inside the
// drawing area less the 16-pixel sprite.
bool missile_fits(std::int32_t x, std::int32_t y)
{
    return x > 0 && y > 0 && static_cast<std::int64_t>(x) + 16 < GameScreen::screenWidth + 128 &&
           static_cast<std::int64_t>(y) + 16 < GameScreen::screenHeight + 128;
}

// Returns null for a slot below 1, beyond the table or with gid 0, which marks an empty entry.
// Callers must test the result before using it.
const Ship* ship_in_slot(std::int32_t slot)
{
    if (slot < 1 || static_cast<std::size_t>(slot) >= shipTableSize || ships[static_cast<std::size_t>(slot)].gid == 0)
        return nullptr;
    return &ships[static_cast<std::size_t>(slot)];
}

// A missile's colour: its owner's paint, white for an unknown or unpainted
// owner.
sf::Color owner_colour(const Missile& missile)
{
    const Ship* owner = ship_in_slot(missile.source);
    if (owner == nullptr || (owner->state & 0x2000) != 0)
        return sf::Color::White;
    return paletteColor(owner->paint_primary);
}

// The limits are uneven because the position is a top-left corner: a 16-pixel sprite may hang over
// the left or top edge, while at the right or bottom the corner itself must be in view.
bool on_view(std::int64_t x, std::int64_t y)
{
    return x >= -16 && y >= -16 && x <= GameScreen::screenWidth && y <= GameScreen::screenHeight;
}

// The shield sheet of a ship by its hull size, as the ship drawing picks it.
SpriteSheet* shield_sheet_of(const Ship& ship)
{
    // A ship without a hull item counts as size 0 and gets the smallest sheet. A size of 200 gets
    // the 128 sheet, since each sheet serves sizes from its own number up to the next.
    const std::int64_t size = ship.hull_item != nullptr ? ship.hull_item->num4 : 0;
    return size >= 256 ? graphic_shield_anim256 : size >= 128 ? graphic_shield_anim128 : graphic_shield_anim;
}

// A fighter now and then fires at its owner's position (a hit on its shields
// or hull) in phase 1.
void fighter_beam(const Missile& fighter, std::int32_t x, std::int32_t y, sf::VertexArray& beams)
{
    // The state is tested first, so a fighter in state 3 or above uses no random draw. The others
    // go on in about one pass out of 20.
    if (fighter.state >= 3 || game_draw15() % 20 != 0)
        return;
    const Ship* owner = ship_in_slot(fighter.source);
    if (owner == nullptr)
        return;
    const std::int32_t ox = screen_x(static_cast<std::int64_t>(owner->px) + fighter.aim_x + 32);
    const std::int32_t oy = screen_y(static_cast<std::int64_t>(owner->py) + fighter.aim_y + 32);
    // The range is a square of 160 pixels on each axis, not a circle. This test decides only
    // whether the beam is drawn; the hit below does not depend on it.
    if (std::abs(static_cast<std::int64_t>(ox) - x) <= 160 && std::abs(static_cast<std::int64_t>(oy) - y) <= 160 &&
        on_view(ox, oy)) {
        const std::int32_t jitterX = (game_draw15() % 33) * game_range_draw(-1, 1);
        const std::int32_t jitterY = (game_draw15() % 33) * game_range_draw(-1, 1);
        const sf::Color colour = fighter.item != nullptr ? paletteColor(fighter.item->num2) : sf::Color::White;
        draw_beam(x + 7, y + 7, ox + jitterX, oy + jitterY, shadeColor(colour, 24), beams);
    }
    if (fighter.state != 1)
        return;
    const std::int32_t ownerSlot = fighter.source;
    // With shields up the hit shows as a shield animation, turned by the angle from the hull
    // centre to the fighter; with shields down it is an effect on the hull at the aim point. The
    // hull flash follows in both cases.
    if (owner->shield > 0) {
        SpriteSheet* sheet = shield_sheet_of(*owner);
        const std::int32_t rotation =
            calc_angle(static_cast<std::int32_t>(owner->px) + 32, static_cast<std::int32_t>(owner->py) + 32,
                       fighter.x, fighter.y);
        gameTick().shieldAnimations.push_back({ownerSlot, 0, rotation, sheet != nullptr ? sheet->frameCount : 0});
    } else {
        add_fx(static_cast<std::int32_t>(owner->px) + fighter.aim_x, static_cast<std::int32_t>(owner->py) + fighter.aim_y, 1);
    }
    flash_ship(ownerSlot, 1);
}

// A missile's trail as line pieces (one strip through its points) in the
// frame's shared array.
void missile_trail(const Missile& missile, sf::VertexArray& trails)
{
    std::array<sf::Vector2f, 8> points{};
    std::int32_t count = 0;
    // Oldest first: the trail holds its newest point at index 0.
    for (std::int32_t index = 7; index >= 0; --index) {
        const std::int64_t x = screen_x(missile.trail_x[static_cast<std::size_t>(index)]) + 7;
        const std::int64_t y = screen_y(missile.trail_y[static_cast<std::size_t>(index)]) + 7;
        // Points out of view are left out and the rest are joined directly, so a trail that leaves
        // the view and returns gets a straight piece across the gap.
        if (on_view(x, y))
            points[static_cast<std::size_t>(count++)] = sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
    }
    // A line list takes its vertices in pairs, so each inner point is added twice: 8 points give 7
    // pieces and 14 vertices. Fewer than two visible points draw nothing.
    for (std::int32_t k = 1; k < count; ++k) {
        const auto at = [&](std::int32_t index) {
            return sf::Vertex(points[static_cast<std::size_t>(index)],
                              sf::Color(255, 255, 255, trail_alpha(index, count)));
        };
        trails.append(at(k - 1));
        trails.append(at(k));
    }
}

} // namespace

// Opacity rises with k, from the oldest point to the newest: with 8 points, k 0 gives 0, k 4 gives
// 127 and k 7 gives 223, so the newest point stays below 255. A count of 0 returns early, before
// it would become a divisor.
std::uint8_t trail_alpha(std::int32_t k, std::int32_t count)
{
    if (count <= 0)
        return 0;
    const float alpha = 255.0f - static_cast<float>(count - k) / static_cast<float>(count) * 255.0f;
    return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
}

// The plasma trail's burst: ten particles of the plasma sprite in the
// additive light layer, scattering at up to 10 pixels a second and fading
// by 8 a step; 20 steps, 5 once the plasma has hit (phase 4).
void spawn_plasma_trail(float x, float y, std::int32_t phase)
{
    // The position is in world pixels, as show_missiles passes it. When no particle system can be
    // had, the burst is simply left out.
    const std::shared_ptr<CVClient::ParticleSystem> burst =
        CVClient::acquireParticleSystem(10, false, 0, phase == 4 ? 5 : 20, x, y);
    if (!burst)
        return;
    CVClient::IEmitter* emitter = burst->addEmitter(std::make_unique<CVClient::RandomEmitter>(20, 0, 0.0f, 0.0f));
    emitter->maxParticles = 10;
    emitter->shape = 5;
    emitter->addAffector(CVClient::makeFadeAffector(8));
}

void show_missiles()
{
    if (FrameTrace::call)
        FrameTrace::call("show_missiles");
    set_current_function("show_missiles");
    sf::VertexArray beams(sf::Lines);
    sf::VertexArray trails(sf::Lines);
    for (Missile* missile = missiles; missile != nullptr; missile = missile->next) {
        // Both coordinates at 0 mark a missile without a position; a single 0 is still drawn.
        if (missile->x == 0 && missile->y == 0)
            continue;
        if (!in_view_tiles(missile->x >> 5, missile->y >> 5))
            continue;
        // The screen position is written back into the missile, but only for missiles in view; the
        // others keep their earlier values.
        missile->screen_x = screen_x(missile->x) - 16;
        missile->screen_y = screen_y(missile->y) - 16;
        const std::int32_t x = missile->screen_x;
        const std::int32_t y = missile->screen_y;
        // Heading 100 becomes 140 degrees. Unlike ship_rotation, this keeps the fraction.
        const float angle = static_cast<float>(missile->heading) * 1.4f;
        if (missile->kind == 5) {
            // This runs before the sprite's own screen test, so a fighter too close to the edge to
            // be drawn can still fire and land hits.
            fighter_beam(*missile, x, y, beams);
            if (missile_fits(x, y))
                Canvas::rotated(graphic_fighter, x + 8, y + 8, 1, angle, owner_colour(*missile));
            missile_trail(*missile, trails);
        } else if (missile->kind == 6) {
            // In state 4 the plasma picture is gone, but its trail points go on giving off the
            // shorter bursts.
            if (missile->state != 4 && graphic_plasma != nullptr) {
                sf::Color colour = graphic_plasma->color;
                colour.a = 180;
                Canvas::rotated(graphic_plasma, x, y, 1, angle, colour);
            }
            // Every visible trail point starts its own burst on every pass, so the particle load
            // grows with the number of plasma shots in view. The view test uses screen pixels, the
            // burst world pixels.
            for (std::size_t index = 0; index < missile->trail_x.size(); ++index) {
                const std::int64_t px = screen_x(missile->trail_x[index]);
                const std::int64_t py = screen_y(missile->trail_y[index]);
                if (on_view(px, py))
                    spawn_plasma_trail(static_cast<float>(missile->trail_x[index]),
                                       static_cast<float>(missile->trail_y[index]), missile->state);
            }
        } else if (missile->kind <= 4) {
            if (missile_fits(x, y))
                Canvas::rotated(graphic_missile, x + 8, y + 8, 1, angle, owner_colour(*missile));
            missile_trail(*missile, trails);
        }
    }
    if (trails.getVertexCount() > 0)
        Canvas::vertices(trails);
    if (beams.getVertexCount() > 0)
        Canvas::vertices(beams);
}

// Looks for a ship of the other side within 32 pixels of the bullet on both axes, then flags the
// bullet and reports the hit. Ships are tried in slot order, so when several are in reach the
// lowest slot takes the hit, not the nearest ship.
bool Misc_bullet_hit(Bullet& bullet, std::int32_t x, std::int32_t y)
{
    const std::int32_t ownerSlot = find_gid(bullet.owner);
    // Without an owner in the ship table there is no side to compare with, so the bullet hits no
    // ship.
    if (bullet.owner == 0 || ownerSlot <= 0)
        return false;
    const bool ownerHostile = (ships[static_cast<std::size_t>(ownerSlot)].state & hostileBit) != 0;
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        const Ship& ship = ships[slot];
        // Passes over empty slots, ships with a holdFlag above 0 and ships on the owner's own
        // side.
        if (ship.gid == 0 || ship.holdFlag > 0 || ((ship.state & hostileBit) != 0) == ownerHostile)
            continue;
        if (std::abs(static_cast<std::int64_t>(ship.px) - x) > 32 || std::abs(static_cast<std::int64_t>(ship.py) - y) > 32)
            continue;
        if (static_cast<std::int32_t>(slot) == ownerSlot)
            return false;
        bullet.hit = 1;
        out_client_misc(22, bullet.id, ship.gid, 0);
        if (debug_texts())
            print_string_color(Trellum::format("Misc_bullet_hit: Bullet[%d] From[%d]", bullet.id, std::int32_t(ship.gid)),
                               sf::Color::White);
        return true;
    }
    return false;
}

// Turns world pixels into a cell of the local map. Pixel 6400 is tile 200; with a local origin of
// 100 that is local tile 100, and as a map cell spans two tiles, cell 50. A position outside the
// 768 x 768 local tiles counts as no wall, so the bullet flies on.
bool bullet_wall_check(std::int32_t x, std::int32_t y, Bullet& bullet)
{
    const std::int64_t tileX = static_cast<std::int64_t>(x >> 5) - local_origin_x();
    const std::int64_t tileY = static_cast<std::int64_t>(y >> 5) - local_origin_y();
    if (tileX < 0 || tileX > 767 || tileY < 0 || tileY > 767)
        return false;
    if (!is_wall_tile(layer_code(0, static_cast<std::int32_t>(tileX >> 1), static_cast<std::int32_t>(tileY >> 1))))
        return false;
    if (debug_texts())
        print_string_color("Bullet hit wall", sf::Color::White);
    add_fx(x + 16, y + 16, 1);
    // The same message number as for a ship hit, but carrying the position in place of the ship's
    // gid and the 0.
    out_client_misc(22, bullet.id, x, y);
    bullet.hit = 1;
    return true;
}

// Draws all bullets first and tests them afterwards, so a bullet that hits in this pass is still
// seen at the point of impact. Drawing ignores the hit flag.
void show_bullets()
{
    if (FrameTrace::call)
        FrameTrace::call("show_bullets");
    set_current_function("show_bullets");
    sf::VertexArray lines(sf::Lines);
    std::vector<Canvas::Tile> frames;
    for (Bullet* bullet = bullets; bullet != nullptr; bullet = bullet->next)
        draw_bullet(*bullet, lines, frames);
    if (!frames.empty())
        Canvas::tiles(graphic_bolt, frames);
    if (lines.getVertexCount() > 0)
        Canvas::vertices(lines);
    // An armed bullet is tested against the ships first; any bullet still
    // unflagged then meets the walls, however young.
    for (Bullet* bullet = bullets; bullet != nullptr; bullet = bullet->next) {
        // Converts quarter pixels to pixels and takes off 30, since a ship's px and py are the
        // corner of its frame with the hull centre 32 further in. The hit test thus compares
        // nearly centre with centre.
        const std::int32_t x = bullet->x / 4 - 30;
        const std::int32_t y = bullet->y / 4 - 30;
        if (bullet->age > bulletArmingAge) {
            if (bullet->hit != 0)
                continue;
            Misc_bullet_hit(*bullet, x, y);
        }
        // Testing the flag again after the ship test keeps a bullet that has just hit a ship from
        // being reported against a wall as well.
        if (bullet->hit == 0)
            bullet_wall_check(x, y, *bullet);
    }
}

// The wide form of the stroke: joints stray up to 18 pixels and each piece is 4 brighter than the
// one before.
void draw_lightning(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length,
                    sf::Color colour, sf::VertexArray& lines)
{
    stroke(x0, y0, x1, y1, length, colour, lines, 19, 4);
}

// The narrow form: joints stray up to 4 pixels and each piece is 4 darker than the last.
void draw_jagged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length,
                 sf::Color colour, sf::VertexArray& lines)
{
    stroke(x0, y0, x1, y1, length, colour, lines, 5, -4);
}

// Lays a straight line along a jagged one of another shade. Both ends must lie on the screen
// within 1 pixel, otherwise the whole beam is left out, as it is when the ends coincide.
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
        // A bolt at tile (0, 0) has no position; show_tether sets this to end a tether that is
        // stretched too far.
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
                // Frame 0 also covers a bolt without an item, so this test must stay ahead of the
                // uses of bolt->item below.
                if (frame == 0)
                    break;
                if (bolt->item->num2 != 0)
                    Canvas::tinted(graphic_bolt, x, y, frame, paletteColor(bolt->item->num2));
                else
                    Canvas::frame(graphic_bolt, x, y, frame);
            }
            break;
        case 3: {
            const std::int32_t x0 = screen_x(bolt->start_x) + 24;
            const std::int32_t y0 = screen_y(bolt->start_y) + 24;
            const std::int32_t length = calc_distance(x0, y0, x + 24, y + 24);
            // Two strokes with the same ends but separate random joints, so the lightning looks
            // forked; their shade amounts differ, 40 and 5.
            draw_lightning(x0, y0, x + 24, y + 24, length, shadeColor(weapon_colour(*bolt), 40), lines);
            draw_lightning(x0, y0, x + 24, y + 24, length, shadeColor(weapon_colour(*bolt), 5), lines);
            break;
        }
        case 6: show_tether(*bolt, lines); break;
        default: break;
        }
    }
    // Lines of all bolts go out together after the loop, while projectile pictures are drawn
    // inside it.
    if (lines.getVertexCount() > 0)
        Canvas::vertices(lines);
}
