#pragma once
// Values the game screen shares with the older interface's widgets. Data
// only, so the widgets write them and the game screen reads them without
// either including the other. The sliding bottom panel's offset lives with
// the window's size values (GameScreen::panelOffset, game_window.h).
//
// Main thread only.

namespace GameScreen {

// The last mouse position in window pixels, written by the widgets' tooltip
// hover test and read by the tooltip drawing and the game screen.
inline int mouseX = 0;
inline int mouseY = 0;

// The in-game menu's slide: the toggle flag and the slide state (0 closed,
// 1 and 2 opening, 3 open, 4 and 5 closing; the alternate tick advances the
// moving states).
inline bool menuSlideFlag = false;
inline int menuSlideState = 0;

// The page keys' scroll requests, towards older and towards newer lines
// (PageUp sets the first and clears the second, PageDown the reverse).
// Nothing reads them: the chat panel scrolls by its own buttons only
// (ChatPanelControls::scrollOffset).
inline int scrollOlderRequest = 0;
inline int scrollNewerRequest = 0;

} // namespace GameScreen
