// The audio manager's static operations over its global state.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sound_header.h"
#include "client/audio/audio.h"
#include "client/audio/audio_hooks.h"
#include "client/audio/audio_music.h"
#include "client/config/audio_switches.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace CVAClient {

namespace {

// --- Manager state (main thread only) -------------------------------------------------

// Absent until initialised.
std::unique_ptr<std::vector<Audio*>> audioList;
// The music placed last; not owned.
Audio* currentMusic = nullptr;
float soundVolume = 0.0f;
float audioMusicVolume = 0.0f;
bool musicAuto = true;
// Start stamps of the ambient and the update clock (AudioHooks::nowMs).
std::int64_t ambientStart = AudioHooks::nowMs();
std::int64_t updateStart = ambientStart;

// The values the watcher shows, under these labels.
std::int32_t ambientClock = 0;   // "Ambient clock"
std::int32_t ambientDelay = 0;   // "Ambient delay"
std::int32_t callerX = 0;        // "Caller X"
std::int32_t callerY = 0;        // "Caller Y"
unsigned instancesMax = 0;       // "Instances (max)"
unsigned instancesNow = 0;       // "Instances (now)"
unsigned instancesPeak = 0;      // "Instances (peak)"
std::int32_t listenerX = 0;      // "Listener X"
std::int32_t listenerY = 0;      // "Listener Y"
std::string soundLast;           // "Sound last"
std::int32_t updateClock = 0;    // "Update clock"

constexpr std::int32_t firstAmbientDelay = 120000;
constexpr int ambientDelayMin = 120000;
constexpr int ambientDelayMax = 300000;
constexpr std::int64_t updateStep = 1000;
// A sound with an instance limit never starts twice within this time.
constexpr std::int64_t repeatGuardMs = 10;

// Whether the sound library opened an audio device at initialisation.
bool deviceOpened = true;

// Without a device the library still made music streams: each one's thread
// failed every call without pause, spun at nearly a whole core and wrote
// its errors to the library's log at about 200 MB per 30 seconds. So the
// device is looked at once: a resource of the library makes it open its
// device, which leaves an OpenAL context current when it succeeded.
bool probeAudioDevice()
{
    const sf::SoundBuffer holder;
    void* library = ::dlopen("libopenal.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return true; // not the library this build links: nothing to tell
    using CurrentContext = void* (*)();
    const auto current = reinterpret_cast<CurrentContext>(::dlsym(library, "alcGetCurrentContext"));
    const bool opened = current == nullptr || current() != nullptr;
    ::dlclose(library);
    return opened;
}

float clampVolume(float volume)
{
    if (std::isnan(volume) || volume < 0.0f)
        return 0.0f;
    return std::min(volume, 100.0f);
}

std::int32_t elapsedMs(std::int64_t start)
{
    const std::int64_t elapsed = AudioHooks::nowMs() - start;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(elapsed, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void resetCounters()
{
    ambientClock = 0;
    callerX = 0;
    callerY = 0;
    instancesMax = 0;
    instancesNow = 0;
    instancesPeak = 0;
    listenerX = 0;
    listenerY = 0;
    soundLast.clear();
    updateClock = 0;
}

void registerWatches()
{
    using Watch = AudioHooks::Watch;
    const Watch watches[] = {
        {"Audio", "Ambient clock", Watch::Int, &ambientClock},
        {"Audio", "Ambient delay", Watch::Int, &ambientDelay},
        {"Audio", "Caller X", Watch::Int, &callerX},
        {"Audio", "Caller Y", Watch::Int, &callerY},
        {"Audio", "Instances (max)", Watch::Unsigned, &instancesMax},
        {"Audio", "Instances (now)", Watch::Unsigned, &instancesNow},
        {"Audio", "Instances (peak)", Watch::Unsigned, &instancesPeak},
        {"Audio", "Listener X", Watch::Int, &listenerX},
        {"Audio", "Listener Y", Watch::Int, &listenerY},
        {"Audio", "Sound last", Watch::String, &soundLast},
        {"Audio", "Sound spatial", Watch::Bool, &spatialSound},
        {"Audio", "Update clock", Watch::Int, &updateClock},
    };
    for (const Watch& watch : watches)
        AudioHooks::registerWatch(watch);
}

// Deletes the object of the slot and empties it; the current music goes with
// its object.
void deleteSlot(Audio*& slot)
{
    if (slot == currentMusic)
        currentMusic = nullptr;
    delete slot;
    slot = nullptr;
}

// Puts the object into the first free slot; false (object deleted) when
// every slot is taken.
bool place(Audio* object)
{
    bool placed = false;
    Audio::forEach([&](std::vector<Audio*>&, unsigned&, Audio*& slot) {
        if (slot != nullptr)
            return true;
        slot = object;
        placed = true;
        return false;
    });
    if (!placed)
        delete object;
    return placed;
}

// Whether the instance limit of the asset lets one more object start.
bool withinLimit(const std::string& name, const AssetAudioSound& asset)
{
    const std::int32_t limit = asset.getLimit();
    if (limit == 0)
        return true;
    const std::int32_t group = asset.getGroup();
    std::int32_t count = 0;
    bool allowed = true;
    Audio::forEach([&](std::vector<Audio*>&, unsigned&, Audio*& slot) {
        if (slot == nullptr)
            return true;
        if (slot->getName() != name && (group == 0 || slot->getGroup() != group))
            return true;
        ++count;
        if (count >= limit || slot->getAgeMs() <= repeatGuardMs) {
            allowed = false;
            return false;
        }
        return true;
    });
    return allowed;
}

// The music asset's file list, or null.
AssetAudioMusic* musicAsset(bool mustExist) { return AssetProvider::get<AssetAudioMusic>("music", mustExist); }

void applyVolume(int kind, float volume)
{
    Audio::forEach([kind, volume](std::vector<Audio*>&, unsigned&, Audio*& slot) {
        if (slot != nullptr && slot->getKind() == kind)
            slot->setVolume(volume);
        return true;
    });
}

} // namespace

// Restarts the ambient and the update clock (a new time source).
void restartAudioClocks()
{
    ambientStart = AudioHooks::nowMs();
    updateStart = ambientStart;
}

bool Audio::isInitialised() { return audioList != nullptr; }

void Audio::initialize()
{
    if (audioList)
        return;
    sf::Listener::setPosition(0.0f, 0.0f, 3.0f);
    sf::Listener::setDirection(0.0f, 0.0f, -1.0f);
    sf::Listener::setUpVector(0.0f, 1.0f, 0.0f);
    sf::Listener::setGlobalVolume(100.0f);
    audioList = std::make_unique<std::vector<Audio*>>(slotCount, nullptr);
    resetCounters();
    ambientDelay = firstAmbientDelay;
    currentMusic = nullptr;
    registerWatches();
    // Ahead of SFML's own readers, which it appends on first use: the MP3
    // check refuses their formats from the signature alone.
    sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    deviceOpened = probeAudioDevice();
    if (!deviceOpened)
        Log::write("No audio device could be opened: no music or sound is played.", Log::ChannelClient,
                   Log::LevelWarning);
}

void Audio::shutdown()
{
    if (audioList) {
        while (!audioList->empty()) {
            delete audioList->front();
            audioList->erase(audioList->begin());
        }
        audioList.reset();
        currentMusic = nullptr;
        resetCounters();
        ambientDelay = 0;
    }
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
}

void Audio::forEach(const Visitor& visitor)
{
    if (!visitor || !audioList || audioList->empty())
        return;
    std::vector<Audio*>& list = *audioList;
    instancesMax = static_cast<unsigned>(list.size());
    for (unsigned index = 0; index < instancesMax && index < list.size();) {
        if (!visitor(list, index, list[index]))
            break;
        if (index >= instancesMax)
            break;
        ++index;
    }
    // Counted again, so a visitor that empties or fills slots itself cannot
    // put the count or the current music out of step: a count raised only
    // after the visit would leave "Instances (peak)" one object behind
    // "Instances (now)" after every placing, and a current music that a
    // visitor deleted would be used after its deletion.
    unsigned occupied = 0;
    bool musicListed = false;
    for (Audio* slot : list) {
        if (slot == nullptr)
            continue;
        ++occupied;
        musicListed = musicListed || slot == currentMusic;
    }
    instancesNow = occupied;
    if (!musicListed)
        currentMusic = nullptr;
    instancesPeak = std::max(instancesPeak, instancesNow);
}

void Audio::setSoundVolume(float volume)
{
    AudioHooks::observe("Audio::setSoundVolume", {volume});
    if (!isInitialised())
        return;
    soundVolume = clampVolume(volume);
    applyVolume(kindSound, soundVolume);
}

float Audio::getSoundVolume() { return soundVolume; }

void Audio::setMusicVolume(float volume)
{
    AudioHooks::observe("Audio::setMusicVolume", {volume});
    if (!isInitialised())
        return;
    audioMusicVolume = clampVolume(volume);
    applyVolume(kindMusic, audioMusicVolume);
}

float Audio::getMusicVolume() { return audioMusicVolume; }

Audio* Audio::createSound(const std::string& name)
{
    if (!isInitialised() || !deviceOpened)
        return nullptr;
    AssetAudioSound* asset = AssetProvider::get<AssetAudioSound>(name, true);
    if (asset == nullptr)
        return nullptr;
    const sf::SoundBuffer* buffer = asset->getSoundBuffer();
    if (buffer == nullptr)
        return nullptr;
    removeStopped();
    if (!withinLimit(name, *asset))
        return nullptr;
    Audio* object = AudioHooks::makeSound(name, *buffer);
    if (object == nullptr)
        return nullptr;
    if (!place(object))
        return nullptr;
    soundLast = name;
    object->setGroup(asset->getGroup());
    object->setVolume(soundVolume);
    return object;
}

Audio* Audio::playSoundAt(std::int32_t x, std::int32_t y, float pitch, bool relative, float size, float attenuation,
                          const std::string& name)
{
    Audio* object = createSound(name);
    if (object == nullptr)
        return nullptr;
    if (!spatialSound) {
        x = 0;
        y = 0;
        relative = true;
        attenuation = 0.5f;
        size = 2.0f;
    } else {
        if (attenuation == 0.0f)
            attenuation = 0.5f;
        if (size == 0.0f)
            size = 2.0f;
    }
    callerX = x;
    callerY = y;
    object->setRelativeToListener(relative);
    object->setPosition(static_cast<float>(x), -static_cast<float>(y), 0.0f);
    object->setAttenuation(attenuation);
    object->setMinDistance(std::sqrt(size * size + 9.0f));
    object->setPitch(pitch);
    object->play();
    return object;
}

Audio* Audio::playSound(const std::string& name, float pitch)
{
    AudioHooks::observe("Audio::playSound", {pitch}, name);
    return playSoundAt(0, 0, pitch, true, 2.0f, 0.5f, name);
}

void Audio::playAmbient()
{
    if (!isInitialised())
        return;
    ambientClock = elapsedMs(ambientStart);
    if (ambientClock <= ambientDelay)
        return;
    const int n = AudioHooks::draw(1, 6);
    const int dx = AudioHooks::draw(-8, 8);
    const int dy = AudioHooks::draw(-8, 8);
    playSoundAt(dx, dy, 1.0f, true, 0.0f, 0.0f, "sound_ambient" + std::to_string(n));
    ambientDelay = AudioHooks::draw(ambientDelayMin, ambientDelayMax);
    ambientStart = AudioHooks::nowMs();
}

void Audio::removeStopped()
{
    if (!isInitialised() || instancesNow == 0)
        return;
    forEach([](std::vector<Audio*>&, unsigned&, Audio*& slot) {
        if (slot != nullptr && slot->getStatus() == statusStopped)
            deleteSlot(slot);
        return true;
    });
}

Audio* Audio::playMusicFile(const std::string& fileName)
{
    if (!isInitialised() || !deviceOpened)
        return nullptr;
    AssetAudioMusic* asset = musicAsset(false);
    if (asset == nullptr || asset->getFileMap().empty())
        return nullptr;
    const auto found = asset->getFileMap().find(fileName);
    if (found == asset->getFileMap().end())
        return nullptr;
    const std::string path = found->second;
    removeStopped();
    forEach([](std::vector<Audio*>&, unsigned&, Audio*& slot) {
        if (slot == nullptr || slot->getKind() != kindMusic)
            return true;
        slot->stop();
        deleteSlot(slot);
        return false;
    });
    const std::int32_t index = asset->getFileIndex(fileName);
    Audio* object = AudioHooks::makeMusic(fileName, index < 0 ? 0 : index + 1, path);
    if (object == nullptr || !place(object))
        return nullptr;
    object->setVolume(audioMusicVolume);
    currentMusic = object;
    return object;
}

Audio* Audio::playMusicTrack(unsigned track)
{
    if (!isInitialised())
        return nullptr;
    AssetAudioMusic* asset = musicAsset(false);
    if (asset == nullptr)
        return nullptr;
    const std::vector<std::string> files = asset->getFiles();
    if (track == 0 || track > files.size())
        return nullptr;
    return playMusicFile(files[track - 1]);
}

Audio* Audio::playRandomMusic(bool pick)
{
    if (!isInitialised())
        return nullptr;
    if (!pick)
        return currentMusic;
    AssetAudioMusic* asset = musicAsset(true);
    if (asset == nullptr)
        return nullptr;
    // A track refused at an open before is not tried again: the pick is
    // among the others. Drawn again, a refused track would leave the game
    // without music for another one or two seconds at each draw, and a
    // collection mostly refused would stay silent for long stretches.
    const std::vector<std::string> files = asset->getFiles();
    std::vector<unsigned> tracks;
    for (std::size_t i = 0; i < files.size() && i < static_cast<std::size_t>(std::numeric_limits<int>::max()); ++i) {
        const auto found = asset->getFileMap().find(files[i]);
        if (found == asset->getFileMap().end() || !SoundHeader::isRefusedMusic(found->second))
            tracks.push_back(static_cast<unsigned>(i + 1));
    }
    if (tracks.empty())
        return nullptr;
    const int last = static_cast<int>(tracks.size());
    return playMusicTrack(tracks[static_cast<std::size_t>(AudioHooks::draw(1, last) - 1)]);
}

void Audio::keepMusicPlaying()
{
    AudioHooks::observe("Audio::keepMusicPlaying", {});
    if (!isInitialised() || !deviceOpened || !musicAuto || !(audioMusicVolume > 0.0f) ||
        !Settings::audio::musicEnabled.get() || currentMusic != nullptr)
        return;
    if (Audio* music = playRandomMusic(true))
        music->play();
}

void Audio::startMusicFile(const std::string& fileName)
{
    if (Audio* music = playMusicFile(fileName))
        music->play();
}

void Audio::startMusicTrack(unsigned track)
{
    if (Audio* music = playMusicTrack(track))
        music->play();
}

void Audio::startRandomMusic(bool pick)
{
    if (Audio* music = playRandomMusic(pick))
        music->play();
}

void Audio::stopMusic()
{
    if (isInitialised() && currentMusic != nullptr)
        currentMusic->stop();
}

void Audio::pauseMusic()
{
    if (isInitialised() && currentMusic != nullptr)
        currentMusic->pause();
}

void Audio::setMusicAuto(bool value)
{
    if (isInitialised())
        musicAuto = value;
}

bool Audio::isMusicAuto() { return musicAuto; }

Audio* Audio::getCurrentMusic() { return currentMusic; }

unsigned Audio::getInstanceCount() { return instancesNow; }

const std::vector<Audio*>* Audio::getListForTesting() { return audioList.get(); }

std::int32_t Audio::getListenerX() { return listenerX; }

std::int32_t Audio::getListenerY() { return listenerY; }

void Audio::update()
{
    AudioHooks::observe("Audio::update", {});
    if (!isInitialised())
        return;
    AudioHooks::playerPosition(listenerX, listenerY);
    sf::Listener::setPosition(static_cast<float>(listenerX), -static_cast<float>(listenerY), 3.0f);
    updateClock = elapsedMs(updateStart);
    if (updateClock <= updateStep)
        return;
    playAmbient();
    keepMusicPlaying();
    if (instancesNow != 0)
        removeStopped();
    updateStart = AudioHooks::nowMs();
}

sf::SoundBuffer* Audio::mixBuffers(const sf::SoundBuffer* a, const sf::SoundBuffer* b)
{
    auto* mixed = new sf::SoundBuffer;
    if (a == nullptr || b == nullptr)
        return mixed;
    const unsigned channels = std::max(a->getChannelCount(), b->getChannelCount());
    const unsigned rate = std::max(a->getSampleRate(), b->getSampleRate());
    const auto countA = static_cast<std::size_t>(a->getSampleCount());
    const auto countB = static_cast<std::size_t>(b->getSampleCount());
    std::size_t count = std::max(countA, countB);
    // Whole frames only: the sound library refuses samples that are not a
    // whole number of frames, and the mixed buffer would play nothing.
    if (channels > 0)
        count -= count % channels;
    if (count == 0 || channels == 0)
        return mixed;
    std::vector<sf::Int16> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t x = i < countA ? a->getSamples()[i] : 0;
        const std::int32_t y = i < countB ? b->getSamples()[i] : 0;
        std::int32_t sum = x + y;
        if (x < 0 && y < 0)
            sum = x + y + (x * y) / 32768;
        else if (x > 0 && y > 0)
            sum = x + y - (x * y) / 32767;
        samples[i] = static_cast<sf::Int16>(std::clamp(sum, -32768, 32767));
    }
    mixed->loadFromSamples(samples.data(), samples.size(), channels, rate);
    return mixed;
}

} // namespace CVAClient
