#pragma once
// What the roads of the built client on the fake game server share: the
// program folder made ready for a logon of the character Alba at the fake
// server, the server's side of that logon up to the world, and a count of
// what the server received.

#include "client_window_run.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace roadworld {

// The player's ship.
constexpr int ownId = 7;

// The logon accepted, the own ship with its capacities, the game entry and
// a welcome line.
inline std::vector<std::string> entry()
{
    namespace wire = testsupport::wire;
    std::string name = "ALBA";
    name.resize(32, '\0');
    const auto u16 = [](int v) { return wire::u16(static_cast<std::uint16_t>(v)); };
    const auto u32 = [](int v) { return wire::u32(static_cast<std::uint32_t>(v)); };
    const std::string detail = wire::segment(18, u16(ownId) + u32(0) + u32(0) + wire::u8(1) + wire::u8(2) + name
                                                     + u16(10) + u16(0) + u16(0) + wire::u8(0));
    const std::string move =
        wire::segment(22, u16(ownId) + u16(300) + u16(300) + u16(0) + u16(300) + u16(300) + wire::u8(0) + wire::u8(0));
    std::string items;
    for (int i = 0; i < 12; ++i)
        items += u32(0);
    const std::string capacity = wire::segment(28, u16(ownId) + u32(100) + u16(10) + u16(0) + u16(0) + u32(0)
                                                       + u32(0) + u32(0) + u32(0) + u16(0) + items);
    const std::string hull = wire::segment(62, u16(ownId) + u32(100));
    return {
        wire::frame(wire::segment(2, "Version 1.0.0") + wire::segment(2, "#LO")),
        wire::frame(wire::segment(13, u16(ownId)) + detail + move + capacity + hull),
        wire::frame(wire::segment(2, "!LOADDONE!")),
        wire::frame(wire::segment(2, "Welcome aboard, pilot!")),
    };
}

// The segments of the type and data the server received.
inline std::size_t receivedCount(const testsupport::FakeGameServer& game, int type, const std::string& data)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(), [&](const auto& segment) {
        return segment.type == type && segment.data == data;
    }));
}

// The demo data, the web API at the fake, the logging settings given, and
// the character Alba with its password as the last one played at the fake
// game server's port, its change log seen. Use with ASSERT_NO_FATAL_FAILURE.
inline void prepareProgramFolder(const clientrun::ClientProgram& client, const testsupport::FakeTlsServer& api,
                                 const std::string& gamePort, const std::string& logging)
{
    const std::string demo = std::string("'" CVADEMODATA_PROGRAM "' '") + client.program.path() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(demo.c_str()), 0);
    testsupport::writeBytes(client.program / "Services.ini",
                            "[api]\r\nurl=" + api.url("/") + "\r\ncaFile=test-ca.pem\r\n");
    testsupport::writeBytes(client.program / "test-ca.pem", api.certificatePem());
    testsupport::writeBytes(client.program / "Configuration/logging.ini", logging);
    testsupport::writeBytes(client.program / "Configuration/client.ini",
                            "lastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort + "\r\n"
                                + clientrun::changelogSeen);
    testsupport::writeBytes(client.program / "Configuration/characters.ini", "[character.Alba]\r\npassword=abcd1\r\n");
    ::chmod((client.program / "Configuration/characters.ini").c_str(), 0600);
}

} // namespace roadworld
