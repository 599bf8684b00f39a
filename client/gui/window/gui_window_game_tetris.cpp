#include "client/gui/window/gui_window_game_tetris.h"

#include <algorithm>
#include <array>

namespace CVAClient {

void GuiWindowGameTetris::setStartLevel(const std::int32_t& level)
{
    if (level < 0)
        return;
    startLevel_ = level;
    levelLabel_ = std::to_string(level);
    gameOver_ = true;
    gameOverShown_ = true;
}

void GuiWindowGameTetris::setRandomizer(const std::int32_t& randomizer)
{
    if (randomizer < 0 || randomizer >= 7)
        return;
    if (randomizer == 0)
        randomizer_ = 6;
    else if (randomizer == 3)
        randomizer_ = 2;
    else
        randomizer_ = randomizer;
    randomizerLabel_ = randomizerName(randomizer_);
}

std::string GuiWindowGameTetris::levelName(const std::int32_t& level)
{
    static const std::array<const char*, 10> names = {"A Joke", "Kiddy",  "Easy",    "Medium",  "Hard",
                                                      "Extreme", "Crazy", "Insane",  "Godlike", "Deez Nuts"};
    if (level <= 0)
        return "Unknown";
    return names[static_cast<std::size_t>(std::min(level / 10, 9))];
}

std::string GuiWindowGameTetris::randomizerName(const std::int32_t& randomizer)
{
    static const std::array<const char*, 8> names = {"BustHead", "GameBoy",     "GrabBag", "Nicetris",
                                                     "SkewRnd",  "MildSkewRnd", "TrueRnd", "Count"};
    if (randomizer < 0 || randomizer >= 8)
        return "Default";
    return names[static_cast<std::size_t>(randomizer)];
}

std::int32_t GuiWindowGameTetris::difficulty(const std::int32_t& level, const std::int32_t& randomizer)
{
    static const std::array<std::int32_t, 8> weights = {4, 2, 2, 1, 4, 3, 4, 1};
    if (randomizer < 0 || randomizer >= 8)
        return 0;
    const std::int64_t product =
        static_cast<std::int64_t>(std::max(level, 1)) * weights[static_cast<std::size_t>(randomizer)];
    return static_cast<std::int32_t>(std::min<std::int64_t>(product, INT32_MAX));
}

} // namespace CVAClient
