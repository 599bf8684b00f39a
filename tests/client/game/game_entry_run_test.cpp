// One scripted conversation with the fake game server: from the logon to the
// entered game and the first request tick.

#include "client/config/settings_schema.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_requests.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/fake_game_server.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wire = testsupport::wire;
namespace settings = CVAClient::Settings;

using gametest::incomingSize;

namespace {

class GameEntryRun : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        free_world_objects();
        logonServerAddress = "127.0.0.1";
        logonPort = server.port();
        logonUserName = "pilot";
        logonPassword = "pw";
        logonNumber = 0;
        settings::channels::shout.set(true);
    }
    void TearDown() override
    {
        finish_threads();
        network_reset_receive_activity_for_testing();
        connection_state = 0;
        game_entered = 0;
        actionsReady = 0;
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    // Sends the segments in one frame and hands them to their handlers.
    void deliver(const std::string& segments, std::size_t count)
    {
        ASSERT_TRUE(server.sendChunks({wire::frame(segments)}));
        ASSERT_TRUE(gametest::waitFor([count] { return incomingSize() == count; }));
        drain_segments();
    }

    bool received(int type, const std::string& data) const
    {
        const std::vector<testsupport::ReceivedSegment> segments = server.segments();
        return std::any_of(segments.begin(), segments.end(), [&](const testsupport::ReceivedSegment& segment) {
            return segment.type == type && segment.data == data;
        });
    }

    testsupport::FakeGameServer server;
};

TEST_F(GameEntryRun, FromTheLogonIntoTheGame)
{
    logon_to_server();
    ASSERT_TRUE(server.waitForClient());
    ASSERT_TRUE(server.waitForSegments(1));
    deliver(wire::segment(2, "Version 1.0.0") + wire::segment(2, "#LO"), 2);
    EXPECT_EQ(connection_state, 9);

    std::string name = "PILOT ONE";
    name.resize(32, '\0');
    const std::string detail = wire::u16(7) + wire::u32(2000) + wire::u32(3000) + wire::u8(1) + wire::u8(2) + name
                               + wire::u16(10) + wire::u16(0) + wire::u16(0) + wire::u8(0);
    const std::string move = wire::u16(7) + wire::u16(384) + wire::u16(384) + wire::u16(0) + wire::u16(384)
                             + wire::u16(384) + wire::u8(0) + wire::u8(0);
    deliver(wire::segment(13, wire::u16(7)) + wire::segment(18, detail) + wire::segment(22, move), 3);
    deliver(wire::segment(70, wire::u16(1) + wire::u16(100) + wire::u16(10) + "stars_strip.png")
                + wire::segment(30, wire::u32(9) + wire::u16(390) + wire::u16(390) + wire::u16(0))
                + wire::segment(2, "!LOADDONE!"),
            3);

    const std::vector<std::string> lines = gametest::logLines();
    const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    ASSERT_NE(at("Server Version 1.0.0"), lines.end());
    ASSERT_NE(at("Logon accepted."), lines.end());
    ASSERT_NE(at("Now in quadrant [1,1]."), lines.end());
    EXPECT_LT(at("Server Version 1.0.0"), at("Logon accepted."));
    EXPECT_LT(at("Logon accepted."), at("Now in quadrant [1,1]."));
    EXPECT_EQ(game_entered, 1);
    // In the world: it is drawn in place of the title screen.
    EXPECT_EQ(game_in_progress, 1);
    EXPECT_EQ(splash_screen, 0);

    ASSERT_TRUE(server.waitForSegments(9));
    EXPECT_TRUE(received(106, wire::fromHex("00 00 00 07 00")));
    EXPECT_TRUE(received(109, "/ANON"));
    EXPECT_TRUE(received(109, "/CHAN SHOUT ON"));
    EXPECT_TRUE(received(109, "/CHAN HELP ON"));

    update_requests();
    EXPECT_TRUE(gametest::waitFor([this] { return received(119, wire::fromHex("00 00 00 09")); }));
}

// A first logon with a shield module and a cloak module fitted: their details
// are asked for only by the request pass after the entry, so the entry
// itself switches nothing on. The server answers the shield module's
// request and the shields come on; it never answers for the cloak, which
// stays off while the pass keeps asking for it.
TEST_F(GameEntryRun, ModuleDetailsAnsweredAfterTheEntrySwitchTheModulesOn)
{
    logon_to_server();
    ASSERT_TRUE(server.waitForClient());
    ASSERT_TRUE(server.waitForSegments(1));
    deliver(wire::segment(2, "#LO"), 1);
    std::string cargo;
    for (int i = 0; i < 4; ++i)
        cargo += wire::u32(0);
    cargo += wire::u32(9100) + wire::u32(9101);
    for (int i = 2; i < 8; ++i)
        cargo += wire::u32(0);
    for (int i = 0; i < 18; ++i)
        cargo += wire::u32(0) + wire::u16(0);
    deliver(wire::segment(13, wire::u16(7)) + wire::segment(17, cargo) + wire::segment(2, "!LOADDONE!"), 3);
    ASSERT_EQ(game_entered, 1);

    update_requests();
    ASSERT_TRUE(gametest::waitFor([this] { return received(112, wire::u32(9100)) && received(112, wire::u32(9101)); }));
    EXPECT_FALSE(received(109, "#MPTS"));
    EXPECT_FALSE(received(109, "#MPTC"));

    std::string name = "Deflector";
    name.resize(40, '\0');
    std::string values = wire::u16(1) + wire::u16(30);
    for (int i = 2; i < 11; ++i)
        values += wire::u16(0);
    deliver(wire::segment(27, wire::u32(9100) + wire::u8(20) + name + wire::u8(1) + wire::u8(1) + wire::u8(0) + values
                                  + wire::u32(0) + wire::u16(0) + wire::u8(0) + wire::u32(0)),
            1);
    EXPECT_TRUE(gametest::waitFor([this] { return received(109, "#MPTS"); }));
    EXPECT_EQ(shields_active, 1);

    // The cloak's details never come: the pass asks again, nothing comes on.
    const auto requests = [this] {
        const std::vector<testsupport::ReceivedSegment> segments = server.segments();
        return std::count_if(segments.begin(), segments.end(), [](const testsupport::ReceivedSegment& segment) {
            return segment.type == 112 && segment.data == wire::u32(9101);
        });
    };
    for (int pass = 0; pass < 40; ++pass)
        update_requests();
    EXPECT_TRUE(gametest::waitFor([&requests] { return requests() >= 2; }));
    EXPECT_FALSE(received(109, "#MPTC"));
    EXPECT_EQ(cloak_active, 0);
    system_slots.fill(nullptr);
    shields_active = cloak_active = 0;
}

} // namespace

namespace {

// A server that drops the connection in the middle of the entry: the own
// ship and its area came, the game entry did not, so the title screen
// stays; the lost connection is noticed.
TEST_F(GameEntryRun, ADropDuringTheEntryLeavesTheTitleScreen)
{
    logon_to_server();
    ASSERT_TRUE(server.waitForClient());
    ASSERT_TRUE(server.waitForSegments(1));
    deliver(wire::segment(2, "#LO"), 1);
    const std::string move = wire::u16(7) + wire::u16(384) + wire::u16(384) + wire::u16(0) + wire::u16(384)
                             + wire::u16(384) + wire::u8(0) + wire::u8(0);
    deliver(wire::segment(13, wire::u16(7)) + wire::segment(22, move), 2);
    server.resetClient();
    ASSERT_TRUE(gametest::waitFor([] { return network_lost(); }));
    drain_segments();

    EXPECT_EQ(game_entered, 0);
    EXPECT_EQ(game_in_progress, 0);
    EXPECT_EQ(splash_screen, 1);
}

} // namespace
