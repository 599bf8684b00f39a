#pragma once
// The training window ("train"): the player spends development points on
// skills 0 .. 26 and stat points on Strength, Intelligence and Dexterity.
// "+" and "-" change pending amounts the window keeps to itself;
// "Distribute" sends them all to the server, "Cancel" drops them.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <array>
#include <string>

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetText;

// How much one "+" press adds: the step (1, 10 with Shift), or what is left
// of the points (spent + amount never passes them), cut so that value +
// amount stays within the cap. Points the server lowered below what is
// spent make it negative: the press then gives that much back. A value
// already above its cap gains nothing from the cap alone.
int trainRaise(int value, int cap, int points, int spent, int step);

class GuiWindowTrain : public GuiWindow {
public:
    static constexpr int skillRows = 27;
    static constexpr int statCount = 3;
    // 650 x 300, centred in the parent, frame style 2, draggable; the
    // counters are skills[44] (development) and skills[43] (stat points).
    GuiWindowTrain(int* developmentPoints, int* statPoints, GuiWindowManager* manager, GuiWidgetContainer* parent);

    // The window, the headings, the rows of the trainable skills and, while
    // there are stat points, the stat row.
    void draw(float elapsed, int parentX, int parentY) override;

    // Every pending amount and both spent counters back to 0.
    void dropPending();

    // Current values in tenths and maxima in whole levels, by skill number.
    const int* skillValues = nullptr;
    const int* skillMaxima = nullptr;
    std::array<int, skillRows> pendingSkills{};
    std::array<GuiWidgetButton*, skillRows> plusButtons{};
    std::array<GuiWidgetButton*, skillRows> minusButtons{};
    GuiWidgetButton* cancelButton = nullptr;
    GuiWidgetButton* distributeButton = nullptr;
    std::array<GuiWidgetButton*, statCount> statPlusButtons{};
    std::array<GuiWidgetButton*, statCount> statMinusButtons{};
    std::array<int, statCount> pendingStats{};
    // Each row's current and maximum values: children centred in the
    // window's width, placed, filled and coloured by the draw.
    std::array<GuiWidgetText*, skillRows> currentTexts{};
    std::array<GuiWidgetText*, skillRows> maximumTexts{};
    std::array<std::string, skillRows> skillNames{};
    int* developmentPoints = nullptr;
    int developmentSpent = 0;
    int* statPoints = nullptr;
    int statSpent = 0;
};

// "+" (skill + 1, or stat 47 .. 49) and "-" (the negated value).
void train_points_clicked(int value);
// 0 Cancel, otherwise Distribute.
void train_distribute_clicked(int value);

} // namespace CVClient
