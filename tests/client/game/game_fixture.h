#pragma once
// The game state at its start values for each test, through each module's
// reset: the tables built, the world values at their start, the ship table
// empty, the text log empty at width 750 with code colour 32, the effect
// table free, no fatal error recorded.

#include "client/bolts.h"
#include "client/msgsin.h"
#include "client/runtime/fatal_error.h"
#include "client/starnet.h"
#include "client/starnet_ships.h"
#include "client/textlog.h"
#include "client/world.h"
#include "support/text_log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gametest {

struct FatalCall {
    std::string message;
    std::string source;
    bool retry = false;
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_game_variables();
        reset_world_values();
        // Each test starts with fresh warning windows, so the rate limit of
        // repeated warnings never carries over from the test before.
        log_msg_reset_for_testing();
        reset_ship_table();
        reset_text_log();
        reset_effects();
        target_id = 0;
        attack_target_id = 0;
        player_level_text.clear();
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool retry) {
            fatalCalls.push_back({message, source, retry});
        });
    }

    void TearDown() override { CVAClient::setFatalErrorHandler({}); }

    std::vector<FatalCall> fatalCalls;
};

using testsupport::logColor;
using testsupport::logLine;
using testsupport::logLines;

} // namespace gametest
