#pragma once
// A piece of music streamed from a file.

#include "client/audio/audio.h"

#include <SFML/Audio/Music.hpp>

#include <string>

namespace CVAClient {

class AudioMusic : public Audio {
public:
    // Nothing is opened.
    explicit AudioMusic(std::string name);
    // Opens the path at once. The track number is the file's 1-based
    // position in the music collection, 0 when it is not in the list.
    AudioMusic(std::string name, int trackNumber, const std::string& path);
    ~AudioMusic() override;

    // Nothing when already opened; otherwise stores the path and opens it. A
    // file that cannot be opened leaves a stopped music that never plays.
    void open(const std::string& path);
    bool isOpened() const { return opened_; }
    std::string getPath() const { return path_; }
    int getTrackNumber() const { return trackNumber_; }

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
    std::string path_;
    int trackNumber_ = 0;
    bool opened_ = false;
    sf::Music music_;
};

} // namespace CVAClient
