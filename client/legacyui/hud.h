#pragma once
// The older interface's HUD as the start-up and the connection loop use it:
// building it, rebuilding it for a new connection or screen size, the
// positions of its list rows and the Captain's Log. Its panels grow here.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

inline constexpr std::size_t hudListRowCount = 30;
// Column and row of each HUD list row.
inline std::array<std::int32_t, hudListRowCount> hud_list_x{};
inline std::array<std::int32_t, hudListRowCount> hud_list_y{};

// The Captain's Log, newest line first.
inline std::deque<std::string> captain_log;

// Builds the HUD and the older windows, then loads the newer interface.
void build_hud();
// Rebuilds the HUD for a new connection or screen size.
void reset_hud();
// Prepends the text, stamped with the local time ("[hh:mm:ss] "); an empty
// text is ignored.
void add_captain_log(const std::string& text);
