#pragma once
// The older in-game windows that the HUD tree does not hold: the error
// popup, locker, shop, quest, the fabrication screens, trade, info,
// portrait, training, paint shop, split, aggro, item tooltip, batch
// progress, item editor and sector map windows. Each is registered with the
// registry's window manager (closed) and under its name; the code that uses
// a window finds it by that name.
//
// Main thread only.

// Builds them into the registry's root and window manager; nothing without
// a registry. Run by build_hud, once per build.
void build_hud_windows();
