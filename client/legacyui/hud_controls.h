#pragma once
// The HUD's pointer state shared with the in-game dialogs, the portrait
// number and its click callback, and the bar line of the immediate-mode
// buttons (the buttons themselves: shared_controls.h). The HUD keeps no
// current target record: the cloak gauge shows its percentage alone.
//
// The live pointer values are the game screen's mouse values
// (GameScreen::mouseX/mouseY, Hud::leftHeld, Hud::rightHeld, Hud::leftClick,
// Hud::rightClick). The game screen's mouse handling (onButton, hud_input.h)
// parks the button values here, with a copy of the position, while an in-game
// dialog is up; a dialog copies them back into the live values while it draws.
// Main thread only.

#include <cstdint>
#include <string>

namespace HudPointer {
// The parked copies: the button values are moved here while an in-game
// dialog is up (dialogMode >= 1) and cleared otherwise; the position is
// copied.
inline std::int32_t parkedX = 0;
inline std::int32_t parkedY = 0;
inline std::int32_t parkedLeftDown = 0;
inline std::int32_t parkedRightDown = 0;
inline std::int32_t parkedLeftClick = 0;
inline std::int32_t parkedRightClick = 0;

// Copies the parked values into the live ones.
void restoreParked();
// Clears all six live values (position and buttons).
void clearLive();
} // namespace HudPointer

namespace Hud {
// The player's portrait number (1 .. 21) that the portrait image watches.
inline std::int32_t portrait_number = 1;
// The portrait's click callback; null until the HUD sets one.
inline void (*portraitClick)(int value) = nullptr;
} // namespace Hud

// A bar of 16-pixel tiles of the "graphic_frame_small" sheet at row y from x
// to x + width: middles, a left and a right end. Lit (frames 2, 1, 3) while
// interactive and not pressed (the left button held over it), else the
// pressed frames 29, 28, 30.
void drawBarLine(int x, int y, int width, bool interactive);
