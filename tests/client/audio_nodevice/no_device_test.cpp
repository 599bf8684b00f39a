// The audio manager and the MP3 reader on a machine without a sound device:
// everything runs, sources report stopped, and SFML's own complaints on
// standard error are expected.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio.h"
#include "client/audio/audio_hooks.h"
#include "client/audio/audio_music.h"
#include "client/audio/audio_sound.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "support/temp_folder.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace CVAClient;

namespace {
std::string fixture(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }
} // namespace

TEST(AudioNoDevice, MusicKnowsItsLengthAndObjectsStayStopped)
{
    Audio::initialize(); // registers the MP3 reader
    sf::Music music;
    ASSERT_TRUE(music.openFromFile(fixture("stereo3s.mp3")));
    EXPECT_EQ(music.getDuration().asMilliseconds(), 3000);

    AudioMusic object("stereo3s", 1, fixture("stereo3s.mp3"));
    EXPECT_TRUE(object.isOpened());
    object.play(); // its stream runs without a source and is stopped with it

    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(fixture("stereo3s.mp3")));
    AudioSound sound("s", buffer);
    sound.play();
    EXPECT_EQ(sound.getStatus(), Audio::statusStopped);
    Audio::shutdown();
}

TEST(AudioNoDevice, ManagerRunsThroughSimulatedSeconds)
{
    testsupport::TempFolder folder("corvessa_nodevice");
    setWorkingDirectories(folder / "p", folder / "d");
    setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    std::int64_t now = 0;
    AudioHooks::setTimeSourceForTesting([&now] { return now; });
    Settings::client::assetLazyLoad.set(true);
    Settings::audio::musicEnabled.set(true);
    AssetProvider::create();
    auto* sound = AssetFactory::create<AssetAudioSound>("sound_click1");
    sound->setFileName("click1");
    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    AssetProvider::queue(sound);
    AssetProvider::queue(music);
    AssetProvider::loadQueued();
    const std::vector<sf::Int16> samples(4410, 1000);
    sound->buffer = new sf::SoundBuffer;
    sound->buffer->loadFromSamples(samples.data(), samples.size(), 1, 44100);
    music->names = {"a"};
    music->files = {{"a", fixture("stereo3s.mp3")}};

    Audio::initialize();
    Audio::setMusicVolume(50);
    Audio::setSoundVolume(50);
    ASSERT_NE(Audio::playSound("sound_click1"), nullptr);
    for (int step = 0; step < 5; ++step) {
        now += 1001;
        Audio::update(); // tries a track each second; each stays stopped
        EXPECT_LE(Audio::getInstanceCount(), 1u);
    }
    Audio::shutdown();
    AssetProvider::destroy();
    AudioHooks::setTimeSourceForTesting({});
    setFatalErrorHandler({});
}

TEST(AudioNoDevice, BufferConversionsSurviveAnUnknownLayout)
{
    sf::SoundBuffer odd;
    const std::vector<sf::Int16> samples = {1, 2, 3};
    odd.loadFromSamples(samples.data(), samples.size(), 2, 44100);
    sf::SoundBuffer other;
    other.loadFromSamples(samples.data(), 2, 1, 22050);
    const std::unique_ptr<sf::SoundBuffer> mono(Audio::toMono(&odd));
    const std::unique_ptr<sf::SoundBuffer> mixed(Audio::mixBuffers(&odd, &other));
    EXPECT_LE(mono->getSampleCount(), 1u);
    EXPECT_LE(mixed->getSampleCount(), 3u);
}
