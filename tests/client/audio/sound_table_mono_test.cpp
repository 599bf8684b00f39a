// The sound table as start-up makes and loads it, over sound files on disk:
// a sound marked mono is read as one channel, whatever the file holds, with
// nothing installed by the test.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_provider.h"
#include "client/audio/sound_effects.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

class SoundTableMono : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        setWorkingDirectories(folder_ / "p", folder_ / "d");
        std::filesystem::create_directories(folder_ / "p/Sound");
        std::filesystem::create_directories(folder_ / "d");
        Settings::client::assetLazyLoad.set(GetParam());
    }
    void TearDown() override
    {
        game_sounds = 0;
        AssetProvider::destroy();
        Settings::client::assetLazyLoad.set(false);
    }

    void putSoundFile(const std::string& file, const std::vector<sf::Int16>& samples, unsigned int channels)
    {
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), channels, 11025));
        ASSERT_TRUE(buffer.saveToFile(folder_ / ("p/Sound/" + file + ".wav")));
    }

    // The start-up road: the provider, the sound table, the queue loaded.
    static void loadTheSoundTable()
    {
        AssetProvider::create();
        init_sounds();
        AssetProvider::loadQueued();
    }

    static sf::SoundBuffer* bufferOf(const std::string& name)
    {
        auto* sound = AssetProvider::get<AssetAudioSound>(name, true);
        return sound != nullptr ? sound->getSoundBuffer() : nullptr;
    }

    static std::vector<sf::Int16> samplesOf(const sf::SoundBuffer& buffer)
    {
        return {buffer.getSamples(), buffer.getSamples() + buffer.getSampleCount()};
    }

    testsupport::TempFolder folder_{"corvessa_sound_table"};
};

TEST_P(SoundTableMono, AStereoFileMarkedMonoIsReadAsOneChannel)
{
    // "explosion1" is marked mono, "mining" is not.
    const std::vector<sf::Int16> stereo = {100, 301, -3, 0, 32767, 32767, -32768, -32767};
    putSoundFile("explosion1", stereo, 2);
    putSoundFile("mining", stereo, 2);
    loadTheSoundTable();

    const sf::SoundBuffer* explosion = bufferOf("sound_explosion1");
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getChannelCount(), 1u);
    EXPECT_EQ(explosion->getSampleRate(), 11025u);
    EXPECT_EQ(samplesOf(*explosion), (std::vector<sf::Int16>{200, -1, 32767, -32767}));

    const sf::SoundBuffer* mining = bufferOf("sound_mining");
    ASSERT_NE(mining, nullptr);
    EXPECT_EQ(mining->getChannelCount(), 2u);
    EXPECT_EQ(samplesOf(*mining), stereo);
}

TEST_P(SoundTableMono, OneSixAndNoChannelsMarkedMonoLeaveTheClientGoingOn)
{
    // All three are marked mono: one channel stays as it is, six make a
    // silent sound without a word, an empty file gives no sound at all.
    putSoundFile("blip", {5, -7, 9}, 1);
    putSoundFile("explosion2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 6);
    testsupport::writeBytes(folder_ / "p/Sound/explosion3.wav", "");
    testsupport::ClientLogCapture log(&Log::assetLogger);
    setWorkingDirectories(folder_ / "p", folder_ / "d");
    loadTheSoundTable();

    const sf::SoundBuffer* blip = bufferOf("sound_blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->getChannelCount(), 1u);
    EXPECT_EQ(samplesOf(*blip), (std::vector<sf::Int16>{5, -7, 9}));

    const sf::SoundBuffer* six = bufferOf("sound_explosion2");
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->getSampleCount(), 0u);
    // The read succeeds with the empty copy; nothing above Debug is said.
    const std::vector<testsupport::CapturedLine> lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const testsupport::CapturedLine& line) {
                                return line.text.find("explosion2.wav") != std::string::npos
                                       && line.level < Trellum::Logger::Debug;
                            }),
              0);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const testsupport::CapturedLine& line) {
                                return line.text.find("Loading succeeded") != std::string::npos
                                       && line.text.find("explosion2.wav") != std::string::npos;
                            }),
              1);

    EXPECT_EQ(bufferOf("sound_explosion3"), nullptr);
    EXPECT_EQ(game_sounds, 1);
}

INSTANTIATE_TEST_SUITE_P(FullAndLazy, SoundTableMono, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Lazy" : "Full"; });

} // namespace
