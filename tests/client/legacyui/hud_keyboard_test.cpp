// The game screen's keyboard without a display: flight keys held on a fake
// window back-end, typed characters handed in directly, and the ship
// transitions read back from the outgoing queue.

#include "client/chat/chat_input_line.h"
#include "client/config/key_bindings.h"
#include "client/world/game_core.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_keyboard.h"
#include "client/legacyui/hud_state.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/player_input.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "support/canvas_recorder.h"
#include "support/client_log_capture.h"
#include "support/gui_events.h"
#include "support/outgoing_messages.h"
#include "widget_probes.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The split window, keeping what it was submitted.
struct EntryRecordingSplit : CVClient::GuiWindowSplit {
    using CVClient::GuiWindowSplit::GuiWindowSplit;
    void submit(int confirm) override
    {
        submitted.push_back(confirm);
        CVClient::GuiWindowSplit::submit(confirm);
    }
    std::vector<int> submitted;
};

using Key = sf::Keyboard::Key;

// The flight bindings the tests use: Forward, Backward, Left and Right with
// their alternates, in action order.
constexpr std::array<Key, 8> flightKeys = {Key::W, Key::Up, Key::S, Key::Down, Key::A, Key::Left, Key::D, Key::Right};

// The ship transitions queued since the last call, as "tile x,y nav x,y
// angle a"; other messages as "other".
std::vector<std::string> takeTransitions()
{
    std::vector<std::string> out;
    for (const Package& package : take_outgoing_packages_for_testing()) {
        const std::vector<std::uint8_t>& b = package.bytes;
        if (b.size() != 11 || b[0] != 0x6E) {
            out.push_back("other");
            continue;
        }
        const auto be16 = [&b](std::size_t at) { return (b[at] << 8) | b[at + 1]; };
        out.push_back("tile " + std::to_string(be16(2)) + "," + std::to_string(be16(4)) + " nav " +
                      std::to_string(be16(6)) + "," + std::to_string(be16(8)) + " angle " + std::to_string(b[10]));
    }
    return out;
}

// A headless host for the newer interface.
class KeyboardHost final : public CVAClient::GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

class KeyboardFixture : public probes::WidgetFixture {
protected:
    void SetUp() override
    {
        probes::WidgetFixture::SetUp();
        backend = installFocusedFakeWindowBackend();
        for (std::int32_t action = 0; action < 8; ++action) {
            savedBindings[static_cast<std::size_t>(action)] = CVAClient::Configurator::actionKey(action, false);
            CVAClient::Configurator::setActionKey(action, flightKeys[static_cast<std::size_t>(action)]);
        }
        reset_ship_table_for_testing();
        Ship& player = ships[playerSlot];
        player.gid = 7;
        player.max_speed = 10;
        player.x = 100;
        player.y = 200;
        player.nav_x = 101;
        player.nav_y = 202;
        player.px = player.target_px = 3200.0f;
        player.py = player.target_py = 6400.0f;
        player.angle = 0;
        player.heading = 1;
        PlayerInput::forward = PlayerInput::strafe = 0;
        navigation_x = 50;
        navigation_y = 60;
        followed_ship_id = 9;
        navigation_mode = 1;
        Hud::mouseState = {};
        Hud::leftHeld = Hud::rightHeld = 0;
        HudKeyboard::chatWasOpen = false;
        chatInputClear();
        chat_typing = 0;
        CVAClient::chatInputLine().inputState = 0;
        dialogMode = 0;
        item_exchange_mode = 0;
        take_outgoing_packages_for_testing();
    }
    void TearDown() override
    {
        for (std::int32_t action = 0; action < 8; ++action)
            CVAClient::Configurator::setActionKey(action, savedBindings[static_cast<std::size_t>(action)]);
        setWindowBackend(nullptr);
        CVAClient::Current::focus = CVAClient::Current::active = CVAClient::Current::modal = nullptr;
        PlayerInput::forward = PlayerInput::strafe = 0;
        navigation_x = navigation_y = followed_ship_id = navigation_mode = 0;
        Hud::mouseState = {};
        Hud::leftHeld = Hud::rightHeld = 0;
        dialogMode = 0;
        HudKeyboard::chatWasOpen = false;
        chat_typing = 0;
        take_outgoing_packages_for_testing();
        probes::WidgetFixture::TearDown();
    }

    void hold(std::initializer_list<int> keys) { backend->heldKeys.insert(keys); }

    bool navigationKept() const
    {
        return navigation_x == 50 && navigation_y == 60 && followed_ship_id == 9 && navigation_mode == 1;
    }
    bool navigationDropped() const
    {
        return navigation_x == 0 && navigation_y == 0 && followed_ship_id == 0 && navigation_mode == 0;
    }

    FakeWindowBackend* backend = nullptr;
    std::array<std::int32_t, 8> savedBindings{};
};

// --- Flight keys --------------------------------------------------------------------------------

struct FlightCase {
    const char* name;
    std::set<int> keys;
    // The mouse record's down flags.
    bool leftButton;
    bool rightButton;
    // The game screen's right button held this frame (onButton's value).
    bool rightHeld;
    std::int32_t speed;
    std::int32_t sideSpeed;
    std::int32_t angle;
    std::int32_t heading;
    bool navigationDropped;
    std::vector<std::string> sent;
};

// Test output names the row by its name.
void PrintTo(const FlightCase& row, std::ostream* out) { *out << row.name; }

class FlightKeys : public KeyboardFixture, public ::testing::WithParamInterface<FlightCase> {};

// One tick of 0.1 s turns by trunc(26.4) = 26 steps. Standing still, a turn
// that changes the picture's heading reports the ship's tile as its
// navigation point.
TEST_P(FlightKeys, OneTickFromRest)
{
    const FlightCase& row = GetParam();
    backend->heldKeys = row.keys;
    Hud::mouseState.leftHeld = row.leftButton ? 1 : 0;
    Hud::mouseState.rightHeld = row.rightButton ? 1 : 0;
    Hud::rightHeld = row.rightHeld ? 1 : 0;
    fly_with_keys(0.1f);
    const Ship& player = ships[playerSlot];
    EXPECT_EQ(PlayerInput::forward, row.speed);
    EXPECT_EQ(PlayerInput::strafe, row.sideSpeed);
    EXPECT_EQ(player.angle, row.angle);
    EXPECT_EQ(player.heading, row.heading);
    EXPECT_EQ(takeTransitions(), row.sent);
    EXPECT_TRUE(row.navigationDropped ? navigationDropped() : navigationKept());
    // The ship's own navigation point is back after the message.
    EXPECT_EQ(player.nav_x, 101);
    EXPECT_EQ(player.nav_y, 202);
}

const std::vector<std::string> none;
const std::vector<std::string> rightTurn = {"tile 100,200 nav 100,200 angle 26"};
const std::vector<std::string> leftTurn = {"tile 100,200 nav 100,200 angle 230"};

INSTANTIATE_TEST_SUITE_P(
    Keys, FlightKeys,
    ::testing::Values(
        FlightCase{"Forward", {Key::W}, false, false, false, 2, 0, 0, 1, true, none},
        FlightCase{"ForwardAlternate", {Key::Up}, false, false, false, 2, 0, 0, 1, true, none},
        FlightCase{"Backward", {Key::S}, false, false, false, -2, 0, 0, 1, true, none},
        FlightCase{"BackwardAlternate", {Key::Down}, false, false, false, -2, 0, 0, 1, true, none},
        // (26 + 4) / 16 + 1 = 2; (230 + 4) / 16 + 1 = 15.
        FlightCase{"Right", {Key::D}, false, false, false, 0, 0, 26, 2, true, rightTurn},
        FlightCase{"RightAlternate", {Key::Right}, false, false, false, 0, 0, 26, 2, true, rightTurn},
        FlightCase{"Left", {Key::A}, false, false, false, 0, 0, 230, 15, true, leftTurn},
        FlightCase{"LeftAlternate", {Key::Left}, false, false, false, 0, 0, 230, 15, true, leftTurn},
        FlightCase{"LeftShiftRightStrafes", {Key::LShift, Key::D}, false, false, false, 0, 2, 0, 1, true, none},
        FlightCase{"RightShiftLeftStrafes", {Key::RShift, Key::Left}, false, false, false, 0, -2, 0, 1, true, none},
        FlightCase{"RightButtonLeftStrafes", {Key::A}, false, false, true, 0, -2, 0, 1, true, none},
        // The record's down flag alone does not strafe: the game screen's
        // frame did not hold the button.
        FlightCase{"RecordRightDownLeftTurns", {Key::A}, false, true, false, 0, 0, 230, 15, true, leftTurn},
        FlightCase{"LeftWinsOverRight", {Key::A, Key::D}, false, false, false, 0, 0, 230, 15, true, leftTurn},
        FlightCase{"StrafingBothWaysCancels", {Key::LShift, Key::A, Key::D}, false, false, false, 0, 0, 0, 1, true,
                   none},
        FlightCase{"ForwardWinsOverBackward", {Key::W, Key::S}, false, false, false, 2, 0, 0, 1, true, none},
        FlightCase{"ForwardAndRight", {Key::W, Key::D}, false, false, false, 2, 0, 26, 2, true, rightTurn},
        FlightCase{"NoKey", {}, false, false, false, 0, 0, 0, 1, false, none},
        FlightCase{"ShiftAlone", {Key::LShift}, false, false, false, 0, 0, 0, 1, false, none},
        FlightCase{"UnboundKey", {Key::Q}, false, false, false, 0, 0, 0, 1, false, none},
        // Both mouse buttons accelerate without touching the autopilot.
        FlightCase{"BothButtons", {}, true, true, false, 2, 0, 0, 1, false, none},
        FlightCase{"ForwardAndBothButtons", {Key::W}, true, true, false, 4, 0, 0, 1, true, none},
        FlightCase{"LeftButtonAlone", {}, true, false, false, 0, 0, 0, 1, false, none}),
    [](const ::testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

// The right button as the frame's mouse handling saw it: held on the game
// screen it makes Left strafe; while an in-game dialog is up the frame
// parks the button for the dialog, and Left turns the ship.
TEST_F(KeyboardFixture, TheFramesRightButtonStrafesUnlessADialogTakesIt)
{
    struct Row {
        std::int32_t dialog;
        std::int32_t sideSpeed;
        std::int32_t angle;
    };
    for (const Row& row : {Row{0, -2, 0}, Row{19, 0, 230}}) {
        PlayerInput::strafe = 0;
        ships[playerSlot].angle = 0;
        ships[playerSlot].heading = 1;
        dialogMode = row.dialog;
        backend->rightButton = true;
        backend->heldKeys = {Key::A};
        onButton();
        fly_with_keys(0.1f);
        EXPECT_EQ(PlayerInput::strafe, row.sideSpeed) << "dialog " << row.dialog;
        EXPECT_EQ(ships[playerSlot].angle, row.angle) << "dialog " << row.dialog;
        take_outgoing_packages_for_testing();
    }
}

// --- Speed limits -------------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    std::set<int> keys;
    std::int32_t maxSpeed;
    std::int32_t speed;
    std::int32_t sideSpeed;
    std::int32_t expectedSpeed;
    std::int32_t expectedSideSpeed;
};

void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }

class FlightLimits : public KeyboardFixture, public ::testing::WithParamInterface<LimitCase> {};

// Maximum speed 10: half is (10 + 1) / 2 = 5. Forward tops out at 11, or at
// 10 while the side speed is within 1 of half; backward and strafing stop
// at half.
TEST_P(FlightLimits, StopAtTheirBounds)
{
    const LimitCase& row = GetParam();
    backend->heldKeys = row.keys;
    ships[playerSlot].max_speed = row.maxSpeed;
    PlayerInput::forward = row.speed;
    PlayerInput::strafe = row.sideSpeed;
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, row.expectedSpeed);
    EXPECT_EQ(PlayerInput::strafe, row.expectedSideSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, FlightLimits,
    ::testing::Values(LimitCase{"ForwardToOneAboveMaximum", {Key::W}, 10, 10, 0, 11, 0},
                      LimitCase{"ForwardStaysAtTop", {Key::W}, 10, 11, 0, 11, 0},
                      LimitCase{"ForwardWhileStrafingAtHalf", {Key::W}, 10, 9, 5, 10, 5},
                      LimitCase{"ForwardWhileStrafingNearHalf", {Key::W}, 10, 9, -4, 10, -4},
                      LimitCase{"ForwardWhileStrafingSlowly", {Key::W}, 10, 9, 3, 11, 3},
                      LimitCase{"AboveTopComesDown", {Key::W}, 10, 20, 5, 10, 5},
                      LimitCase{"BackwardToMinusHalf", {Key::S}, 10, -4, 0, -5, 0},
                      LimitCase{"BackwardStaysAtMinusHalf", {Key::S}, 10, -5, 0, -5, 0},
                      LimitCase{"BackwardFromAhead", {Key::S}, 10, 11, 0, 9, 0},
                      LimitCase{"StrafeRightToHalf", {Key::LShift, Key::D}, 10, 0, 4, 0, 5},
                      LimitCase{"StrafeLeftToMinusHalf", {Key::LShift, Key::A}, 10, 0, -5, 0, -5},
                      // Half of an odd top: (4 + 1) / 2 = 2.
                      LimitCase{"SmallShipBackward", {Key::S}, 4, -1, 0, -2, 0},
                      LimitCase{"SmallShipStrafe", {Key::LShift, Key::D}, 4, 0, 1, 0, 2}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Held for many ticks, Forward climbs by 2 a tick to its top and stays.
TEST_F(KeyboardFixture, HoldingForwardClimbsToTheTop)
{
    hold({Key::W});
    std::vector<std::int32_t> speeds;
    for (int tick = 0; tick < 7; ++tick) {
        fly_with_keys(0.02f);
        speeds.push_back(PlayerInput::forward);
    }
    EXPECT_EQ(speeds, (std::vector<std::int32_t>{2, 4, 6, 8, 10, 11, 11}));
}

// --- Turning ------------------------------------------------------------------------------------

struct TurnCase {
    const char* name;
    bool right;
    float elapsed;
    std::int32_t angle;
    std::int32_t expectedAngle;
    std::int32_t expectedHeading;
};

void PrintTo(const TurnCase& row, std::ostream* out) { *out << row.name; }

class Turning : public KeyboardFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, WrapsAndSetsThePictureHeading)
{
    const TurnCase& row = GetParam();
    Ship& player = ships[playerSlot];
    player.angle = row.angle;
    if (row.right)
        turn_right(row.elapsed);
    else
        turn_left(row.elapsed);
    EXPECT_EQ(player.angle, row.expectedAngle);
    EXPECT_EQ(player.heading, row.expectedHeading);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, Turning,
    ::testing::Values(TurnCase{"RightAcrossTheTop", true, 0.1f, 250, 20, 2},
                      TurnCase{"RightTo255", true, 0.1f, 229, 255, 1},
                      TurnCase{"RightTo256Wraps", true, 0.1f, 230, 0, 1},
                      TurnCase{"LeftAcrossTheTop", false, 0.1f, 10, 240, 16},
                      TurnCase{"LeftToZero", false, 0.1f, 26, 0, 1},
                      TurnCase{"LeftBelowZeroWraps", false, 0.1f, 25, 255, 1},
                      TurnCase{"HalfASecond", true, 0.5f, 0, 132, 9},
                      // No time, no turn: only the picture's heading is set.
                      TurnCase{"Frame0", true, 0.0f, 0, 0, 1},
                      TurnCase{"Frame11", true, 0.0f, 11, 11, 1},
                      TurnCase{"Frame12", true, 0.0f, 12, 12, 2},
                      TurnCase{"Frame235", false, 0.0f, 235, 235, 15},
                      TurnCase{"Frame236", false, 0.0f, 236, 236, 16},
                      TurnCase{"Frame251", false, 0.0f, 251, 251, 16},
                      TurnCase{"Frame252Wraps", false, 0.0f, 252, 252, 1}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardFixture, AMovingShipReportsEveryTurnWithItsOwnNavigationPoint)
{
    Ship& player = ships[playerSlot];
    player.target_px = player.px + 64.0f;
    turn_right(0.01f); // 2 steps: the picture's heading stays 1
    EXPECT_EQ(player.angle, 2);
    EXPECT_EQ(takeTransitions(), std::vector<std::string>{"tile 100,200 nav 101,202 angle 2"});
}

TEST_F(KeyboardFixture, AShipAtRestReportsOnlyANewPictureHeading)
{
    Ship& player = ships[playerSlot];
    turn_right(0.01f);
    EXPECT_TRUE(takeTransitions().empty());
    turn_right(0.04f); // 2 + 10 = 12: heading 2
    EXPECT_EQ(player.heading, 2);
    EXPECT_EQ(takeTransitions(), std::vector<std::string>{"tile 100,200 nav 100,200 angle 12"});
    EXPECT_EQ(player.nav_x, 101);
    EXPECT_EQ(player.nav_y, 202);
}

// --- When the keys are not read -----------------------------------------------------------------

TEST_F(KeyboardFixture, WithoutTheFocusNothingChanges)
{
    backend->focus = false;
    hold({Key::W, Key::D});
    Hud::mouseState.leftHeld = Hud::mouseState.rightHeld = 1;
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 0);
    EXPECT_EQ(ships[playerSlot].angle, 0);
    EXPECT_TRUE(navigationKept());
}

TEST_F(KeyboardFixture, ADestroyedShipReadsNoKeysButBothButtonsStillAccelerate)
{
    ships[playerSlot].state = shipStateDestroyed;
    hold({Key::S, Key::D});
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 0);
    EXPECT_EQ(ships[playerSlot].angle, 0);
    EXPECT_TRUE(navigationKept());
    Hud::mouseState.leftHeld = Hud::mouseState.rightHeld = 1;
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 2);
}

// The chat line keeps the flight keys while it is open and for the tick
// after it closed (the Return that closed it is still held).
TEST_F(KeyboardFixture, TheChatLineKeepsTheKeysOneTickLonger)
{
    hold({Key::W});
    std::vector<std::int32_t> speeds;
    for (int chat : {1, 1, 0, 0}) {
        chat_typing = chat;
        fly_with_keys(0.02f);
        speeds.push_back(PlayerInput::forward);
    }
    EXPECT_EQ(speeds, (std::vector<std::int32_t>{0, 0, 0, 2}));
}

TEST_F(KeyboardFixture, UnboundFlightActionsAreNeverHeld)
{
    CVAClient::Configurator::setActionKey(0, -1);
    CVAClient::Configurator::setActionKey(1, -1);
    hold({Key::W, Key::Up});
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 0);
}

// The newer interface keeps the held keys while a visible modal window takes
// the keyboard, or while the first of its active window, focused widget
// (unless that is a layer root, the empty screen) and modal window that
// exists and is visible keeps the controls; a hidden one keeps nothing.
TEST_F(KeyboardFixture, TheNewerInterfacesKeyboardHoldersStopTheFlight)
{
    KeyboardHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::instance(), nullptr);
    using CVAClient::Current;
    using CVAClient::GuiWidget;
    GuiWidget* layer = CVAClient::Gui::layer(0);
    auto* taking = new GuiWidget("taking", layer);
    taking->setCapturesKeyboard(true);
    taking->setVisible(true, false);
    taking->setEnabled(true, false);
    // A window that takes no text and keeps no controls (the map).
    auto* leaving = new GuiWidget("leaving", layer);
    leaving->setCapturesKeyboard(false);
    leaving->setBlocksGameInput(false);
    leaving->setVisible(true, false);
    leaving->setEnabled(true, false);
    // A window that takes no text but keeps the controls (About).
    auto* reading = new GuiWidget("reading", layer);
    reading->setCapturesKeyboard(false);
    reading->setVisible(true, false);
    reading->setEnabled(true, false);
    auto* hidden = new GuiWidget("hidden", layer);
    hidden->setCapturesKeyboard(true);
    layer->setCapturesKeyboard(true);
    struct Roles {
        GuiWidget* active;
        GuiWidget* focus;
        GuiWidget* modal;
        bool flies;
    };
    hold({Key::W});
    for (const Roles& roles :
         {Roles{taking, nullptr, nullptr, false}, Roles{leaving, taking, nullptr, true},
          // The first of active, focus and modal decides, a modal window
          // behind them too.
          Roles{leaving, taking, taking, true}, Roles{nullptr, leaving, taking, true},
          Roles{reading, nullptr, nullptr, false}, Roles{nullptr, reading, nullptr, false},
          Roles{nullptr, nullptr, reading, false}, Roles{leaving, reading, nullptr, true},
          Roles{nullptr, taking, nullptr, false}, Roles{nullptr, leaving, nullptr, true},
          Roles{nullptr, layer, nullptr, true}, Roles{nullptr, layer, taking, false},
          Roles{nullptr, nullptr, taking, false}, Roles{nullptr, nullptr, leaving, true},
          Roles{nullptr, nullptr, nullptr, true}, Roles{hidden, nullptr, nullptr, true},
          Roles{nullptr, hidden, nullptr, true}, Roles{nullptr, nullptr, hidden, true}}) {
        Current::active = roles.active;
        Current::focus = roles.focus;
        Current::modal = roles.modal;
        PlayerInput::forward = 0;
        fly_with_keys(0.1f);
        EXPECT_EQ(PlayerInput::forward, roles.flies ? 2 : 0)
            << (roles.active ? roles.active->getName() : "-") << " " << (roles.focus ? roles.focus->getName() : "-")
            << " " << (roles.modal ? roles.modal->getName() : "-");
    }
    Current::focus = Current::active = Current::modal = nullptr;
    CVAClient::Gui::shutdown();
}

// The interface's own windows, shown in front as their chat commands and
// hot keys show them: those that take no text but keep the controls stop
// the held flight keys; the map and the quick menu let the ship fly on.
TEST_F(KeyboardFixture, TheWindowsShownInFrontDecideWhetherTheShipFlies)
{
    KeyboardHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::instance(), nullptr);
    using CVAClient::Gui;
    struct Row {
        const char* name;
        CVAClient::GuiWindow* window;
        bool flies;
    };
    hold({Key::W});
    for (const Row& row : {Row{"About", Gui::About, false}, Row{"Help", Gui::InfoHelp, false},
                           Row{"Status", Gui::InfoStatus, false}, Row{"GroupLoot", Gui::GroupLoot, false},
                           Row{"FPS", Gui::FPS, false}, Row{"Watcher", Gui::Watcher, false},
                           Row{"Calculator", Gui::Calculator, false},
                           Row{"QuickMenu", Gui::MenuQuick, true}}) {
        ASSERT_NE(row.window, nullptr) << row.name;
        row.window->showInFront();
        ASSERT_EQ(CVAClient::Current::active, row.window) << row.name;
        PlayerInput::forward = 0;
        fly_with_keys(0.1f);
        EXPECT_EQ(PlayerInput::forward, row.flies ? 2 : 0) << row.name;
        row.window->hide();
        PlayerInput::forward = 0;
        fly_with_keys(0.1f);
        EXPECT_EQ(PlayerInput::forward, 2) << row.name << " hidden";
    }
    CVAClient::Gui::shutdown();
}

// W pressed with Control and Shift is the watcher's hot key: held, it
// thrusts nothing, before and after its release takes the hot key. The
// next W pressed alone flies again.
TEST_F(KeyboardFixture, ControlShiftWThrustsNothing)
{
    KeyboardHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::instance(), nullptr);
    const auto handle = [](const sf::Event& raw) {
        CVAClient::GuiEvent event(raw);
        CVAClient::Gui::handleEventForTesting(0.016f, event);
    };
    const testsupport::events::Modifiers chord{true, true, false};
    hold({Key::LControl, Key::LShift, Key::W});
    handle(testsupport::events::keyPressed(Key::LControl, {true, false, false}));
    handle(testsupport::events::keyPressed(Key::LShift, chord));
    handle(testsupport::events::keyPressed(Key::W, chord));
    for (int tick = 0; tick < 3; ++tick)
        fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 0);
    // Control and Shift let go first: W is still the hot key's.
    backend->heldKeys = {Key::W};
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 0);
    handle(testsupport::events::keyReleased(Key::W));
    backend->heldKeys.clear();
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 0);

    hold({Key::W});
    handle(testsupport::events::keyPressed(Key::W));
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 2);
    CVAClient::Gui::shutdown();
}

// Control, Shift and W held, before their presses have come through the
// window's events (the keys are read live, the events follow on a busy
// machine): W is already the hot key's and thrusts nothing.
TEST_F(KeyboardFixture, ControlShiftWThrustsNothingBeforeItsEventsCome)
{
    KeyboardHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::instance(), nullptr);
    for (const Key control : {Key::LControl, Key::RControl}) {
        backend->heldKeys = {control, Key::RShift, Key::W};
        PlayerInput::forward = 0;
        fly_with_keys(0.1f);
        EXPECT_EQ(PlayerInput::forward, 0);
    }
    // Shift alone leaves W the flight key's.
    backend->heldKeys = {Key::LShift, Key::W};
    fly_with_keys(0.1f);
    EXPECT_EQ(PlayerInput::forward, 2);
    CVAClient::Gui::shutdown();
}

// --- Text entry ---------------------------------------------------------------------------------

class TextEntryFixture : public KeyboardFixture {
protected:
    void SetUp() override
    {
        KeyboardFixture::SetUp();
        // Messages to the server land in sent as they are queued.
        take_outgoing_packages_for_testing();
        ::GameScreenKeys::calls.newerInterfaceCaptures = [this] { return newerCaptures; };
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        split = new EntryRecordingSplit(nullptr, manager, root);
        widgetRegistry->add(split, "split_pile");
        game_running = 1;
        options_menu = 0;
        dialogMode = 0;
        selected_planet = nullptr;
        target_id = requested_target_id = 0;
    }
    void TearDown() override
    {
        ::GameScreenKeys::calls = {};
        game_running = 0;
        options_menu = 0;
        selected_planet = nullptr;
        KeyboardFixture::TearDown();
    }
    void openChat(const char* text)
    {
        chat_typing = 1;
        auto& input = CVAClient::chatInputLine();
        input.inputState = 1;
        std::strcpy(input.line.data(), text);
        input.cursor = static_cast<int>(std::strlen(text));
    }

    CVClient::GuiWindowManager* manager = nullptr;
    EntryRecordingSplit* split = nullptr;
    testsupport::SentLog sent;
    bool newerCaptures = false;
};

// The split prompt is open exactly while its manager holds "split_pile"
// open.
using SplitPromptTest = TextEntryFixture;

TEST_F(SplitPromptTest, IsOpenExactlyWhileTheManagerHoldsTheSplitWindowOpen)
{
    EXPECT_EQ(splitPrompt(), split);
    EXPECT_FALSE(isSplitPromptOpen());
    split->open();
    EXPECT_TRUE(isSplitPromptOpen());
    // A close takes effect at the manager's next update.
    split->close();
    CVClient::GuiMouseState still;
    manager->update(0.0f, &still, 0, 0);
    EXPECT_FALSE(isSplitPromptOpen());
    split->open();
    CVClient::GuiWindowManager* held = split->manager;
    split->manager = nullptr;
    EXPECT_FALSE(isSplitPromptOpen());
    split->manager = held;
    EXPECT_TRUE(isSplitPromptOpen());
}

struct EntryCase {
    const char* name;
    std::uint32_t character;
    bool chatOpen;
    bool splitOpen;
    std::int32_t dialog;
    bool running;
    bool hasShip;
    bool focus;
    bool newerCaptures;
    // What follows.
    std::string line;
    std::int32_t chatTyping;
    std::int32_t inputState;
    std::vector<int> submitted;
    std::vector<std::string> sent;
    std::int32_t optionsShown;
    bool logged;
};

void PrintTo(const EntryCase& row, std::ostream* out) { *out << row.name; }

class TextEntry : public TextEntryFixture, public ::testing::WithParamInterface<EntryCase> {};

// The chat line, when open, starts empty; the planet options are shown at
// the start of every row, and only a Space that does not target hides them.
TEST_P(TextEntry, RoutesTheCharacter)
{
    const EntryCase& row = GetParam();
    testsupport::ClientLogCapture log;
    if (row.chatOpen)
        openChat("");
    if (row.splitOpen)
        split->open();
    dialogMode = row.dialog;
    game_running = row.running ? 1 : 0;
    ships[playerSlot].gid = row.hasShip ? 7 : 0;
    backend->focus = row.focus;
    newerCaptures = row.newerCaptures;
    options_menu = 1;
    handle_text_entry(row.character);
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), row.line);
    EXPECT_EQ(chat_typing, row.chatTyping);
    EXPECT_EQ(CVAClient::chatInputLine().inputState, row.inputState);
    EXPECT_EQ(split->submitted, row.submitted);
    EXPECT_EQ(sent, row.sent);
    EXPECT_EQ(options_menu, row.optionsShown);
    const std::vector<testsupport::CapturedLine> expectedLog =
        row.logged ? std::vector<testsupport::CapturedLine>{{CVAClient::Log::LevelError, "Unicode not supported!"}}
                   : std::vector<testsupport::CapturedLine>{};
    EXPECT_EQ(log.lines(), expectedLog);
}

const std::vector<std::string> targetCleared = {"target 0,0"};

// Columns: character; chat open, split open, dialog, running, ship, focus,
// newer interface captures; then line, chat_typing, input state, split
// submissions, targets sent, planet options shown, logged.
INSTANTIATE_TEST_SUITE_P(
    Routes, TextEntry,
    ::testing::Values(
        EntryCase{"LetterIntoTheOpenChat", 'c', true, false, 0, true, true, true, false, "c", 1, 1, {}, {}, 1, false},
        EntryCase{"SpaceIntoTheOpenChat", ' ', true, false, 0, true, true, true, false, " ", 1, 1, {}, {}, 0, false},
        EntryCase{"AccentedLetterTypesASpace", 233, true, false, 0, true, true, true, false, " ", 1, 1, {}, {}, 0, true},
        EntryCase{"CodeAbove255TypesASpace", 0x263A, true, false, 0, true, true, true, false, " ", 1, 1, {}, {}, 0,
                  true},
        EntryCase{"Code127GoesToTheChat", 127, true, false, 0, true, true, true, false, "", 1, 1, {}, {}, 1, false},
        EntryCase{"ReturnSendsTheChatLine", 13, true, false, 0, true, true, true, false, "", 0, 4, {}, {}, 1, false},
        EntryCase{"LetterInADialog26", 'c', true, false, 26, true, true, true, false, "c", 1, 1, {}, {}, 1, false},
        EntryCase{"LetterInAnotherDialog", 'c', true, false, 19, true, true, true, false, "", 1, 1, {}, {}, 1, false},
        EntryCase{"LetterBeforeTheGameRuns", 'c', true, false, 0, false, true, true, false, "", 1, 1, {}, {}, 1, false},
        EntryCase{"ReturnOpensTheChat", 13, false, false, 0, true, true, true, false, "", 1, 1, {}, {}, 1, false},
        EntryCase{"ReturnOpensTheChatInDialog26", 13, false, false, 26, true, true, true, false, "", 1, 1, {}, {}, 1,
                  false},
        EntryCase{"ReturnInAnotherDialog", 13, false, false, 19, true, true, true, false, "", 0, 0, {}, {}, 1, false},
        EntryCase{"ReturnBeforeTheGameRuns", 13, false, false, 0, false, true, true, false, "", 0, 0, {}, {}, 1, false},
        EntryCase{"LetterWithTheChatClosed", 'c', false, false, 0, true, true, true, false, "", 0, 0, {}, {}, 1, false},
        EntryCase{"ReturnSubmitsTheSplit", 13, false, true, 0, true, true, true, false, "", 0, 0, {1}, {}, 1, false},
        EntryCase{"ReturnSubmitsTheSplitOverTheChat", 13, true, true, 0, true, true, true, false, "", 1, 1, {1}, {},
                  1, false},
        EntryCase{"LetterWithTheSplitOpen", 'c', false, true, 0, true, true, true, false, "", 0, 0, {}, {}, 1, false},
        EntryCase{"LetterWithTheSplitOverTheChat", 'c', true, true, 0, true, true, true, false, "", 1, 1, {}, {}, 1,
                  false},
        EntryCase{"SpaceTargetsAhead", ' ', false, false, 0, true, true, true, false, "", 0, 0, {}, targetCleared, 1,
                  false},
        EntryCase{"SpaceTargetsBeforeTheGameRuns", ' ', false, false, 0, false, true, true, false, "", 0, 0, {},
                  targetCleared, 1, false},
        EntryCase{"AccentedLetterTargetsAhead", 233, false, false, 0, true, true, true, false, "", 0, 0, {},
                  targetCleared, 1, true},
        EntryCase{"SpaceWithoutAShip", ' ', false, false, 0, true, false, true, false, "", 0, 0, {}, {}, 0, false},
        EntryCase{"SpaceInADialog", ' ', false, false, 19, true, true, true, false, "", 0, 0, {}, {}, 0, false},
        EntryCase{"SpaceInDialog26", ' ', false, false, 26, true, true, true, false, "", 0, 0, {}, {}, 0, false},
        EntryCase{"WithoutTheFocus", ' ', true, false, 0, true, true, false, false, "", 1, 1, {}, {}, 1, false},
        EntryCase{"NewerInterfaceCaptures", 13, false, false, 0, true, true, true, true, "", 0, 0, {}, {}, 1, false},
        EntryCase{"NewerInterfaceKeepsUnicode", 233, true, false, 0, true, true, true, true, "", 1, 1, {}, {}, 1,
                  false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(TextEntryFixture, SpaceShowsTheOptionsOfASelectedPlanet)
{
    Planet planet;
    planet.kind = 1;
    planet.name = "Vessa";
    selected_planet = &planet;
    handle_text_entry(' ');
    EXPECT_EQ(sent, targetCleared);
    EXPECT_EQ(options_menu, 1);
    options_menu = 0;
    selected_planet = nullptr;
    handle_text_entry(' ');
    EXPECT_EQ(options_menu, 0);
}

TEST_F(TextEntryFixture, AnOlderTextFieldKeepsTheCharacters)
{
    openChat("ab");
    auto* field = new CVClient::GuiWidgetInputText(nullptr, nullptr, 0, 0, 50, false, nullptr);
    root->addChild(field);
    CVClient::GuiMouseState press;
    press.x = press.y = 5;
    press.leftEvent = 1;
    field->update(0.0f, &press, 0, 0);
    ASSERT_TRUE(CVClient::GuiWidgetInputText::hasKeyboard());
    handle_text_entry('c');
    handle_text_entry(' ');
    EXPECT_STREQ(CVAClient::chatInputLine().line.data(), "ab");
    EXPECT_TRUE(sent.empty());
}

} // namespace

// --- The chat line opened and closed from the game screen ------------------------------------

class HudPanelsChatLine : public TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        game_in_progress = 1;
        splash_screen = 0;
        GameScreen::playerAreaHeight = 608;
    }
    void TearDown() override
    {
        game_in_progress = 0;
        chatInputClear();
        CVAClient::chatInputLine().inputState = 0;
        TextEntryFixture::TearDown();
    }
    // The characters show_input draws this frame, the cursor left out.
    static std::string shownLine()
    {
        testsupport::CanvasRecorder canvas;
        show_input();
        std::string shown;
        for (const CanvasCall& call : canvas.of("text"))
            if (call.text != "_")
                shown += call.text;
        return shown;
    }
    static bool drawsAnything()
    {
        testsupport::CanvasRecorder canvas;
        show_input();
        return !canvas.calls.empty();
    }
};

TEST_F(HudPanelsChatLine, ReturnOpensTheLineAndReturnOrEscapeClosesIt)
{
    EXPECT_FALSE(drawsAnything());
    handle_text_entry(13);
    EXPECT_EQ(CVAClient::chatInputLine().inputState, 1);
    for (char c : std::string("hi"))
        handle_text_entry(static_cast<unsigned char>(c));
    EXPECT_EQ(shownLine(), "hi");

    // Return sends the line and starts the closing slide: the line is empty
    // at once and gone when the slide ends.
    handle_text_entry(13);
    EXPECT_EQ(chat_typing, 0);
    EXPECT_EQ(shownLine(), "");
    update_alternate_tick();
    EXPECT_EQ(shownLine(), "");
    update_alternate_tick();
    EXPECT_EQ(CVAClient::chatInputLine().inputState, 0);
    EXPECT_FALSE(drawsAnything());

    // Escape closes it outright.
    handle_text_entry(13);
    handle_text_entry('x');
    EXPECT_EQ(shownLine(), "x");
    sf::Event escape = testsupport::events::keyPressed(sf::Keyboard::Escape);
    handle_window_event(escape, 0.1f);
    EXPECT_EQ(chat_typing, 0);
    EXPECT_FALSE(drawsAnything());
    handle_text_entry('y');
    EXPECT_FALSE(drawsAnything()) << "typing on the closed line draws nothing";
}
