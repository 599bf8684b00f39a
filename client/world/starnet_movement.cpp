/*
 * Moves the ships of the ship table and finds the player's way past walls and blocking fields.
 * update_ship_move stores a move's target and speed in the ship's slot; update_ships then carries
 * the pixel position px, py toward target_px, target_py frame by frame and derives the half-tile
 * position x, y from it. A move of the player also passes trace_nav_line, which cuts it short at
 * an obstacle; the point really wanted then waits in wanted_x, wanted_y, and on arrival
 * consider_new_path looks for a straight line or an L-shaped detour. Mouse steering and direct
 * control write to the same slot, so they reset or overwrite those targets. Distances and
 * directions come from tables, which is why speeds and angles are clamped before they serve as
 * indexes.
 */
#include "client/world/starnet_movement.h"

#include "client/world/bolts.h"
#include "client/chat/chat_command.h"
#include "client/chat/chat_command_table.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_input.h"
#include "client/net/clientmsgs.h"
#include "client/audio/play_sound.h"
#include "client/config/settings_schema.h"
#include "client/world/game_core.h"
#include "client/gui/gui.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "platform/random_draw.h"
#include "trellum/random.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The limits for targets are in half-tiles and inclusive, and they nest: 22 to 8170 for an
// accepted move, 25 to 8167 for a mouse target, 30 to 8165 for a point on the traced line.
constexpr std::int32_t lowestServerTarget = 22;
constexpr std::int32_t highestServerTarget = 8170;
constexpr std::int32_t lowestTraceTarget = 30;
constexpr std::int32_t highestTraceTarget = 8165;
constexpr std::int32_t keepRange = 512; // half-tiles from the player
constexpr std::int32_t jumpRange = 36;
constexpr std::int32_t dockRange = 23;
constexpr std::int32_t starSystemKind = 2;
constexpr std::int32_t highestCap = 20;
constexpr std::int32_t brakingDistance = 64; // pixels
constexpr std::int32_t explosionSteps = 33;
// Compared with num2 of the hull item, its style; the same value as hullStyleFixed.
constexpr std::int32_t mineralHull = 6;
constexpr std::int32_t explosionSound = 16;
// This and the next two are rows of the direction tables, not distances in pixels.
constexpr std::int32_t impulseSpeed = 19;
constexpr std::int32_t traceSpeed = 17;
constexpr std::int32_t driftPull = 5;
// The last row of the direction tables that this code uses; speeds are clamped to it or refused
// before they become an index.
constexpr std::int32_t highestSpeedRow = 127;
constexpr std::int32_t lowestMouseTarget = 25;
constexpr std::int32_t highestMouseTarget = 8167;
constexpr int shipPictureSize = 64; // the player's ship on screen
const sf::Color chatColour(200, 200, 200);

// A static inside a function is built at its first use, so the replacement can be set or asked for
// at any time. While it is empty, the platform's draw is used.
std::function<std::int32_t()>& drawFunction()
{
    static std::function<std::int32_t()> draw;
    return draw;
}

// Has no range check: the slot must already be known to lie in the table.
Ship& ship_at(std::int32_t slot) { return ships[static_cast<std::size_t>(slot)]; }

// Takes 64-bit values so that the difference of two distant int32 coordinates cannot overflow.
std::int64_t distance_abs(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

bool is_group_member(std::int32_t id)
{
    return std::find(group_member_id.begin(), group_member_id.end(), id) != group_member_id.end();
}

// Clamps and does not wrap: 256 becomes 255, not 0. Code that adds to an angle has to wrap it
// first.
std::int32_t angle_index(std::int32_t angle) { return std::clamp(angle, 0, 255); }

// A drift impulse toward angle a.
void impulse(Ship& ship, std::int32_t a)
{
    // Adds to the drift velocity only; drift_step turns that into an offset in later frames.
    ship.drift_vx += dir_x[impulseSpeed][angle_index(a)];
    ship.drift_vy += dir_y[impulseSpeed][angle_index(a)];
}

// The speed cap close to the target, by pixel distance.
std::int32_t approach_cap(std::int32_t d)
{
    // The cap is 1 plus the number of limits reached. At 10 pixels the limits 2, 4 and 7 are
    // reached, which gives 4; from 56 pixels on it is 11.
    static constexpr std::int32_t limits[] = {2, 4, 7, 11, 16, 22, 28, 37, 46, 56};
    std::int32_t cap = 1;
    for (std::int32_t limit : limits) {
        if (d < limit)
            return cap;
        ++cap;
    }
    return cap;
}

// Works like a damped spring: the velocity fades, moves the offset, and a pull leads the offset
// back to zero. It leaves px and py alone, so drifting does not change where the ship stands.
void drift_step(Ship& ship)
{
    if (ship.drift_x == 0 && ship.drift_y == 0 && ship.drift_r == 0 && ship.drift_vx == 0 && ship.drift_vy == 0
        && ship.drift_vr == 0)
        return;
    // The integer division cuts toward zero, so a non-zero velocity loses at least 1 per step: 500
    // becomes 499 and 1 becomes 0. The product is formed in 64 bits to avoid overflow.
    ship.drift_vx = static_cast<std::int32_t>(static_cast<std::int64_t>(ship.drift_vx) * 999 / 1000);
    ship.drift_vy = static_cast<std::int32_t>(static_cast<std::int64_t>(ship.drift_vy) * 999 / 1000);
    ship.drift_x += ship.drift_vx;
    ship.drift_y += ship.drift_vy;
    ship.drift_vr = static_cast<std::int32_t>(static_cast<std::int64_t>(ship.drift_vr) * 999 / 1000);
    ship.drift_r += ship.drift_vr;

    // The angle from the offset back to the origin, the direction of the pull.
    const std::int32_t a = angle_index(calc_angle(ship.drift_x, ship.drift_y, 0, 0));
    const std::int32_t d = std::max(calc_distance(ship.drift_x, ship.drift_y, 0, 0), 1);
    // The pull grows with the distance: at 64 it is the table entry itself, at 128 twice that.
    ship.drift_x += static_cast<std::int32_t>((static_cast<std::int64_t>(d) * dir_x[driftPull][a]) >> 6);
    ship.drift_y += static_cast<std::int32_t>((static_cast<std::int64_t>(d) * dir_y[driftPull][a]) >> 6);

    // Ends the motion once it is small. Otherwise the pull would keep nudging the offset, and the
    // test for rest at the top could not succeed.
    if (d < 2 && std::abs(ship.drift_vx) < 2 && std::abs(ship.drift_vy) < 2) {
        ship.drift_x = 0;
        ship.drift_y = 0;
        ship.drift_vx = 0;
        ship.drift_vy = 0;
    }
    // Far out the velocity is halved on top of the normal fading, which keeps repeated impulses
    // from carrying the offset away.
    if (d > 4096) {
        ship.drift_vx >>= 1;
        ship.drift_vy >>= 1;
    }
    if (std::abs(ship.drift_r) > 4096)
        ship.drift_vr >>= 1;
}

// A ship whose hull item is not known shows no explosion either, so num2 is read only after the
// null test.
bool shows_explosion(const Ship& ship)
{
    return ship.hull_item != nullptr && ship.hull_item->num2 != mineralHull;
}

// Called once a frame while dying is above 0. Up to a count of 32 it scatters small effects; at 33
// it sets off the final one and clears the counter, which ends the calls. The slot itself stays in
// use.
void explosion_step(Ship& ship)
{
    ++ship.dying;
    if (ship.dying <= explosionSteps - 1) {
        // On average one frame in three. The hull is asked first, so a ship without an explosion
        // uses up no random draws.
        if (shows_explosion(ship) && game_draw15() % 3 == 0) {
            const std::int32_t rx = game_draw15() % 24;
            const std::int32_t ry = game_draw15() % 24;
            add_fx(static_cast<std::int32_t>(ship.px) + rx, static_cast<std::int32_t>(ship.py) + ry, 1);
        }
        return;
    }
    if (ship.chat_age > 90)
        print_string_color("[" + ship.name + "] " + ship.chat_text, chatColour);
    // The selection is dropped only while the options menu is open; a pending target request is
    // cleared by update_ships.
    if (ship.gid == target_id && options_menu != 0) {
        target_id = 0;
        options_menu = 0;
    }
    if (shows_explosion(ship)) {
        add_fx(static_cast<std::int32_t>(ship.px), static_cast<std::int32_t>(ship.py), 2);
        play_sound(explosionSound, ship.x, ship.y);
    }
    ship.dying = 0;
    ship.particle_count = 0;
    ship.particle_kind = 0;
    ship.particle_param = 0;
}

// Places a ship exactly on its pixel target and ends its move.
void snap_to_target(Ship& ship)
{
    // Copies the target exactly, so the equality test in update_ships holds from the next frame
    // on. A target at half-tile 100 lies at pixel 3216, and dividing by 32 gives 100 again.
    ship.px = ship.target_px;
    ship.py = ship.target_py;
    ship.x = static_cast<std::int32_t>(ship.px / 32);
    ship.y = static_cast<std::int32_t>(ship.py / 32);
    ship.nav_x = 0;
    ship.nav_y = 0;
    ship.speed = 0;
    ship.speed_cap = 0;
    ship.boost = 0;
}

// How the last move corrects one axis's speed; a is the direction of travel.
std::int32_t corrected_x(std::int32_t speed, std::int32_t a, std::int32_t dxm)
{
    // dxm is the last reported x minus the shown x. Flying right at speed 10 with a report 2
    // half-tiles ahead gives 12. At angles 0 and 128 the travel is vertical and x stays
    // uncorrected.
    if (a >= 1 && a <= 127)
        return speed + dxm; // ahead adds, behind subtracts
    if (a >= 129 && a <= 255)
        return speed - dxm;
    return speed;
}

std::int32_t corrected_y(std::int32_t speed, std::int32_t a, std::int32_t dym)
{
    // Angles around 0 lead up, toward smaller y, so the sign is turned there. At exactly 64 and
    // 192 the travel is horizontal and y stays uncorrected.
    if (a < 64 || a > 192)
        return speed - dym;
    if (a >= 65 && a <= 191)
        return speed + dym;
    return speed;
}

// One step toward the target: choose the speed cap from the distance, bring the speed nearer to
// it, then advance px and py along the direction tables.
void motion_step(std::int32_t slot, float factor)
{
    Ship& ship = ship_at(slot);
    // Beyond 106 pixels on an axis calc_distance returns a sum and not the true length, but that
    // is far above the braking distance, so the choice below is not affected.
    const std::int32_t d = calc_distance(static_cast<std::int32_t>(ship.px), static_cast<std::int32_t>(ship.py),
                                         static_cast<std::int32_t>(ship.target_px),
                                         static_cast<std::int32_t>(ship.target_py));
    if (d >= brakingDistance) {
        ship.speed_cap = ship.max_speed;
    } else {
        // Each step inside the braking distance also pushes the drift along the line of the move,
        // so the ship sways as it slows down.
        knock_back(slot, ship.prev_x, ship.prev_y, ship.nav_x, ship.nav_y);
        ship.speed_cap = approach_cap(d);
    }
    ship.speed_cap = std::min(ship.speed_cap, ship.max_speed);
    // Speeds up by 1 a step but brakes by halving the gap: from 20 toward a cap of 4 it runs 12,
    // 8, 6, 5, 4.
    if (ship.speed < ship.speed_cap)
        ++ship.speed;
    else if (ship.speed > ship.speed_cap)
        ship.speed = std::max((ship.speed + ship.speed_cap) / 2, 1);

    // A speed of 1 does not move the ship yet, so a start from 0 shows its first movement in the
    // second step.
    if (ship.speed <= 1 || (ship.state & shipStateDestroyed) != 0)
        return;
    // The player's ship advances here only while steering_active is set. Otherwise its target is
    // drawn back to where it stands, and update_ships finds it arrived in the next frame.
    if (slot == playerSlot && steering_active == 0) {
        ship.target_px = ship.px;
        ship.target_py = ship.py;
        ship.speed = 0;
        ship.speed_cap = 0;
        return;
    }
    // The tables have no row for such a speed here, so the step is left out; the speed itself is
    // not changed.
    if (ship.speed > highestSpeedRow) {
        print_text("ERROR,/BUG THIS PLEASE! pvel exceeded MAX_RADIUS");
        return;
    }
    if (ship.angle < 0 || ship.angle > 255) {
        print_text("ERROR,/BUG THIS PLEASE! angle exceeded MAX_ANGLES");
        return;
    }
    // Taken anew from the present position and not from ship.angle, so a ship that has left its
    // line still heads for the target.
    const std::int32_t a =
        angle_index(calc_angle(static_cast<std::int32_t>(ship.px), static_cast<std::int32_t>(ship.py),
                               static_cast<std::int32_t>(ship.target_px), static_cast<std::int32_t>(ship.target_py)));
    std::int32_t sx = ship.speed;
    std::int32_t sy = ship.speed;
    // Other ships are drawn toward the position their last move reported by adjusting each axis
    // separately. The player's own position is not corrected.
    if (slot != playerSlot) {
        sx = corrected_x(sx, a, ship.last_x - ship.x);
        sy = corrected_y(sy, a, ship.last_y - ship.y);
    }
    // The correction can leave the table's range: speed 3 with a correction of -5 gives -2, which
    // becomes 0, so that axis pauses and does not run backwards.
    sx = std::clamp(sx, 0, highestSpeedRow);
    sy = std::clamp(sy, 0, highestSpeedRow);
    // At a factor of 1/33 the ship moves by exactly one table entry; longer frames move it
    // proportionally further.
    ship.px += dir_fx[sx][a] * factor * 33;
    ship.py += dir_fy[sy][a] * factor * 33;
    ship.x = static_cast<std::int32_t>(ship.px / 32);
    ship.y = static_cast<std::int32_t>(ship.py / 32);
}

void heading_turn(Ship& ship)
{
    if ((ship.state & shipStateDestroyed) != 0)
        return;
    // Recomputed from the angle each frame, so a change of angle alone is enough to make the ship
    // turn.
    ship.target_heading = heading_step(ship.angle);
    if (ship.heading == ship.target_heading)
        return;
    const std::int32_t diff = ship.heading - ship.target_heading;
    // Turns one step a frame, the shorter way around the 16 headings. From 15 to 2 the difference
    // is 13, so it counts up through 16 and 1, three steps instead of thirteen.
    if ((diff > 0 && diff <= 8) || diff <= -8)
        --ship.heading;
    else
        ++ship.heading;
    // Headings run from 1 to 16, so 0 and 17 wrap to the other end.
    if (ship.heading == 0)
        ship.heading = 16;
    else if (ship.heading == 17)
        ship.heading = 1;
}

void particle_step(std::int32_t slot)
{
    Ship& ship = ship_at(slot);
    if (ship.particle_count <= 0)
        return;
    const bool wide = ship.particle_kind == 3;
    // Both areas centre on the middle of a 64-pixel picture: kind 3 spreads offsets of -96 to 159
    // around it, the other kinds 8 to 55.
    const std::int32_t span = wide ? 256 : 48;
    const std::int32_t offset = wide ? -96 : 8;
    const std::int32_t rx = game_draw15() % span;
    const std::int32_t ry = game_draw15() % span;
    spawn_particles(static_cast<std::int32_t>(ship.px) + offset + rx, static_cast<std::int32_t>(ship.py) + offset + ry,
                    ship.particle_kind, ship.particle_count, ship.particle_param, slot);
    --ship.particle_count;
    // A count still above 200 after this burst is dropped, so an oversized value gives one burst
    // and no long series.
    if (ship.particle_count < 1 || ship.particle_count > 200)
        ship.particle_count = 0;
}

// --- Cells of the window ---------------------------------------------------------------

bool wall_in(std::int32_t layer, const TouchedCells& c)
{
    // A position can touch two columns and two rows of cells, so all four combinations are tested.
    return is_wall_tile(layer_code(layer, c.x0, c.y0)) || is_wall_tile(layer_code(layer, c.x1, c.y0))
           || is_wall_tile(layer_code(layer, c.x0, c.y1)) || is_wall_tile(layer_code(layer, c.x1, c.y1));
}

// A sector is 256 half-tiles wide, and neighbouring sectors count as near: 0 and 511 pass, 0 and
// 512 do not.
bool same_sector(std::int32_t a, std::int32_t b) { return std::abs((a >> 8) - (b >> 8)) <= 1; }

// A blocking field on the player's layer whose distance from (dx, dy) is
// below its radius plus margin; only fields within one sector of (sx, sy).
bool field_blocks(bool kind20Too, std::int32_t sx, std::int32_t sy, std::int32_t dx, std::int32_t dy,
                  std::int32_t margin)
{
    for (const Field* field = fields; field != nullptr; field = field->next) {
        // Kind 4 blocks in either mode, kind 20 only on request: cell_free asks for it,
        // trace_nav_line does not.
        if (field->kind != 4 && !(kind20Too && field->kind == 20))
            continue;
        if (field->z != ships[playerSlot].z || !same_sector(field->x, sx) || !same_sector(field->y, sy))
            continue;
        // The distance is the larger of the two axes, so the blocked area is a square. A radius of
        // 5 with margin 1 blocks distances 0 to 5.
        if (static_cast<std::int64_t>(field_distance(dx, dy, field)) < static_cast<std::int64_t>(field->radius) + margin)
            return true;
    }
    return false;
}

// The cell test of can_move_to, without its door. Both touched cells must lie
// on the local map: a position on its last row or column touches a cell past
// the layers' end, whose tile would be read outside the array.
bool cell_free(std::int32_t x, std::int32_t y)
{
    const TouchedCells c = touched_cells(x, y);
    if (!inside_window(c.x0, c.y0) || !inside_window(c.x1, c.y1))
        return false;
    // Both layers count here, whereas trace_nav_line looks at the walls of layer 0 only.
    if (wall_in(0, c) || wall_in(1, c))
        return false;
    return !field_blocks(true, x, y, x + 1, y + 1, 1);
}

// Kept apart from cell_free so that a cell can be tested without opening anything.
void open_door_of(std::int32_t x, std::int32_t y)
{
    const TouchedCells c = touched_cells(x, y);
    if (inside_window(c.x0, c.y0) && tile_door_type(layer_code(0, c.x0, c.y0)) != 0)
        open_door(c.x0, c.y0);
}

// Moves the player's ship toward a new navigation target and tells the server.
void move_player_to(std::int32_t nx, std::int32_t ny)
{
    const Ship& player = ships[playerSlot];
    // Comes before the message so that nav_x and nav_y already hold the new target, perhaps
    // shortened by trace_nav_line, when the transition is sent.
    update_ship_move(player.gid, player.x, player.y, player.z, nx, ny, player.max_speed, player.angle);
    out_ship_transition();
}

} // namespace

// --- Distance tables ----------------------------------------------------------------------

namespace {

// The tables hold from the start, so the distance is right before the
// game-state start-up too.
struct DistanceTables {
    // Runs with this source file's static initialisation; its order against the static objects of
    // other source files is not fixed.
    DistanceTables() { init_distance_tables(); }
} distanceTables;

} // namespace

void init_distance_tables()
{
    for (std::size_t i = 0; i < squareTableSize; ++i)
        SQ[i] = static_cast<std::int32_t>(i * i);
    for (std::size_t n = 0; n < rootTableSize; ++n) {
        auto root = static_cast<std::int32_t>(std::sqrt(static_cast<double>(n)));
        // Corrects a floating-point root that came out too high, so that the table holds the root
        // rounded down: 3 for 10.
        while (static_cast<std::size_t>(root) * static_cast<std::size_t>(root) > n)
            --root;
        SQRT[n] = root;
    }
}

std::int32_t calc_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const std::int64_t dx = distance_abs(x0, x1);
    const std::int64_t dy = distance_abs(y0, y1);
    // Up to 106 on both axes the result is the true length rounded down, beyond that the plain
    // sum: (100, 100) gives 141 but (107, 100) gives 207. The tables must therefore reach index
    // 106 and index 22472, twice the square of 106.
    if (dx > 106 || dy > 106)
        return static_cast<std::int32_t>(std::min<std::int64_t>(dx + dy, INT32_MAX));
    return SQRT[SQ[dx] + SQ[dy]];
}

// --- Random draws -----------------------------------------------------------------------------

std::int32_t game_draw15()
{
    // The mask brings a test's number into the range of the real draw, so the remainders taken
    // from it are not negative.
    return drawFunction() ? drawFunction()() & platform::randomDraw15Max : platform::randomDraw15();
}

// An empty function brings the real draw back.
void set_game_draw15_for_testing(std::function<std::int32_t()> draw) { drawFunction() = std::move(draw); }

namespace {
std::function<std::int32_t(std::int32_t, std::int32_t)>& rangeDrawFunction()
{
    static std::function<std::int32_t(std::int32_t, std::int32_t)> draw;
    return draw;
}
} // namespace

std::int32_t game_range_draw(std::int32_t min, std::int32_t max)
{
    // The replacement's result is passed on unchecked, so it has to keep to min and max itself.
    if (rangeDrawFunction())
        return rangeDrawFunction()(min, max);
    return Trellum::randomRange<int>(Trellum::RandomRequest<int>(min, max, 0));
}

void set_game_range_draw_for_testing(std::function<std::int32_t(std::int32_t, std::int32_t)> draw)
{
    rangeDrawFunction() = std::move(draw);
}

// --- Moves ---------------------------------------------------------------------------------------

std::int32_t heading_step(std::int32_t angle)
{
    // Maps 256 angles to 16 headings. Angles 0 to 11 give 1 and 12 gives 2; from 252 on the sum
    // reaches 17, which wraps back to 1.
    const std::int32_t step = ((angle_index(angle) + 4) >> 4) + 1;
    return step > 16 ? 1 : step;
}

void place_on_half_tile(Ship& ship)
{
    // The offsets 20 and 13 stay inside the 32-pixel half-tile, so dividing by 32 gives x and y
    // again: 100 becomes 3220 and then 100.
    ship.px = static_cast<float>(static_cast<std::int64_t>(ship.x) * 32 + 20);
    ship.py = static_cast<float>(static_cast<std::int64_t>(ship.y) * 32 + 13);
}

void set_up_view()
{
    playerTileX = ships[playerSlot].x;
    playerTileY = ships[playerSlot].y;
    update_view_window();
}

// Takes in a move: (x, y) is where the ship is said to be, (nx, ny) where it is going. It finds or
// makes the slot, drops ships that are out of reach, places the ship if needed and sets target and
// speed; update_ships does the flying.
void update_ship_move(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t nx,
                      std::int32_t ny, std::int32_t velocity, std::int32_t angle)
{
    set_current_function("update_ship_move");
    // Refused before the look-up, so a move with a bad target does not create a ship either.
    if (nx < lowestServerTarget || nx > highestServerTarget || ny < lowestServerTarget || ny > highestServerTarget)
        return;
    // Id 0 marks a free slot: no ship can move under it. Looked up, id 0
    // answers the first free slot (before the new-id segment, the player's
    // own), so a move for id 0 moved the player's ship or set up a slot
    // that every later lookup took for free.
    if (id == 0)
        return;
    std::int32_t slot = find_gid(id);
    // With id 0 ruled out, slot 0 here means that the ship is not in the table. A second 0, from
    // add_ship, means it got no slot, and the move is dropped.
    if (slot == 0) {
        slot = add_ship(id, x, y);
        if (slot == 0)
            return;
        ship_at(slot).speed = velocity;
    }
    Ship& ship = ship_at(slot);
    ship.move_tick = ship_clock_ms();
    // Two positions are kept: prev is where the ship was shown before this move, the start of the
    // sway direction in motion_step; last is the reported one, which corrects the speed of other
    // ships.
    ship.prev_x = ship.x;
    ship.prev_y = ship.y;
    ship.last_x = x;
    ship.last_y = y;
    set_current_function("update_ship_move2");

    const Ship& player = ships[playerSlot];
    // Group members stay at any distance (asked last: most moves are near).
    if (slot > playerSlot
        && (z != player.z || distance_abs(x, player.x) > keepRange || distance_abs(y, player.y) > keepRange)
        && !is_group_member(id)) {
        // Also gives back a slot that add_ship made a moment ago. Nothing may use the ship after
        // this, hence the return.
        release_ship(slot);
        return;
    }

    // A ship without a position, or one that jumped, is placed at once.
    // Selected rather than branched on: in a crowd the jumps come as
    // irregularly as the ships.
    const int jumped =
        static_cast<int>(distance_abs(ship.x, x) > jumpRange) | static_cast<int>(distance_abs(ship.y, y) > jumpRange);
    // A position of (0, 0) counts as not set. A gap of 36 half-tiles is still flown; from 37 on
    // the ship is placed.
    const bool placed = (ship.x == 0 && ship.y == 0) || jumped != 0;
    // keep is all ones when the ship stays and zero when it is placed, so the masks let exactly
    // one of the two bit patterns through. The casts need values of 32 bits, which float and int32
    // both are.
    const auto pick = [keep = -static_cast<std::uint32_t>(!placed)](auto now, auto next) {
        using Bits = std::uint32_t;
        const Bits bits = (std::bit_cast<Bits>(now) & keep) | (std::bit_cast<Bits>(next) & ~keep);
        return std::bit_cast<decltype(now)>(bits);
    };
    ship.px = pick(ship.px, static_cast<float>(static_cast<std::int64_t>(x) * 32));
    ship.py = pick(ship.py, static_cast<float>(static_cast<std::int64_t>(y) * 32));
    ship.x = pick(ship.x, x);
    ship.y = pick(ship.y, y);

    // Cleared first, so a ship with no star system near keeps no old dock. The loop does not stop
    // at a match: with several in range the last one in the list counts.
    ship.dock_x = 0;
    ship.dock_y = 0;
    for (const Planet* planet = planets; planet != nullptr; planet = planet->next)
        if (planet->kind == starSystemKind && planet->visible == 1 && distance_abs(planet->x, ship.nav_x) <= dockRange
            && distance_abs(planet->y, ship.nav_y) <= dockRange) {
            ship.dock_x = planet->x + 1;
            ship.dock_y = planet->y + 1;
        }

    // A ship with pvp set that already stands on the target half-tile only turns; its pixel target
    // and speed stay, so it is not pulled to the middle of the half-tile.
    if (ship.pvp != 0 && ship.target_px != 0 && static_cast<std::int32_t>(ship.px / 32) == nx
        && static_cast<std::int32_t>(ship.py / 32) == ny) {
        ship.angle = angle;
        ship.target_heading = heading_step(angle);
        set_current_function("update_ship_move_exit");
        return;
    }

    ship.z = z;
    ship.nav_x = nx;
    ship.nav_y = ny;
    // Adding 16 aims at the middle of the 32-pixel half-tile.
    ship.target_px = static_cast<float>(nx * 32 + 16);
    ship.target_py = static_cast<float>(ny * 32 + 16);
    ship.angle = angle;
    ship.target_heading = heading_step(angle);
    if (slot == playerSlot) {
        trace_nav_line(playerSlot);
        // A changed nav target means the line was cut short. The original point is kept as the
        // wanted one, and update_ships takes it up when the ship reaches the cut.
        if (ship.nav_x != nx || ship.nav_y != ny) {
            ship.wanted_x = nx;
            ship.wanted_y = ny;
        }
    }

    // Values above 128 carry a speed to take on at once: 140 sets speed and cap to 12. From 1 to
    // 128 only the cap is set and motion_step works up to it. Zero or less leaves the cap as it
    // was.
    if (velocity > 128) {
        ship.speed = velocity - 128;
        ship.speed_cap = velocity - 128;
    } else if (velocity >= 1) {
        ship.speed_cap = velocity;
        if (slot > playerSlot)
            ship.max_speed = velocity;
    }
    // The cap is limited to 20 first and the speed to the cap second; in the other order a speed
    // above 20 could remain.
    ship.speed_cap = std::min(ship.speed_cap, highestCap);
    ship.speed = std::max(std::min(ship.speed, ship.speed_cap), 0);
    set_current_function("update_ship_move_exit");
}

// --- The frame ------------------------------------------------------------------------------------

void knock_back(std::int32_t slot, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // Callers outside may pass any slot, and ship_at does not check it.
    if (slot < 0 || static_cast<std::size_t>(slot) >= shipTableSize)
        return;
    Ship& ship = ship_at(slot);
    if ((ship.state & shipStateNoDrift) != 0)
        return;
    // Only the direction between the two points counts, not how far apart they are.
    impulse(ship, calc_angle(x0, y0, x1, y1));
    // A start at (0, 0) marks an idle sway and adds a second impulse, at random in one of two
    // opposite directions.
    if (x0 == 0 && y0 == 0)
        impulse(ship, (game_draw15() & 1) != 0 ? calc_angle(0, 0, -8, -15) : calc_angle(0, 0, 8, 15));
}

void update_ships(float factor)
{
    for (std::size_t index = 0; index < shipTableSize; ++index) {
        Ship& ship = ships[index];
        // Id 0 marks a free slot.
        if (ship.gid == 0)
            continue;
        const auto slot = static_cast<std::int32_t>(index);
        drift_step(ship);
        if (ship.dying > 0) {
            explosion_step(ship);
            if (requested_target_id == ship.gid)
                requested_target_id = 0;
        }

        // Comparing floats for equality works because snap_to_target copies the target's values.
        const bool onTarget = ship.px == ship.target_px && ship.py == ship.target_py;
        // An idle ship gets a nudge in one frame of 50 on average. The draw comes last in the
        // condition, so flying ships use up no random numbers here.
        if ((slot == 0 || onTarget) && (ship.state & shipStateNoDrift) == 0 && game_draw15() % 50 == 0) {
            const std::int32_t r1 = game_draw15() % 31 - 15;
            const std::int32_t r2 = game_draw15() % 31 - 15;
            knock_back(slot, 0, 0, r1, r2);
            knock_back(slot, 0, 0, r1, r2);
        }

        // Slot 0 does not fly: it is put on its target every frame.
        if (slot == 0 || onTarget) {
            snap_to_target(ship);
        } else if (std::fabs(ship.px - ship.target_px) < 4 && std::fabs(ship.py - ship.target_py) < 4) {
            snap_to_target(ship);
            // The ship has reached the end of a leg. Within one half-tile of the wanted point the
            // route is done; otherwise the next leg starts from here. The snap comes first, as it
            // clears the nav target and speed that a new leg sets.
            if (slot == playerSlot && ship.wanted_x > 0 && ship.wanted_y > 0) {
                if (distance_abs(ship.x, ship.wanted_x) <= 1 && distance_abs(ship.y, ship.wanted_y) <= 1) {
                    ship.wanted_x = 0;
                    ship.wanted_y = 0;
                } else {
                    consider_new_path(playerSlot);
                }
            }
        } else {
            motion_step(slot, factor);
            // A boosted ship takes a second full step, so its speed changes twice a frame as well.
            if (ship.boost > 0)
                motion_step(slot, factor);
        }

        heading_turn(ship);
        particle_step(slot);
    }
}

// --- The player's navigation ----------------------------------------------------------------------

std::int32_t field_distance(std::int32_t x, std::int32_t y, const Field* field)
{
    // A missing field or a coordinate of 0 counts as far away, so it does not block unless a
    // radius is enormous.
    if (field == nullptr || x == 0 || y == 0)
        return 9999;
    // The larger of the two axis distances: from (103, 107) to a field at (100, 100) it is 7.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::max(distance_abs(x, field->x), distance_abs(y, field->y)), INT32_MAX));
}

// Walks from the ship toward its nav target and ends the move at the last free point before an
// obstacle. It also sets the ship's angle, so it runs after the new target is stored.
void trace_nav_line(std::int32_t slot)
{
    if (slot != playerSlot)
        return;
    Ship& ship = ships[playerSlot];
    if (ship.x == ship.nav_x && ship.y == ship.nav_y)
        return;
    // While steering, the line follows the direction of the steering point, not that of the nav
    // target.
    const std::int32_t a = angle_index(steering_active != 0
                                           ? calc_heading(ship.x, ship.y, steering_x, steering_y)
                                           : calc_angle(ship.x, ship.y, ship.nav_x, ship.nav_y));
    ship.angle = a;
    // Bounds the walk in case the rounded direction misses the target and the nearness test below
    // does not end it.
    const std::int32_t steps = calc_distance(ship.x, ship.y, ship.nav_x, ship.nav_y);
    const std::int64_t targetX = static_cast<std::int64_t>(ship.nav_x) * 32;
    const std::int64_t targetY = static_cast<std::int64_t>(ship.nav_y) * 32;
    std::int64_t wx = static_cast<std::int64_t>(ship.x) * 32;
    std::int64_t wy = static_cast<std::int64_t>(ship.y) * 32;
    std::int32_t freeX = ship.x;
    std::int32_t freeY = ship.y;
    for (std::int32_t step = 0; step < steps; ++step) {
        wx += 2 * dir_x[traceSpeed][a];
        wy += 2 * dir_y[traceSpeed][a];
        const auto hx = static_cast<std::int32_t>(wx / 32);
        const auto hy = static_cast<std::int32_t>(wy / 32);
        const TouchedCells c = touched_cells(hx, hy);
        // Beyond the local map there are no tiles to test, so the move is left as it is.
        if (!inside_window(c.x0, c.y0))
            return;
        const bool blocked = wall_in(0, c) || field_blocks(false, ship.nav_x, ship.nav_y, hx, hy, 2);
        if (hx < lowestTraceTarget || hx > highestTraceTarget || hy < lowestTraceTarget || hy > highestTraceTarget
            || blocked) {
            // When the very first step is blocked, the free point is still the ship's own place.
            ship.nav_x = freeX;
            ship.nav_y = freeY;
            ship.target_px = static_cast<float>(static_cast<std::int64_t>(freeX) * 32 + 24);
            ship.target_py = static_cast<float>(static_cast<std::int64_t>(freeY) * 32 + 24);
            out_ship_transition();
            return;
        }
        if (tile_door_type(layer_code(0, c.x0, c.y0)) != 0 && inside_window(c.x1, c.y1))
            open_door(c.x1, c.y1);
        freeX = hx;
        freeY = hy;
        if (distance_abs(wx, targetX) <= 32 && distance_abs(wy, targetY) <= 32)
            return;
    }
}

// A successful test has an effect: it opens the door at that place. Use cell_free where only the
// answer is wanted.
std::int32_t can_move_to(std::int32_t x, std::int32_t y)
{
    if (!cell_free(x, y))
        return 0;
    open_door_of(x, y);
    return 1;
}

// Every step of the line is tested, not only its end. Testing only the end
// made every line to a free point "open", even straight through a wall: the
// first branch of consider_new_path always won, the two L-shaped detours
// could never run, and the ship was sent into the wall. A step off the local
// map gives 0 rather than ending the program: the wanted point comes from a
// click or a server move and can lie farther than the local map reaches, so
// a fatal error there closed the client on an ordinary move near the map's
// edge. The doors open only once the whole line is known clear, so a
// refused line leaves no door opened on a way the ship never takes.
std::int32_t open_line_to(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // The end is tested first, which saves walking the line when the goal itself is blocked.
    if (can_move_to(x1, y1) == 0)
        return 0;
    const std::int32_t a = angle_index(calc_angle(x0, y0, x1, y1));
    const std::int32_t steps = calc_distance(x0, y0, x1, y1);
    const std::int64_t targetX = static_cast<std::int64_t>(x1) * 32;
    const std::int64_t targetY = static_cast<std::int64_t>(y1) * 32;
    std::int64_t wx = static_cast<std::int64_t>(x0) * 32;
    std::int64_t wy = static_cast<std::int64_t>(y0) * 32;
    std::vector<std::pair<std::int32_t, std::int32_t>> doorsOnLine;
    for (std::int32_t step = 0; step < steps; ++step) {
        // The same table row and doubling as in trace_nav_line, so both walks advance by equal
        // strides.
        wx += 2 * dir_x[traceSpeed][a];
        wy += 2 * dir_y[traceSpeed][a];
        const auto hx = static_cast<std::int32_t>(wx / 32);
        const auto hy = static_cast<std::int32_t>(wy / 32);
        if (!cell_free(hx, hy))
            return 0;
        // Every free step is noted, with or without a door; open_door_of sorts that out later.
        doorsOnLine.emplace_back(hx, hy);
        if (distance_abs(wx, targetX) <= 32 && distance_abs(wy, targetY) <= 32)
            break;
    }
    for (const auto& [hx, hy] : doorsOnLine)
        open_door_of(hx, hy);
    return 1;
}

void consider_new_path(std::int32_t slot)
{
    if (slot != playerSlot)
        return;
    Ship& ship = ships[playerSlot];
    if (ship.wanted_x < 1 || ship.wanted_y < 1)
        return;
    // Copied first, because move_player_to can change the ship's position and its wanted point
    // while the branches still need the old values.
    const std::int32_t x = ship.x;
    const std::int32_t y = ship.y;
    const std::int32_t wx = ship.wanted_x;
    const std::int32_t wy = ship.wanted_y;
    if (open_line_to(x, y, wx, wy) == 1) {
        set_current_function("consider_new_path1");
        move_player_to(wx, wy);
        // Cleared after the move, since update_ship_move may have stored a wanted point again.
        ship.wanted_x = 0;
        ship.wanted_y = 0;
    } else if (open_line_to(x, y, x, wy) == 1 && open_line_to(x, wy, wx, wy) == 1) {
        set_current_function("consider_new_path2");
        // From (100, 100) to (120, 130) this flies to the corner (100, 130) first. The wanted
        // point stays set, so arriving there leads back here for the second leg.
        move_player_to(x, wy);
    } else if (open_line_to(x, y, wx, y) == 1 && open_line_to(wx, y, wx, wy) == 1) {
        set_current_function("consider_new_path3");
        // The other corner, (120, 100) in that example.
        move_player_to(wx, y);
    } else {
        // No way found: head straight for the point as far as it goes, and clear the wanted point
        // so the search is not repeated on arrival.
        ship.nav_x = wx;
        ship.nav_y = wy;
        trace_nav_line(playerSlot);
        ship.wanted_x = 0;
        ship.wanted_y = 0;
    }
}

void send_turn_on_spot()
{
    Ship& ship = ships[playerSlot];
    const std::int32_t navX = ship.nav_x;
    const std::int32_t navY = ship.nav_y;
    // The message takes the target from the ship, so the ship's own place stands in for the time
    // of the call and the real target is put back afterwards.
    ship.nav_x = ship.x;
    ship.nav_y = ship.y;
    out_ship_transition();
    ship.nav_x = navX;
    ship.nav_y = navY;
}

void steer_to_mouse() { steer_to_mouse(GameScreen::mouseX, GameScreen::mouseY); }

void steer_to_mouse(std::int32_t mouseX, std::int32_t mouseY)
{
    Ship& ship = ships[playerSlot];
    const bool inView =
        mouseX >= 0 && mouseX < GameScreen::screenWidth && mouseY >= 0 && mouseY < GameScreen::playerAreaHeight;
    const std::int32_t sx = GameScreen::playerScreenX;
    const std::int32_t sy = GameScreen::playerScreenY;
    const bool overShip =
        mouseX >= sx && mouseX < sx + shipPictureSize && mouseY >= sy && mouseY < sy + shipPictureSize;
    // Over the ship's own picture the mouse gives no useful direction.
    if (!inView || ship.gid == 0 || overShip)
        return;
    // Steering by hand ends a route that was still waiting for its next leg.
    ship.wanted_x = 0;
    ship.wanted_y = 0;
    // The half-tile under the mouse: 32 pixels each.
    const auto tx = static_cast<std::int32_t>(ship.x + ((static_cast<std::int64_t>(mouseX) - sx) >> 5));
    // The shift rounds down, so one pixel above the ship's corner is already the half-tile before
    // it, -1, where a division would give 0.
    const auto ty = static_cast<std::int32_t>(ship.y + ((static_cast<std::int64_t>(mouseY) - sy) >> 5));

    if (PlayerInput::shiftHeld) {
        if (CVAClient::Gui::capturesKeyboard())
            return;
        // The aim marker beside the ship shows for a moment after this.
        WorldEffectSwitches::lastMouseSteering = tick_clock_ms();
        // The mouse still points at the same half-tile, so nothing has to be set again.
        if (steering_active != 0 && steering_x == tx && steering_y == ty)
            return;
        // With Shift the steering point is stored and motion_step lets the ship fly; without it,
        // the code below only turns the ship.
        steering_active = 1;
        steering_x = tx;
        steering_y = ty;
        PlayerInput::pendingClick = 0;
        return;
    }

    if (tx < lowestMouseTarget || tx > highestMouseTarget || ty < lowestMouseTarget || ty > highestMouseTarget)
        return;
    WorldEffectSwitches::lastMouseSteering = tick_clock_ms();
    ship.angle = angle_index(calc_angle(ship.x, ship.y, tx, ty));
    const std::int32_t step = heading_step(ship.angle);
    // Sends a message only when the heading changes, so small mouse movements within one of the 16
    // directions send nothing.
    if (step != ship.target_heading) {
        ship.target_heading = step;
        send_turn_on_spot();
        if (CVAClient::Settings::client::debug.get())
            print_text("NavStop1");
    }
    // Ends active steering: the target is drawn back to the present position, so the ship stops
    // there.
    if (steering_active != 0) {
        out_pixel_coords();
        ship.target_px = ship.px;
        ship.target_py = ship.py;
        steering_active = 0;
        steering_x = 0;
        steering_y = 0;
        PlayerInput::pendingClick = 0;
    }
}

void goto_place(const char* text)
{
    // The search runs at the first call only, and its result is kept. It is -1 when no row has
    // that class name.
    static const int gotoCommand = [] {
        for (int index = 0; index < CVAClient::ChatFactory::commandCount; ++index)
            if (std::string_view(CVAClient::chatCommandRow(index)->className) == "ChatCommandGoto")
                return index;
        return -1;
    }();
    auto* input = new CVAClient::ChatInput(std::string("$goto ") + (text != nullptr ? text : ""));
    CVAClient::ChatCommand* command = CVAClient::ChatFactory::create(input, gotoCommand);
    // Only when no command was made does the input still belong to this method; otherwise it is
    // left to the command.
    if (command == nullptr) {
        delete input;
        return;
    }
    command->execute();
    // The command is handed over after it has run and is not freed here.
    CVAClient::ChatFactory::add(command);
}

// --- Direct control ----------------------------------------------------------------------------------

void apply_player_velocity(float seconds)
{
    Ship& ship = ships[playerSlot];
    const std::int32_t a = angle_index(ship.angle);
    // A quarter turn further, wrapped around: 224 gives 32.
    const std::int32_t side = (a + 64) % 256;
    float vx = 0;
    float vy = 0;
    const auto row = [](std::int32_t input) {
        // The absolute value is taken in 64 bits, so even the lowest int32 has one, and then
        // limited to the last table row.
        return static_cast<std::size_t>(std::min<std::int64_t>(std::llabs(input), highestSpeedRow));
    };
    const std::int32_t forward = PlayerInput::forward;
    const std::int32_t strafe = PlayerInput::strafe;
    if (forward != 0) {
        const float sign = forward < 0 ? -1.0f : 1.0f;
        vx = sign * dir_fx[row(forward)][a];
        vy = sign * dir_fy[row(forward)][a];
    }
    if (strafe != 0) {
        const float sign = strafe < 0 ? -1.0f : 1.0f;
        // Adds to the forward part without scaling, so moving diagonally is faster than either
        // direction alone.
        vx += sign * dir_fx[row(strafe)][side];
        vy += sign * dir_fy[row(strafe)][side];
    }
    vx *= seconds * 33;
    vy *= seconds * 33;

    const auto freeAt = [](float px, float py) {
        // px and py mark the middle of the ship's half-tile, so 16 is taken off before converting:
        // 3216 gives 100. A free place also has its door opened by this test.
        return can_move_to(static_cast<std::int32_t>((px - 16) / 32), static_cast<std::int32_t>((py - 16) / 32)) == 1;
    };
    // Tries the full movement, then x alone, then y alone, so a ship pushed slantwise against a
    // wall slides along it and does not stop dead.
    if (freeAt(ship.px + vx, ship.py + vy)) {
        ship.px += vx;
        ship.py += vy;
    } else if (freeAt(ship.px + vx, ship.py)) {
        ship.px += vx;
    } else if (freeAt(ship.px, ship.py + vy)) {
        ship.py += vy;
    }
    ship.x = static_cast<std::int32_t>(ship.px / 32);
    ship.y = static_cast<std::int32_t>(ship.py / 32);
}

void move_player_ship(float seconds)
{
    Ship& ship = ships[playerSlot];
    // Leaves the ship to update_ships while there is no input or steering is active; a destroyed
    // ship does not move.
    if ((PlayerInput::forward == 0 && PlayerInput::strafe == 0) || (ship.state & shipStateDestroyed) != 0
        || steering_active != 0)
        return;
    const auto cellX = static_cast<std::int32_t>(ship.px) / 32;
    const auto cellY = static_cast<std::int32_t>(ship.py) / 32;
    apply_player_velocity(seconds);
    // Server and doors are dealt with only when a half-tile border is crossed, not in every frame.
    if (static_cast<std::int32_t>(ship.px) / 32 != cellX || static_cast<std::int32_t>(ship.py) / 32 != cellY) {
        ship.x = static_cast<std::int32_t>(ship.px / 32);
        ship.y = static_cast<std::int32_t>(ship.py / 32);
        // The nav target is the ship's own place, so the message reports where it is and no
        // journey.
        ship.nav_x = ship.x;
        ship.nav_y = ship.y;
        out_ship_transition();
        for (const auto& [hx, hy] : {std::pair{ship.x, ship.y}, std::pair{ship.x + 1, ship.y + 1}}) {
            const TouchedCells c = touched_cells(hx, hy);
            if (inside_window(c.x0, c.y0) && door_state_at(c.x0, c.y0) == 0)
                open_door(c.x0, c.y0);
        }
        // Called with the ship's place as its target, this refreshes the move's bookkeeping, such
        // as dock and last position, and starts no flight.
        update_ship_move(ship.gid, ship.x, ship.y, ship.z, ship.nav_x, ship.nav_y, ship.max_speed, ship.angle);
    }
    // update_ship_move has aimed at the middle of the half-tile. Setting the target to the exact
    // position keeps update_ships from pulling the ship there.
    ship.target_px = ship.px;
    ship.target_py = ship.py;
}
