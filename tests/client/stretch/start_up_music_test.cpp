// The start-up road of the music: the audio manager, the sound table with
// its "music" asset, the start-up's volumes, then the game tick's audio
// update. The background music starts on the first update after a second,
// with no focus change and no options window in between.

#include "client/audio/audio_fixture.h"
#include "client/audio/sound_effects.h"
#include "client/stretch/vudavir_evod.h"

#include <gtest/gtest.h>

using namespace CVAClient;

namespace {

class StartUpMusic : public audiotest::ManagerFixture {
protected:
    void TearDown() override
    {
        Settings::audio::musicVolume.set(10.0f);
        Settings::audio::soundVolume.set(10.0f);
        game_sounds = 0;
        ManagerFixture::TearDown();
    }
};

TEST_F(StartUpMusic, TheBackgroundMusicStartsAtTheSettingsVolume)
{
    struct Row {
        float musicVolume;
        bool musicEnabled;
        bool plays;
        float volume; // of the manager and of the music made
    };
    const Row rows[] = {
        {10.0f, true, true, 10.0f},
        {250.0f, true, true, 100.0f},
        {0.0f, true, false, 0.0f},
        {10.0f, false, false, 10.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.musicVolume) + (row.musicEnabled ? " enabled" : " disabled"));
        Audio::shutdown();
        AssetProvider::destroy();
        AssetProvider::create();
        Audio::initialize();
        made.clear();
        Settings::audio::musicVolume.set(row.musicVolume);
        Settings::audio::musicEnabled.set(row.musicEnabled);
        Settings::audio::soundVolume.set(30.0f);

        init_sounds();
        AssetProvider::loadQueued();
        addMusic({"theme"});
        applyAudioVolumes();
        EXPECT_EQ(Audio::getMusicVolume(), row.volume);
        EXPECT_EQ(Audio::getSoundVolume(), 30.0f);

        now += 1001;
        Audio::update();
        Audio* music = Audio::getCurrentMusic();
        if (!row.plays) {
            EXPECT_EQ(music, nullptr);
            continue;
        }
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(fake(music)->plays, 1);
        EXPECT_EQ(fake(music)->path, "/m/theme.ogg");
        EXPECT_EQ(fake(music)->volume, row.volume);
    }
}

} // namespace
