#pragma once
// The audio manager: the one place through which the client plays sound. It
// owns every audio object in 255 fixed slots, places the listener at the
// player every tick, starts ambient sounds at random intervals, keeps
// background music going and deletes what has stopped.
//
// An audio object is one playing sound effect or piece of music; the manager
// owns every object and drives it only through the virtual operations below.
//
// Main thread only. While the manager is not initialised everything that
// plays, creates, deletes or stores does nothing and gives null; only
// initialize, shutdown, the getters, toMono and mixBuffers work then.

#include <SFML/System/Clock.hpp>
#include <SFML/System/Vector3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // Milliseconds since construction on the manager's time source (the one
    // the instance limit reads).
    std::int64_t getAgeMs() const;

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
    // The 1-based track of a music object; 0 for any other object.
    virtual int getTrackNumber() const { return 0; }

    // The status code of an SFML source status (sf::SoundSource::Status).
    static int statusCode(int sourceStatus);

    // The number of slots of the audio list.
    static constexpr unsigned slotCount = 255;

    // Visits a slot: the list, the slot index (which the visitor may move)
    // and the slot's content; returns whether to go on.
    using Visitor = std::function<bool(std::vector<Audio*>&, unsigned&, Audio*&)>;

    // Listener at (0, 0, 3) looking along -z, 255 empty slots, fresh counters,
    // the watch entries and the MP3 reader's registration; nothing when the
    // list exists.
    static void initialize();
    // Whether the manager has been initialised.
    static bool isInitialised();
    // Deletes every audio object and the list, resets the counters and
    // removes the MP3 reader's registration.
    static void shutdown();
    // The listener follows the player; above 1000 ms on the update clock the
    // ambient sound, the background music and the removal of stopped objects.
    static void update();
    // Visits the slots in order; a visitor that moves the index to or past the
    // slot count ends the visit.
    static void forEach(const Visitor& visitor);

    // Clamped to 0..100 (NaN gives 0), stored and applied to every object of
    // the kind.
    static void setSoundVolume(float volume);
    static float getSoundVolume();
    static void setMusicVolume(float volume);
    static float getMusicVolume();

    // A sound object of the asset in the first free slot, not started; null
    // for a missing asset or buffer, a full list or a refused instance limit.
    // Pointers stay valid until the next removal pass.
    static Audio* createSound(const std::string& name);
    // Creates and starts a sound at map tile (x, y), placed at (x, -y, 0).
    static Audio* playSoundAt(std::int32_t x, std::int32_t y, float pitch, bool relative, float size,
                              float attenuation, const std::string& name);
    // A sound centred on the listener.
    static Audio* playSound(const std::string& name, float pitch = 1.0f);
    // An ambient sound near the listener once its delay has passed.
    static void playAmbient();
    // Deletes every stopped object.
    static void removeStopped();

    // Replaces the current music by a new one of the file (not started).
    static Audio* playMusicFile(const std::string& fileName);
    // playMusicFile with the 1-based track of the music list; null for 0 or a
    // number beyond the list.
    static Audio* playMusicTrack(unsigned track);
    // pick true: a random track; pick false: the current music.
    static Audio* playRandomMusic(bool pick);
    // Starts random music when automatic music is on, the music volume is
    // above 0, music is enabled and nothing is current (a paused music is).
    static void keepMusicPlaying();
    static void startMusicFile(const std::string& fileName);
    static void startMusicTrack(unsigned track);
    static void startRandomMusic(bool pick);
    static void stopMusic();
    static void pauseMusic();
    static void setMusicAuto(bool value);
    static bool isMusicAuto();

    // Read access for the watcher, the chat's music command and the options.
    static Audio* getCurrentMusic();
    static unsigned getInstanceCount();
    static const std::vector<Audio*>* getListForTesting();
    // The player position last given to the listener (map tiles).
    static std::int32_t getListenerX();
    static std::int32_t getListenerY();

    // A new one-channel buffer the caller owns: a one-channel source copied;
    // a two-channel source one sample per frame, (left + right) / 2 truncated
    // toward zero; at the source's sample rate. Null and any other channel
    // count give an empty buffer. Works also while the manager is not
    // initialised. The assets read a sound marked mono through the same
    // conversion (monoSoundBuffer, client/asset/asset_audio.h), since they
    // lie below the audio.
    static sf::SoundBuffer* toMono(const sf::SoundBuffer* buffer);
    // A new buffer the caller owns: the two buffers mixed sample by sample in
    // 16 bits; channel count, rate and length each the larger of the two
    // (whole frames only). Empty when either is null.
    static sf::SoundBuffer* mixBuffers(const sf::SoundBuffer* a, const sf::SoundBuffer* b);

private:
    sf::Clock clock_;
    std::string name_;
    int group_ = 0;
    int kind_ = 0;
    std::int64_t born_ = 0;
};

} // namespace CVAClient
