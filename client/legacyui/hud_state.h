#pragma once
// The in-game HUD as the game tick and the frame reach it: its values, the
// in-game dialog mode and the HUD's per-frame steps. (The widgets it finds by
// name are in the registry; the panels it draws each frame are in
// client/legacyui/hud_panels.h.)
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace Hud {
// Set when the right click lay on a ship in this frame's mouse handling
// (onButton); the frame clears it before and reads it after.
inline std::int32_t mouseTaken = 0;
// The game-cursor switch (1 draws the game cursor; build_hud sets it) and
// the cursor state (0 asks for the plain pointer: onButton sets it each
// frame to 0 while a window of either interface, a hovered widget of the
// newer one or the shown bottom panel lies under the mouse, else 1).
inline std::int32_t gameCursor = 0;
inline std::int32_t cursorState = 0;
// The player's steering offsets (turn and speed), stepped back to 0 by the tick.
inline std::int32_t steerTurn = 0;
inline std::int32_t steerSpeed = 0;
// The radar: the scan beacon switch (1 on; the radar's "Scan" button
// toggles it) and zoom (2 to 4, kept for the whole run).
inline std::int32_t radarSwitch = 0;
inline std::int32_t radarZoom = 4;
// The width of the HUD's side panel. This HUD builds no side panel, so it is
// 0 and the frame draws no second radar beside it: the radar the player
// sees is the HUD's own "radar" window.
inline constexpr std::int32_t sideWidth = 0;
// A notice the HUD shows while positive; Escape sets it back to 0.
inline std::int32_t pendingNotice = 0;

// Every HUD step below reports its name here when set (tests).
inline std::function<void(const char*)> trace;
} // namespace Hud

// Which immediate-mode dialog of the game screen is up (0 none, 1 the
// message dialog, 19 the information list, 23 the help screen, 24 the galaxy
// map; client/legacyui/ingamewindows.h draws them). Any value of 1 or more parks the
// HUD's pointer state.
inline std::int32_t dialogMode = 0;

// The registry's window manager draws its open windows at the screen origin.
void draw_window_manager(float seconds);
// The open windows of the older interface that stand on top of everything
// (the error popup), drawn after the newer interface's windows; and whether
// one of them lies under the point.
void draw_windows_on_top(float seconds);
bool window_on_top_at(int x, int y);
// Whether a shown button of the open older window in front at the point
// lies under it.
bool window_button_at(int x, int y);
