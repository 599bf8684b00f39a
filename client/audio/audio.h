#pragma once
// The audio manager: the one place through which the client plays sound. Its
// life here: its objects, their list and its counters; and the mono copy
// that sound assets take of their buffers.

#include <functional>
#include <string>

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

    // Plays the named sound asset relative to the listener as an interface
    // sound. Stand-in until the manager plays sounds: it only tells the
    // recorder that tests install.
    static void playSound(const std::string& name, const float& pitch);
    // Receives every playSound call (tests); an empty function removes it.
    static void setPlaySoundRecorder(std::function<void(const std::string& name, float pitch)> recorder);

    // The music and the sound volume, 0..100, applied to everything playing.
    // Until the manager plays music and sounds they only tell the recorder
    // that tests install: ("music", volume) and ("sound", volume).
    static void setMusicVolume(const float& volume);
    static void setSoundVolume(const float& volume);
    // An empty function removes the recorder.
    static void setVolumeRecorder(std::function<void(const std::string& which, float volume)> recorder);
};

// The audio test environments: each reports itself and ends the process.
void runMpg123Test();
void runSynthTest();

} // namespace CVAClient
