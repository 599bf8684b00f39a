#include "client/audio/audio_music.h"

#include <utility>

namespace CVAClient {

AudioMusic::AudioMusic(std::string name) : Audio(std::move(name)) { setKind(kindMusic); }

AudioMusic::AudioMusic(std::string name, int trackNumber, const std::string& path)
    : Audio(std::move(name)), trackNumber_(trackNumber)
{
    setKind(kindMusic);
    open(path);
}

AudioMusic::~AudioMusic() { music_.stop(); }

void AudioMusic::open(const std::string& path)
{
    if (opened_)
        return;
    path_ = path;
    opened_ = music_.openFromFile(path);
}

void AudioMusic::setAttenuation(float attenuation) { music_.setAttenuation(attenuation); }
float AudioMusic::getAttenuation() const { return music_.getAttenuation(); }
void AudioMusic::setMinDistance(float distance) { music_.setMinDistance(distance); }
float AudioMusic::getMinDistance() const { return music_.getMinDistance(); }
void AudioMusic::pause() { music_.pause(); }
void AudioMusic::setPitch(float pitch) { music_.setPitch(pitch); }
float AudioMusic::getPitch() const { return music_.getPitch(); }

void AudioMusic::play() { music_.play(); }

void AudioMusic::setPosition(const sf::Vector3f& position) { music_.setPosition(position); }
void AudioMusic::setPosition(float x, float y, float z) { music_.setPosition(x, y, z); }
sf::Vector3f AudioMusic::getPosition() const { return music_.getPosition(); }
void AudioMusic::setRelativeToListener(bool relative) { music_.setRelativeToListener(relative); }
bool AudioMusic::isRelativeToListener() const { return music_.isRelativeToListener(); }
void AudioMusic::stop() { music_.stop(); }
int AudioMusic::getStatus() const { return statusCode(music_.getStatus()); }
void AudioMusic::setVolume(float volume) { music_.setVolume(volume); }
float AudioMusic::getVolume() const { return music_.getVolume(); }

} // namespace CVAClient
