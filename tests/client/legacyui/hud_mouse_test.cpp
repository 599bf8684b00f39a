// The game screen's mouse handling without a display: the mouse record made
// from scripted button states, then one onButton per frame with recorders of
// what it sends, steers, plays and requests.

#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/widget/gui_widget.h"
#include "client/world/item_requests.h"
#include "support/item_request_ids.h"
#include "support/bottom_panel.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/hud_items.h"
#include "client/net/network.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_draws.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "support/canvas_recorder.h"
#include "support/gui_events.h"
#include "support/outgoing_messages.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace events = testsupport::events;

// The player's picture at (480, 272); another ship 100 pixels right of and
// below the player has its quick-target box from (590, 382) and its
// selection box from (595, 387), both edges excluded.
constexpr int playerScreenX = 480;
constexpr int playerScreenY = 272;
// The slot and the id differ on purpose-built values, 5 and 50, so a message that carries the slot
// instead of the ship's id shows up in the expected text.
constexpr std::size_t otherSlot = 5;
constexpr std::int32_t otherId = 50;

// Fixture for one game screen with the player and one other ship. The handler works on globals, so
// SetUp puts them in a known state and TearDown clears what would outlive the test. A test scripts
// the buttons through the helpers, which feed the mouse record, then calls onButton() as one frame
// and reads the globals, the log of calls and the outgoing packages.
class HudMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = installFocusedFakeWindowBackend();
        reset_ship_table_for_testing();
        Ship& player = ships[playerSlot];
        player.gid = 1;
        player.px = 1000.0f;
        player.py = 1000.0f;
        // The tile position is separate from the pixel position above: map drops count from the
        // tile, while the screen boxes come from the pixel distance between ships.
        player.x = 300;
        player.y = 200;
        Ship& other = ships[otherSlot];
        other.gid = otherId;
        // 100 pixels from the player puts this ship at (580, 372) on screen. The quick-target box
        // starts 10 pixels further in, at (590, 382), and the selection box 15 further, at (595,
        // 387).
        other.px = 1100.0f;
        other.py = 1100.0f;
        other.x = 303;
        other.y = 203;
        // Bit 0x400 is what makes a right click treat the ship as hostile; the quick-target rows
        // clear it to show the refusal.
        other.state = 0x400;
        // The sound recorder knows this item by its address, so the ship must point at the
        // fixture's own object.
        other.hull_item = &hull;

        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        GameScreen::playerAreaHeight = 608;
        GameScreen::panelOffset = 0;
        GameScreen::playerScreenX = playerScreenX;
        GameScreen::playerScreenY = playerScreenY;
        GameScreen::mouseX = GameScreen::mouseY = 0;
        // With the panel's top at the lower edge of the 608 pixel map view, the chat covers no
        // part of the map unless a test moves it up.
        ChatPanel::top = 608;
        ChatPanel::itemLinks.clear();

        Hud::mouseState = {};
        Hud::mouseSampled = Hud::leftHeld = Hud::rightHeld = Hud::leftClick = Hud::rightClick = 0;
        Hud::clickUsed = Hud::clickDelay = Hud::mouseTaken = 0;
        HudPointer::parkedLeftDown = HudPointer::parkedRightDown = 0;
        HudPointer::parkedLeftClick = HudPointer::parkedRightClick = 0;
        mouse_hold_counter = 0;
        dialogMode = 0;
        item_exchange_mode = 0;
        target_id = requested_target_id = 0;
        attack_request_ship = attack_request_delay = 0;
        selected_planet = nullptr;
        hovered_pile = nullptr;
        selectedContainer = 0;
        reset_hud_item_state_for_testing();
        itemrequesttest::start();
        // The setting is shared by the whole process, so its value is kept here and put back in
        // TearDown.
        savedQuickTarget = CVAClient::Settings::gameplay::quickTarget.get();
        CVAClient::Settings::gameplay::quickTarget.set(true);

        // The hooks capture this fixture, so TearDown has to clear them before the object goes
        // away. They write to the same log as the server messages, which lets a test check the
        // order between the two kinds.
        HudMouseCalls::steerToMouse = [this](std::int32_t x, std::int32_t y) {
            sent.push_back("steer " + std::to_string(x) + "," + std::to_string(y));
        };
        HudMouseCalls::playMobSound = [this](std::int32_t x, std::int32_t y, const ItemStructure* item,
                                             std::int32_t variation) {
            sent.push_back("sound " + std::to_string(x) + "," + std::to_string(y) + "," +
                           (item == &hull ? "hull" : "other") + "," + std::to_string(variation));
        };
        // The clock stands still at the value of now, so request ages are exact: a request tick of
        // 7000 is 3000 ms old at the default 10000.
        HudMouseCalls::nowMs = [this] { return now; };
        // Empties the queue, so that a later take returns just what the test itself sent.
        take_outgoing_packages_for_testing();
    }

    void TearDown() override
    {
        HudMouseCalls::steerToMouse = nullptr;
        HudMouseCalls::playMobSound = nullptr;
        HudMouseCalls::nowMs = nullptr;
        take_outgoing_packages_for_testing();
        reset_hud_item_state_for_testing();
        CVAClient::Settings::gameplay::quickTarget.set(savedQuickTarget);
        // These pointers are process-wide; one left on a widget of this test would steer the next
        // test's decision about who holds the mouse.
        CVAClient::Current::focus = CVAClient::Current::hover = nullptr;
        CVAClient::Current::active = CVAClient::Current::modal = nullptr;
        setWindowBackend(nullptr);
        reset_ship_table_for_testing();
        dialogMode = 0;
        ChatPanel::itemLinks.clear();
        itemrequesttest::stop();
    }

    // One window event with the buttons as they are now.
    void event() { update_mouse_event_state(events::plain(sf::Event::MouseMoved)); }
    // The button's press or release, as the window reports it.
    void button(sf::Mouse::Button which, bool down)
    {
        (which == sf::Mouse::Left ? backend->leftButton : backend->rightButton) = down;
        // The event takes its position from the backend's mouse, so the mouse has to be moved
        // before the button is reported.
        sf::Event e = down ? events::press(backend->mouse.x, backend->mouse.y)
                           : events::release(backend->mouse.x, backend->mouse.y);
        // The helpers for press and release serve both buttons; the button is filled in
        // afterwards, so right() differs from left() just here and in the backend flag set above.
        e.mouseButton.button = which;
        update_mouse_event_state(e);
    }
    void left(bool down) { button(sf::Mouse::Left, down); }
    void right(bool down) { button(sf::Mouse::Right, down); }
    // A whole left (or right) click between two frames, at (x, y).
    void leftClickAt(int x, int y)
    {
        // Position first, then press and release with no onButton() between them, so the next
        // frame finds the whole click at once.
        backend->mouse = {x, y};
        left(true);
        left(false);
    }
    void rightClickAt(int x, int y)
    {
        backend->mouse = {x, y};
        right(true);
        right(false);
    }

    FakeWindowBackend* backend = nullptr;
    ItemStructure hull;
    // Messages to the server and the calls out, in order.
    testsupport::SentLog sent;
    // In milliseconds. It is not zero, so that a request tick of 0 counts as long ago.
    std::uint64_t now = 10000;
    bool savedQuickTarget = true;
};

// --- The mouse record and the frame's click ---------------------------------------------------

TEST_F(HudMouse, APressAndReleaseBetweenFramesGivesOneFrameOfClick)
{
    leftClickAt(300, 300);
    // The record's leftEvent is 2 after a release no frame has taken yet, 3 while the button stays
    // down, and 0 once the frame has turned the release into a click.
    EXPECT_EQ(Hud::mouseState.leftEvent, 2);
    EXPECT_EQ(Hud::mouseSampled, 1);
    onButton();
    EXPECT_EQ(Hud::leftClick, 1);
    EXPECT_EQ(Hud::leftHeld, 0);
    EXPECT_EQ(Hud::mouseState.leftEvent, 0);
    EXPECT_EQ((std::vector<int>{GameScreen::mouseX, GameScreen::mouseY}), (std::vector<int>{300, 300}));
    // With no new event the second frame must take the click back, otherwise one click would act
    // in every frame that follows.
    onButton();
    EXPECT_EQ(Hud::leftClick, 0);

    rightClickAt(300, 300);
    onButton();
    EXPECT_EQ(Hud::rightClick, 1);
    onButton();
    EXPECT_EQ(Hud::rightClick, 0);
}

TEST_F(HudMouse, AQuickClickCountsThoughTheButtonReadsUpAtItsPress)
{
    // Press and release both arrive after the button went up again.
    backend->mouse = {300, 300};
    // The live state reads up during the press event too, so the click has to come from the events
    // themselves and not from polling the button.
    backend->leftButton = false;
    update_mouse_event_state(testsupport::events::press(300, 300));
    update_mouse_event_state(testsupport::events::release(300, 300));
    onButton();
    EXPECT_EQ(Hud::leftClick, 1);
    onButton();
    EXPECT_EQ(Hud::leftClick, 0);
}

TEST_F(HudMouse, AHeldButtonIsHeldWithoutClick)
{
    backend->mouse = {300, 300};
    left(true);
    right(true);
    // Two frames with a mouse move between them: moving while the buttons are down must neither
    // end the hold nor count as a click.
    for (int frame = 0; frame < 2; ++frame) {
        onButton();
        EXPECT_EQ((std::vector<int>{Hud::leftHeld, Hud::rightHeld, Hud::leftClick, Hud::rightClick}),
                  (std::vector<int>{1, 1, 0, 0}));
        event();
    }
    EXPECT_EQ(Hud::mouseState.leftEvent, 3);
}

TEST_F(HudMouse, AWidgetThatUsedTheReleaseLeavesNoClick)
{
    leftClickAt(300, 300);
    // An item slot under the mouse takes the release in its update.
    Hud::mouseState.leftEvent = 0;
    // The release had already raised the click flag, so this frame has to lower it again when it
    // finds the event taken.
    onButton();
    EXPECT_EQ(Hud::leftClick, 0);
}

TEST_F(HudMouse, AReleaseTheLastFrameAlreadySawIsDropped)
{
    // The player's ship state bit 0 stops the handling before the release
    // becomes a click; the next frame finds the same release and drops it.
    ships[playerSlot].state = 0x1;
    leftClickAt(300, 300);
    onButton();
    EXPECT_EQ(Hud::leftClick, 0);
    EXPECT_EQ(Hud::mouseState.leftEvent, 2);
    ships[playerSlot].state = 0;
    onButton();
    EXPECT_EQ(Hud::mouseState.leftEvent, 0);
    EXPECT_EQ(Hud::leftClick, 0);
}

TEST_F(HudMouse, TheRightHoldCounterEndsWhenTheRightButtonIsUp)
{
    // Any value but zero would do: the handler leaves the counter alone while the button is held
    // and sets it to zero on the first frame that finds it up.
    mouse_hold_counter = 5;
    right(true);
    onButton();
    EXPECT_EQ(mouse_hold_counter, 5);
    right(false);
    onButton();
    EXPECT_EQ(mouse_hold_counter, 0);
}

TEST_F(HudMouse, AnInGameDialogGetsTheButtonValues)
{
    dialogMode = 1;
    backend->mouse = {300, 300};
    // Left is clicked and right is held, so the four values differ between the buttons and a swap
    // of left and right or of held and clicked would show.
    left(true);
    left(false);
    right(true);
    onButton();
    EXPECT_EQ((std::vector<int>{HudPointer::parkedLeftDown, HudPointer::parkedRightDown,
                                HudPointer::parkedLeftClick, HudPointer::parkedRightClick}),
              (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ((std::vector<int>{Hud::leftHeld, Hud::rightHeld, Hud::leftClick, Hud::rightClick}),
              (std::vector<int>{0, 0, 0, 0}));
    // Closing the dialog clears the parked values on the next frame. The right button is still
    // down, so the normal held flag comes back without a new event.
    dialogMode = 0;
    onButton();
    EXPECT_EQ((std::vector<int>{HudPointer::parkedLeftDown, HudPointer::parkedRightDown,
                                HudPointer::parkedLeftClick, HudPointer::parkedRightClick}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Hud::rightHeld, 1);
}

TEST_F(HudMouse, TheClickDelayCountsDownWhileNoClickIsPending)
{
    Hud::clickDelay = 2;
    std::vector<int> delays;
    // The third frame checks that the countdown stops at 0 and does not go below it.
    for (int frame = 0; frame < 3; ++frame) {
        onButton();
        delays.push_back(Hud::clickDelay);
    }
    EXPECT_EQ(delays, (std::vector<int>{1, 0, 0}));
    Hud::clickDelay = 2;
    // A pending click freezes the delay: it stays at 2 for this frame, where an idle frame would
    // have made it 1.
    leftClickAt(100, 100);
    onButton();
    EXPECT_EQ(Hud::leftClick, 1);
    EXPECT_EQ(Hud::clickDelay, 2);
}

// --- The newer interface ----------------------------------------------------------------------

class MouseHost final : public CVAClient::GuiHost {
public:
    // The same size as the game screen in the fixture, so both interfaces share one coordinate
    // range.
    sf::Vector2u getSize() const override { return {1024, 768}; }
    // Stays at the origin, since the test sets hover on the widgets by hand.
    sf::Vector2i getMousePosition() const override { return {}; }
};

TEST_F(HudMouse, TheNewerInterfaceUnderTheMouseStopsTheHandling)
{
    MouseHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::instance(), nullptr);
    using CVAClient::Current;
    using CVAClient::GuiWidget;
    GuiWidget* layer = CVAClient::Gui::layer(0);
    // The widgets are created under layer 0 and not deleted here. They are made visible and
    // enabled explicitly, since a disabled focus is one of the cases.
    const auto widget = [layer](const char* name, bool enabled) {
        auto* made = new GuiWidget(name, layer);
        made->setVisible(true, false);
        made->setEnabled(enabled, false);
        return made;
    };
    GuiWidget* over = widget("over", true);
    GuiWidget* away = widget("away", true);
    GuiWidget* disabledOver = widget("disabledOver", false);

    struct Row {
        const char* name;
        GuiWidget* active;
        GuiWidget* focus;
        GuiWidget* modal;
        GuiWidget* hovered;
        bool stops;
    };
    // The active widget is asked first, then the focus, then the modal. The first that is not a
    // layer root decides, even when it says no: with "away" active and not hovered, the hovered
    // focus does not stop the handling.
    const Row rows[] = {
        {"nothing", nullptr, nullptr, nullptr, nullptr, false},
        {"active under the mouse", over, nullptr, nullptr, over, true},
        {"active elsewhere decides before the focus", away, over, nullptr, over, false},
        {"focus under the mouse", nullptr, over, nullptr, over, true},
        {"a disabled focus does not count", nullptr, disabledOver, nullptr, disabledOver, false},
        {"modal under the mouse", nullptr, nullptr, over, over, true},
        {"a layer root never holds the mouse", layer, nullptr, nullptr, layer, false},
        {"a layer root with the focus neither", nullptr, layer, nullptr, layer, false},
        {"past the layer roots the modal decides", layer, layer, over, over, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Hover is cleared on all four widgets first, since the row before may have left it on
        // another one.
        for (GuiWidget* each : {over, away, disabledOver, layer})
            each->setHover(false);
        if (row.hovered != nullptr)
            row.hovered->setHover(true);
        Current::active = row.active;
        Current::focus = row.focus;
        Current::modal = row.modal;
        // A marker the handler overwrites with the mouse position only if it gets past the
        // interface check: 300 means it went on, -1 that it stopped.
        GameScreen::mouseX = -1;
        leftClickAt(300, 300);
        onButton();
        EXPECT_EQ(GameScreen::mouseX, row.stops ? -1 : 300);
        // Stopped, the event's click flag is left as the release set it.
        EXPECT_EQ(Hud::leftClick, 1);
        onButton();
    }
    // Cleared before the shutdown, so that none of the globals still points at a widget of the
    // interface being taken down.
    Current::active = Current::focus = Current::modal = Current::hover = nullptr;
    CVAClient::Gui::shutdown();
}

// --- Item drags ---------------------------------------------------------------------------------

TEST_F(HudMouse, ADragKnowsWhetherTheMouseIsOverTheShownPanel)
{
    struct Row {
        int x;
        int y;
        int panelOffset;
        bool overPanel;
    };
    const Row rows[] = {
        {512, 668, 0, true},  // H - 100, at the centre
        {1023, 700, 0, true}, // just inside on the right
        {1024, 700, 0, false},
        {0, 700, 0, false}, // the left edge is outside too
        {-5, 700, 0, false},
        {512, 608, 0, false}, // not below H - 160
        {512, 668, 20, false}, // the panel is sliding
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y) + " offset " +
                     std::to_string(row.panelOffset));
        GameScreen::panelOffset = row.panelOffset;
        EXPECT_EQ(mouse_over_shown_panel(row.x, row.y), row.overPanel);
    }
}

// A point left of the player makes the division negative: -356 / 32 is -11.125, which has to round
// down to -12. Cutting off the fraction would give -11 and drop the item one tile too far right,
// at 288.
TEST_F(HudMouse, ADropOnTheMapMovesTheItemToTheTileUnderTheMouse)
{
    // Tile x: 300 + floor((100 - 480 + 24) / 32) - 1 = 300 - 12 - 1; tile y:
    // 200 + floor((400 - 272 + 16) / 32) - 1 = 200 + 4 - 1.
    EXPECT_EQ(map_drop_address(100, 400), (ItemAddress{1, 287, 203}));

    ItemStructure item;
    item.id = 77;
    backend->mouse = {100, 400};
    // Stands in for a drag already begun: phase 1 with an item in hand. The next frame with the
    // button down moves it to phase 2, and the release in that phase makes the drop.
    hudItems.dragItem = &item;
    hudItems.dragKind = 3;
    hudItems.dragSlot = 4;
    hudItems.dragQuantity = 7;
    hudItems.dragPhase = 1;
    left(true);
    onButton();
    EXPECT_EQ(hudItems.dragPhase, 2);
    // Pressing sends nothing. This take also empties the queue, so the one below holds the drop
    // alone.
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    left(false);
    onButton();
    // Addresses go out as one byte for the container and two for each coordinate, high byte first:
    // tile 287 is 0x01, 0x1F, because 256 + 31 = 287. The quantity 7 follows in two bytes as well.
    const std::vector<Package> sentMoves = take_outgoing_packages_for_testing();
    ASSERT_EQ(sentMoves.size(), 1u);
    // (2, 4, 99) to (1, 287, 203), 7 pieces.
    EXPECT_EQ(std::vector<std::uint8_t>(sentMoves[0].bytes.begin(), sentMoves[0].bytes.begin() + sentMoves[0].length),
              (std::vector<std::uint8_t>{0x73, 0x0C, 2, 0, 4, 0, 99, 1, 0x01, 0x1F, 0, 203, 0, 7}));
    // The finished drop lets go of the item, which matters here because it is a local of this
    // test.
    EXPECT_EQ(hudItems.dragPhase, 0);
    EXPECT_EQ(hudItems.dragItem, nullptr);
}

// --- Quick targeting ----------------------------------------------------------------------------

TEST_F(HudMouse, ARightClickOnAHostileShipAsksToAttackIt)
{
    struct Row {
        const char* name;
        bool quickTarget;
        std::int32_t state;
        std::int32_t delay;
        std::int32_t requested;
        std::int32_t exchange;
        int x;
        bool hits;
    };
    // Each refusal changes one thing against the first row. The last three walk the box, which is
    // 80 pixels wide from 590: 590 and 670 are outside, 591 is inside.
    const Row rows[] = {
        {"hostile ship", true, 0x400, 0, 0, 0, 620, true},
        {"quick targeting off", false, 0x400, 0, 0, 0, 620, false},
        {"not hostile", true, 0, 0, 0, 0, 620, false},
        {"request delay running", true, 0x400, 5, 0, 0, 620, false},
        {"already requested", true, 0x400, 0, otherId, 0, 620, false},
        {"trade open", true, 0x400, 0, 0, 4, 620, false},
        {"on the box's left edge", true, 0x400, 0, 0, 0, 590, false},
        {"just inside the left edge", true, 0x400, 0, 0, 0, 591, true},
        {"on the right edge", true, 0x400, 0, 0, 0, 670, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVAClient::Settings::gameplay::quickTarget.set(row.quickTarget);
        ships[otherSlot].state = row.state;
        // Set for each row, because a hit leaves a delay of 20 and the requested ship behind, and
        // either would refuse the next row.
        attack_request_delay = row.delay;
        attack_request_ship = row.requested;
        item_exchange_mode = row.exchange;
        Hud::mouseTaken = 0;
        sent.clear();
        rightClickAt(row.x, 420);
        onButton();
        if (row.hits) {
            // The ship is steered to the mouse before the request goes out. The trailing 1 marks
            // this request apart from a plain selection, which sends 0.
            EXPECT_EQ(sent, (std::vector<std::string>{"steer " + std::to_string(row.x) + ",420", "target 50,1"}));
            EXPECT_EQ(attack_request_ship, otherId);
            EXPECT_EQ(attack_request_delay, 20);
            EXPECT_EQ(Hud::mouseTaken, 1);
        } else {
            EXPECT_TRUE(sent.empty());
            // A refused click leaves the delay as it was, 5 included, so this handler does not
            // count it down.
            EXPECT_EQ(attack_request_delay, row.delay);
            EXPECT_EQ(Hud::mouseTaken, 0);
        }
    }
}

TEST_F(HudMouse, OneRightClickAsksForOneShipOnly)
{
    Ship& second = ships[otherSlot + 1];
    // The whole ship is copied, position and hostile state included, so the click lies in both
    // boxes. Only the id changes, so a second request would show as 51. The lower slot is the one
    // that gets asked for.
    second = ships[otherSlot];
    second.gid = otherId + 1;
    rightClickAt(620, 420);
    onButton();
    EXPECT_EQ(sent, (std::vector<std::string>{"steer 620,420", "target 50,1"}));
}

// --- Ship selection -----------------------------------------------------------------------------

TEST_F(HudMouse, ALeftClickOnAShipTargetsItAndAsksForItsDetails)
{
    Planet planet;
    // A planet and a container are selected beforehand, to show that choosing a ship drops both.
    selected_planet = &planet;
    selectedContainer = 3;
    leftClickAt(620, 410);
    onButton();
    // The order is part of the check. The sound is played at the ship's tile (303, 203) and needs
    // its hull item.
    EXPECT_EQ(sent, (std::vector<std::string>{"target 50,0", "type 50", "detail 50", "sound 303,203,hull,5"}));
    EXPECT_EQ(target_id, otherId);
    // The requested target follows the server's answer to the target request
    // (or the target keys), not the click.
    EXPECT_EQ(requested_target_id, 0);
    // The request is noted on the ship as state 2 with the current time, which is what holds back
    // a repeat for a while.
    EXPECT_EQ(ships[otherSlot].detail_state, 2);
    EXPECT_EQ(ships[otherSlot].request_tick, 10000u);
    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(selectedContainer, 0);
    EXPECT_EQ(Hud::clickUsed, 1);
    // The used click is gone for the rest of the frame.
    EXPECT_EQ(Hud::leftClick, 0);
}

TEST_F(HudMouse, DetailsAreAskedForOnlyWhenMissingAndNotJustAsked)
{
    struct Row {
        std::int32_t detailState;
        std::uint64_t requestTick;
        bool asks;
    };
    // The clock reads 10000. State 0 asks, state 1 does not however old the request is, and state
    // 2 asks again only after more than 3000 ms: 7000 is exactly 3000 old and waits, 6999 is 3001
    // old and asks.
    for (const Row& row : {Row{0, 0, true}, Row{2, 0, true}, Row{1, 0, false}, Row{2, 7000, false},
                           Row{2, 6999, true}}) {
        SCOPED_TRACE(std::to_string(row.detailState) + " at " + std::to_string(row.requestTick));
        // Without this the ship would still be the target from the row before, and a click on the
        // current target sends nothing.
        target_id = 0;
        ships[otherSlot].detail_state = row.detailState;
        ships[otherSlot].request_tick = row.requestTick;
        // No hull item means no sound, so the log holds messages alone.
        ships[otherSlot].hull_item = nullptr;
        sent.clear();
        leftClickAt(620, 410);
        onButton();
        EXPECT_EQ(target_id, otherId);
        if (row.asks)
            EXPECT_EQ(sent, (std::vector<std::string>{"target 50,0", "type 50", "detail 50"}));
        else
            EXPECT_EQ(sent, (std::vector<std::string>{"target 50,0"}));
    }
}

TEST_F(HudMouse, ASecondClickOnTheTargetedShipSendsNothing)
{
    // The click is still used up though nothing is sent, so it cannot act on anything else in this
    // frame.
    target_id = otherId;
    leftClickAt(620, 410);
    onButton();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Hud::clickUsed, 1);
    EXPECT_EQ(Hud::leftClick, 0);
}

TEST_F(HudMouse, TheOwnShipCanBeSelected)
{
    // The own selection box starts at (495, 287), 15 pixels in from the player's picture, so this
    // point is inside. No sound is expected, as the fixture gives this ship no hull item.
    leftClickAt(500, 300);
    onButton();
    EXPECT_EQ(sent, (std::vector<std::string>{"target 1,0", "type 1", "detail 1"}));
    EXPECT_EQ(target_id, 1);
}

TEST_F(HudMouse, NoShipIsSelectedWhereTheClickMayNotSelect)
{
    struct Row {
        const char* name;
        std::int32_t state;
        std::int32_t exchange;
        std::int32_t chatTop;
        int y;
    };
    // The ship 200 pixels right of the player: selection box x 695 .. 745.
    const Row rows[] = {
        {"above the chat panel's right part", 0x400, 0, 350, 300},
        {"trade open", 0x400, 4, 608, 300},
        {"privileged and revealed", 0x80 | 0x800, 0, 608, 300},
        {"privileged and cloaked", 0x80 | 0x2, 0, 608, 300},
        {"below the map view", 0x400, 0, 608, 608},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Ship& ship = ships[otherSlot];
        ship.px = 1200.0f;
        // The last row moves the ship down so that its box still holds the click: 306 pixels below
        // the player is y 578 on screen and the box starts at 593. The refusal then comes from y
        // 608 lying outside the map view, not from a missed box.
        ship.py = row.y == 608 ? 1000.0f + 608 - 272 - 30 : 1000.0f;
        ship.state = row.state;
        item_exchange_mode = row.exchange;
        ChatPanel::top = row.chatTop;
        target_id = 0;
        sent.clear();
        leftClickAt(720, row.y);
        onButton();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(target_id, 0);
        // A refused click stays unused, and so remains free for other handling.
        EXPECT_EQ(Hud::clickUsed, 0);
    }
}

TEST_F(HudMouse, APrivilegedShipOnlyStopsWhenItIsNotTheOwnShip)
{
    // The same bits refuse another ship in the test above. Bit 0 stays clear, since it would stop
    // the handler altogether.
    ships[playerSlot].state = 0x80 | 0x2;
    leftClickAt(500, 300);
    onButton();
    EXPECT_EQ(target_id, 1);
}

// --- Item links -----------------------------------------------------------------------------------

TEST_F(HudMouse, ALeftClickOnAnItemLinkRequestsTheItem)
{
    struct Row {
        int x;
        int y;
        bool rightHeld;
        bool requests;
    };
    // The link from x 100, 40 wide, underlined at y 500: y 488 to 503.
    const Row rows[] = {
        {100, 488, false, true}, {140, 503, false, true}, {120, 495, true, false}, {99, 495, false, false},
        {141, 495, false, false}, {120, 487, false, false}, {120, 504, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        ChatPanel::itemLinks = {ChatItemLink{100, 500, 40, 1234}};
        // Starts the record of requests afresh, so each row sees its own requests alone.
        itemrequesttest::start();
        // Set before the click, so that its events already find the right button down.
        backend->rightButton = row.rightHeld;
        leftClickAt(row.x, row.y);
        onButton();
        EXPECT_EQ(itemrequesttest::requestedIds(), row.requests ? std::vector<std::int32_t>{1234} : std::vector<std::int32_t>{});
        backend->rightButton = false;
        // The flag alone changes nothing in the mouse record. An event and a frame let the release
        // through before the next row.
        event();
        onButton();
    }
}

TEST_F(HudMouse, AClickOnALinkTheChatPanelDrewOpensItsItem)
{
    // The panel draws the newest log line with a link; the next frame's
    // click lands on the drawn digits.
    int savedWidths[glyphWidthCount] = {};
    // The glyph widths and the font sheet are global and are kept for restoring. A fixed width of
    // 6 makes the place of each character independent of the real font.
    std::copy(std::begin(glyphWidths), std::end(glyphWidths), savedWidths);
    std::fill(std::begin(glyphWidths), std::end(glyphWidths), 6);
    SpriteSheet font;
    SpriteSheet* const savedSheet = bitmapFontSheet;
    bitmapFontSheet = &font;
    testsupport::CanvasRecorder canvas;
    std::vector<CanvasCall>& drawn = canvas.calls;
    clear_text_log();
    const std::string line = "Found [&i12345] here";
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Written straight into the last line of the log, which is the newest, with a colour for
        // each character.
        text_log.chars(textLogLines - 1)[i] = static_cast<unsigned char>(line[i]);
        text_log.colors(textLogLines - 1)[i] = sf::Color::White;
    }
    text_log_display_size = 1;
    {
        // The panel exists just for this block, around the one call that draws the text and
        // records the link.
        const bottompaneltest::BottomPanel panel(true);
        CVAClient::chatInputLine().inputState = 0;
        textout();
    }
    // Put back before the first assertion that can leave the test early, since the sheet points at
    // a local object.
    bitmapFontSheet = savedSheet;
    std::copy(std::begin(savedWidths), std::end(savedWidths), glyphWidths);
    clear_text_log();

    // The glyph of "3" as the panel drew it.
    const auto three = std::find_if(drawn.begin(), drawn.end(), [](const CanvasCall& call) {
        // A character's frame is its code less 31, so "3" with code 51 is frame 20. The line has a
        // single 3, so the first match is the digit inside the link.
        return call.what == "tile" && call.frame == '3' - 31;
    });
    ASSERT_NE(three, drawn.end());
    // The panel's top is the top of its highest line: 8 lines from y 548.
    EXPECT_EQ(ChatPanel::top, 548 - 7 * 15 - 2);

    // 3 pixels in is the middle of a glyph 6 wide, well inside the link on either side.
    leftClickAt(three->x + 3, three->y + 5);
    onButton();
    EXPECT_EQ(itemrequesttest::requestedIds(), std::vector<std::int32_t>{12345});

    itemrequesttest::start();
    // 60 pixels to the left is ten glyph widths, which lands in the words before the link.
    leftClickAt(three->x - 60, three->y + 5);
    onButton();
    EXPECT_TRUE(itemrequesttest::requestedIds().empty()) << "the text before the link opens nothing";
}

TEST_F(HudMouse, AStoppedHandlerOpensNoItemLink)
{
    // The link covers x 700 to 740 and y 298 to 313, and the ship's selection box starts at (695,
    // 287), so the click at (720, 300) lies in both.
    ChatPanel::itemLinks = {ChatItemLink{700, 310, 40, 1234}};
    ships[otherSlot].px = 1200.0f;
    ships[otherSlot].py = 1000.0f;
    ships[otherSlot].state = 0x80 | 0x800;
    leftClickAt(720, 300);
    onButton();
    EXPECT_TRUE(itemrequesttest::requestedIds().empty());
    // Clearing the state is the one change between the two clicks, so it was the ship that kept
    // the link from opening.
    ships[otherSlot].state = 0;
    leftClickAt(720, 300);
    onButton();
    EXPECT_EQ(itemrequesttest::requestedIds(), std::vector<std::int32_t>{1234});
}

} // namespace
