// The game state's ties to the audio: a hull item reaches the mob effects
// with its style and image, and the listener reads the player's tiles.

#include "client/audio/audio_hooks.h"
#include "client/audio/sound_effects.h"
#include "client/world/game_core.h"
#include "client/world/starnet_items.h"

#include <gtest/gtest.h>

#include <vector>

using CVAClient::AudioHooks::Call;

TEST(MobSound, HullItemGivesStyleAndImage)
{
    std::vector<Call> calls;
    CVAClient::AudioHooks::setObserverForTesting([&calls](const Call& call) { calls.push_back(call); });
    ItemStructure hull;
    hull.num2 = 2;
    hull.num3 = 129;
    play_mob_sound(5, 6, &hull, 3);
    play_mob_sound(5, 6, nullptr, 3);
    CVAClient::AudioHooks::setObserverForTesting({});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "play_mob_sound");
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{5, 6, 3, 2, 129}));
    EXPECT_EQ(calls[1].numbers, (std::vector<double>{5, 6, 3}));
}

TEST(MobSound, ListenerFollowsThePlayerTiles)
{
    install_audio_hooks();
    playerTileX = 30;
    playerTileY = -40;
    std::int32_t x = 0;
    std::int32_t y = 0;
    CVAClient::AudioHooks::playerPosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -40);
    playerTileX = 0;
    playerTileY = 0;
    CVAClient::AudioHooks::setPlayerPosition({});
}
