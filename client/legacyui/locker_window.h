#pragma once
// The locker window's values that the game screen's keys read. The window
// itself (gui_window_locker.h) is registered as "locker_window" and found by
// name. Main thread only.

#include <cstdint>

// The locker page the window shows (0 to 19); the locker requests ask the
// server for it, and the window set's page buttons turn it. Kept across HUD
// rebuilds.
inline std::int32_t locker_page = 0;
