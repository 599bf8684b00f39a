/*
 * Lets a caller that holds an Audio steer a sound effect and a streamed music alike, by forwarding
 * each control to the held source. Source needs no particular base class, but must offer these
 * methods under the same names. A derived class overrides a control to put a condition before it,
 * as AudioMusic does with play.
 */
#pragma once
// The part the sound and the music objects share: every control of the audio
// object goes straight to the library's sound source the object holds.

#include "client/audio/audio.h"

#include <SFML/System/Vector3.hpp>

#include <string>
#include <utility>

namespace CVAClient {

template <typename Source>
class AudioSource : public Audio {
public:
    explicit AudioSource(std::string name) : Audio(std::move(name)) {}
    // The members of the derived class are already gone here, so whatever the source reads while
    // it stops must live in a base constructed earlier, as with MusicFileHolder.
    ~AudioSource() override { source_.stop(); }

    void setAttenuation(float attenuation) override { source_.setAttenuation(attenuation); }
    float getAttenuation() const override { return source_.getAttenuation(); }
    void setMinDistance(float distance) override { source_.setMinDistance(distance); }
    float getMinDistance() const override { return source_.getMinDistance(); }
    void pause() override { source_.pause(); }
    void setPitch(float pitch) override { source_.setPitch(pitch); }
    float getPitch() const override { return source_.getPitch(); }
    void play() override { source_.play(); }
    void setPosition(const sf::Vector3f& position) override { source_.setPosition(position); }
    void setPosition(float x, float y, float z) override { source_.setPosition(x, y, z); }
    sf::Vector3f getPosition() const override { return source_.getPosition(); }
    void setRelativeToListener(bool relative) override { source_.setRelativeToListener(relative); }
    bool isRelativeToListener() const override { return source_.isRelativeToListener(); }
    void stop() override { source_.stop(); }
    int getStatus() const override { return statusCode(source_.getStatus()); }
    void setVolume(float volume) override { source_.setVolume(volume); }
    float getVolume() const override { return source_.getVolume(); }

protected:
    Source source_;
};

} // namespace CVAClient
