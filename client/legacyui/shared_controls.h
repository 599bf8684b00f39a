#pragma once
// The older interface's small immediate buttons: a text button and the two
// 15 x 15 zoom buttons. Each answers 1 when the left-click flag
// (Hud::leftClick) is set with the mouse (GameScreen::mouseX/mouseY) in its
// box, and then clears the flag.
//
// Stand-in: the buttons will draw their frames and labels; until the HUD's
// drawing is built they draw nothing. Main thread only.

#include <cstdint>

// The box is 8 x length + 21 wide and 16 high from (x, y); a disabled button
// (enabled 0) or one
// without a text is never clicked.
std::int32_t text_button(std::int32_t x, std::int32_t y, const char* text, std::int32_t enabled);
std::int32_t zoom_out_button(std::int32_t x, std::int32_t y);
std::int32_t zoom_in_button(std::int32_t x, std::int32_t y);
