#pragma once
// A short sound effect played from a decoded buffer that belongs to its sound
// asset and outlives the object.

#include "client/audio/audio_source.h"

#include <SFML/Audio/Sound.hpp>

#include <string>

namespace CVAClient {

class AudioSound : public AudioSource<sf::Sound> {
public:
    // A sound without buffer.
    explicit AudioSound(std::string name);
    AudioSound(std::string name, const sf::SoundBuffer& buffer);

    void setBuffer(const sf::SoundBuffer& buffer) { source_.setBuffer(buffer); }
    // The buffer in use, or null.
    const sf::SoundBuffer* getBuffer() const { return source_.getBuffer(); }
};

} // namespace CVAClient
