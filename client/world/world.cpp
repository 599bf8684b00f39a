/*
 * Puts the shared world values back to their start state and gives the bullet step its body, which
 * moves nothing and only passes its name to the trace hook.
 */
#include "client/world/world.h"

#include "client/legacyui/hud_items.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void trace_world(const char* name)
{
    // Calling an empty std::function throws std::bad_function_call, so the hook is tested first.
    if (WorldTrace::call)
        WorldTrace::call(name);
}

} // namespace

void reset_world_values_for_testing()
{
    game_in_progress = 0;
    throttle_count = 0;
    request_cycle = 1;
    navigation_mode = 0;
    navigation_x = navigation_y = followed_ship_id = 0;
    // These three count from 1, so zeroing them with the rest would put them outside their range.
    draw_counter_a = draw_counter_b = draw_counter_c = 1;
    for (auto& record : world_countdowns)
        std::fill(std::begin(record), std::end(record), 0);
    slide_states = {};
    mouse_hold_counter = 0;
    area_map_overlay = 0;
    quick_targets = {};
    quick_target_count = 0;
    pending_target_action = pending_target_param1 = pending_target_param2 = 0;
    targeting_mode = 0;
    pending_group_target = 0;
    attack_request_ship = attack_request_delay = 0;
    selectedContainer = selectedPosition = 0;
    hoveredItem = nullptr;
    reset_hud_item_state_for_testing();
    selectedActionName.clear();
    blockingMode = 0;
    label_toggle = 0;
}

void update_bullets(float) { trace_world("update_bullets"); }
