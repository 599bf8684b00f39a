#pragma once
// The loading screen's state. Header-only and free of other project code, so
// the asset loader below the drawing code can read and write it.
//
// One switch, on while the loading screen may be drawn: at start-up and for
// each connection attempt; entering an area turns it off. The status line is
// the text the loading screen and the start-up frames show under the title.

#include <string>

inline bool loadingScreen = true;
inline std::string loadingStatusText;
