#pragma once
// What the network handlers and the game entry reach of the older in-game
// windows besides the in-game windows module (client/ingamewindows.h): the
// Captain's Log notice, the bottom panel's show and the portrait.
//
// Stand-in: those windows will show the notice, the panel and the portrait;
// until they are built each keeps the values it is given, so the handlers'
// effects can be seen, and nothing is drawn. Main thread only.

#include "client/legacyui/ingamewindows.h"

#include <cstdint>
#include <string>

// Counted down by the HUD while the log's button blinks.
inline std::int32_t captain_log_notice = 0;

// --- Bottom panel -------------------------------------------------------------------

inline bool bottom_panel_shown = false;
void show_bottom_panel(bool show);

// How often the "portrait" window was opened.
inline std::int32_t portrait_window_opened = 0;
