#pragma once
// Stand-in for the game window's input state that the movement reads, until
// the window's input handling lands: the keyboard's forward and strafe
// inputs, the mouse, the Shift keys and the pending click. The window's
// input handler writes them; tests set them directly. Main thread only.

#include <cstdint>

namespace PlayerInput {
// Forward (positive) or backward, and right (positive) or left strafe.
inline std::int32_t forward = 0;
inline std::int32_t strafe = 0;
// The mouse position in window pixels.
inline std::int32_t mouseX = 0;
inline std::int32_t mouseY = 0;
inline bool leftShift = false;
inline bool rightShift = false;
// A click waiting for the game screen.
inline std::int32_t pendingClick = 0;
// Set while the newer interface holds the keyboard.
inline bool guiHoldsKeyboard = false;
} // namespace PlayerInput
