#pragma once
// The audio manager: the one place through which the client plays sound. Its
// life here: its objects, their list and its counters; and the mono copy
// that sound assets take of their buffers.

#include <cstddef>
#include <functional>
#include <vector>

namespace sf {
class SoundBuffer;
}

namespace CVAClient {

class Audio {
public:
    // Initialises the manager (start-up form: no objects yet).
    static void initialize();
    // Whether the manager has been initialised.
    static bool isInitialised();
    // Deletes every audio object and the list and resets the counters;
    // nothing when the manager was never initialised.
    static void shutdown();

    // A new one-channel buffer the caller owns: a one-channel source copied;
    // a two-channel source one sample per frame, (left + right) / 2 truncated
    // toward zero; at the source's sample rate. Null and any other channel
    // count give an empty buffer. Works also while the manager is not
    // initialised.
    static sf::SoundBuffer* toMono(const sf::SoundBuffer* buffer);

    // Calls the function with (list, index, object) for every audio object,
    // in list order, until it returns false.
    using ObjectFunction = std::function<bool(std::vector<Audio*>& list, std::size_t index, Audio* object)>;
    static void forEach(const ObjectFunction& function);
    // Whether the music object exists (it plays the background music).
    static bool hasMusic();
    // The volume of sounds, clamped to 0 .. 100, for every playing sound.
    static void setSoundVolume(const float& volume);
    static float soundVolume();
};

// The music volume (0 .. 100) the music objects read.
inline float audioMusicVolume = 100.0f;

// The audio test environments: each reports itself and ends the process.
void runMpg123Test();
void runSynthTest();

} // namespace CVAClient
