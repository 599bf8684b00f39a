#pragma once
// The gameplay commands' tests: the chat fixture with the world, the
// outgoing queue, the level table and the settings these commands touch
// back at their start before and after each test.

#include "client/chat/chat_fixture.h"

#include "client/chat/level_table.h"
#include "client/config/settings_schema.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "support/wire_bytes.h"

#include <string>
#include <vector>

namespace chattest {

inline void resetGameCommandState()
{
    reset_game_values_for_testing();
    reset_ship_table_for_testing();
    reset_world_values_for_testing();
    take_outgoing_packages_for_testing();
    CVAClient::resetLevelTableForTesting();
    CVAClient::setLevelTableConsoleForTesting({});
}

class GameCommandTest : public ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        resetGameCommandState();
    }
    void TearDown() override
    {
        resetGameCommandState();
        ChatTest::TearDown();
    }

    // The queued segments as hex texts, oldest first; the queue is emptied.
    static std::vector<std::string> segments()
    {
        std::vector<std::string> texts;
        for (const Package& package : take_outgoing_packages_for_testing())
            texts.push_back(testsupport::wire::hex(
                std::string(package.bytes.begin(), package.bytes.begin() + package.length)));
        return texts;
    }

    // Runs a line with a clean record first.
    std::vector<std::string> printedBy(const std::string& line)
    {
        recorder.clear();
        run(line);
        return recorder.printed();
    }
};

} // namespace chattest
