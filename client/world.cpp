#include "client/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void trace(const char* name)
{
    if (WorldTrace::call)
        WorldTrace::call(name);
}

} // namespace

std::int32_t calc_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y1) - y0);
    if (dx > 106 || dy > 106)
        return static_cast<std::int32_t>(std::min<std::int64_t>(dx + dy, INT32_MAX));
    return static_cast<std::int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

void update_requests()
{
    request_cycle = request_cycle >= 8 ? 1 : request_cycle + 1;
    if (throttle_count > 0)
        --throttle_count;
    trace("update_requests");
}

void emit_field_particles() { trace("emit_field_particles"); }
void update_bolts(float) { trace("update_bolts"); }
void update_missiles(float) { trace("update_missiles"); }
void update_bullets(float) { trace("update_bullets"); }
void show_welcome_once() { trace("show_welcome_once"); }
void mouse_steering() { trace("mouse_steering"); }
void show_planets() { trace("show_planets"); }
void show_input() { trace("show_input"); }
void draw_radar(std::int32_t, std::int32_t) { trace("draw_radar"); }
void move_player_ship(float) { trace("move_player_ship"); }
void update_ships(float) { trace("update_ships"); }
