#pragma once
// The game state's drawing blink counter: 1 .. 8, advanced once per world
// step by the request tick (update_requests). Values above 4 are the lit half
// of a blink; even values draw the fast-blinking pieces.

#include <cstdint>

inline std::int32_t blinkPhase = 1;
