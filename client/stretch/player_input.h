#pragma once
// The game window's input state that the keyboard flight, the mouse
// steering, the planet clicks and the radar read: the forward and strafe
// inputs, the Shift keys, the pending-click state, the ship-hover flag and
// the double-click counter (whether the newer interface holds the keyboard
// is CVAClient::Gui::capturesKeyboard).
// The window's input handler writes them; tests set them directly. The
// other input values live where their writers keep them: the mouse position
// (GameScreen::mouseX/mouseY, client/stretch/screen_shared.h), the
// left-click and right-click flags and the buttons' held state (Hud,
// client/legacyui/hud_input.h), the held-click counter (mouse_hold_counter,
// client/world/world.h) and the game view (GameScreen, client/stretch/game_window.h:
// left edge 0, width screenWidth, bottom playerAreaHeight; the player's
// picture at playerScreenX/playerScreenY).
// Main thread only.

#include "client/legacyui/hud_state.h"

#include <cstdint>

namespace PlayerInput {
// The player ship's speed, forward (positive) or backward, and its side
// speed, right (positive) or left; the magnitude is a speed. They are the
// HUD's two steering offsets: the keyboard flight raises and lowers them and
// the alternate game tick steps them back to 0.
inline std::int32_t& forward = Hud::steerSpeed;
inline std::int32_t& strafe = Hud::steerTurn;
// True while the left or the right Shift key is held.
inline bool shiftHeld = false;
// The game screen's pending click (0 none).
inline std::int32_t pendingClick = 0;
// 1 while the mouse is over a ship in the game view.
inline std::int32_t shipHover = 0;
// Raised by each handled click on a planet (16 >> speed class) or a pile (20
// >> speed class) and lowered by one each frame; a click on the selected
// planet or pile while it is above 0 is a quick second click.
inline std::int32_t doubleClickCounter = 0;
} // namespace PlayerInput
