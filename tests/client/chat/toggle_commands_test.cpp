/*
 * Types toggle commands as chat lines and compares the exact printed text and the setting that
 * results. One table-driven test covers the on/off switches; the client log and the star count
 * behave differently and have tests of their own. The settings, screen size and star field are
 * global, so each test saves or resets what it changes.
 */
#include "game_command_fixture.h"

#include "client/chat/chat_toggles.h"
#include "client/stretch/game_window.h"
#include "client/stretch/stretch_ship.h"

using namespace CVAClient;

namespace {

// The texts leave out the "Lavender: " prefix, which the test adds. statusOn is the answer to a
// word that is neither on nor off.
struct SwitchRow {
    std::string command;
    // Not owned. The table only takes the setting's address, so it does not matter whether the
    // setting is already constructed at that point.
    ConfigurationPropertyBool* setting;
    std::string afterOn;
    std::string afterOff;
    std::string statusOn;
};

class ToggleCommands : public chattest::GameCommandTest, public ::testing::WithParamInterface<SwitchRow> {};

void PrintTo(const SwitchRow& row, std::ostream* out)
{
    *out << row.command;
}

// Wording and end marks differ between commands ("has been" against "are", full stop against
// exclamation mark) and are compared exactly.
const SwitchRow switchRows[] = {
    {"damagetext", &Settings::gameplay::damageText, "Damage text has been turned on",
     "Damage text has been turned off", "Damage text is turned on!"},
    {"flyingdamage", &Settings::gameplay::normalDamage, "Flying damage has been turned on",
     "Flying damage has been turned off", "Flying damage is turned on!"},
    {"helptips", &Settings::gameplay::helpTips, "Help tips has been turned on", "Help tips has been turned off",
     "Help tips are turned on!"},
    {"quicktarget", &Settings::gameplay::quickTarget, "Quick target has been turned on!",
     "Quick target has been turned off!", "Quick target is turned on!"},
    {"shipdetection", &Settings::gameplay::shipDetection, "Scanner has been turned on.",
     "Scanner has been turned off.", "Scanner is turned on."},
};

} // namespace

TEST_P(ToggleCommands, OnOffAndStatus)
{
    const SwitchRow& row = GetParam();
    const bool before = row.setting->get();
    // Starting from off makes the first command a real change, whatever value was stored before.
    row.setting->set(false);
    EXPECT_EQ(printedBy("/" + row.command + " ON"), std::vector<std::string>{"Lavender: " + row.afterOn});
    EXPECT_TRUE(row.setting->get());
    // "yes" only reports the state and must leave the setting on. The capital ON above and the
    // trailing space in "off " below are both accepted.
    EXPECT_EQ(printedBy("/" + row.command + " yes"), std::vector<std::string>{"Lavender: " + row.statusOn});
    EXPECT_TRUE(row.setting->get());
    EXPECT_EQ(printedBy("/" + row.command + " off "), std::vector<std::string>{"Lavender: " + row.afterOff});
    EXPECT_FALSE(row.setting->get());
    row.setting->set(before);
}

INSTANTIATE_TEST_SUITE_P(ToggleCommands, ToggleCommands, ::testing::ValuesIn(switchRows));

using ToggleCommandsOther = chattest::GameCommandTest;

// The argument is ignored: the same "/clientlog on" first turns logging on and then off again.
TEST_F(ToggleCommandsOther, ClientLogFlipsWhateverTheWord)
{
    const bool before = Settings::client::debug.get();
    Settings::client::debug.set(false);
    EXPECT_EQ(printedBy("/clientlog on"), std::vector<std::string>{"Lavender: Client Message Logging ON"});
    EXPECT_TRUE(Settings::client::debug.get());
    EXPECT_EQ(printedBy("/clientlog on"), std::vector<std::string>{"Lavender: Client Message Logging OFF"});
    EXPECT_FALSE(Settings::client::debug.get());
    Settings::client::debug.set(before);
}

TEST_F(ToggleCommandsOther, StarsChecksItsNumber)
{
    const std::uint32_t before = Settings::video::maxStars.get();
    const int width = GameScreen::screenWidth;
    const int height = GameScreen::screenHeight;
    // The screen size fixes the on-screen totals: 1024 by 768 holds 192 tiles of 64 by 64 pixels,
    // so 8 stars per tile give 1536 and 64 give 12288.
    GameScreen::screenWidth = 1024;
    GameScreen::screenHeight = 768;
    // 4096 is above the limit of 64 that the command accepts, yet the plain query reports the
    // stored value as it is.
    Settings::video::maxStars.set(4096);
    EXPECT_EQ(printedBy("/stars"), std::vector<std::string>{"Yellow: Current stars per tile: 4096 (on screen: 786432)"});
    EXPECT_EQ(printedBy("/stars 8"), std::vector<std::string>{"Green: Updated stars per tile to: 8 (on screen 1536)"});
    EXPECT_EQ(starField.x.size(), 1536u);
    // The leading zero does not make the number octal, which would give 52.
    EXPECT_EQ(printedBy("/stars 064"), std::vector<std::string>{"Green: Updated stars per tile to: 64 (on screen 12288)"});
    EXPECT_EQ(printedBy("/stars 0"), std::vector<std::string>{"Green: Updated stars per tile to: 0 (on screen 0)"});
    EXPECT_EQ(Settings::video::maxStars.get(), 0u);
    for (const char* line : {"/stars 65", "/stars -1"})
        EXPECT_EQ(printedBy(line), std::vector<std::string>{"Red: Number out of range, it must be between 0 and 64!"});
    // A number too large to read counts as no number, so it gets this message and not the range
    // one.
    for (const char* line : {"/stars many", "/stars 99999999999"})
        EXPECT_EQ(printedBy(line), std::vector<std::string>{"Red: Invalid parameter, it must be a number!"});
    EXPECT_EQ(Settings::video::maxStars.get(), 0u);
    Settings::video::maxStars.set(before);
    GameScreen::screenWidth = width;
    GameScreen::screenHeight = height;
    // The accepted commands resized the global star field, so it is emptied again.
    starField = StarField();
}
