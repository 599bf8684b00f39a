#include "client/gui/window/gui_window_game_tetris.h"

#include <algorithm>
#include <array>

namespace CVAClient {

WeightedChoice::WeightedChoice(const std::vector<std::int32_t>& weights)
{
    std::vector<double> kept;
    kept.reserve(weights.size());
    for (const std::int32_t weight : weights) {
        kept.push_back(weight > 0 ? static_cast<double>(weight) : 0.0);
        usable_ = usable_ || weight > 0;
    }
    // A distribution over weights that are all 0 would divide by zero.
    if (usable_)
        distribution_ = std::discrete_distribution<int>(kept.begin(), kept.end());
}

std::int32_t WeightedChoice::draw() { return usable_ ? Trellum::randomDiscrete(distribution_, engineKind_) : 0; }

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
