#pragma once
// Entering the game: the field start-up that the program's start-up runs
// once, the chat callbacks it installs, the game entry that the server's
// "!LOADDONE!" runs, and the weapon readying that an attack runs first.
// Main thread only.

#include <cstdint>
#include <functional>

// The millisecond tick of the last game entry (0 before the first); the
// welcome texts wait on it.
inline std::uint64_t game_entry_time = 0;
// The millisecond tick at which the game tick's run began (stamped by the entry).
inline std::uint64_t game_start_time = 0;

// The distance tables, the player's slot, the effect table and the text log
// at their start, with a dot of progress per step; then the chat callbacks.
void init_fields();
// The game entry: the Captain's Log line, the own ship selected, the
// standard actions, the channel preferences sent, the version and quick
// reference checks and the in-game broadcast.
void enter_game();
// Entering an area: once the game has been entered and the local map holds
// the player's own ship's area, the world is drawn in place of the title
// screen (the in-progress flag set, the splash switch and the loading
// screen cleared). Nothing before that; calling it again changes nothing. A
// new connection attempt sets all three back.
void note_area_entered();
// With no weapon fitted, moves up to two weapons from the cargo into the
// weapon slots.
void ready_weapons();

// The redraw between the dots of init_fields (default updateFrame); tests
// replace it.
namespace GameEntryHooks {
inline std::function<void(float)> frame;
}
