/*
 * Routes the audio manager's outside needs through replaceable functions held in one static
 * record. A call looks up its function at that moment and falls back to a built-in default when it
 * is empty, so installing or clearing one takes effect at the next call. Watches differ: without a
 * registration they queue here, and installing one drains the queue. Nothing is locked, so all of
 * it belongs to one thread.
 */
#include "client/audio/audio_hooks.h"

#include "client/audio/audio_music.h"
#include "client/audio/audio_sound.h"
#include "trellum/random.h"

#include <chrono>
#include <utility>

namespace CVAClient {

void restartAudioClocks(); // audio_manager.cpp

namespace AudioHooks {

namespace {
// Every installed function, in one place; empty ones take the defaults.
struct Installed {
    PlayerPosition playerPosition;
    HullCount hullCount;
    WatchRegistration registration;
    std::vector<Watch> pendingWatches;
    SoundMaker soundMaker;
    MusicMaker musicMaker;
    TimeSource timeSource;
    Draw draw;
    Observer observer;
};

Installed& installed()
{
    // Built on first use, because the manager's global clock stamps already call nowMs during
    // static initialisation, possibly before a global in this file would exist.
    static Installed functions;
    return functions;
}

PlayerPosition& playerPositionFunction() { return installed().playerPosition; }
HullCount& hullCountFunction() { return installed().hullCount; }
WatchRegistration& registration() { return installed().registration; }
std::vector<Watch>& pendingWatches() { return installed().pendingWatches; }
SoundMaker& soundMaker() { return installed().soundMaker; }
MusicMaker& musicMaker() { return installed().musicMaker; }
TimeSource& timeSource() { return installed().timeSource; }
Draw& drawFunction() { return installed().draw; }
Observer& observer() { return installed().observer; }
} // namespace

void setPlayerPosition(PlayerPosition function) { playerPositionFunction() = std::move(function); }

void playerPosition(std::int32_t& x, std::int32_t& y)
{
    // Zeroed first, so the result is (0, 0) when no function is installed or the installed one
    // writes nothing.
    x = 0;
    y = 0;
    if (playerPositionFunction())
        playerPositionFunction()(x, y);
}

void setHullCount(HullCount function) { hullCountFunction() = std::move(function); }

std::int32_t hullCount() { return hullCountFunction() ? hullCountFunction()() : 0; }

void setWatchRegistration(WatchRegistration function)
{
    registration() = std::move(function);
    if (!registration())
        return;
    std::vector<Watch> pending;
    // Emptied before the calls: a later registration does not receive these watches again, and a
    // callback that registers another watch cannot disturb the loop.
    pending.swap(pendingWatches());
    for (const Watch& watch : pending)
        registration()(watch);
}

void registerWatch(const Watch& watch)
{
    if (registration())
        registration()(watch);
    else
        pendingWatches().push_back(watch);
}

void setSoundMakerForTesting(SoundMaker function) { soundMaker() = std::move(function); }

Audio* makeSound(const std::string& name, const sf::SoundBuffer& buffer)
{
    if (soundMaker())
        return soundMaker()(name, buffer);
    // The caller owns the object; the manager deletes it with its slot, or at once when no slot is
    // free.
    return new AudioSound(name, buffer);
}

void setMusicMakerForTesting(MusicMaker function) { musicMaker() = std::move(function); }

Audio* makeMusic(const std::string& name, int track, const std::string& path)
{
    if (musicMaker())
        return musicMaker()(name, track, path);
    return new AudioMusic(name, track, path);
}

void setTimeSourceForTesting(TimeSource function)
{
    timeSource() = std::move(function);
    // Must follow the assignment, since the restart reads nowMs: stamps from the old source would
    // make elapsed times meaningless.
    restartAudioClocks();
}

std::int64_t nowMs()
{
    if (timeSource())
        return timeSource()();
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setDrawForTesting(Draw function) { drawFunction() = std::move(function); }

int draw(int min, int max)
{
    if (drawFunction())
        return drawFunction()(min, max);
    return Trellum::randomInt(min, max);
}

void setObserverForTesting(Observer function) { observer() = std::move(function); }

void observe(const std::string& entry, std::vector<double> numbers, const std::string& text)
{
    if (observer())
        observer()(Call{entry, std::move(numbers), text});
}

} // namespace AudioHooks
} // namespace CVAClient
