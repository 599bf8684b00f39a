// The game screen's direct keys: the Shift-letter commands, the target keys
// and the welcome texts once after the first game entry.

#include "client/net/clientmsgs.h"
#include "client/config/key_bindings.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/world/game_entry.h"
#include "client/config/action_slots.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/net/msgsin_texts.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/player_input.h"
#include "client/world/textlog.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "support/wire_bytes.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace wire = testsupport::wire;
using Key = sf::Keyboard::Key;

// Gives one string per package, so comparing the result with a list checks the number and order of
// packages as well as their bytes.
std::vector<std::string> takeKeySent()
{
    std::vector<std::string> out;
    for (const Package& package : take_outgoing_packages_for_testing())
        out.push_back(wire::hex(std::string(package.bytes.begin(), package.bytes.end())));
    return out;
}

// The game state at its start, a player with id 7, Shift held, and a
// recorder of the chat commands run.
class KeyFixture : public gametest::GameFixture {
protected:
    void SetUp() override
    {
        gametest::GameFixture::SetUp();
        gametest::resetConnection();
        ships[playerSlot].gid = 7;
        // Commands are collected here instead of being run, so a test sees just the text that a
        // key produced.
        ChatExecuteHook::call = [this](const char* text) { commands.emplace_back(text); };
        InputHooks::launcherRunning = [this] { return launcherUp; };
        // These are globals that an earlier test may have changed. The key handlers depend on
        // them, so each test starts from the same values.
        CVAClient::startupRouteRunning = false;
        PlayerInput::shiftHeld = true;
        mapKeyConsumed = 0;
        item_exchange_mode = 0;
        locker_page = 0;
        group_flag = 0;
        group_member_id = {};
    }
    void TearDown() override
    {
        // Both hooks capture this fixture and must be gone before it is destroyed, or a later key
        // press would call into a dead object.
        ChatExecuteHook::call = {};
        InputHooks::launcherRunning = {};
        CVAClient::startupRouteRunning = false;
        PlayerInput::shiftHeld = false;
        delete widgetRegistry;
        // Setting the pointer to null matters because the teardown of WelcomeTexts deletes the
        // registry first and then runs this one; deleting null does nothing, deleting twice would
        // be an error.
        widgetRegistry = nullptr;
        gametest::resetConnection();
        gametest::GameFixture::TearDown();
    }

    // A registry with a window manager and a "locker_window", open or not.
    CVClient::GuiWindow* addLocker(bool open)
    {
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        auto* manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        auto* locker = new CVClient::GuiWindow(nullptr, 10, 10, 100, 100, false, manager, root);
        widgetRegistry->add(locker, "locker_window");
        // A closed locker is still registered under its name, which lets a test tell "registered
        // but closed" from "no registry".
        if (open)
            locker->open();
        return locker;
    }

    std::vector<std::string> commands;
    bool launcherUp = false;
};

// --- Shift letters ---------------------------------------------------------------------

struct LetterRow {
    Key key;
    const char* command; // "" for a key that runs nothing
};

class KeyCommands : public KeyFixture, public ::testing::WithParamInterface<LetterRow> {};

TEST_P(KeyCommands, ShiftLetterRunsItsCommandAndNothingWithoutShift)
{
    const LetterRow row = GetParam();
    shift_key_command(row.key);
    // An empty command means no call at all, so it has to become an empty list and not a list
    // holding one empty string.
    const std::vector<std::string> expected =
        std::string(row.command).empty() ? std::vector<std::string>{} : std::vector<std::string>{row.command};
    EXPECT_EQ(commands, expected);

    // The second half repeats the key without Shift. The recorder is emptied first so the earlier
    // command cannot hide or fake a result.
    commands.clear();
    PlayerInput::shiftHeld = false;
    shift_key_command(row.key);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(takeKeySent().empty());
}

// L and M are left out because what they do depends on the locker and the map state; they have
// tests of their own below. The cast numbers stand for key codes without a letter, negative and
// large, which must run nothing.
INSTANTIATE_TEST_SUITE_P(
    Letters, KeyCommands,
    ::testing::Values(LetterRow{Key::B, "/BREAK"}, LetterRow{Key::C, "/CAST CLOAK"}, LetterRow{Key::E, "/EXAMINE"},
                      LetterRow{Key::F, "/FOLLOW"}, LetterRow{Key::G, "/GUARD"}, LetterRow{Key::H, "/HEAL"},
                      LetterRow{Key::I, "/INVENTORY"}, LetterRow{Key::J, "/STAY"}, LetterRow{Key::K, "/KILL"},
                      LetterRow{Key::N, "/NEXT"}, LetterRow{Key::O, "/REST"}, LetterRow{Key::P, "/POWERALL"},
                      LetterRow{Key::Q, "/QUIT"}, LetterRow{Key::R, "/CAST REPAIR"}, LetterRow{Key::T, "/ATTACK"},
                      LetterRow{Key::A, ""}, LetterRow{Key::D, ""}, LetterRow{Key::S, ""}, LetterRow{Key::U, ""},
                      LetterRow{Key::V, ""}, LetterRow{Key::W, ""}, LetterRow{Key::X, ""}, LetterRow{Key::Y, ""},
                      LetterRow{Key::Z, ""}, LetterRow{Key::Num1, ""}, LetterRow{Key::F1, ""},
                      LetterRow{static_cast<Key>(-1), ""}, LetterRow{static_cast<Key>(101), ""},
                      LetterRow{static_cast<Key>(1000), ""}));

// Each condition is tried while the other is off, so either one alone has to block the keys. The
// three keys cover different outcomes: B would run a command, L would send a package and M would
// run "/MAP".
TEST_F(KeyFixture, KeyCommandsWaitForTheLauncherAndTheStartupLink)
{
    launcherUp = true;
    for (const Key key : {Key::B, Key::L, Key::M})
        shift_key_command(key);
    launcherUp = false;
    CVAClient::startupRouteRunning = true;
    for (const Key key : {Key::B, Key::L, Key::M})
        shift_key_command(key);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(takeKeySent().empty());
}

// While mapKeyConsumed is set, the press is used up by clearing it. Only the next press, which
// finds it at 0, runs the command.
TEST_F(KeyFixture, KeyCommandsShiftMClosesOnlyWhatTheMapKeyLeft)
{
    mapKeyConsumed = 1;
    shift_key_command(Key::M);
    EXPECT_EQ(mapKeyConsumed, 0);
    EXPECT_TRUE(commands.empty());
    shift_key_command(Key::M);
    EXPECT_EQ(commands, (std::vector<std::string>{"/MAP"}));
}

TEST_F(KeyFixture, KeyCommandsShiftLClosesAnOpenLocker)
{
    CVClient::GuiWindow* locker = addLocker(true);
    item_exchange_mode = 1;
    shift_key_command(Key::L);
    CVClient::GuiMouseState mouse;
    // Closing is only requested by the key; the manager carries it out in its next update, so
    // isOpen is asked after that.
    locker->manager->update(0.0f, &mouse, 0, 0); // the close takes effect
    EXPECT_FALSE(locker->manager->isOpen(locker->windowId));
    EXPECT_EQ(item_exchange_mode, 0);
    EXPECT_TRUE(takeKeySent().empty());
}

TEST_F(KeyFixture, KeyCommandsShiftLAsksForTheLockerPageOtherwise)
{
    // Has to come before addLocker, while widgetRegistry is still null. The two packages then
    // differ in their last byte, the locker page: 0 here and 3 for the registered but closed
    // window.
    shift_key_command(Key::L); // no registry at all
    addLocker(false);
    locker_page = 3;
    shift_key_command(Key::L);
    EXPECT_EQ(takeKeySent(), (std::vector<std::string>{"7D 02 00 00", "7D 02 00 03"}));
    EXPECT_TRUE(commands.empty());
}

// --- Target keys -------------------------------------------------------------------------

struct TargetRow {
    const char* name;
    Key key;
    bool shift;
    std::int32_t groupFlag;
    // What target_key returns: 1 when a binding matched and 0 when none did. For 0 the two fields
    // below are not looked at.
    std::int32_t result;
    std::int32_t target; // 0: unchanged
    const char* sent;    // "" for nothing
};

class TargetKeys : public KeyFixture, public ::testing::WithParamInterface<TargetRow> {
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        // Member n sits at index n - 1, so these are member 1, an empty place for member 2, and
        // member 11.
        group_member_id[0] = 600;
        group_member_id[1] = 0;
        group_member_id[10] = 700;
        // Static, because globals keep pointing at these two after the test has ended.
        static Planet planet;
        static Pile pile;
        selected_planet = &planet;
        hovered_pile = &pile;
        // The page, planet and pile start with something selected so that a successful key can be
        // seen to clear them.
        bottom_panel_page = 3;
        target_id = requested_target_id = 0;
    }
};

TEST_P(TargetKeys, BoundKeysTargetTheOwnShipOrAGroupMember)
{
    const TargetRow row = GetParam();
    group_flag = row.groupFlag;
    EXPECT_EQ(target_key(row.key, row.shift), row.result);
    // A key without a binding must leave everything alone, the selected planet included, and send
    // nothing.
    if (row.result == 0) {
        EXPECT_TRUE(takeKeySent().empty());
        EXPECT_EQ(target_id, 0);
        EXPECT_NE(selected_planet, nullptr);
        return;
    }
    EXPECT_EQ(target_id, row.target);
    EXPECT_EQ(requested_target_id, row.target);
    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(hovered_pile, nullptr);
    EXPECT_EQ(bottom_panel_page, 0);
    EXPECT_EQ(takeKeySent(), (std::vector<std::string>{row.sent}));
}

// The second byte counts the five that follow: four for the id, highest first, and one for the
// kind. Id 600 is 0x0258 and shows as "02 58", 700 is 0x02BC and shows as "02 BC". An empty place
// and a missing group both fall back to the own ship, id 7. Shift moves F2 from member 1 to member
// 11, while F1 with Shift matches nothing. The name of a row becomes part of the test name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bindings, TargetKeys,
    ::testing::Values(TargetRow{"SelectMe", Key::F1, false, 1, 1, 7, "6A 05 00 00 00 07 00"},
                      TargetRow{"Member1", Key::F2, false, 1, 1, 600, "6A 05 00 00 02 58 00"},
                      TargetRow{"EmptySlot", Key::F3, false, 1, 1, 7, "6A 05 00 00 00 07 00"},
                      TargetRow{"Member11", Key::F2, true, 1, 1, 700, "6A 05 00 00 02 BC 00"},
                      TargetRow{"NoGroup", Key::F2, false, 0, 1, 7, "6A 05 00 00 00 07 00"},
                      TargetRow{"ShiftF1", Key::F1, true, 1, 0, 0, ""},
                      TargetRow{"F12", Key::F12, false, 1, 0, 0, ""},
                      TargetRow{"Unknown", Key::Unknown, false, 1, 0, 0, ""}),
    [](const ::testing::TestParamInfo<TargetRow>& info) { return std::string(info.param.name); });

TEST_F(KeyFixture, TargetKeysUnboundActionsMatchNoKey)
{
    const std::int32_t selectMe = CVAClient::Configurator::actionId("SelectMe");
    // Bindings outlive the test, so the old key is kept and put back at the end. The checks
    // between are EXPECT and not ASSERT, which would return early and skip that.
    const std::int32_t saved = CVAClient::Configurator::actionKey(selectMe, false);
    CVAClient::Configurator::setActionKey(selectMe, CVAClient::Configurator::noKey);
    // An action without a key must not match an unknown key, although neither stands for a real
    // one.
    EXPECT_EQ(target_key(Key::Unknown, false), 0);
    EXPECT_EQ(target_key(Key::F1, false), 0);
    CVAClient::Configurator::setActionKey(selectMe, saved);
    EXPECT_TRUE(takeKeySent().empty());
}

TEST_F(KeyFixture, TargetKeysFirstBindingInTableOrderWins)
{
    const std::int32_t member5 = CVAClient::Configurator::actionId("Select_group_member_5");
    const std::int32_t saved = CVAClient::Configurator::actionKey(member5, false);
    // With F2 on both members, 600 shows that member 1 was taken and 650 would show member 5.
    CVAClient::Configurator::setActionKey(member5, Key::F2); // F2 is member 1's too
    group_flag = 1;
    group_member_id[0] = 600;
    group_member_id[4] = 650;
    EXPECT_EQ(target_key(Key::F2, false), 1);
    CVAClient::Configurator::setActionKey(member5, saved);
    EXPECT_EQ(target_id, 600);
}

TEST_F(KeyFixture, TargetKeysMembersOutsideTheGroupTargetTheOwnShip)
{
    // Any group would do here; 5 shows that the flag need not be exactly 1.
    group_flag = 5;
    group_member_id.fill(900);
    group_member_id[2] = -1;
    // Valid numbers run from 1 to 20. Number 3 is in range, but its place holds -1, so it too
    // falls back to the own ship.
    for (const std::int32_t n : {-1, 0, 3, 21, 1000}) {
        // Cleared each time, or a call that did nothing would pass on the value left by the one
        // before.
        target_id = 0;
        select_group_member(n);
        EXPECT_EQ(target_id, 7) << n;
    }
    select_group_member(20);
    EXPECT_EQ(target_id, 900);
}

TEST_F(KeyFixture, TargetKeysPlanetSelectionIgnoresShipsOfTheSameId)
{
    // A crawling hull whose gid equals the planet's id would refuse a ship
    // target, never a planet selection.
    ships[5].gid = 9;
    ships[5].untargetable = 1;
    // Both calls name id 9, and the last argument is the kind sent as the final byte. Kind 2 goes
    // out, while kind 0 is refused because of the ship, so a single package remains.
    out_target(9, 2);
    out_target(9, 0);
    EXPECT_EQ(takeKeySent(), (std::vector<std::string>{"6A 05 00 00 00 09 02"}));
}

// --- Welcome texts --------------------------------------------------------------------------

class WelcomeTexts : public KeyFixture {
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        // Wide enough that the long warning texts are not wrapped, so one text is one log line and
        // the counts hold.
        set_text_log_width(2000);
        welcome_shown = 0;
        game_entry_time = 10000;
        // The clock reads the member now, so a test moves time by assigning to it. It captures the
        // fixture and is therefore removed again in TearDown.
        setTickClockForTesting([this] { return now; });
        CVAClient::Settings::gameplay::helpTips.set(true);
        // An action list with one usable action, to see it filled.
        action.name = "Scan Ship";
        action.skill = 3;
        action.level = 1;
        playerActions = &action;
        // A skill of 5 against the action's level of 1 makes the action usable; otherwise the list
        // could stay empty even after being filled.
        skills[3] = 5;
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        actionList = new CVClient::GuiWidgetContainerScrollable(0, 250);
        root->addChild(actionList);
        widgetRegistry->add(actionList, "action_list");
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        // The pointer leads to a member of this fixture and must not be left behind when the
        // fixture goes.
        playerActions = nullptr;
        skills[3] = 0;
        setTickClockForTesting({});
        welcome_shown = 0;
        game_entry_time = 0;
        CVAClient::Settings::gameplay::helpTips.set(true);
        KeyFixture::TearDown();
    }

    // Whether the welcome filled the action list since the last look.
    bool actionListFilled()
    {
        const bool filled = !actionList->childList.empty();
        // Emptied after each look, so a later true can only come from a new fill.
        actionList->clearChildren();
        return filled;
    }

    std::uint64_t now = 0;
    PlayerAction action;
    CVClient::GuiWidgetContainerScrollable* actionList = nullptr;
};

TEST_F(WelcomeTexts, GreetOnceJustAfterThreeSeconds)
{
    // The stamp is 10000, so this is exactly 3000 later and still too early; one more tick is
    // enough.
    now = 13000;
    show_welcome_texts();
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_EQ(welcome_shown, 0);

    now = 13001;
    show_welcome_texts();
    EXPECT_EQ(gametest::logLines(),
              (std::vector<std::string>{"Welcome to Corvessa", "To chat, press return, then use the /s or shout command.",
                                        "Example: /s Hello Everyone!"}));
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(170, 170, 255));
    EXPECT_TRUE(actionListFilled());

    // Adds 10000 steps of 100, a million ticks in all. The log must keep its three lines and the
    // emptied action list must stay empty, which shows that the welcome does not repeat.
    for (int tick = 0; tick < 10000; ++tick) {
        now += 100;
        show_welcome_texts();
    }
    EXPECT_EQ(gametest::logLines().size(), 3u);
    EXPECT_FALSE(actionListFilled());
}

// With help tips off, five warning lines replace the greeting. The action list is filled in both
// cases.
TEST_F(WelcomeTexts, WarnAboutAccountTheftWithoutHelpTips)
{
    CVAClient::Settings::gameplay::helpTips.set(false);
    now = 20000;
    show_welcome_texts();
    const std::vector<std::string> lines = gametest::logLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "WARNING:");
    EXPECT_EQ(lines[2], "2. If someone suggests you download a seperate program to help you play better, it might "
                        "enable them to steal your account information.");
    EXPECT_EQ(lines[4], "4. You, the player, are responsible for your own account security.");
    EXPECT_TRUE(actionListFilled());
}

TEST_F(WelcomeTexts, NoStampOrAnEarlierClockShowsNothing)
{
    // Here 5000 - 10000 would wrap to a huge number if taken as unsigned, and must not count as a
    // long wait.
    now = 5000; // the clock went back before the stamp
    show_welcome_texts();
    // A stamp of 0 means there was no game entry, so even a clock far past three seconds shows
    // nothing. As welcome_shown stays 0, the texts can still appear later.
    game_entry_time = 0;
    now = 1000000;
    show_welcome_texts();
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_EQ(welcome_shown, 0);
}

} // namespace
