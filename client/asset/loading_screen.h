#pragma once
// The loading screen's state, kept with the asset loader that reads and
// writes it; the drawing code above shows it.
//
// One switch, on while the loading screen may be drawn: at start-up and for
// each connection attempt; entering an area turns it off. The status line is
// the text the loading screen and the start-up frames show under the title.

#include <string>

inline bool loadingScreen = true;
inline std::string loadingStatusText;
