#pragma once
// The HUD's pointer state and immediate-mode controls, shared by the HUD and
// the in-game dialogs: the legacy pointer state with its parked copies, the
// current target record, the portrait number and its click callback, the bar
// line and the text button.
//
// The game screen's mouse handling (onButton, hud_input.h) parks the button
// values here while an in-game dialog is up; a dialog copies them into the
// live values while it draws. Main thread only.

#include <cstdint>
#include <string>

namespace HudPointer {
// The live pointer state: window pixels, buttons held (0/1), and 1 in the
// frame of a click.
inline std::int32_t mouseX = 0;
inline std::int32_t mouseY = 0;
inline std::int32_t leftDown = 0;
inline std::int32_t rightDown = 0;
inline std::int32_t leftClick = 0;
inline std::int32_t rightClick = 0;
// The parked copies: the button values are moved here while an in-game
// dialog is up (dialogMode >= 1) and cleared otherwise; nothing writes the
// parked position yet.
inline std::int32_t parkedX = 0;
inline std::int32_t parkedY = 0;
inline std::int32_t parkedLeftDown = 0;
inline std::int32_t parkedRightDown = 0;
inline std::int32_t parkedLeftClick = 0;
inline std::int32_t parkedRightClick = 0;

// Copies the parked values into the live ones.
void restoreParked();
// Clears all six live values.
void clearLive();
} // namespace HudPointer

namespace Hud {
// The name of the current target record; null without a target.
inline const std::string* currentTargetName = nullptr;
// The player's portrait number (1 .. 21) that the portrait image watches.
inline std::int32_t portrait_number = 1;
// The portrait's click callback; null until the HUD sets one.
inline void (*portraitClick)(int value) = nullptr;
} // namespace Hud

// A bar of 16-pixel tiles of the "graphic_frame_small" sheet at row y from x
// to x + width: middles, a left and a right end. Lit (frames 2, 1, 3) while
// interactive and not pressed, else the pressed frames 29, 28, 30.
void drawBarLine(int x, int y, int width, bool interactive);

// An immediate-mode button at (x, y): a bar 8 pixels per character plus 6
// wide with the label centred, white while the pointer is over an enabled
// button, else near black. Returns 1 in the frame of a left click over an
// enabled button (the click is cleared and sound 10 plays), else 0; an empty
// label draws nothing.
int text_button(int x, int y, const std::string& text, bool enabled);
