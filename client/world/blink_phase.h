#pragma once
// The game state's drawing blink counter: 1 .. 8, advanced once per world
// tick. Blinking highlights read it; tests set it.

#include <cstdint>

inline std::int32_t blinkPhase = 1;
