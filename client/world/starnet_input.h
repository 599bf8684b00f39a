#pragma once
// The older game screen's direct controls: the Shift-letter commands, the
// target keys (the player's own ship and the group members by their
// bindings), the once-per-run welcome texts, the planets of the game view
// with their clicks and option menu, steering by a held mouse button, and
// the chat input line's drawing. The radar is in client/world/starnet_radar.h.
//
// Everything draws through the Canvas (stretch/canvas.h).
// Main thread only.

#include <cstdint>
#include <functional>

struct Planet;

// --- State --------------------------------------------------------------------------

// Set once the welcome texts were shown; never reset, so they show once per
// run.
inline std::int32_t welcome_shown = 0;

// Calls that tests replace; an empty member means the real call.
namespace InputHooks {
// Whether the launcher window is up (Launcher::isRunning).
inline std::function<bool()> launcherRunning;
// Steering toward the mouse (steer_to_mouse).
inline std::function<void()> steerToMouse;
} // namespace InputHooks

// --- Keys -----------------------------------------------------------------------------

// The command of a key (an SFML key code) while a Shift key is held: a chat
// command for most letters, the locker for L and the galaxy map for M.
// Nothing while the launcher or a start-up link command runs.
void shift_key_command(std::int32_t key);
// 1 when the key is bound to targeting the player's ship or a group member
// and was handled, else 0. Without Shift the own ship and members 1 to 10
// are tried, with Shift only members 11 to 20.
std::int32_t target_key(std::int32_t key, bool shiftHeld);
// Targets group member n (1 to 20), or the player's own ship when there is
// no group, n is outside 1..20 or the member slot is empty.
void select_group_member(std::int32_t n);

// --- Game tick and frame ----------------------------------------------------------------

// The welcome (or, with the help tips off, the account safety warning) in
// the game text log, once, a little over 3 seconds after the first entry.
void show_welcome_texts();
// Every visible planet of the planet list at its place in the game view.
void show_planets();
// One planet with its top-left corner at (sx, sy): image, name under the
// mouse, the clicks that select it and open its options, and the selection
// brackets.
void draw_planet(Planet* planet, std::int32_t sx, std::int32_t sy);
// Fills the bottom panel's option lines for the planet and shows them.
void show_planet_options(Planet* planet);
// Steers toward the mouse while a button is held over open space.
void steer_on_mouse_button();
// The chat input line at the bottom of the game view with its blinking
// cursor, scrolled to the 60 bytes before the cursor.
void show_input();
