#pragma once
// Stand-in for entering the game: the weapon readying that an attack runs
// first. The game entry replaces this file.

// Moves up to two weapons from the cargo into empty weapon slots; nothing yet.
void ready_weapons();
