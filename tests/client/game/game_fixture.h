#pragma once
// The game state at its start values for each test: the tables built, the
// item list and the ship table empty, the text log empty at width 750, the
// code colour 32, the effect table free, no fatal error recorded.

#include "client/bolts.h"
#include "client/runtime/fatal_error.h"
#include "client/starnet.h"
#include "client/starnet_ships.h"
#include "client/textlog.h"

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
        for (Ship& ship : ships)
            ship = Ship();
        clear_text_log();
        set_text_log_width(textLogStartWidth);
        text_code_color = 32;
        effects.fill(Effect{});
        effects_present = 0;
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

// Line 159 - back of the log, up to its first empty cell.
inline std::string logLine(std::size_t back = 0)
{
    const unsigned char* chars = text_log.chars[textLogLines - 1 - back];
    std::string line;
    for (std::size_t column = 0; column < textLogColumns && chars[column] != 0; ++column)
        line += static_cast<char>(chars[column]);
    return line;
}

inline sf::Color logColor(std::size_t back, std::size_t column)
{
    return text_log.colors[textLogLines - 1 - back][column];
}

// The lines written since the log was cleared, oldest first.
inline std::vector<std::string> logLines()
{
    std::vector<std::string> lines;
    for (std::size_t back = textLogLines; back-- > 0;) {
        const std::string line = logLine(back);
        if (!line.empty() || !lines.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace gametest
