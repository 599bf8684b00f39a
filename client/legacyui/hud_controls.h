#pragma once
// The HUD's portrait number and the portrait's click callback.
//
// Stand-in for the HUD's pointer state and immediate-mode controls until
// they are built. Main thread only.

#include <cstdint>

namespace Hud {
// The player's portrait number (1 .. 21) that the portrait image watches.
inline std::int32_t portrait_number = 1;
// The portrait's click callback; null until the HUD sets one.
inline void (*portraitClick)(int value) = nullptr;
} // namespace Hud
