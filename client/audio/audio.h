#pragma once
// The audio manager: the one place through which the client plays sound. Its
// life here: its objects, their list and its counters; and the mono copy
// that sound assets take of their buffers.
//
// An audio object is one playing sound effect or piece of music; the manager
// owns every object and drives it only through the virtual operations below.

#include <SFML/System/Clock.hpp>
#include <SFML/System/Vector3.hpp>

#include <functional>
#include <string>

namespace sf {
class SoundBuffer;
}

namespace CVAClient {

class Audio {
public:
    // Kinds of audio object.
    static constexpr int kindMusic = 1;
    static constexpr int kindSound = 2;

    // Status codes of getStatus: SFML's stopped, paused and playing, shifted
    // by one; 0 for any other state of the source.
    static constexpr int statusOther = 0;
    static constexpr int statusStopped = 1;
    static constexpr int statusPaused = 2;
    static constexpr int statusPlaying = 3;

    explicit Audio(std::string name);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    virtual ~Audio();

    std::string getName() const { return name_; }
    int getKind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    int getGroup() const { return group_; }
    void setGroup(int group) { group_ = group; }
    // Started at construction: its elapsed time is the object's age.
    sf::Clock& getClock() { return clock_; }
    const sf::Clock& getClock() const { return clock_; }

    virtual void setAttenuation(float attenuation) = 0;
    virtual float getAttenuation() const = 0;
    virtual void setMinDistance(float distance) = 0;
    virtual float getMinDistance() const = 0;
    virtual void pause() = 0;
    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() const = 0;
    virtual void play() = 0;
    virtual void setPosition(const sf::Vector3f& position) = 0;
    virtual void setPosition(float x, float y, float z) = 0;
    virtual sf::Vector3f getPosition() const = 0;
    virtual void setRelativeToListener(bool relative) = 0;
    virtual bool isRelativeToListener() const = 0;
    virtual void stop() = 0;
    virtual int getStatus() const = 0;
    // 0 to 100.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;

    // The status code of an SFML source status (sf::SoundSource::Status).
    static int statusCode(int sourceStatus);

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

private:
    sf::Clock clock_;
    std::string name_;
    int group_ = 0;
    int kind_ = 0;
};

// The audio test environments: each reports itself and ends the process.
void runMpg123Test();
void runSynthTest();

} // namespace CVAClient
