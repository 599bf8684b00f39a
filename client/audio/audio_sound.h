#pragma once
// A short sound effect played from a decoded buffer that belongs to its sound
// asset and outlives the object.

#include "client/audio/audio.h"

#include <SFML/Audio/Sound.hpp>

#include <string>

namespace CVAClient {

class AudioSound : public Audio {
public:
    // A sound without buffer.
    explicit AudioSound(std::string name);
    AudioSound(std::string name, const sf::SoundBuffer& buffer);
    ~AudioSound() override;

    void setBuffer(const sf::SoundBuffer& buffer) { sound_.setBuffer(buffer); }
    // The buffer in use, or null.
    const sf::SoundBuffer* getBuffer() const { return sound_.getBuffer(); }

    void setAttenuation(float attenuation) override;
    float getAttenuation() const override;
    void setMinDistance(float distance) override;
    float getMinDistance() const override;
    void pause() override;
    void setPitch(float pitch) override;
    float getPitch() const override;
    void play() override;
    void setPosition(const sf::Vector3f& position) override;
    void setPosition(float x, float y, float z) override;
    sf::Vector3f getPosition() const override;
    void setRelativeToListener(bool relative) override;
    bool isRelativeToListener() const override;
    void stop() override;
    int getStatus() const override;
    void setVolume(float volume) override;
    float getVolume() const override;

private:
    sf::Sound sound_;
};

} // namespace CVAClient
