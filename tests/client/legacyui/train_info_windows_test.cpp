// The training window's raises, distribution and rows; the information
// list's row clicks and column positions.

#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_info.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_train.h"
#include "client/legacyui/hud_state.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "legacy_widget_support.h"
#include "support/graphics/hud_sheets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests the training window and the information list by calling their click functions or feeding
// them a mouse press, then checking pending amounts, drawn calls and outgoing packages. The base
// fixture builds a root, a registry and a window manager, and a derived fixture adds its one
// window to them. Skills, point pools and dialogMode are globals, so the tests set them directly
// and TearDown zeroes them. Checks that a window is open or closed come after settle(), which runs
// one manager update with an idle mouse.
class WindowsWithManager : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        take_outgoing_packages_for_testing();
        sheets = std::make_unique<testsupport::BareHudSheets>();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        // The source captures this fixture, so TearDown has to clear it; a test holds a modifier
        // down by setting a field of keys.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
    }
    void TearDown() override
    {
        CVAClient::GuiKeyboard::setSourceForTesting({});
        // Goes before sheets.reset(), so the widgets are destroyed while the sheets still exist.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        skills.fill(0);
        skill_potentials.fill(0);
        dialogMode = 0;
        take_outgoing_packages_for_testing();
        sheets.reset();
        WidgetTest::TearDown();
    }
    void settle()
    {
        CVClient::GuiMouseState still;
        manager->update(0.0f, &still, 0, 0);
    }
    // Takes the packages away as it reads them, so a second call holds only what was sent since
    // the first.
    std::vector<std::vector<std::uint8_t>> sent()
    {
        std::vector<std::vector<std::uint8_t>> bytes;
        for (const Package& package : take_outgoing_packages_for_testing())
            bytes.push_back(package.bytes);
        return bytes;
    }

    std::unique_ptr<testsupport::BareHudSheets> sheets;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    CVAClient::KeyboardModifiers keys;
};

class TrainWindow : public WindowsWithManager {
protected:
    void SetUp() override
    {
        WindowsWithManager::SetUp();
        // The window gets the addresses of the two pools, skills[44] for skill points and
        // skills[43] for stat points, so a test can change them later.
        train = new CVClient::GuiWindowTrain(&skills[44], &skills[43], manager, root);
        widgetRegistry->add(train, "train");
    }
    CVClient::GuiWindowTrain* train = nullptr;
};

// trainRaise gives the smallest of the step, the points left and the room under the cap; room
// below 0 counts as 0, but points left may be negative.
TEST_F(TrainWindow, RaisesStopAtThePointsAndTheCap)
{
    struct Case {
        const char* what;
        int value, cap, points, spent, step, amount;
    };
    // At 95 of 100 with step 10, the room of 5 wins. With 3 points and 8 spent the result is 3 - 8
    // = -5, also above the cap, where the room of 0 is the larger number.
    for (const Case& c : {Case{"a plain step", 10, 100, 5, 0, 1, 1}, Case{"shift", 10, 100, 50, 0, 10, 10},
                          Case{"three points left", 10, 100, 5, 2, 10, 3}, Case{"no points left", 10, 100, 5, 5, 1, 0},
                          Case{"at the cap", 95, 100, 50, 0, 10, 5}, Case{"above the cap", 120, 100, 50, 0, 1, 0},
                          Case{"negative points", 10, 100, -4, 0, 1, -4},
                          Case{"spent above the points", 10, 100, 3, 8, 10, -5},
                          Case{"spent above the points, above the cap", 120, 100, 3, 8, 1, -5}})
        EXPECT_EQ(CVClient::trainRaise(c.value, c.cap, c.points, c.spent, c.step), c.amount) << c.what;

    skills[44] = 40;
    skills[2] = 95;
    skill_potentials[2] = 10;
    // Click number n raises skill n - 1, and -n takes back. Skills count in tenths of a potential,
    // so potential 10 is a cap of 100: from 95 five clicks count and the last three add nothing.
    for (int i = 0; i < 8; ++i)
        CVClient::train_points_clicked(3);
    EXPECT_EQ(train->pendingSkills[2], 5) << "the current text stops at 10.0";
    keys.shift = true;
    CVClient::train_points_clicked(-3);
    EXPECT_EQ(train->pendingSkills[2], 0) << "Shift takes all four or five back";
    EXPECT_EQ(train->developmentSpent, 0);
}

TEST_F(TrainWindow, DistributeSendsStatsBeforeSkillsAndCloses)
{
    skills[43] = 5;
    skills[44] = 10;
    skill_potentials[2] = 50;
    train->open();
    CVClient::train_points_clicked(48);
    CVClient::train_points_clicked(48);
    for (int i = 0; i < 5; ++i)
        CVClient::train_points_clicked(3);
    EXPECT_EQ(train->statSpent, 2);
    EXPECT_EQ(train->developmentSpent, 5);

    // The click through the window's own button.
    train->draw(0.0f, 0, 0);
    auto press = mouseAt(train->x + train->distributeButton->x + 4, train->y + train->distributeButton->y + 4, 2, 0);
    train->update(0.0f, &press, 0, 0);
    // The sixth byte names what is raised and the eighth the amount: 0x30 is 48 with 2 points,
    // then skill 2 with 5. The stat keeps its click number, while the skill goes out as its index,
    // one below click number 3.
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0x76, 0x08, 0x00, 0x1F, 0x00, 0x30, 0x00, 0x02, 0x00, 0x00},
                                                               {0x76, 0x08, 0x00, 0x1F, 0x00, 0x02, 0x00, 0x05, 0x00, 0x00}}));
    EXPECT_EQ(train->pendingSkills[2], 0);
    EXPECT_EQ(train->statSpent, 0);
    settle();
    EXPECT_FALSE(manager->isOpen(train->getWindowId()));
}

// Rows are packed in the order of the skill index, left then right, and a skill without a row
// leaves no gap: skills 0, 1, 4 and 5 fill four places, with 18 pixels between the lines.
TEST_F(TrainWindow, RowsOnlyForTrainableSkillsAndStatsOnlyWithPoints)
{
    skill_potentials[0] = 10;  // Offense: left column
    skill_potentials[1] = 10;  // Defense: right column
    skill_potentials[6] = 10;  // Mining: never
    skill_potentials[3] = 200; // too high
    skill_potentials[4] = -1;  // not 0 and below 200: a row like any other
    skill_potentials[5] = 199;
    skills[0] = 15;
    train->pendingSkills[0] = 2;
    train->pendingStats[0] = 1;
    train->draw(0.0f, 0, 0);
    EXPECT_TRUE(train->plusButtons[0]->visible);
    EXPECT_EQ(train->plusButtons[0]->x, 270);
    EXPECT_EQ(train->plusButtons[0]->y, 38);
    EXPECT_EQ(train->plusButtons[1]->x, 550);
    EXPECT_EQ(train->plusButtons[4]->x, 270) << "the third row goes left again";
    EXPECT_EQ(train->plusButtons[4]->y, 56);
    EXPECT_EQ(train->plusButtons[5]->x, 550);
    EXPECT_EQ(train->plusButtons[5]->y, 56);
    EXPECT_FALSE(train->plusButtons[6]->visible);
    EXPECT_FALSE(train->plusButtons[3]->visible);
    EXPECT_TRUE(train->plusButtons[4]->visible);
    EXPECT_EQ(train->maximumTexts[4]->text, "-1.0");
    // 15 tenths plus the 2 pending make 1.7.
    EXPECT_EQ(train->currentTexts[0]->text, "1.7");
    EXPECT_EQ(train->maximumTexts[0]->text, "10.0");
    EXPECT_FALSE(train->currentTexts[6]->visible);
    EXPECT_FALSE(train->statPlusButtons[0]->visible) << "no stat points: no stat row, even with pending ones";
    bool red = false;
    for (const CanvasCall& call : calls("text"))
        red = red || (call.text == "Offense" && call.colour == sf::Color(200, 0, 40));
    EXPECT_TRUE(red);
    skills[43] = 3;
    train->draw(0.0f, 0, 0);
    EXPECT_TRUE(train->statPlusButtons[2]->visible);
}

// Points the server took away after some were pending: the next plus press
// gives back what is spent beyond them, from the pressed skill.
TEST_F(TrainWindow, APlusAfterTheServerLoweredThePointsGivesBackWhatIsSpentBeyondThem)
{
    skills[44] = 10;
    skill_potentials[1] = 50;
    skill_potentials[2] = 50;
    for (int i = 0; i < 5; ++i)
        CVClient::train_points_clicked(3);
    ASSERT_EQ(train->developmentSpent, 5);
    skills[44] = 2;
    // The points left are now 2 - 5 = -3, which is less than the step of 1, so this plus press
    // changes the pending 5 by -3.
    CVClient::train_points_clicked(3);
    EXPECT_EQ(train->pendingSkills[2], 2);
    EXPECT_EQ(train->developmentSpent, 2);
    CVClient::train_points_clicked(3);
    EXPECT_EQ(train->pendingSkills[2], 2) << "nothing left to add";

    // The same on a skill with nothing pending takes it below 0, and its
    // minus press brings both back.
    skills[44] = 0;
    // The points left are 0 - 2 = -2, and all of it falls on skill 1, though skill 2 holds the
    // pending points.
    CVClient::train_points_clicked(2);
    EXPECT_EQ(train->pendingSkills[1], -2);
    EXPECT_EQ(train->developmentSpent, 0);
    CVClient::train_points_clicked(-2);
    EXPECT_EQ(train->pendingSkills[1], 0);
    EXPECT_EQ(train->developmentSpent, 2);
}

// Each row's maximum and current values are the window's own text widgets,
// centred in its width: the draw fills and places them, and the next draw
// of the window shows them.
TEST_F(TrainWindow, RowValuesAreChildTextsCentredInTheWindowsWidth)
{
    for (std::size_t k = 0; k < CVClient::GuiWindowTrain::skillRows; ++k) {
        EXPECT_EQ(train->maximumTexts[k]->parent, train);
        EXPECT_EQ(train->currentTexts[k]->parent, train);
        EXPECT_EQ(train->maximumTexts[k]->drawMode, 1);
        EXPECT_EQ(train->currentTexts[k]->color, sf::Color(50, 220, 50));
    }
    skill_potentials[0] = 10;
    skills[0] = 15;
    skill_potentials[1] = 12;
    skills[1] = 30;
    train->pendingSkills[1] = 2;
    // A window away from (0, 0) tells a text's own place from its drawn one: 100 + 135 = 235
    // across, 50 + 40 = 90 down.
    train->x = 100;
    train->y = 50;
    train->draw(0.0f, 0, 0);
    EXPECT_EQ(train->maximumTexts[1]->x, 135);
    EXPECT_EQ(train->currentTexts[1]->x, 199);
    EXPECT_EQ(train->currentTexts[1]->y, 40);
    drawn.clear();
    train->draw(0.0f, 0, 0);
    std::vector<std::string> shown;
    for (const CanvasCall& call : calls("textCenteredIn")) {
        // The width 650 picks out the row values. The x is the left edge of that box, not of the
        // text, so it may be negative: -45 + 325 puts the middle at 280.
        if (call.w == 650)
            shown.push_back(call.text + " " + std::to_string(call.x) + "," + std::to_string(call.y) + " "
                            + std::to_string(call.colour.r));
    }
    // Skill 1 shows 30 + 2 pending as 3.2, and both its texts have red 200; skill 0 has nothing
    // pending and keeps 50.
    EXPECT_EQ(shown, (std::vector<std::string>{"10.0 -45,90 50", "1.5 20,90 50", "12.0 235,90 200", "3.2 299,90 200"}));
}

// --- Information list ----------------------------------------------------------------------

class InfoList : public WindowsWithManager {
protected:
    void SetUp() override
    {
        WindowsWithManager::SetUp();
        info = new CVClient::GuiWindowInfo(manager);
        widgetRegistry->add(info, "gui_info");
        info->setTitle("Destinations");
        info->setText(0, 0, "Name");
        info->setText(0, 1, "Level");
        info->setText(1, 0, "Vega");
        info->setText(1, 1, "12");
        // Only the second cell of row 2 is set, so its first stays empty.
        info->setText(2, 1, "orphan");
        info->setColumnWidth(0, 30);
        info->setColumnWidth(1, 30);
        info->open();
        dialogMode = 19;
    }
    CVClient::GuiWindowInfo* info = nullptr;
};

TEST_F(InfoList, ARowClickSendsItsFirstCellAndCloses)
{
    CVClient::info_row_clicked(0);
    CVClient::info_row_clicked(2);
    EXPECT_TRUE(sent().empty()) << "the headings and an empty first cell do nothing";
    settle();
    EXPECT_TRUE(manager->isOpen(info->getWindowId()));
    EXPECT_EQ(dialogMode, 19);

    CVClient::info_row_clicked(1);
    const std::string text = "#GEN|LIST|Vega|";
    // The second byte is the length of the text, here 15 with no terminator counted. The level in
    // the second cell is not sent.
    std::vector<std::uint8_t> expected{0x6D, static_cast<std::uint8_t>(text.size())};
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(sent(), std::vector<std::vector<std::uint8_t>>{expected});
    settle();
    EXPECT_FALSE(manager->isOpen(info->getWindowId()));
    EXPECT_EQ(dialogMode, 0);
}

TEST_F(InfoList, ColumnsAreCentredAndRowZeroTakesNoClicks)
{
    info->draw(0.0f, 0, 0);
    const int X = info->x;
    std::vector<int> centres;
    // A text drawn by any call other than textCenteredIn gives -1, so it fails the comparison
    // below.
    for (const CanvasCall& call : drawn)
        if (call.text == "Vega" || call.text == "12")
            centres.push_back(call.what == "textCenteredIn" ? call.x + call.w / 2 : -1);
    EXPECT_EQ(centres, (std::vector<int>{X + 95, X + 270}));

    // The press lies in the first column, whose middle is at 95, so only the row decides; the same
    // press 15 pixels lower hits row 1 and sends one package.
    auto press = mouseAt(info->x + 100, info->y + 18 + 4 + 2, 2, 0);
    info->update(0.0f, &press, 0, 0);
    EXPECT_TRUE(sent().empty()) << "row 0 is not updated";
    auto row1 = mouseAt(info->x + 100, info->y + 18 + 15 + 4 + 2, 2, 0);
    info->update(0.0f, &row1, 0, 0);
    EXPECT_EQ(sent().size(), 1u);
}

} // namespace
