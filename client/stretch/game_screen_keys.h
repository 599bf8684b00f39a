#pragma once
// The game screen's own key handling, run for every window event the newer
// interface did not take: the screenshot key, the chat line's cursor keys, history
// recall and paste, the chat height and bottom panel keys, the information
// overlay on Alt, the targeting keys (Backspace, T, and Space through the
// HUD's text entry) and Escape, which cancels dialogs, targets and the chat
// line and closes the trading windows. Keys the screen does not use go to
// the game's key commands.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace sf {
class Event;
}

// The game screen's handling of a window event: the mouse sample, the
// screenshot key, a resize, the screen's keys, then the older interface's
// widgets. The connection loop's WindowProc runs it.
void handle_window_event(sf::Event& event, float seconds);

// One game tick with no time passed, for waits that keep the game alive.
void update_game_idle();

// Makes the ship the current target: the target and requested target ids
// become shipId, the pending target action and its parameters are cleared,
// and the target message is sent.
void target_ship(std::int32_t shipId);

// Space's targeting: looks ahead of the player's ship, 14 steps of 32 pixels
// along its heading, for the first ship (stations aside) within 64 pixels
// of a step. A new ship becomes the target; the current target, hit again,
// is mined or asked to be attacked; nothing ahead clears the target.
void target_ahead();

namespace GameScreenKeys {

// What the key handling calls outside the game screen. An empty member
// means the real call; tests install recorders.
struct Calls {
    std::function<void(const char*)> chatExecute;                   // chatExecute
    std::function<void(std::int32_t)> keyCommand;                   // shift_key_command
    std::function<std::int32_t(std::int32_t, bool)> selectGroupKey; // target_key
    std::function<void()> recreateWindow;                           // recreate_window
    // Whether Print Screen is held (platform::isPrintScreenDown).
    std::function<bool()> printScreenDown;
    // Whether the newer interface holds the keyboard (Gui::capturesKeyboard,
    // and for keys newerInterfaceOwnsKey).
    std::function<bool()> newerInterfaceCaptures;
};

inline Calls calls;

// Whether a key (Gui::keyOwner's numbering) is the newer interface's: a
// modal window or the window that holds the keys has it, so the game
// screen leaves it alone.
bool newerInterfaceOwnsKey(int key);

} // namespace GameScreenKeys
