#pragma once
// The older interface's small immediate-mode controls, shared by the in-game
// windows, the radar and the ship drawing: the text button, the two 15 x 15
// zoom buttons and the status bar under ships. The buttons draw and hit-test
// in one call against the game screen's mouse values (GameScreen::mouseX /
// mouseY, Hud::leftHeld, Hud::leftClick); a click they act on is cleared.
//
// Main thread only.

#include <cstdint>
#include <string>

// A button frame 8 pixels per character plus 6 wide at (x, y) with the text
// centred, white while the mouse lies over an enabled button (x .. x + width
// + 15, y .. y + 16), else near black. Returns 1 in the frame of a left click
// over an enabled button (the click is cleared and sound 10 plays), else 0;
// an empty text draws nothing.
std::int32_t text_button(std::int32_t x, std::int32_t y, const std::string& text, bool enabled);
// 15 x 15 frames of "graphic_frame_small": 12 idle, 13 hovered, 14 held (zoom
// out); 5, 6, 7 (zoom in). Return 1 for a left click on them.
std::int32_t zoom_out_button(std::int32_t x, std::int32_t y);
std::int32_t zoom_in_button(std::int32_t x, std::int32_t y);
// A 46 x 4 bar of "graphic_bar" from (x - 8, y) in the gauge colour of
// value / maximum, over a background darkened by 70; nothing off the drawing
// area (36 pixels of margin), for a maximum below 1 or a value of 0 or less.
void draw_status_bar(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t maximum);
