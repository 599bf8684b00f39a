#pragma once
// A generated default tone of the provider, played where a sound is missing.

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace CVAClient {

struct DefaultSound {
    // The sound is given the buffer at once; bound stays false.
    explicit DefaultSound(const sf::SoundBuffer& tone);
    // Stops the sound and detaches the buffer when bound; the sound goes
    // before the buffer.
    ~DefaultSound();
    DefaultSound(const DefaultSound&) = delete;
    DefaultSound& operator=(const DefaultSound&) = delete;

    // Clamps to 0..100 and stores it; applied to the sound only while bound.
    void setVolume(float value);
    // Gives the sound the buffer (and sets bound) when it has none, applies
    // volume and pitch and starts it.
    void play();

    sf::SoundBuffer buffer;
    sf::Sound sound;
    bool bound = false;
    float volume = 0.0f;
    static constexpr float pitch = 1.0f;
};

} // namespace CVAClient
