#pragma once
// Stand-in for the game window's keyboard state that the keyboard flight
// reads, until the window's input handling lands: the forward and strafe
// inputs. The window's input handler writes them; tests set them directly.
// Main thread only.

#include <cstdint>

namespace PlayerInput {
// Forward (positive) or backward, and right (positive) or left strafe; the
// magnitude is a speed.
inline std::int32_t forward = 0;
inline std::int32_t strafe = 0;
} // namespace PlayerInput
