#pragma once
// The older interface's HUD as the start-up and the connection loop use it:
// building it (the gauges, the experience bar, the Captain's Log and
// changelog windows, the sliding bottom panel with its pages, the radar and
// the scan panel, then the window set), rebuilding it for a new connection
// or screen size, the positions of its list rows.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::size_t hudListRowCount = 30;
// Column and row of each HUD list row.
inline std::array<std::int32_t, hudListRowCount> hud_list_x{};
inline std::array<std::int32_t, hudListRowCount> hud_list_y{};

// The client changelog that the "changelog" window shows.
inline std::string clientChangelogText;

// Builds the HUD tree for the game screen's size and the older windows, and
// registers every widget other code needs under its name; its callers load
// the newer interface's windows first (GuiLoader::Load). A registry left from
// an earlier build is destroyed first, with a warning.
void build_hud();
// Builds the HUD again for a new game window: keeps what the player would
// notice (the panel out, an open item editor, the aggro window's mode, the
// scan beacon, the log window's own text), destroys the tree, builds it and
// fills the new widgets from the game state (client/legacyui/hud_rebuild.cpp).
void reset_hud();
