#pragma once
// The HUD's input as the game screen's event handler feeds it: the mouse
// state the older widgets act on, refreshed for every window event. (Typed
// characters: client/legacyui/hud_keyboard.h.)
//
// Stand-in for the HUD's input code: the mouse sampling does the least the
// game screen relies on. Main thread only.

#include "client/legacyui/gui_widget.h"

#include <cstdint>

namespace sf {
class Event;
}

namespace Hud {
// The mouse state the older widgets get with their update.
inline CVClient::GuiMouseState mouseState;
// Set by every sample; a left or right release sets its click flag.
inline std::int32_t mouseSampled = 0;
inline std::int32_t leftClick = 0;
inline std::int32_t rightClick = 0;
} // namespace Hud

// Refreshes Hud::mouseState for a window event: the position in the game
// window, the wheel delta of a wheel event (else 0), the held state of both
// buttons, and their edges (1 pressed since the last sample, 2 released, 3
// still held; unchanged while a button stays up). Position and buttons are
// read through the window back-end.
void sample_mouse_state(const sf::Event& event);
