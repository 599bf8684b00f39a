#pragma once
// The HUD rebuilt for a new game window, and the aggro window's two modes.
// (reset_hud itself is declared with build_hud in client/legacyui/hud.h.)
//
// Main thread only.

// Switches "aggro_window" between following the player's target ("Mode:
// Target") and its own selection ("Mode: Selection"). With open not 0 the
// window is then centred when its centre flag is set, opened and cleared;
// with 0 the server is told ("/AGGRO").
void toggle_aggro_mode(int open);
