// A hostile game server on 127.0.0.1 floods the client with records it
// keeps and with segments too short for their type. The tables it fills
// stay bounded, the log stays small, and the client stays connected.

#include "client/legacyui/hud_state.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/world/starnet.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/vudavir_evod.h"
#include "game_test_support.h"
#include "support/fake_game_server.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace wire = testsupport::wire;
using gametest::incomingSize;
using gametest::LogRecorder;
using gametest::waitFor;

namespace {

class HostileServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        gametest::resetConnection();
        free_map_records();
        reset_tileset_table();
        log_msg_reset_for_testing();
        connect_pending = 1;
        dialogMode = 24;
    }
    void TearDown() override
    {
        gametest::resetConnection();
        free_map_records();
        reset_tileset_table();
        log_msg_reset_for_testing();
    }

    // Sends the segments in one frame, waits until the client queued them
    // all and hands them to the handlers, so the queue never holds more than
    // one frame.
    void deliver(const std::vector<std::string>& segments)
    {
        std::string payload;
        for (const std::string& segment : segments)
            payload += segment;
        ASSERT_TRUE(server_.sendChunks({wire::frame(payload)}));
        ASSERT_TRUE(waitFor([&] { return incomingSize() >= segments.size(); }, std::chrono::seconds(30)));
        drain_segments();
    }

    testsupport::FakeGameServer server_;
};

std::size_t areaRecordCount()
{
    std::size_t count = 0;
    for (const AreaRecord* record = area_records; record != nullptr; record = record->next)
        ++count;
    return count;
}

std::string areaFile(int qx, int qy, const std::string& name)
{
    return wire::segment(24, wire::u16(qx) + wire::u16(qy) + name + std::string(1, '\0'));
}

std::string tileSet(int first, const std::string& name)
{
    return wire::segment(70, wire::u16(first) + wire::u16(8) + wire::u16(32) + name + std::string(1, '\0'));
}

TEST_F(HostileServer, FloodsOfKeptRecordsAndShortSegmentsStayBounded)
{
    LogRecorder log;
    logonServerAddress = "127.0.0.1";
    logonPort = server_.port();
    logonUserName = "pilot";
    logonPassword = "s3cret";
    logon_to_server();
    ASSERT_EQ(connection_state, 1);
    ASSERT_TRUE(server_.waitForClient());

    constexpr int rounds = 40;
    constexpr int perKind = 200; // segments of each kind in a round
    std::size_t shortSegments = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> segments;
        for (int i = 0; i < perKind; ++i) {
            const int n = round * perKind + i;
            segments.push_back(areaFile(1 + n % 31, 1 + (n / 31) % 31, "fresh" + std::to_string(n) + ".map"));
            segments.push_back(areaFile(5, 5, "same" + std::to_string(n) + ".map"));
            segments.push_back(tileSet(n % 4000, "fresh" + std::to_string(n) + ".png"));
            segments.push_back(tileSet(100, "rocks.png"));
            // Three bytes on the wire: type, length 1, one data byte.
            segments.push_back(wire::segment(24, "x"));
            segments.push_back(wire::segment(26, "x"));
            shortSegments += 2;
        }
        deliver(segments);
        ASSERT_FALSE(network_lost());
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);

    // One record per quadrant, the first file name for the repeated one.
    EXPECT_LE(areaRecordCount(), 31u * 31u);
    for (const AreaRecord* record = area_records; record != nullptr; record = record->next) {
        if (record->quadrant_x == 5 && record->quadrant_y == 5) {
            EXPECT_EQ(record->file_name, "same0.map");
        }
    }
    // Fresh names up to the cap, one range for the repeated name.
    EXPECT_EQ(tile_ranges().size(), maxTileRanges);
    std::size_t rocks = 0;
    for (const TileRange& range : tile_ranges())
        rocks += range.name == "rocks.png" ? 1 : 0;
    EXPECT_EQ(rocks, 1u);

    // The short-segment warnings, a kind per handler: at most a few lines a
    // second and one count per window each, against thousands of segments.
    const std::vector<std::string> messages = log.texts("Message");
    const std::size_t windows = static_cast<std::size_t>(seconds.count()) + 2;
    EXPECT_LE(messages.size(), 2 * windows * static_cast<std::size_t>(maxWarningsPerSecond + 1) + 1) << shortSegments << " short segments";
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& text) { return text.rfind("Tile set table full", 0) == 0; }),
              1);

    EXPECT_FALSE(network_lost());
    EXPECT_EQ(connection_state, 1);
}

// A server that sends a frame of 200 bytes whose text segment declares 100
// and brings 11, then closes: the client's reader drops the cut segment,
// the game gets nothing of it, and the connection is lost.
TEST_F(HostileServer, ASegmentCutByTheServersCloseIsNeverQueued)
{
    LogRecorder log;
    logonServerAddress = "127.0.0.1";
    logonPort = server_.port();
    logonUserName = "pilot";
    logonPassword = "s3cret";
    logon_to_server();
    ASSERT_EQ(connection_state, 1);
    ASSERT_TRUE(server_.waitForClient());
    ASSERT_TRUE(server_.sendChunks({wire::fromHex("5E 00 00 00 C8 5E 03 64") + "half a text"}));
    server_.closeClient();
    ASSERT_TRUE(waitFor([] { return network_lost(); }, std::chrono::seconds(30)));
    EXPECT_EQ(incomingSize(), 0u);
    const std::vector<std::string> lines = log.texts("Network");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The connection ended inside a segment; it is dropped."),
              lines.end());
    for (const std::string& line : log.texts("Message"))
        EXPECT_EQ(line.find("half a text"), std::string::npos) << line;
}

} // namespace
