/*
 * Lets the player plan how to spend points and sends the plan in one go. The plus and minus
 * buttons call train_points_clicked, which changes the pending amounts and the spent counters of
 * the window; trainRaise limits a plus press. draw shows the stored values with the pending
 * amounts added and lays out the rows anew each time. train_distribute_clicked either sends the
 * pending amounts or drops them, and closes the window in both cases. A pending amount and its
 * spent counter have to change together, or the remaining points shown would be wrong.
 */
#include "client/legacyui/gui_window_train.h"

#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/world/item_levels.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "client/stretch/canvas.h"

#include <algorithm>
#include <cstdint>

namespace CVClient {

namespace {

// The three stats are entries 47, 48 and 49 of the skills table, in the order of statLabels.
constexpr int firstStat = 47;
constexpr int statCap = 999;
// A skill whose maximum is this high or higher gets no row.
constexpr int maximumPots = 200;
constexpr int misc = 31;
const sf::Color pendingColour(200, 0, 40);
const sf::Color remainingColour(128, 128, 250);
constexpr const char* statLabels[] = {"STR", "INT", "DEX"};

// Skills the window never offers: Mining, Weaponry, Munitions, Systems,
// Xenology.
bool trainable(int skill)
{
    return skill != 6 && skill != 9 && skill != 10 && skill != 19 && skill != 26;
}

void centredText(int centre, int y, const sf::Color& colour, const std::string& text)
{
    // The box is 10 pixels wide and starts 5 to the left of the centre: a centre of 315 gives 310
    // to 320.
    Canvas::textCenteredIn(centre - 5, y, 10, colour, false, text);
}

// The sign of value tells the shared click callback whether the button is a plus or a minus.
GuiWidgetButton* icon(GuiWindowTrain& window, int x, int y, int frame, int value)
{
    auto* button = new GuiWidgetButton(GuiWidgetButton::Icon{}, graphic_frame_small, x, y, frame, train_points_clicked,
                                       value);
    window.addChild(button);
    return button;
}

// A value of a row, centred in the window's width; the draw places it.
GuiWidgetText* rowText(GuiWindowTrain& window)
{
    auto* text = new GuiWidgetText(0, 0, "", colorGreen, true, &window);
    window.addChild(text);
    return text;
}

} // namespace

int trainRaise(int value, int cap, int points, int spent, int step)
{
    // With 10 points, 4 spent and a step of 10 the amount is 6. If the points fell to 3 while 5
    // are spent, it is -2. The sums use long long so that large values cannot overflow int.
    long long amount = static_cast<long long>(spent) + step <= points ? step : static_cast<long long>(points) - spent;
    // A value of 95 with a cap of 100 and an amount of 10 is cut to 5. A value of 120 with the
    // same cap gets 0, or keeps a negative amount.
    if (static_cast<long long>(value) + amount > cap)
        // A value the server put above 10 x its maximum is not lowered by
        // a plus press: only points lowered below what is spent give back.
        amount = value > cap ? std::min<long long>(amount, 0) : static_cast<long long>(cap) - value;
    return static_cast<int>(std::clamp<long long>(amount, INT32_MIN, INT32_MAX));
}

GuiWindowTrain::GuiWindowTrain(int* development, int* stat, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 650, 300, 2, true, manager, parent), skillValues(skills.data()),
      skillMaxima(skill_potentials.data()), developmentPoints(development), statPoints(stat)
{
    type = T_WINDOW_TRAIN;
    distributeButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 520, 280, "Distribute",
                                           train_distribute_clicked, 1);
    addChild(distributeButton);
    cancelButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 280, 280, "Cancel",
                                       train_distribute_clicked, 0);
    addChild(cancelButton);
    for (int k = 0; k < statCount; ++k) {
        statPlusButtons[static_cast<std::size_t>(k)] = icon(*this, 90 + 130 * k, 257, 5, firstStat + k);
        // For the third stat, k = 2, the plus button is at x 350 with value 49 and the minus
        // button at x 310 with value -49.
        statMinusButtons[static_cast<std::size_t>(k)] = icon(*this, 50 + 130 * k, 257, 12, -(firstStat + k));
    }
    for (int i = 0; i < skillRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Row buttons start at (0, 0) because draw places them. Their values count from 1, since
        // skill 0 could not carry a minus sign.
        minusButtons[k] = icon(*this, 0, 0, 12, -(i + 1));
        plusButtons[k] = icon(*this, 0, 0, 5, i + 1);
        maximumTexts[k] = rowText(*this);
        currentTexts[k] = rowText(*this);
        skillNames[k] = skillName(i);
    }
}

// The spent counters are the sums of the pending amounts, so both are cleared together.
void GuiWindowTrain::dropPending()
{
    pendingSkills.fill(0);
    pendingStats.fill(0);
    developmentSpent = 0;
    statSpent = 0;
}

void GuiWindowTrain::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    // The base draw comes first, or its frame would cover the headings and names drawn below.
    GuiWindow::draw(elapsed, parentX, parentY);
    const int X = parentX + x;
    const int Y = parentY + y;
    centredText(X + 315, Y + 5, colorWhite, "Train skills");
    for (const int h : {0, 280}) {
        centredText(X + h + 65, Y + 23, colorWhite, "Skill name");
        centredText(X + h + 165, Y + 23, colorWhite, "Maximum");
        centredText(X + h + 245, Y + 23, colorWhite, "Current");
    }
    centredText(X + 465, Y + 230, colorWhite, "Development points remaining");
    const long long development = developmentPoints != nullptr ? *developmentPoints : 0;
    centredText(X + 595, Y + 230, remainingColour, std::to_string(development - developmentSpent));
    // Hidden up front, so that the early return without stat points leaves no stat button showing.
    for (int k = 0; k < statCount; ++k) {
        statPlusButtons[static_cast<std::size_t>(k)]->visible = false;
        statMinusButtons[static_cast<std::size_t>(k)]->visible = false;
    }
    int n = 0;
    int left = 40;
    int right = 40;
    for (int i = 0; i < skillRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        GuiWidgetText& maximumText = *maximumTexts[k];
        GuiWidgetText& currentText = *currentTexts[k];
        plusButtons[k]->visible = false;
        minusButtons[k]->visible = false;
        maximumText.visible = false;
        currentText.visible = false;
        const int maximum = skillMaxima != nullptr ? skillMaxima[i] : 0;
        // A skipped skill keeps its four widgets hidden and does not count in n, so the shown rows
        // close up without gaps.
        if (maximum == 0 || maximum >= maximumPots || !trainable(i))
            continue;
        ++n;
        const sf::Color colour = pendingSkills[k] == 0 ? colorGreen : pendingColour;
        plusButtons[k]->visible = true;
        minusButtons[k]->visible = true;
        maximumText.visible = true;
        currentText.visible = true;
        // Shown rows alternate between the columns: the first goes left, the second right, the
        // third left again. Five of the 27 skills are not trainable, so a column holds at most 11
        // rows, the last at y 220, just above the points line at 230.
        const bool leftColumn = n % 2 == 1;
        const int rowY = leftColumn ? left : right;
        Canvas::text(X + (leftColumn ? 20 : 300), Y + rowY, colour, false, skillNames[k]);
        plusButtons[k]->x = leftColumn ? 270 : 550;
        plusButtons[k]->y = rowY - 2;
        minusButtons[k]->x = leftColumn ? 220 : 498;
        minusButtons[k]->y = rowY - 2;
        plusButtons[k]->value = i + 1;
        minusButtons[k]->value = -(i + 1);
        // Centred in the window's 650 pixels: at X + 180 and X + 245 on the
        // left, X + 460 and X + 524 on the right.
        maximumText.x = leftColumn ? -145 : 135;
        maximumText.y = rowY;
        currentText.x = leftColumn ? -80 : 199;
        currentText.y = rowY;
        maximumText.text = formatFloat1(static_cast<float>(maximum));
        // Values and pending amounts are in tenths: 125 with 3 pending is shown as 12.8. The
        // maximum is already in whole levels.
        const float current = static_cast<float>(skillValues != nullptr ? skillValues[i] : 0) / 10.0f +
                              static_cast<float>(pendingSkills[k]) / 10.0f;
        currentText.text = formatFloat1(current);
        maximumText.color = colour;
        currentText.color = colour;
        (leftColumn ? left : right) += 18;
    }
    // Pending presses leave *statPoints as it is and count in statSpent, so the stat row stays
    // visible after the last point is assigned.
    if (statPoints == nullptr || *statPoints == 0)
        return;
    for (int k = 0; k < statCount; ++k) {
        const auto s = static_cast<std::size_t>(k);
        statPlusButtons[s]->visible = true;
        statMinusButtons[s]->visible = true;
        const sf::Color colour = pendingStats[s] == 0 ? colorGreen : pendingColour;
        const long long value = static_cast<long long>(skills[static_cast<std::size_t>(firstStat + k)]) + pendingStats[s];
        centredText(X + 130 * k + 71, Y + 260, colour, std::to_string(value));
        Canvas::text(X + 130 * k + 20, Y + 260, colour, false, statLabels[s]);
    }
    centredText(X + 465, Y + 260, colorWhite, "Stat points remaining");
    centredText(X + 592, Y + 260, remainingColour, std::to_string(static_cast<long long>(*statPoints) - statSpent));
}

void train_points_clicked(int value)
{
    auto* window = find_widget<GuiWindowTrain>("train");
    if (window == nullptr || value == 0)
        return;
    // Magnitudes 1 to 27 are skills 0 to 26 and 47 to 49 are stats; those in between, and any
    // others, are ignored.
    const int m = value < 0 ? -value : value;
    const int step = CVAClient::GuiKeyboard::modifiers().shift ? 10 : 1;
    int* pending = nullptr;
    int* spent = nullptr;
    int current = 0;
    int cap = 0;
    int points = 0;
    if (m <= GuiWindowTrain::skillRows) {
        const auto k = static_cast<std::size_t>(m - 1);
        pending = &window->pendingSkills[k];
        spent = &window->developmentSpent;
        // The pending amount is part of the current value, so repeated presses meet the cap
        // although the table itself is not changed before the server answers.
        current = skills[k] + *pending;
        // Maxima are whole levels and values are tenths: a maximum of 50 gives a cap of 500. One
        // development point therefore buys a tenth of a level.
        cap = 10 * (window->skillMaxima != nullptr ? window->skillMaxima[k] : 0);
        points = window->developmentPoints != nullptr ? *window->developmentPoints : 0;
    } else if (m >= firstStat && m < firstStat + GuiWindowTrain::statCount) {
        pending = &window->pendingStats[static_cast<std::size_t>(m - firstStat)];
        spent = &window->statSpent;
        current = skills[static_cast<std::size_t>(m)] + *pending;
        cap = statCap;
        points = window->statPoints != nullptr ? *window->statPoints : 0;
    } else {
        return;
    }
    if (value > 0) {
        const int amount = trainRaise(current, cap, points, *spent, step);
        *pending += amount;
        *spent += amount;
        if (*spent > points)
            *spent = points;
    } else {
        // No more is given back than was assigned here: with Shift held and 4 pending, 4 points
        // return, not 10.
        const int amount = std::min(step, *pending);
        *pending = std::max(0, *pending - amount);
        *spent = std::max(0, *spent - amount);
    }
}

void train_distribute_clicked(int value)
{
    auto* window = find_widget<GuiWindowTrain>("train");
    if (window == nullptr)
        return;
    if (value == 0) {
        window->close();
        // The window is still used after close, here and at the end of the function, so close must
        // leave the object alive.
        window->dropPending();
        return;
    }
    // One loop serves both kinds: the first three passes also send a stat, so the order is stat
    // 47, skill 0, stat 48, skill 1 and so on.
    for (int j = 0; j < GuiWindowTrain::skillRows; ++j) {
        if (j < GuiWindowTrain::statCount) {
            int& stat = window->pendingStats[static_cast<std::size_t>(j)];
            if (stat > 0)
                out_client_misc(misc, firstStat + j, stat, 0);
            // Cleared once sent, or the next Distribute would send the same amount again.
            stat = 0;
        }
        // The message carries the skill number counted from 0, unlike the button values, which
        // count from 1.
        int& skill = window->pendingSkills[static_cast<std::size_t>(j)];
        if (skill > 0)
            out_client_misc(misc, j, skill, 0);
        skill = 0;
    }
    window->developmentSpent = 0;
    window->statSpent = 0;
    window->close();
}

} // namespace CVClient
