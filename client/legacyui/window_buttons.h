#pragma once
// The callbacks of the buttons the window set adds to the trade, locker,
// paint shop and map windows, and of the bottom panel's planet option rows.
// Each looks its window up by name when it runs; a missing window skips only
// the steps that need it, and the texts are still sent.
//
// Main thread only.

#include "client/legacyui/gui_window_locker.h"

#include <cstdint>

inline constexpr std::int32_t lockerPageCount = 20;

// Trade Cancel (0) and Accept (1).
void trade_button_clicked(int value);
// Credits: add small (0), add large (1), subtract small (2), subtract large
// (3); Shift and Ctrl, held at the click, pick the amount.
void trade_credits_clicked(int value);
// Locker Cancel (0), Back (1), Next (2), Sort Page (3), Sort All (4).
void locker_button_clicked(int value);
// Portrait Accept (0), " >> " (1, the previous picture), " << " (2, the
// next); nothing without the "portrait" window.
void portrait_button_clicked(int value);
// Paint shop Cancel (0), Accept (1).
void paint_button_clicked(int value);
// The map's Close (the value is not used).
void map_close_clicked(int value);
