#pragma once
// The older game screen's keyboard: flying the player's ship with the bound
// flight keys once per game tick, and routing typed characters to the chat
// input line, the split window, the chat opener or Space's targeting.
//
// The flight keys are the key-binding actions 0..7 (Forward, Backward, Left
// and Right, each with an alternate); an action counts as pressed while its
// bound key is held. Keys and focus are read through the window back-end.
//
// Main thread only.

#include <cstdint>

// One game tick of keyboard flight (elapsed: the tick's seconds). Forward
// and Backward raise and lower the speed (PlayerInput::forward); Left and
// Right turn the ship, or, with Shift or the right mouse button held on the
// game screen this frame (Hud::rightHeld, which onButton keeps at 0 while an
// in-game dialog is up), change the side speed (PlayerInput::strafe). Any
// flight key ends the autopilot and forgets the navigation point and the
// followed ship. Both mouse buttons down in the mouse record speed up as
// Forward does, keys or not. Nothing happens
// without the window's focus or while the newer interface holds the
// keyboard; the keys are not read while the chat line is open (or was at
// the end of the previous tick) or while the player's ship has state bit 0x1.
void fly_with_keys(float elapsed);

// Turn the player's ship by trunc(elapsed x 264) steps of the 256-step
// circle, set its picture's heading (1..16) and tell the server: always while
// the ship is on its way to its pixel target, else when the picture's
// heading changed (the message then carries the ship's tile as its
// navigation point, which is restored afterwards).
void turn_right(float elapsed);
void turn_left(float elapsed);

// One typed character from the window's text-entered event. Ignored while an
// older text field or the newer interface has the keyboard, or without the
// window's focus. Codes of 128 or more are logged and taken as a space.
// Space targets the ship ahead (and shows the options of a selected planet)
// while the player has a ship and neither a dialog nor the chat line is
// open; otherwise it hides the planet options. Then, unless a dialog other
// than 26 is open or the game is not running yet: while the chat line is
// open and the split window is not, the character goes to the chat line;
// otherwise Return opens the chat line, or submits the open split window.
void handle_text_entry(std::uint32_t character);

namespace HudKeyboard {
// Whether the chat line was open at the end of the last keyboard-flight
// tick (tests reset it).
inline bool chatWasOpen = false;
} // namespace HudKeyboard
