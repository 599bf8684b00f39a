/*
 * Puts every source the audio manager depends on under a test's control and gives tests helpers to
 * register assets and inspect what was made. SetUp installs the hooks before it initializes the
 * manager, and TearDown shuts the manager down before it clears them, because the hooks capture
 * the fixture. Objects from the two maker hooks enter the made list and blank their own entry when
 * deleted, so a test can follow creation and deletion without touching a freed object. Time stands
 * still until a test changes now.
 */
#pragma once
// The manager's tests run headless: recording audio objects with scripted
// statuses fill the slots, a settable clock drives ages and the two manager
// clocks, scripted draws stand in for the random source, and sound assets
// with small buffers sit in a real asset provider. The manager makes music
// and sounds only when the library opened a device: OpenAL's silent one.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio.h"
#include "client/audio/audio_hooks.h"
#include "client/config/audio_switches.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace audiotest {

// An audio object that records what the manager does to it.
class FakeAudio : public CVAClient::Audio {
public:
    // One class serves both kinds: the kind is passed in and set on the base here, so the sound
    // and music makers differ just in their arguments.
    FakeAudio(const std::string& name, int kind, int track, std::string path, std::vector<FakeAudio*>& made)
        : Audio(name), track(track), path(std::move(path)), made_(made)
    {
        setKind(kind);
        made_.push_back(this);
    }
    // Blanks the entry instead of erasing it, so the indexes in made keep meaning creation order:
    // made[0] is the first object even after its deletion.
    ~FakeAudio() override
    {
        for (FakeAudio*& entry : made_)
            if (entry == this)
                entry = nullptr;
    }

    void setAttenuation(float value) override { attenuation = value; }
    float getAttenuation() const override { return attenuation; }
    void setMinDistance(float value) override { minDistance = value; }
    float getMinDistance() const override { return minDistance; }
    void pause() override { status = statusPaused; }
    void setPitch(float value) override { pitch = value; }
    float getPitch() const override { return pitch; }
    void play() override
    {
        // Counted so that a test can tell an object that was created from one that was also
        // started.
        ++plays;
        status = statusPlaying;
    }
    void setPosition(const sf::Vector3f& value) override { position = value; }
    void setPosition(float x, float y, float z) override { position = {x, y, z}; }
    sf::Vector3f getPosition() const override { return position; }
    void setRelativeToListener(bool value) override { relative = value; }
    bool isRelativeToListener() const override { return relative; }
    void stop() override { status = statusStopped; }
    int getStatus() const override { return status; }
    void setVolume(float value) override { volume = value; }
    float getVolume() const override { return volume; }
    int getTrackNumber() const override { return track; }

    // A new object reports playing, so it survives the removal passes until a
    // test stops it.
    int status = statusPlaying;
    int track = 0;
    std::string path;
    int plays = 0;
    float attenuation = 1.0f;
    float minDistance = 1.0f;
    float pitch = 1.0f;
    float volume = 100.0f;
    bool relative = false;
    sf::Vector3f position;

private:
    // Refers to the fixture's list, which therefore has to outlive the object.
    std::vector<FakeAudio*>& made_;
};

class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setWorkingDirectories(folder_ / "p", folder_ / "d");
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        namespace Hooks = CVAClient::AudioHooks;
        // Reads now at each call, so a test moves the manager's time simply by adding to it.
        Hooks::setTimeSourceForTesting([this] { return now; });
        Hooks::setSoundMakerForTesting([this](const std::string& name, const sf::SoundBuffer&) -> CVAClient::Audio* {
            return new FakeAudio(name, CVAClient::Audio::kindSound, 0, "", made);
        });
        Hooks::setMusicMakerForTesting([this](const std::string& name, int track, const std::string& path) -> CVAClient::Audio* {
            return new FakeAudio(name, CVAClient::Audio::kindMusic, track, path, made);
        });
        // Hands out the scripted values in order and records each requested range first. A
        // scripted value is returned without a check against the range, and with no script left
        // the draw gives the lower bound.
        Hooks::setDrawForTesting([this](int min, int max) {
            drawRanges.push_back({min, max});
            if (draws.empty())
                return min;
            const int value = draws.front();
            draws.pop_front();
            return value;
        });
        Hooks::setPlayerPosition([this](std::int32_t& x, std::int32_t& y) {
            x = playerX;
            y = playerY;
        });
        spatialSound = true;
        CVAClient::Settings::audio::soundEnabled.set(true);
        CVAClient::Settings::audio::musicEnabled.set(true);
        CVAClient::Settings::client::assetLazyLoad.set(true);
        CVAClient::AssetProvider::create();
        CVAClient::Audio::initialize();
    }

    void TearDown() override
    {
        // The objects go before the assets and before the hooks. Some tests have already shut the
        // manager down, so this can be a second call in a row.
        CVAClient::Audio::shutdown();
        CVAClient::AssetProvider::destroy();
        namespace Hooks = CVAClient::AudioHooks;
        Hooks::setSoundMakerForTesting({});
        Hooks::setMusicMakerForTesting({});
        Hooks::setDrawForTesting({});
        Hooks::setPlayerPosition({});
        // SetUp does not install this hook or the next one; clearing them keeps one that a test
        // installed from reaching the following test.
        Hooks::setHullCount({});
        Hooks::setObserverForTesting({});
        Hooks::setTimeSourceForTesting({});
        CVAClient::setFatalErrorHandler({});
        // The switch is a global that tests change, so it is put back here.
        spatialSound = true;
    }

    // A registered sound asset with a one-sample buffer.
    CVAClient::AssetAudioSound* addSound(const std::string& name, int group, int limit)
    {
        auto* sound = CVAClient::AssetFactory::create<CVAClient::AssetAudioSound>(name);
        sound->setFileName(name);
        sound->setGroup(group)->setLimit(limit);
        CVAClient::AssetProvider::queue(sound);
        CVAClient::AssetProvider::loadQueued();
        const sf::Int16 sample = 0;
        sound->buffer = new sf::SoundBuffer;
        // The buffer copies the sample, so the local variable may go out of scope.
        sound->buffer->loadFromSamples(&sample, 1, 1, 44100);
        return sound;
    }

    // The registered "music" asset with these tracks, each at "/m/<name>.ogg".
    CVAClient::AssetAudioMusic* addMusic(const std::vector<std::string>& names)
    {
        auto* music = CVAClient::AssetProvider::get<CVAClient::AssetAudioMusic>("music", true);
        if (music == nullptr) {
            music = CVAClient::AssetFactory::create<CVAClient::AssetAudioMusic>("music");
            CVAClient::AssetProvider::queue(music);
            CVAClient::AssetProvider::loadQueued();
        }
        // A second call reuses the asset and replaces its tracks instead of adding to them. Track
        // numbers count from 1 in the order of names.
        music->names = names;
        music->files.clear();
        for (const std::string& name : names)
            music->files[name] = "/m/" + name + ".ogg";
        return music;
    }

    // An unchecked cast: valid just while the maker hooks are installed, since the client's own
    // objects are not of this class. Null stays null.
    FakeAudio* fake(CVAClient::Audio* audio) { return static_cast<FakeAudio*>(audio); }

    // The objects in the slots, in slot order.
    std::vector<FakeAudio*> live() const
    {
        // Empty slots are skipped, so an index here equals the slot number just as long as no
        // earlier slot is empty. After a shutdown there is no list and the result is empty.
        std::vector<FakeAudio*> objects;
        if (const auto* list = CVAClient::Audio::getListForTesting())
            for (CVAClient::Audio* slot : *list)
                if (slot != nullptr)
                    objects.push_back(static_cast<FakeAudio*>(slot));
        return objects;
    }

    testsupport::TempFolder folder_{"corvessa_audio"};
    // In milliseconds.
    std::int64_t now = 1000000;
    std::deque<int> draws;
    std::vector<std::pair<int, int>> drawRanges;
    // In creation order, with null for each object deleted since.
    std::vector<FakeAudio*> made;
    std::int32_t playerX = 0;
    std::int32_t playerY = 0;
};

} // namespace audiotest
