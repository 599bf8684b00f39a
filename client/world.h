#pragma once
// World values the game tick reads and steps.

#include <cstdint>

// Set on entering an area, cleared by each new connection attempt.
inline std::int32_t game_in_progress = 0;
// Set by the server's "#WAIT#" while the throttle count is positive.
inline std::int32_t go_pending = 0;
// Outstanding requests; each request-queue step lowers it by one.
inline std::int32_t throttle_count = 0;
// 0 free flight, 1 autopilot toward the navigation point.
inline std::int32_t navigation_mode = 0;
// While positive the pile moves are refused; the game tick lowers it.
inline std::int32_t pile_move_cooldown = 0;
// Drawing animation counters, 1..32.
inline std::int32_t draw_counter_a = 1;
inline std::int32_t draw_counter_b = 1;
inline std::int32_t draw_counter_c = 1;
