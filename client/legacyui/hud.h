#pragma once
// The older interface's HUD as the start-up and the connection loop use it:
// building it, rebuilding it for a new connection or screen size, the
// positions of its list rows. Its panels grow here.
//
// Main thread only.

#include <array>
#include <cstdint>

inline constexpr std::size_t hudListRowCount = 30;
// Column and row of each HUD list row.
inline std::array<std::int32_t, hudListRowCount> hud_list_x{};
inline std::array<std::int32_t, hudListRowCount> hud_list_y{};

// Builds the HUD and the older windows, then loads the newer interface.
void build_hud();
// Rebuilds the HUD for a new connection or screen size.
void reset_hud();
