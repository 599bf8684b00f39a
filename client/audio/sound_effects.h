#pragma once
// The numbered sound effects of the older game code: network handlers,
// weapons, doors, the game screen and the HUD ask for a sound by a small
// number and a map position (tiles), or for the sound of a mob by its hull.
// This module turns those requests into named, positioned sounds of the
// audio manager, and defines at start-up the sound assets and the music
// asset they play from.
//
// Main thread only.

#include <cstdint>

namespace sf {
class SoundSource;
}

struct ItemStructure;

// 0 until init_sounds has made the definitions, 1 afterwards; effects play
// only while it is set (the weapon code reads it too).
inline std::int32_t game_sounds = 0;

// Defines the 40 sound assets and the "music" asset, queueing each in the
// asset provider when one exists, and sets game_sounds.
void init_sounds();

// Plays effect number n at map tile (x, y); 0 for x or y means "no place",
// which no distance rule refuses.
void play_sound(std::int32_t n, std::int32_t x, std::int32_t y);

// Plays the mob effect of a ship from its hull item; nothing without one.
// The variation (0..7) raises the pitch. Defined beside the item records
// (client/mob_sound.cpp).
void play_mob_sound(std::int32_t x, std::int32_t y, const ItemStructure* hull, std::int32_t variation);

// The mob effect number of a hull style (num2) and image (num3), with the
// number of hulls in the hull image set; 0 for none.
std::int32_t mob_effect_number(std::int32_t style, std::int32_t image, std::int32_t hullCount);

// play_mobfx of the mob effect of that hull style and image.
void play_mob_hull_sound(std::int32_t x, std::int32_t y, std::int32_t style, std::int32_t image,
                         std::int32_t variation);

// "sound_mobfx<e>" at (x, y), pitch variation / 10 + 0.8.
void play_mobfx(std::int32_t x, std::int32_t y, std::int32_t effect, std::int32_t variation);

// Sets the source's volume clamped to 0..100.
void setSourceVolume(sf::SoundSource& source, float volume);

// Gives the audio manager the player's position; start-up calls it before
// Audio::initialize (client/mob_sound.cpp).
void install_audio_hooks();
