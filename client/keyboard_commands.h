#pragma once
// The game's keyboard commands: the Shift-key command table and the target
// keys (the player's own ship and the group members by their bindings).
//
// Stand-in until the keyboard commands are built: no key does anything yet.
// Main thread only.

#include <cstdint>

// The command of a key with a Shift key held, for every key the game
// screen passes on.
void shift_key_command(std::int32_t key);
// 1 when the key is bound to targeting the player's ship or a group member
// (with shiftHeld only members 11 to 20) and was handled, else 0.
std::int32_t target_key(std::int32_t key, bool shiftHeld);
