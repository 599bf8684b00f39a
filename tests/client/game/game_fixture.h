#pragma once
// The game state at its start values for each test, through each module's
// reset: the world lists freed, the tables built, the game and world values
// at their start, the ship table empty, the text log empty at width 750 with
// code colour 32, the effect table free, the map without a window, records
// or doors, no radar contact, the in-game dialogs and the request counters
// at their start, no fatal error recorded.

#include "client/world/bolts.h"
#include "client/world/game_core.h"
#include "client/legacyui/ingamewindows.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_requests.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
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
        // The lists first: the game variables' start empties their heads
        // without freeing them.
        free_game_lists();
        reset_map_state_for_testing();
        // Each test starts with fresh warning windows, so the rate limit of
        // repeated warnings never carries over from the test before.
        reset_msgsin_state_for_testing();
        init_game_variables();
        reset_game_values_for_testing();
        reset_game_core_values_for_testing();
        reset_world_values_for_testing();
        reset_ingame_windows_for_testing();
        reset_request_counters_for_testing();
        reset_ship_table_for_testing();
        reset_text_log_for_testing();
        reset_effects_for_testing();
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
