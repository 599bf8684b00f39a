#pragma once
// The request tick: once per world step it advances the game screen's slow
// counters, asks the server for what the client lacks (ship types and
// details, ship whereabouts, items, tile definitions, planets, psion
// descriptions, piles), each kind within its own budget, and recomputes which
// ships, planets and piles the player can see. Also the line-of-sight test.
//
// Positions are half-tiles; the cells are those of the area map's window.
// Main thread only.

#include <cstdint>

// Budgets per request tick.
inline constexpr std::int32_t itemRequestBudget = 40;
inline constexpr std::int32_t tileRequestBudget = 30;
inline constexpr std::int32_t planetRequestBudget = 30;

// The game screen's slow counters that the request tick advances.
namespace RequestCounters {
inline std::int32_t phaseA = 0;      // 0..2, advanced when the 1..12 counter wraps
inline std::int32_t phaseB = 0;      // 0..2
inline std::int32_t counter8 = 1;    // 1..8
inline float rotationB = 0.0f;       // +0.125 degrees per tick (starbaseAngle takes +0.25)
inline float rotationC = 360.0f;     // -0.25 degrees per tick
inline std::int32_t pulseA = 61;     // 61..194
inline std::int32_t pulseAStep = 5;
inline std::int32_t pulseB = 194;
inline std::int32_t pulseBStep = -5;
inline std::int32_t tipCountdown = 900;
} // namespace RequestCounters

// The counters back at the start values written beside them.
void reset_request_counters_for_testing();
// The whole tick, once per world step of the game tick.
void update_requests();
// 1 when nothing blocks sight from (x0, y0) to (x1, y1), else 0. Points more
// than 120 apart on either axis are never in sight.
std::int32_t line_of_sight(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
