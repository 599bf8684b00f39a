#pragma once
// Stand-in for the game's sound effects call until the audio manager plays
// them: play_sound accepts the call and does nothing, except tell the
// recorder that tests install.

#include <cstdint>
#include <functional>

// Plays sound effect id at the half-tile position (x, y); 0 for either means
// no position.
void play_sound(std::int32_t id, std::int32_t x, std::int32_t y);

// Receives every play_sound call (tests); an empty function removes it.
void set_play_sound_recorder(std::function<void(std::int32_t id, std::int32_t x, std::int32_t y)> recorder);

// Builds the table from sound effect names to sound assets. No sound asset
// plays yet, so the table stays empty.
void init_sounds();
