#pragma once
// The falling-blocks mini-game window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window_game.h"
#include "trellum/random.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace CVAClient {

// A choice of an index 0 .. n-1 with the probability weight / sum of the
// weights, as the game's piece randomizers draw their pieces. Negative
// weights count as 0; with no weight above 0 every draw gives 0.
class WeightedChoice {
public:
    explicit WeightedChoice(const std::vector<std::int32_t>& weights);

    // One draw from the foundation's engine of the record's kind.
    std::int32_t draw();
    Trellum::RandomEngineKind getEngineKind() const { return engineKind_; }
    void setEngineKind(const Trellum::RandomEngineKind& kind) { engineKind_ = kind; }

private:
    Trellum::RandomEngineKind engineKind_ = 0;
    std::discrete_distribution<int> distribution_;
    bool usable_ = false;
};

class GuiWindowGameTetris : public GuiWindowGame {
public:
    explicit GuiWindowGameTetris(const std::string& name) : GuiWindowGame(name)
    {
        type_ = GuiType::WindowGameTetris;
    }

    void build() override { buildShell(); }

    // Stand-in: the board and its labels are not built yet; the start level
    // and the randomizer are kept with their label texts, as the game will
    // show them.
    // Level 0 and above: kept, its label "%d", and the board waits for a
    // start. Negative: nothing.
    void setStartLevel(const std::int32_t& level);
    // 0 .. 6: kept, except 0 gives 6 and 3 gives 2; its label shows the
    // name. Other values: nothing.
    void setRandomizer(const std::int32_t& randomizer);

    std::int32_t getStartLevel() const { return startLevel_; }
    std::int32_t getRandomizer() const { return randomizer_; }
    const std::string& getLevelLabel() const { return levelLabel_; }
    const std::string& getRandomizerLabel() const { return randomizerLabel_; }
    bool isGameOver() const { return gameOver_; }

    // Names and weights of the game that need no window: the item texts show
    // them.
    // <= 0 "Unknown", then one name per ten levels up to "Deez Nuts".
    static std::string levelName(const std::int32_t& level);
    // 0 "BustHead" .. 6 "TrueRnd", 7 "Count", other "Default".
    static std::string randomizerName(const std::int32_t& randomizer);
    // max(level, 1) times the randomizer's weight; 0 for an unknown one.
    static std::int32_t difficulty(const std::int32_t& level, const std::int32_t& randomizer);

private:
    std::int32_t startLevel_ = 0;
    std::int32_t randomizer_ = 1;
    std::string levelLabel_;
    std::string randomizerLabel_;
    bool gameOver_ = false;
    bool gameOverShown_ = false;
};

} // namespace CVAClient
