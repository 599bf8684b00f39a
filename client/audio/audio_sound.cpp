/*
 * Marks each new sound as kindSound and, when given a buffer, attaches it to the source.
 */
#include "client/audio/audio_sound.h"

#include <utility>

namespace CVAClient {

AudioSound::AudioSound(std::string name) : AudioSource(std::move(name)) { setKind(kindSound); }

AudioSound::AudioSound(std::string name, const sf::SoundBuffer& buffer) : AudioSound(std::move(name))
{
    source_.setBuffer(buffer);
}

} // namespace CVAClient
