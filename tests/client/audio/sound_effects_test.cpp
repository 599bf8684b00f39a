// The numbered sound effects over the manager's seams, with the definitions
// of init_sounds in a real provider.

#include "audio_fixture.h"

#include "client/audio/sound_effects.h"

#include <SFML/Audio/Sound.hpp>

#include <algorithm>
#include <cmath>

using namespace CVAClient;
using audiotest::FakeAudio;

namespace {

// Calls the numbered sound effects and checks which audio object each call makes, at what pitch
// and place, and when none is made. Setup defines the assets with init_sounds, loads them and
// gives each sound a tiny buffer, so that the play functions have something to play. Tests then go
// through effect or played, which compare the size of the made list before and after the call and
// return the new object's name. The results also depend on shared state that tests change on the
// way: game_sounds, the player's position, the clock, the settings and the hooks.
class SoundEffect : public audiotest::ManagerFixture {
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        init_sounds();
        AssetProvider::loadQueued();
        for (Asset* asset : AssetProvider::getAssets()) {
            // The cast below is valid only for sound assets, so music and empty entries are passed
            // over.
            if (asset == nullptr || asset->getFamilySubType() != AssetAudio::Sound)
                continue;
            auto* sound = static_cast<AssetAudioSound*>(asset);
            const sf::Int16 sample = 0;
            sound->buffer = new sf::SoundBuffer;
            // One silent sample stands in for the sound's data.
            sound->buffer->loadFromSamples(&sample, 1, 1, 44100);
        }
        // The same point as effect's default coordinates, so a call without a place is at distance
        // 0.
        playerX = 100;
        playerY = 100;
    }
    void TearDown() override
    {
        // A global that init_sounds sets to 1; clearing it keeps the next test from starting with
        // effects switched on.
        game_sounds = 0;
        ManagerFixture::TearDown();
    }

    // The name of the object the call made ("" for none); earlier objects are
    // stopped first and the clock moves on, so no limit interferes.
    std::string played(const std::function<void()>& call)
    {
        for (FakeAudio* object : live())
            object->status = Audio::statusStopped;
        now += 100;
        // The list only tells of a new object by growing, so its size is taken just before the
        // call.
        const std::size_t before = made.size();
        call();
        if (made.size() == before)
            return "";
        EXPECT_EQ(made.size(), before + 1);
        // A null entry means that an object was made but is gone already, which must not look like
        // "" for no object.
        return made.back() != nullptr ? made.back()->getName() : "(deleted)";
    }
    std::string effect(std::int32_t n, std::int32_t x = 100, std::int32_t y = 100)
    {
        return played([=] { play_sound(n, x, y); });
    }
};

} // namespace

TEST_F(SoundEffect, DefinitionsAreMadeInTableOrder)
{
    std::vector<Asset*> assets = AssetProvider::getAssets();
    // Sorting by id gives the order of creation, whatever order the provider lists its assets in.
    std::sort(assets.begin(), assets.end(), [](Asset* a, Asset* b) { return a->id < b->id; });
    // Stops the test before the fixed indices below could run past the end.
    ASSERT_EQ(assets.size(), 41u);
    EXPECT_EQ(assets[28]->getName(), "music");
    EXPECT_EQ(assets[28]->getFamilySubType(), AssetAudio::Music);
    EXPECT_TRUE(assets[28]->isModdable());
    EXPECT_EQ(assets[0]->getName(), "sound_mining");
    auto* click = AssetProvider::get<AssetAudioSound>("sound_click1", true);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->getLimit(), 0);
    EXPECT_EQ(click->getGroup(), 8);
    EXPECT_FALSE(click->isMono());
    auto* servo = AssetProvider::get<AssetAudioSound>("sound_mobfx1", true);
    ASSERT_NE(servo, nullptr);
    // The asset's name and its file name are separate: sound_mobfx1 uses mobfx_servo2.
    EXPECT_EQ(servo->getFileName(), "mobfx_servo2");
    EXPECT_EQ(servo->getGroup(), 20);
    EXPECT_TRUE(servo->isMono());
    EXPECT_TRUE(servo->isModdable());
    EXPECT_EQ(game_sounds, 1);
}

TEST_F(SoundEffect, NumbersPickTheirSounds)
{
    // An empty name means that the number makes no object. Those rows cover gaps such as 7 and 12,
    // numbers outside 1 to 26, and both ends of the 32-bit range.
    const std::pair<std::int32_t, const char*> rows[] = {
        {2, "sound_blast2"},   {4, "sound_missile1"}, {5, "sound_blast3"},   {6, "sound_blast1"},
        {8, "sound_vault"},    {10, "sound_click1"},  {11, "sound_sonar"},   {13, "sound_cloak1"},
        {14, "sound_dooropen"}, {15, "sound_doorclose"}, {16, "sound_shippop"}, {17, "sound_level"},
        {20, "sound_alert"},   {21, "sound_cast1"},   {24, "sound_blast4"},  {25, "sound_mining"},
        {26, "sound_wub"},     {1, ""},               {7, ""},               {12, ""},
        {23, ""},              {-1, ""},              {0, ""},               {27, ""},
        {-2147483647 - 1, ""}, {2147483647, ""},
    };
    for (const auto& [n, name] : rows) {
        EXPECT_EQ(effect(n), name) << n;
        // After a silent number, made.back() would be missing or belong to an earlier row.
        if (*name != '\0') {
            EXPECT_FALSE(made.back()->relative) << n;
            EXPECT_EQ(made.back()->pitch, 1.0f) << n;
        }
    }
    EXPECT_EQ(effect(19), "sound_cast2");
    EXPECT_EQ(made.back()->pitch, 0.5f);
    // Supplies the next random draw: number 3 draws from 1 to 3, so a 2 picks sound_explosion2.
    // Number 18 draws from 1 to 6. The ranges recorded are exactly these two.
    draws = {2};
    EXPECT_EQ(effect(3), "sound_explosion2");
    draws = {6};
    EXPECT_EQ(effect(18), "sound_ambient6");
    EXPECT_EQ(drawRanges, (std::vector<std::pair<int, int>>{{1, 3}, {1, 6}}));
}

TEST_F(SoundEffect, DistanceRuleAppliesOnlyWithBothCoordinates)
{
    // The player is at 100, 100 and the limit is 90 on each axis by itself: 190 plays and 191
    // doesn't, while 10, 10 plays although it is about 127 away in a straight line. A 0 in either
    // coordinate turns the rule off, so 0, 250 plays.
    const struct {
        std::int32_t x, y;
        bool plays;
    } rows[] = {
        {191, 100, false}, {190, 100, true}, {100, 9, false},  {0, 250, true},
        {250, 0, true},    {10, 10, true},   {9, 10, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(effect(14, row.x, row.y) == "sound_dooropen", row.plays) << row.x << "," << row.y;

    // With the player at 0, 0 the distances reach the ends of the 32-bit range, where -2147483648
    // has no positive counterpart. They must still count as too far.
    playerX = 0;
    playerY = 0;
    for (const auto& [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {2147483647, 2147483647}, {-2147483647, 5}, {5, -2147483647 - 1}})
        EXPECT_EQ(effect(14, x, y), "") << x << "," << y;
    // The x of 0 turns the rule off even for the most extreme y.
    EXPECT_EQ(effect(14, 0, -2147483647 - 1), "sound_dooropen");
}

TEST_F(SoundEffect, BlipSitsAtASixthOfItsOffsetFromTheListener)
{
    Audio::update(); // the listener at the player
    ASSERT_EQ(effect(9, 113, 93), "sound_blip");
    EXPECT_TRUE(made.back()->relative);
    // x is (113 - 100) / 6 = 2 and y is (100 - 93) / 6 = 1, both cut to whole numbers; y is turned
    // round, from the sound to the player.
    EXPECT_EQ(made.back()->position, sf::Vector3f(2, 1, 0));
}

TEST_F(SoundEffect, SwitchesSilenceEffects)
{
    addMusic({"a"});
    Audio::setMusicVolume(40);
    Settings::audio::soundEnabled.set(false);
    for (std::int32_t n = 1; n <= 26; ++n) {
        // Number 22 starts music, so the sound switch doesn't govern it.
        if (n != 22) {
            EXPECT_EQ(effect(n), "") << n;
        }
    }
    EXPECT_EQ(effect(22), "a"); // music goes on
    Settings::audio::soundEnabled.set(true);
    EXPECT_EQ(played([] { play_mobfx(100, 100, 1, 0); }), "sound_mobfx1");

    // Number 22 needs both automatic music and the music setting; each is switched off while the
    // other is on.
    Audio::setMusicAuto(false);
    EXPECT_EQ(effect(22), "");
    Audio::setMusicAuto(true);
    Settings::audio::musicEnabled.set(false);
    EXPECT_EQ(effect(22), "");

    // Clearing this global silences numbered and mob effects alike, whatever the settings say.
    game_sounds = 0;
    EXPECT_EQ(effect(10), "");
    EXPECT_EQ(played([] { play_mobfx(100, 100, 1, 0); }), "");
}

TEST_F(SoundEffect, MobHullsPickTheirEffect)
{
    // An expected 0 means no effect. Below 128 the image must be less than the hull count: style
    // 0, image 8 gives 6 with 10 hulls but 0 with 5. From 129 up the count doesn't matter, as 200
    // gives 5 with 0 hulls. Styles other than 0 and 2 give 0 in these rows.
    const struct {
        std::int32_t style, image, hulls, effect;
    } rows[] = {
        {0, 129, 0, 6},  {0, 130, 0, 9},  {0, 200, 0, 5},   {0, 2147483647, 0, 5}, {0, 1, 10, 6},
        {0, 8, 10, 6},   {0, 8, 5, 0},    {0, 10, 11, 3},   {0, 17, 18, 10},       {0, 20, 22, 5},
        {0, 21, 22, 5},  {0, 0, 1, 7},    {0, 19, 20, 7},   {0, 128, 0, 0},        {0, -5, 0, 7},
        {0, -5, 1, 7},   {2, 200, 0, 10}, {2, 129, 0, 10},  {2, 1, 2, 4},          {2, 3, 4, 2},
        {2, 3, 3, 0},    {6, 200, 0, 0},  {-1, 1, 10, 0},   {7, 1, 10, 0},         {1, 1, 10, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mob_effect_number(row.style, row.image, row.hulls), row.effect)
            << row.style << "/" << row.image << "/" << row.hulls;

    // play_mob_hull_sound takes no hull count; it gets the number through this hook.
    AudioHooks::setHullCount([] { return 10; });
    EXPECT_EQ(played([] { play_mob_hull_sound(100, 100, 0, 8, 3); }), "sound_mobfx6");
    EXPECT_EQ(played([] { play_mob_hull_sound(100, 100, 0, 200, 7); }), "sound_mobfx5");
    EXPECT_FLOAT_EQ(made.back()->pitch, 1.5f);
    EXPECT_EQ(played([] { play_mob_hull_sound(100, 100, 2, 200, 0); }), "sound_mobfx10");
    EXPECT_FLOAT_EQ(made.back()->pitch, 0.8f);
    EXPECT_EQ(played([] { play_mob_hull_sound(100, 100, 6, 200, 0); }), "");
    // Image 8 is now past the last hull, so the same style and image make no object.
    AudioHooks::setHullCount([] { return 5; });
    EXPECT_EQ(played([] { play_mob_hull_sound(100, 100, 0, 8, 0); }), "");
}

TEST_F(SoundEffect, ObserverSeesTheEntryPoints)
{
    std::vector<AudioHooks::Call> calls;
    AudioHooks::setObserverForTesting([&calls](const AudioHooks::Call& call) { calls.push_back(call); });
    // The point 3, 4 is more than 90 from the player, so the distance rule would silence it; the
    // observer is told all the same.
    play_sound(14, 3, 4);
    Audio::playSound("sound_click1", 0.5f);
    Audio::setSoundVolume(20);
    // Three calls give exactly three entries, so nothing they set off inside is reported
    // separately.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].entry, "play_sound");
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{14, 3, 4}));
    EXPECT_EQ(calls[1].entry, "Audio::playSound");
    EXPECT_EQ(calls[1].text, "sound_click1");
    EXPECT_EQ(calls[2].numbers, (std::vector<double>{20}));
}

TEST(SoundEffectVolume, SourceVolumeIsClamped)
{
    sf::Sound sound;
    // Values are held to 0 to 100. NaN fails every comparison, so a plain range check would let it
    // through; here it must become 0.
    const std::pair<float, float> rows[] = {{-1, 0}, {50, 50}, {101, 100}, {std::nanf(""), 0}};
    for (const auto& [given, stored] : rows) {
        setSourceVolume(sound, given);
        EXPECT_FLOAT_EQ(sound.getVolume(), stored) << given;
    }
}

TEST(SoundEffectBeforeInit, NothingPlays)
{
    // Set here because this test has no fixture and the global could hold a value from earlier;
    // for the same reason it starts and shuts down Audio itself.
    game_sounds = 0;
    Audio::initialize();
    play_sound(10, 0, 0);
    EXPECT_EQ(Audio::getInstanceCount(), 0u);
    Audio::shutdown();
}
