// The Discord activity's character text reads the world as the client
// leaves it: after the player's own ship detail the tier after the name is
// that detail's rank.

#include "client/asset/asset_loader.h"
#include "client/audio/audio_hooks.h"
#include "client/config/settings_schema.h"
#include "client/runtime/discord.h"
#include "client/runtime/fatal_error.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "support/fake_discord_core.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

namespace Discord = CVAClient::Discord;
namespace integration = CVAClient::Settings::integration;
namespace wire = testsupport::wire;

// Feeds ship-detail segments through the client's handlers and reads back the character text that
// reaches a fake Discord core. SetUp installs the hooks, puts the elapsed-time clock under now_
// and sends segment 13, which makes ship 7 the player's. From there shipDetail changes the world,
// and largeText forces an update and returns its text. The world is global state, so TearDown puts
// it back for the next test.
class DiscordTier : public ::testing::Test {
protected:
    void SetUp() override
    {
        Discord::resetForTesting();
        installClientHooks();
        Discord::setClocksForTesting([this] { return now_; }, [] { return std::int64_t{1700000000}; });
        integration::discordActivityCharacter.set(true);
        connection_state = 9;
        clientState = 4;
        testsupport::dispatchSegment(13, wire::u16(7));
    }
    void TearDown() override
    {
        Discord::destroy();
        Discord::resetForTesting();
        CVAClient::setFatalErrorHandler({});
        CVAClient::AssetLoader::drawing() = CVAClient::AssetLoader::Drawing();
        for (const std::string& name : CVAClient::AssetLoader::renderNamesForTesting())
            CVAClient::AssetLoader::setPainter(name, {});
        CVAClient::AudioHooks::setPlayerPosition({});
        CVAClient::AudioHooks::setHullCount({});
        connection_state = 0;
        clientState = 2;
        reset_ship_table_for_testing();
        reset_game_values_for_testing();
    }

    static void shipDetail(int id, int rank)
    {
        std::string name = "vex";
        // The name field is a fixed 32 bytes, so a short name is padded with NULs to keep the
        // fields after it in place.
        name.resize(32, '\0');
        testsupport::dispatchSegment(18, wire::u16(static_cast<std::uint16_t>(id)) + wire::u32(0) + wire::u32(0)
                                             + wire::u8(1) + wire::u8(1) + name + wire::u16(12) + wire::u16(0)
                                             + wire::u16(static_cast<std::uint16_t>(rank)) + wire::u8(0));
    }

    // The activity's character text after the next due update.
    std::string largeText()
    {
        Discord::requestActivityUpdate();
        // Updates are spaced by time, so the clock moves on first; otherwise the text read could
        // still be the previous one.
        now_ += 31.0;
        Discord::update();
        // back() on an empty list is undefined, so a missing activity becomes a text that no row
        // matches.
        if (fake_.activities.empty())
            return "(no activity)";
        return fake_.activities.back().largeText;
    }

    testsupport::FakeDiscord fake_;
    double now_ = 100.0;
};

TEST_F(DiscordTier, TheCharacterTextShowsTheRankOfThePlayersDetail)
{
    // The character name comes from the logon, as the launcher hands it over.
    setLogonCredentials(0, 4000, "Local", "secret", "Vex");
    Discord::create();
    ASSERT_TRUE(Discord::isActive());
    const std::string nbsp = "\xC2\xA0";
    // The wire carries the rank in 16 bits, so 70000 arrives as 70000 - 65536 = 4464.
    const struct {
        int rank;
        const char* shown;
    } rows[] = {{3, "T3"}, {0, "T0"}, {9, "T9"}, {70000, "T4464"}};
    for (const auto& row : rows) {
        shipDetail(7, row.rank);
        // Searching backwards from position 0 makes this a prefix test; what follows the 12 is
        // left open.
        EXPECT_EQ(largeText().rfind("Vex" + nbsp + row.shown + nbsp + "12 ", 0), 0u) << row.rank;
    }
    // Another ship's detail is not the player's tier.
    shipDetail(7, 3);
    // This detail arrives last, so a client that kept the latest rank of any ship would show T6.
    shipDetail(8, 6);
    EXPECT_EQ(largeText().rfind("Vex" + nbsp + "T3" + nbsp, 0), 0u);
}

} // namespace
