#pragma once
// What the audio manager takes from outside, each in one place: three
// functions that the upper layers install at start-up (the player's
// position, the hull count and the registration of watcher entries), the
// seams that tests replace (the maker of audio objects, the time source and
// the random draw) and one observer that sees every call of the audio entry
// points. An empty function restores the default.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sf {
class SoundBuffer;
}

namespace CVAClient {

class Audio;

namespace AudioHooks {

// --- Installed by the upper layers -------------------------------------------------

// Writes the player's map position (tiles). Default: (0, 0).
using PlayerPosition = std::function<void(std::int32_t& x, std::int32_t& y)>;
void setPlayerPosition(PlayerPosition function);
void playerPosition(std::int32_t& x, std::int32_t& y);

// The number of hulls of the hull image set. Default: 0.
using HullCount = std::function<std::int32_t()>;
void setHullCount(HullCount function);
std::int32_t hullCount();

// One value the watcher window shows; value points into the manager's
// state and lives as long as the process.
struct Watch {
    enum Type { Int, Unsigned, Bool, String };
    std::string group;
    std::string name;
    Type type = Int;
    const void* value = nullptr;
};
// Receives each watch; until one is installed the manager keeps its entries
// and hands them over, in order, when one is.
using WatchRegistration = std::function<void(const Watch& watch)>;
void setWatchRegistration(WatchRegistration function);
// Registers the watch now, or keeps it for the registration to come.
void registerWatch(const Watch& watch);

// --- Seams --------------------------------------------------------------------------

// Makes the sound object of a slot. Default: a CVAClient::AudioSound.
using SoundMaker = std::function<Audio*(const std::string& name, const sf::SoundBuffer& buffer)>;
void setSoundMakerForTesting(SoundMaker function);
Audio* makeSound(const std::string& name, const sf::SoundBuffer& buffer);

// Makes the music object of a slot. Default: a CVAClient::AudioMusic.
using MusicMaker = std::function<Audio*(const std::string& name, int track, const std::string& path)>;
void setMusicMakerForTesting(MusicMaker function);
Audio* makeMusic(const std::string& name, int track, const std::string& path);

// Milliseconds on a steady clock: object age, the ambient and the update
// clock. Installing a source restarts the ambient and the update clock.
using TimeSource = std::function<std::int64_t()>;
void setTimeSourceForTesting(TimeSource function);
std::int64_t nowMs();

// A uniform integer in [min, max]. Default: the shared random source.
using Draw = std::function<int(int min, int max)>;
void setDrawForTesting(Draw function);
int draw(int min, int max);

// --- Observer -----------------------------------------------------------------------

// One call of an entry point: its name ("play_sound", "Audio::playSound"...),
// its numbers in argument order and its text argument.
struct Call {
    std::string entry;
    std::vector<double> numbers;
    std::string text;
};
using Observer = std::function<void(const Call& call)>;
void setObserverForTesting(Observer function);
void observe(const std::string& entry, std::vector<double> numbers, const std::string& text = {});

} // namespace AudioHooks
} // namespace CVAClient
