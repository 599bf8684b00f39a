#pragma once
// The callbacks of the buttons the window set adds to the trade, locker,
// paint shop and map windows, and of the bottom panel's planet option rows.
// Each looks its window up by name when it runs; a missing window skips only
// the steps that need it, and the texts are still sent.
//
// Main thread only.

#include "client/legacyui/gui_window_locker.h"

#include <cstdint>
#include <vector>

inline constexpr std::int32_t lockerPageCount = 20;

// Closes the named older windows in order through their window manager, each
// the way its own Close ends its exchange with the server: the trade tells it
// "/CANCEL", the fabrication's work screens "#CLOSECOMBINE" ("combine" tells
// it even when it stands closed, so a combining the server still holds
// ends), and every exchange window (the locker, the trade, the fabrication
// menu and its screens) puts item_exchange_mode back to 0. A window that
// stands closed tells nothing; one that is not there at all still sends its
// text, as a Close without its window would. Each text goes out at most once
// a call. Other windows (the shop, Train) are only closed. True when one of
// them was open.
bool closeExchangeWindows(const std::vector<const char*>& names);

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
