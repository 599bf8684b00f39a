#pragma once
// Stand-in for the game window's input state that the keyboard flight and
// the mouse steering read, until the window's input handling lands: the
// forward and strafe inputs, the Shift keys, the pending-click state and
// whether the newer interface holds the keyboard. The window's input handler
// writes them; tests set them directly. The mouse position is
// GameScreen::mouseX/mouseY (client/stretch/screen_shared.h).
// Main thread only.

#include <cstdint>
#include <functional>

namespace PlayerInput {
// Forward (positive) or backward, and right (positive) or left strafe; the
// magnitude is a speed.
inline std::int32_t forward = 0;
inline std::int32_t strafe = 0;
// True while the left or the right Shift key is held.
inline bool shiftHeld = false;
// The game screen's pending click (0 none).
inline std::int32_t pendingClick = 0;
// True while the newer interface holds the keyboard; the interface installs
// it, and without it the keyboard belongs to the game screen.
inline std::function<bool()> interfaceHoldsKeyboard;
} // namespace PlayerInput
