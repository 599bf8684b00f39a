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

void update_bolts(float) { trace("update_bolts"); }
void update_missiles(float) { trace("update_missiles"); }
void update_bullets(float) { trace("update_bullets"); }
void show_welcome_once() { trace("show_welcome_once"); }
void mouse_steering() { trace("mouse_steering"); }
void show_planets() { trace("show_planets"); }
void show_input() { trace("show_input"); }
void draw_radar(std::int32_t, std::int32_t) { trace("draw_radar"); }
