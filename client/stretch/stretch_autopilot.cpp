// The autopilot: once per game tick the player's ship flies one step toward
// the navigation point (a tile chosen on a map, or a place beside a
// followed ship), tells the server each new tile, opens the doors on its way
// and stops on arrival unless it follows a ship.

#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The heading the last travel step flew; -1 when none.
std::int32_t lastHeading = -1;

// How far a followed ship may get from the navigation point before the
// point moves after it, in tiles.
constexpr std::int32_t followSlack = 3;

struct FollowOffset {
    std::int32_t x;
    std::int32_t y;
};

// The place beside a followed ship by its heading class 1..16; even and
// unknown classes give none.
FollowOffset follow_offset(std::int32_t headingClass)
{
    switch (headingClass) {
    case 1: return {0, -3};
    case 3: return {3, -3};
    case 5: return {3, 0};
    case 7: return {3, 3};
    case 9: return {0, 3};
    case 11: return {-3, 3};
    case 13: return {-3, 0};
    case 15: return {-3, -3};
    default: return {0, 0};
    }
}

std::int64_t tile_of(float precise)
{
    if (!std::isfinite(precise))
        return 0;
    return static_cast<std::int64_t>(std::clamp(precise / 32.0f, -2.0e9f, 2.0e9f));
}

// The local door cell of a tile (2 tiles a cell).
std::int32_t door_cell(std::int64_t tile, std::int32_t origin)
{
    return static_cast<std::int32_t>((tile - origin) >> 1);
}

} // namespace

void move_ship_towards_nav_point(float seconds)
{
    if (FrameTrace::call)
        FrameTrace::call("move_ship_towards_nav_point");
    if (navigation_mode < 1 || navigation_x == 0 || navigation_y == 0)
        return;
    steering_active = 0;
    Ship& player = ships[playerSlot];

    if (followed_ship_id != 0) {
        const std::int32_t slot = find_gid(followed_ship_id);
        if (slot > 0) {
            const Ship& followed = ships[static_cast<std::size_t>(slot)];
            if (std::abs(static_cast<std::int64_t>(navigation_x) - followed.x) > followSlack ||
                std::abs(static_cast<std::int64_t>(navigation_y) - followed.y) > followSlack) {
                const FollowOffset offset = follow_offset(followed.heading);
                navigation_x = followed.x + offset.x;
                navigation_y = followed.y + offset.y;
            }
        }
    }

    if (player.x == navigation_x && player.y == navigation_y) {
        player.speed = 0;
        const std::int32_t heading = lastHeading >= 0 ? lastHeading : player.angle;
        player.angle = heading;
        set_current_function("move_ship_towards_nav_point1");
        update_ship_move(player.gid, player.x, player.y, player.z, navigation_x, navigation_y, 0, heading);
        if (followed_ship_id == 0) {
            if (CVAClient::Settings::client::debug.get())
                print_text("NavStop2");
            player.nav_x = navigation_x;
            player.nav_y = navigation_y;
            navigation_mode = 0;
            out_ship_transition();
            out_pixel_coords();
            navigation_x = 0;
            navigation_y = 0;
        }
        lastHeading = -1;
        return;
    }

    const std::int32_t heading = calc_heading(player.x, player.y, navigation_x, navigation_y);
    lastHeading = heading;
    // A speed class the velocity tables do not hold moves nothing, nor does
    // a frame time that is not a number: the speed class comes from the
    // server, and used as it is it would read past the velocity tables; a
    // frame time that is not a number would leave the ship's position one
    // for good.
    if (player.speed < 0 || static_cast<std::size_t>(player.speed) >= directionSpeeds || !std::isfinite(seconds))
        return;
    const float oldX = player.px;
    const float oldY = player.py;
    const float newX = oldX + dir_fx[player.speed][heading] * seconds * 33.0f;
    const float newY = oldY + dir_fy[player.speed][heading] * seconds * 33.0f;
    update_ship_move(player.gid, player.x, player.y, player.z, navigation_x, navigation_y, player.speed,
                     player.angle);
    player.px = newX;
    player.py = newY;

    if (tile_of(newX) != tile_of(oldX) || tile_of(newY) != tile_of(oldY)) {
        const std::int64_t tileX = tile_of(newX);
        const std::int64_t tileY = tile_of(newY);
        player.x = static_cast<std::int32_t>(tileX);
        player.y = static_cast<std::int32_t>(tileY);
        player.nav_x = player.x;
        player.nav_y = player.y;
        out_ship_transition();
        open_door(door_cell(tileX, local_origin_x()), door_cell(tileY, local_origin_y()));
        open_door(door_cell(tileX + 1, local_origin_x()), door_cell(tileY + 1, local_origin_y()));
    }
    set_current_function("move_ship_towards_nav_point2");
}

// Only arrival forgets the last heading in play: a new connection keeps what
// the earlier one left, as the rest of the game state does.
void resetAutopilotForTesting() { lastHeading = -1; }
