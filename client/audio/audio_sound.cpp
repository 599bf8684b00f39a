#include "client/audio/audio_sound.h"

#include <utility>

namespace CVAClient {

AudioSound::AudioSound(std::string name) : Audio(std::move(name)) { setKind(kindSound); }

AudioSound::AudioSound(std::string name, const sf::SoundBuffer& buffer) : AudioSound(std::move(name))
{
    sound_.setBuffer(buffer);
}

AudioSound::~AudioSound() { sound_.stop(); }

void AudioSound::setAttenuation(float attenuation) { sound_.setAttenuation(attenuation); }
float AudioSound::getAttenuation() const { return sound_.getAttenuation(); }
void AudioSound::setMinDistance(float distance) { sound_.setMinDistance(distance); }
float AudioSound::getMinDistance() const { return sound_.getMinDistance(); }
void AudioSound::pause() { sound_.pause(); }
void AudioSound::setPitch(float pitch) { sound_.setPitch(pitch); }
float AudioSound::getPitch() const { return sound_.getPitch(); }
void AudioSound::play() { sound_.play(); }
void AudioSound::setPosition(const sf::Vector3f& position) { sound_.setPosition(position); }
void AudioSound::setPosition(float x, float y, float z) { sound_.setPosition(x, y, z); }
sf::Vector3f AudioSound::getPosition() const { return sound_.getPosition(); }
void AudioSound::setRelativeToListener(bool relative) { sound_.setRelativeToListener(relative); }
bool AudioSound::isRelativeToListener() const { return sound_.isRelativeToListener(); }
void AudioSound::stop() { sound_.stop(); }
int AudioSound::getStatus() const { return statusCode(sound_.getStatus()); }
void AudioSound::setVolume(float volume) { sound_.setVolume(volume); }
float AudioSound::getVolume() const { return sound_.getVolume(); }

} // namespace CVAClient
