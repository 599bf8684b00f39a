#pragma once
// The HUD's input as the game screen feeds it: the mouse record the older
// widgets act on, refreshed for every window event; the game screen's mouse
// values, made from that record once per frame by onButton, which also
// advances item drags, targets ships with the right button, selects a ship
// with the left button and opens the chat panel's item links. (Typed
// characters: client/legacyui/hud_keyboard.h.)
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <cstdint>
#include <functional>

namespace sf {
class Event;
}

struct ItemStructure;

namespace Hud {
// The mouse record the older widgets get with their update. Its click
// states: 0 idle, 1 pressed, 3 held, 2 released; a widget that uses a press
// or a release sets the state back to 0. onButton keeps each button's click
// state of the end of the frame in leftHeldBefore/rightHeldBefore.
inline CVClient::GuiMouseState mouseState;
// Set by every mouse record update (the frame code reads it).
inline std::int32_t mouseSampled = 0;

// The game screen's mouse values for this frame (the position is
// GameScreen::mouseX/mouseY): 1 while a button is held, and 1 during the one
// frame in which a press and release of that button completed. A control
// that acts on a click clears it.
inline std::int32_t leftHeld = 0;
inline std::int32_t rightHeld = 0;
inline std::int32_t leftClick = 0;
inline std::int32_t rightClick = 0;
// 1 once something in this frame's mouse handling used the left click.
inline std::int32_t clickUsed = 0;
// Frames a second press still counts as a double press (the action list
// and the pile drawing set it); onButton counts it down while no left click
// is pending.
inline std::int32_t clickDelay = 0;
} // namespace Hud

// For every window event: the position in the game window, the wheel delta
// of a wheel event (else 0), the held state of both buttons and their click
// states (1 pressed since the last update, 2 released, which also sets the
// game screen's click flag, 3 still held; unchanged while a button stays
// up). Position and buttons are read through the window back-end.
void update_mouse_event_state(const sf::Event& event);

// The game screen's mouse handling, once per frame while the window has the
// input focus, before the world is drawn. Stops at once while the newer
// interface has the mouse over one of its widgets, and after the mouse
// values are made while the player's ship has state bit 0 set.
void onButton();

// The mouse lies strictly inside the map view.
bool mouse_in_map_view(std::int32_t mx, std::int32_t my);
// The mouse lies over the fully shown bottom panel: within 512 pixels of the
// screen's centre and below its top.
bool mouse_over_shown_panel(std::int32_t mx, std::int32_t my);

// What onButton calls outside the HUD. An empty member means the real call;
// tests install recorders.
namespace HudMouseCalls {
inline std::function<void(std::int32_t, std::int32_t)> steerToMouse;   // steer_to_mouse
// play_mob_sound (tile x, tile y, hull, variation).
inline std::function<void(std::int32_t, std::int32_t, const ItemStructure*, std::int32_t)> playMobSound;
// The millisecond clock of the detail requests (tick_clock_ms).
inline std::function<std::uint64_t()> nowMs;
} // namespace HudMouseCalls
