// Moving items on the built HUD without a display: a press on a slot, a
// frame with the button held, the release on another slot, on the map or on
// the ship, each event through the mouse record and the root's update and
// each frame through onButton, read back as the bytes queued for the server.
// Also the fabrication screens' typed releases, the slot presses with their
// modifier keys, the ship page's Activate and Jettison, and the split window.

#include "client/chat/chat_factory.h"
#include "client/chat/chat_input_line.h"
#include "client/config/action_slots.h"
#include "client/world/game_core.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/gui_window_trade.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_keyboard.h"
#include "client/legacyui/hud_lists.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_window.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "hud_build_fixture.h"
#include "hud_click_support.h"
#include "support/gui_events.h"
#include "support/wire_bytes.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWidgetItemSlot;
using CVClient::GuiWidgetItemSlotCollection;
namespace events = testsupport::events;

// The player's picture on the screen; the player at tile (100, 100).
constexpr int itemsSx = 480;
// Drag cases give their map points as offsets from this corner. A tile is 32 pixels wide, so a
// point 40 pixels to the right is one whole tile over, in column 101 (65 in the hex messages), and
// one 200 pixels to the right is six tiles over, in column 106 (6A).
constexpr int itemsSy = 272;

// Every message queued since the last call, as hex bytes.
std::vector<std::string> itemsSent()
{
    // Taking the packages empties the queue, so a test can read a result once. Tests also call
    // this for its side effect, to drop messages of the preparation before the step they measure.
    std::vector<std::string> out;
    for (const Package& package : take_outgoing_packages_for_testing())
        out.push_back(testsupport::wire::hex(
            std::string(package.bytes.begin(), package.bytes.begin() + package.length)));
    return out;
}

// The newest line of the game text log and its first colour.
std::string itemsLogLine()
{
    // New text enters at the bottom of the log, so the highest line index holds the latest
    // message.
    const unsigned char* line = text_log.chars(textLogLines - 1);
    std::string text;
    // The loop ends at a zero or at the column count, because a line that fills the whole row has
    // no room for a closing zero. After a log reset the result is an empty string, which is how
    // the tests show that nothing was said.
    for (std::size_t i = 0; i < textLogColumns && line[i] != 0; ++i)
        text.push_back(static_cast<char>(line[i]));
    return text;
}
sf::Color itemsLogColour() { return text_log.colors(textLogLines - 1)[0]; }

// The slot with the key in the named collection; null without one.
GuiWidgetItemSlot* itemsSlotOf(const char* collection, int key)
{
    auto* slots = find_widget<GuiWidgetItemSlotCollection>(collection);
    if (slots == nullptr)
        return nullptr;
    // The search compares slotKey and not the place in the list. Keys count from 1, while the item
    // tables and the messages count from 0, so key 5 belongs to table position 4.
    for (GuiWidgetItemSlot* slot : slots->slots)
        if (slot->slotKey == key)
            return slot;
    return nullptr;
}

// The system slots are spread over three row collections that share one run of keys, so each row
// is asked in turn and the first match is returned. Null means that no row has the key.
GuiWidgetItemSlot* itemsSystemSlot(int key)
{
    for (const char* row : {"sys_row_1", "sys_row_2", "sys_row_3"})
        if (GuiWidgetItemSlot* slot = itemsSlotOf(row, key))
            return slot;
    return nullptr;
}

// A point inside the slot on the screen (the page holding it shown).
std::optional<std::pair<int, int>> itemsPointOf(GuiWidgetItemSlot* slot)
{
    // A collection is no container: find it, then the slot inside it.
    if (slot == nullptr || slot->parent == nullptr)
        return std::nullopt;
    // A slot's x and y are relative to its collection, so they are added to the collection's
    // screen position. The extra 10 pixels move the point off the corner and well within the 32
    // pixel frame that SetUp gives the slots.
    const auto inside = [slot](std::pair<int, int> at) {
        return std::pair{at.first + slot->x + 10, at.second + slot->y + 10};
    };
    if (auto at = legacytest::screenPosition(widgetRegistry->root, 0, 0, slot->parent))
        return inside(*at);
    // The collection may sit on a page that is not shown, where screenPosition finds nothing. The
    // pages are then turned one after another until it appears.
    auto* pages = find_widget<CVClient::GuiWidgetContainerPaged>("lpage_controller");
    for (int page = 0; pages != nullptr && page < static_cast<int>(pages->childList.size()); ++page) {
        // Turning the page is a lasting side effect: the page that holds the slot stays shown, so
        // that a press or release at the returned point really lands on it. Asking for a second
        // slot may therefore hide the first one, and a point should be used before the next is
        // asked for.
        pages->setPage(page);
        if (auto at = legacytest::screenPosition(widgetRegistry->root, 0, 0, slot->parent))
            return inside(*at);
    }
    return std::nullopt;
}

// Builds the real HUD over a fake window and puts known items in the global game tables. Tests
// drive it with pressAt, moveTo and releaseAt, and call onButton where the game would draw a
// frame. Since almost all the state is global, SetUp and TearDown both clear it, and a new global
// used by a test belongs in both.
class HudItemsFixture : public legacytest::HudBuildTest {
protected:
    void SetUp() override
    {
        HudBuildTest::SetUp();
        // The slots' real size, so that they lie where the game puts them.
        graphic_slot->frameSize = 32;
        // The ship table has to be filled before buildAt, so that the HUD is built for a player
        // who already has a position and a hull.
        reset_ship_table_for_testing();
        Ship& player = ships[playerSlot];
        player.gid = 1;
        player.x = player.y = 100;
        // The pixel position matches the tile position: 100 tiles of 32 pixels are 3200.
        player.px = player.py = 3200.0f;
        hull.type = 14;
        hull.num1 = 4;
        player.hull_item = &hull;
        // Everything that looks up a widget, putCargo included, must come after this call, because
        // the registry has no HUD widgets before it.
        buildAt(1024, 768);
        auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel");
        panel->visible = true;
        // The panel is set straight to the end of its slide. Without this its slots would still be
        // at the starting position of the animation, and the computed points would depend on
        // elapsed time.
        panel->x = panel->toX;
        // The panel's top is 768 - 160 = 608, the same as the height of the player area set below.
        // A release at y 700 therefore falls on the panel and not on the map, and must neither
        // send a move nor write a message.
        panel->y = GameScreen::screenHeight - 160;
        GameScreen::panelOffset = 0;
        GameScreen::playerAreaHeight = 608;
        GameScreen::playerScreenX = itemsSx;
        GameScreen::playerScreenY = itemsSy;
        // The fake backend answers for the pointer position and the buttons, so the event helpers
        // must keep it in step with the events they pass on.
        backend = installFocusedFakeWindowBackend();
        // The source reads the fixture's keys at each query, so a test can change the modifiers
        // between press and release. It holds a pointer to the fixture, which is why TearDown
        // takes it out again.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
        Hud::mouseState = {};
        // A delay left over from an earlier test would make a first click count as the second of a
        // pair.
        Hud::clickDelay = 0;
        dialogMode = 0;
        item_exchange_mode = 0;
        // The player is the target already: a click on its picture selects nothing.
        target_id = 1;
        reset_hud_item_state_for_testing();
        selectedContainer = selectedPosition = 0;
        chat_typing = 0;
        CVAClient::chatInputLine().inputState = 0;
        chatInputClear();
        cargo_slots.fill(nullptr);
        cargo_quantity.fill(0);
        locker_slots.fill(nullptr);
        locker_quantity.fill(0);
        system_slots.fill(nullptr);
        combine_quantities.fill(0);
        ore.id = 77;
        ore.type = 3;
        ore.name = "Ore";
        ore.image_num = 9;
        // Key 5 with 7 pieces of ore is the starting stack of most tests. In the messages it shows
        // up as position 4 and quantity 7.
        putCargo(5, &ore, 7);
        // Building the HUD and filling the slots may have queued messages or written text, so both
        // are emptied last. From here on, what a test reads was caused by the test.
        take_outgoing_packages_for_testing();
        reset_text_log_for_testing();
    }
    void TearDown() override
    {
        // This comes first because the source refers to the fixture that is about to go away.
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        take_outgoing_packages_for_testing();
        // A test may end with a drag or a split still under way, whose item is a local of the test
        // body or a member of this fixture. The reset drops such pointers before the next test can
        // follow them.
        reset_hud_item_state_for_testing();
        selectedContainer = selectedPosition = 0;
        cargo_slots.fill(nullptr);
        cargo_quantity.fill(0);
        locker_slots.fill(nullptr);
        locker_quantity.fill(0);
        system_slots.fill(nullptr);
        combine_quantities.fill(0);
        // The pile list points at a file-wide object that the pile cases fill in. Cutting the list
        // here keeps that pile off the map in later tests.
        piles = nullptr;
        item_exchange_mode = 0;
        target_id = 0;
        chat_typing = 0;
        CVAClient::chatInputLine().inputState = 0;
        chatInputClear();
        game_running = 0;
        setWindowBackend(nullptr);
        // The player's hull_item points at a member of this fixture and the weapons may point at
        // locals of a test, so the ship table must be cleared before the base class ends the HUD.
        reset_ship_table_for_testing();
        HudBuildTest::TearDown();
    }

    // Cargo key k (1-based) holds the item, in the table and in its slot.
    static void putCargo(int key, ItemStructure* item, int quantity)
    {
        // The table and the widget are separate copies of the same fact, and code under test reads
        // both: a jettison works from the selected position, a search for room from the slots.
        // Filling just one would give a state that the game does not have.
        cargo_slots[static_cast<std::size_t>(key - 1)] = item;
        cargo_quantity[static_cast<std::size_t>(key - 1)] = quantity;
        // Keys up to 15 are in the main cargo collection and higher ones in the supply collection,
        // though both share the one cargo table. Key 15 is thus still looked up in "cargo" and key
        // 16 in "supply".
        const char* collection = key <= 15 ? "cargo" : "supply";
        find_widget<GuiWidgetItemSlotCollection>(collection)->setItem(key, item);
        find_widget<GuiWidgetItemSlotCollection>(collection)->setQuantity(key, quantity);
    }

    // One window event with the buttons as they are, passed to the HUD tree
    // as the game screen does.
    void event(const sf::Event& e)
    {
        // The mouse record must be brought up to date before the tree is updated, because the
        // widgets are handed that record and not the event itself.
        update_mouse_event_state(e);
        if (widgetRegistry != nullptr)
            widgetRegistry->root->update(0.0f, &Hud::mouseState, 0, 0);
    }
    void pressAt(std::pair<int, int> at)
    {
        // The backend is changed before the event is passed on, so that code asking the window for
        // the button during the event sees it as already down.
        backend->mouse = {at.first, at.second};
        backend->leftButton = true;
        event(events::press(at.first, at.second));
    }
    void moveTo(std::pair<int, int> at)
    {
        backend->mouse = {at.first, at.second};
        event(events::move(at.first, at.second));
    }
    void releaseAt(std::pair<int, int> at)
    {
        backend->mouse = {at.first, at.second};
        // The button is up in the backend before the release event arrives, matching a real
        // window. The drop itself is finished by the onButton call that follows in the tests.
        backend->leftButton = false;
        event(events::release(at.first, at.second));
    }

    // Set by SetUp and valid until TearDown uninstalls the backend.
    FakeWindowBackend* backend = nullptr;
    CVAClient::KeyboardModifiers keys;
    // The ship table and the cargo table hold plain pointers to these two items, so they are
    // members and live through the whole test.
    ItemStructure hull;
    ItemStructure ore;
};

// --- Drag and drop ------------------------------------------------------------------------------

struct DragCase {
    // One row of the drag table. Both points are functions because finding a slot needs the built
    // HUD and may turn a page, while the rows themselves are made before any HUD exists.
    const char* name;
    // Prepares the game state and gives the press point.
    std::function<std::optional<std::pair<int, int>>()> from;
    // The release point.
    std::function<std::optional<std::pair<int, int>>()> to;
    CVAClient::KeyboardModifiers pressKeys;
    CVAClient::KeyboardModifiers releaseKeys;
    // Whether frames run between press and release. With them the item is carried and can be
    // dropped; without them the same two events are a click, which selects the slot.
    bool heldFrame = true;
    std::vector<std::string> sent;
    std::function<void()> check;
};

// GoogleTest finds this by argument type and uses it to print a failing row by its name instead of
// as raw bytes.
void PrintTo(const DragCase& row, std::ostream* out) { *out << row.name; }

std::optional<std::pair<int, int>> itemsCargoPoint(int key) { return itemsPointOf(itemsSlotOf("cargo", key)); }
std::optional<std::pair<int, int>> itemsScreenPoint(int x, int y) { return std::pair{x, y}; }

// These objects are file-wide because the row functions capture nothing, and the game tables keep
// pointing at the items after the function that placed them has returned.
ItemStructure itemsDragSystem;
ItemStructure itemsDragWeapon;
ItemStructure itemsPileItem;
Pile itemsPile;

// A pile of 3 at tile (101, 100), picked up as the pile drawing does on a
// press over it.
std::optional<std::pair<int, int>> itemsPilePicked()
{
    itemsPileItem.id = 500;
    itemsPileItem.name = "Scrap";
    // The pile object is reused by several rows, so it is cleared first to drop whatever an
    // earlier case left in it.
    itemsPile = {};
    itemsPile.x = 101;
    itemsPile.y = 100;
    itemsPile.quantity = 3;
    itemsPile.item = &itemsPileItem;
    piles = &itemsPile;
    // The drag of a pile starts here, before the press event, unlike the drag of a slot, which the
    // press on the slot starts. The order matters: the press that follows must find the pile
    // already picked up.
    pick_up_pile(&itemsPile);
    // The point is 550 across, 6 pixels inside the pile's cell, whose left edge lies at 544.
    return std::pair{itemsSx + 70, itemsSy + 40};
}

class HudItemsDrag : public HudItemsFixture, public ::testing::WithParamInterface<DragCase> {};

// Runs one row as press, optional held frames, release and a last frame. The moves sent, the row's
// own check and the end of the drag are tested in that order.
TEST_P(HudItemsDrag, PressHoldRelease)
{
    const DragCase& row = GetParam();
    // The modifiers are set before the press because the slot handlers read them at that moment.
    // Taking an equipped item needs Ctrl at the press and not at the release, as the equipment
    // rows show.
    keys = row.pressKeys;
    const std::optional<std::pair<int, int>> from = row.from();
    ASSERT_TRUE(from.has_value());
    pressAt(*from);
    if (row.heldFrame) {
        // The first frame sees the button still held and turns the pick-up into a carry. The move
        // and second frame show that staying over the source slot does not end the drag.
        onButton();
        moveTo(*from);
        onButton();
    }
    // The release point is worked out only now, with the press done, since finding it may turn the
    // page away from the source slot.
    const std::optional<std::pair<int, int>> to = row.to();
    ASSERT_TRUE(to.has_value());
    keys = row.releaseKeys;
    releaseAt(*to);
    onButton();
    // The drop's item moves (a release over a ship may also select it).
    std::vector<std::string> moves;
    // Item moves begin with byte 73. Other messages are left out of the comparison, so this test
    // says nothing about a selection or any other request sent along with the drop.
    for (const std::string& message : itemsSent())
        if (message.rfind("73 ", 0) == 0)
            moves.push_back(message);
    EXPECT_EQ(moves, row.sent);
    if (row.check)
        row.check();
    // Whatever became of the drop, sent, refused or handed to the split window, no item may stay
    // attached to the pointer.
    EXPECT_FALSE(item_drag_in_progress());
}

const CVAClient::KeyboardModifiers itemsNoKeys{};
// The three values are shift, control and alt, in this order.
const CVAClient::KeyboardModifiers itemsShift{true, false, false};
const CVAClient::KeyboardModifiers itemsCtrl{false, true, false};

// A move is 73, then 0C for the 12 bytes after it: source kind, two source numbers, target kind,
// two target numbers and quantity. Kinds take one byte, the rest two, high byte first. In the
// first row, 02 00 04 00 63 is cargo position 4 with 99 in the unused number, 02 00 09 00 00 is
// cargo position 9, and 00 07 is the whole stack. Kind 01 is the map, with column and row.
INSTANTIATE_TEST_SUITE_P(
    Drops, HudItemsDrag,
    ::testing::Values(
        DragCase{"cargo to cargo", [] { return itemsCargoPoint(5); }, [] { return itemsCargoPoint(10); }, itemsNoKeys, itemsNoKeys,
                 true, {"73 0C 02 00 04 00 63 02 00 09 00 00 00 07"}, {}},
        DragCase{"shift opens the split", [] { return itemsCargoPoint(5); }, [] { return itemsCargoPoint(10); }, itemsShift,
                 itemsShift, true, {},
                 [] {
                     // With shift held the drop sends nothing yet. It leaves the move's source and
                     // target in the split window, and the message waits for the amount.
                     CVClient::GuiWindowSplit* split = splitPrompt();
                     ASSERT_NE(split, nullptr);
                     EXPECT_TRUE(isSplitPromptOpen());
                     EXPECT_TRUE(split_pending);
                     // The first six numbers are the move as it would be sent: from cargo position
                     // 4 to cargo position 9. The total is 7 and the window starts at half of it,
                     // rounded down, so 3.
                     EXPECT_EQ((std::vector<int>{split->t1, split->x1, split->y1, split->t2, split->x2, split->y2,
                                                 split->total, split->amount()}),
                               (std::vector<int>{2, 4, 99, 2, 9, 0, 7, 3}));
                 }},
        DragCase{"press and release without a held frame selects", [] { return itemsCargoPoint(5); },
                 [] { return itemsCargoPoint(5); }, itemsNoKeys, itemsNoKeys, false, {},
                 [] {
                     // The selection has its own numbering, in which cargo is 3, while the same
                     // cargo is kind 2 in a move message. Position 4 is key 5.
                     EXPECT_EQ(selectedContainer, 3);
                     EXPECT_EQ(selectedPosition, 4);
                 }},
        DragCase{"dropped on its own slot", [] { return itemsCargoPoint(5); }, [] { return itemsCargoPoint(5); }, itemsNoKeys,
                 itemsNoKeys, true, {}, {}},
        DragCase{"system to locker",
                 [] {
                     // Weapons and systems share kind 03 in the messages. For a system the first
                     // number is 99 and the second is the position, so key 3 gives 00 63 00 02.
                     // The locker is kind 07, and its key 3 is position 2. Equipment moves as a
                     // single piece.
                     itemsDragSystem.id = 300;
                     itemsDragSystem.type = 20;
                     system_slots[2] = &itemsDragSystem;
                     find_widget<CVClient::GuiWindow>("locker_window")->open();
                     return itemsPointOf(itemsSystemSlot(3));
                 },
                 [] { return itemsPointOf(itemsSlotOf("locker_slot", 3)); }, itemsCtrl, itemsNoKeys, true,
                 {"73 0C 03 00 63 00 02 07 00 02 00 00 00 01"}, {}},
        DragCase{"weapon to system",
                 [] {
                     // For a weapon the numbers are the other way round: the position comes first
                     // and 99 second, so key 2 gives 00 01 00 63. The target, system key 1, is 00
                     // 63 00 00.
                     itemsDragWeapon.id = 301;
                     itemsDragWeapon.type = 1;
                     ships[playerSlot].weapons[1] = &itemsDragWeapon;
                     // The weapon row is built by its first draw.
                     find_widget<GuiWidgetItemSlotCollection>("weap_slots")->draw(0.0f, 0, 0);
                     return itemsPointOf(itemsSlotOf("weap_slots", 2));
                 },
                 [] { return itemsPointOf(itemsSystemSlot(1)); }, itemsCtrl, itemsNoKeys, true,
                 {"73 0C 03 00 01 00 63 03 00 63 00 00 00 01"}, {}},
        DragCase{"cargo to the map", [] { return itemsCargoPoint(5); },
                 [] { return itemsScreenPoint(itemsSx + 40, itemsSy + 40); }, itemsNoKeys, itemsNoKeys, true,
                 {"73 0C 02 00 04 00 63 01 00 65 00 64 00 07"}, {}},
        DragCase{"the map refused while trading",
                 [] {
                     // An open exchange blocks drops on the map. The player must be told why, and
                     // the item stays where it was.
                     item_exchange_mode = 4;
                     return itemsCargoPoint(5);
                 },
                 [] { return itemsScreenPoint(itemsSx + 40, itemsSy + 40); }, itemsNoKeys, itemsNoKeys, true, {},
                 [] {
                     EXPECT_EQ(itemsLogLine(),
                               "Please ensure all trade windows are closed before attempting to drop items.");
                 }},
        DragCase{"over the shown panel", [] { return itemsCargoPoint(5); }, [] { return itemsScreenPoint(520, 700); },
                 itemsNoKeys, itemsNoKeys, true, {}, [] { EXPECT_EQ(itemsLogLine(), ""); }},
        DragCase{"a pile onto the ship", itemsPilePicked, [] { return itemsScreenPoint(itemsSx + 10, itemsSy + 10); },
                 itemsNoKeys, itemsNoKeys, true, {"73 0C 01 00 65 00 64 02 00 00 00 63 00 03"}, {}},
        DragCase{"a pile on the map", itemsPilePicked, [] { return itemsScreenPoint(itemsSx + 200, itemsSy + 40); }, itemsNoKeys,
                 itemsNoKeys, true, {"73 0C 01 00 65 00 64 01 00 6A 00 64 00 03"}, {}},
        // The pile's cell: left edge (101 + 1) * 32 - 3200 + 480 = 544, excluded.
        DragCase{"a pile inside its own cell", itemsPilePicked, [] { return itemsScreenPoint(545, 305); },
                 itemsNoKeys, itemsNoKeys, true, {}, {}},
        DragCase{"a pile onto a cargo slot", itemsPilePicked, [] { return itemsCargoPoint(2); }, itemsNoKeys, itemsNoKeys, true,
                 {"73 0C 01 00 65 00 64 02 00 01 00 00 00 03"}, {}}));

// The game cursor reads the drag the HUD's own press and hold started:
// picked up, the overlay keeps what the pick-up set; carried (the button
// seen held), it shows the item's picture; dropped, the plain pointer. While
// an in-game dialog is up it takes the mouse position the HUD parked.
TEST_F(HudItemsFixture, TheGameCursorFollowsTheHudsDragAndParkedPosition)
{
    // A colour other than the default, so that the later check can tell a colour taken from the
    // item from one left unchanged.
    ore.image_color = 4;
    const std::optional<std::pair<int, int>> from = itemsCargoPoint(5);
    ASSERT_TRUE(from.has_value());
    // The older interface's cursor, which draws what the game cursor sets;
    // the fixture's HUD is built without the cursor's sheet.
    static SpriteSheet cursorSheet;
    // The cursor has to be known to the registry, where the game cursor looks for it, and be a
    // child of the root like the other widgets.
    auto* cursor = new CVClient::GuiWidgetCursor(&cursorSheet);
    widgetRegistry->cursor = cursor;
    widgetRegistry->root->addChild(cursor);
    Hud::cursorState = 0; // the plain pointer is wanted
    pressAt(*from);
    ASSERT_TRUE(item_drag_in_progress());
    // The value is noted and not fixed, since the point is merely that show_game_cursor leaves it
    // alone until a frame has seen the button held.
    const int pickedUp = cursor->itemIcon;
    show_game_cursor();
    EXPECT_EQ(cursor->itemIcon, pickedUp) << "picked up only: the overlay stays as the pick-up set it";
    onButton();
    show_game_cursor();
    EXPECT_EQ(cursor->itemIcon, 9);
    EXPECT_EQ(cursor->iconColor, paletteColor(4));
    // Dropping on the source slot ends the drag without a move, so the change of the cursor below
    // comes from the end of the drag alone.
    releaseAt(*from);
    onButton();
    ASSERT_FALSE(item_drag_in_progress());
    show_game_cursor();
    EXPECT_EQ(cursor->itemIcon, 0);
    EXPECT_EQ(cursor->iconColor, colorWhite);

    dialogMode = 1;
    moveTo({300, 200});
    onButton();
    // The screen position is zeroed after the HUD has seen the pointer at 300, 200. If the cursor
    // did not copy the parked position, the zeros would remain.
    GameScreen::mouseX = GameScreen::mouseY = 0;
    show_game_cursor();
    EXPECT_EQ(GameScreen::mouseX, 300);
    EXPECT_EQ(GameScreen::mouseY, 200);
    dialogMode = 0;
}

TEST_F(HudItemsFixture, TheRegistryRebuiltDuringADragEndsItCleanly)
{
    pressAt(*itemsCargoPoint(5));
    onButton();
    ASSERT_TRUE(item_drag_in_progress());
    // The point is read while the first HUD still exists. It stays usable because the second one
    // is built for the same screen size.
    const std::pair<int, int> target = *itemsCargoPoint(10);
    // The HUD is built again between press and release.
    delete widgetRegistry;
    // The pointer is cleared as well as the object deleted, because the event helper and other
    // code test it for null.
    widgetRegistry = nullptr;
    buildAt(1024, 768);
    releaseAt(target);
    onButton();
    EXPECT_FALSE(item_drag_in_progress());
    // The slots the drag began on are gone with the old registry, so the drag state must not lead
    // back to them. Phase 0 is the state of no drag.
    EXPECT_EQ(hudItems.dragPhase, 0);
}

TEST_F(HudItemsFixture, OutOfRangeSelectionsAndSlotsDoNothing)
{
    // Negative positions and positions past the cargo are tried with the cargo kind selected, so
    // the position alone has to stop the action before a table is read with it.
    for (const int position : {-3, 18, 40, 99}) {
        SCOPED_TRACE(position);
        selectedContainer = 3;
        selectedPosition = position;
        activate_selected_item(0);
        jettison_selected_item(0);
        EXPECT_TRUE(itemsSent().empty());
        // The loose slot belongs to no collection and carries the bad position as a key, one
        // higher. The press handlers must check the key against their own tables, which differ in
        // size; where the key fits, the slot is empty and there is likewise nothing to drag.
        GuiWidgetItemSlot stray(nullptr, 0, nullptr, 0, 0, "", position + 1, CVClient::SLOTS_CARGO, nullptr);
        cargo_slot_press(&stray, nullptr);
        locker_slot_pressed(&stray, nullptr);
        combine_slot_pressed(&stray, nullptr);
        trade_offer_slot_pressed(&stray, nullptr);
        EXPECT_FALSE(item_drag_in_progress());
    }
}

// --- Typed releases -----------------------------------------------------------------------------

struct TypedCase {
    const char* name;
    // The release handler under test, called directly. The screens differ in which item types they
    // take and where they put them.
    SlotEvent* release;
    int itemType;
    std::string itemName;
    // Where the item was picked up: 3 in rows that start outside the combine slots, 5 in rows that
    // start from one of them.
    int dragKind;
    std::vector<int> filled; // combine positions holding something
    int slotKey;
    // After the release.
    int dropKind;
    // The chosen position, counted from 0. It goes with a drop kind of 5 for a combine slot, 0
    // after a refusal that ends the drag, and -1 when the release names no target but leaves the
    // drag alone.
    int dropSlot;
    // True when the handler leaves the item on the pointer for the next frame to finish; false
    // when it refused the item and ended the drag.
    bool stillDragged;
    std::string text;
};

void PrintTo(const TypedCase& row, std::ostream* out) { *out << row.name; }

class HudItemsTyped : public HudItemsFixture, public ::testing::WithParamInterface<TypedCase> {};

// Calls one screen's release handler on a carried item and reads the chosen target from hudItems,
// without sending a move.
TEST_P(HudItemsTyped, ChooseThePositionOrRefuse)
{
    const TypedCase& row = GetParam();
    ItemStructure item;
    item.id = 900;
    item.type = row.itemType;
    item.name = row.itemName;
    for (const int p : row.filled)
        combine_quantities[static_cast<std::size_t>(p)] = 1;
    // The pick-up and the carried phase are set by hand, which skips the press and the held frame
    // that HudItemsDrag covers.
    pick_up_item(&item, row.dragKind, 2, 0);
    hudItems.dragPhase = 2;
    GuiWidgetItemSlot slot(nullptr, 0, nullptr, 0, 0, "", row.slotKey, CVClient::SLOTS_COMBINE, nullptr);
    row.release(&slot, nullptr);
    EXPECT_EQ(hudItems.dropKind, row.dropKind);
    EXPECT_EQ(hudItems.dropSlot, row.dropSlot);
    EXPECT_EQ(hudItems.dragItem, row.stillDragged ? &item : nullptr);
    EXPECT_EQ(hudItems.dragPhase, row.stillDragged ? 2 : 0);
    EXPECT_EQ(itemsLogLine(), row.text);
}

const std::string itemsLongName(10000, 'n');

// On the typed screens the item's type decides the position and not the slot under the pointer: a
// quantum stone goes to position 3 from key 1 and from key 4. Where a type has several places, the
// first free one is taken: with 0 and 2 filled a system attribute goes to 1, with 0 to 3 filled to
// 4. Bio-Ex on the gamble screen has two places, so a third is refused. The recipe screen uses the
// slot itself, key 6 giving 5.
INSTANTIATE_TEST_SUITE_P(
    Releases, HudItemsTyped,
    ::testing::Values(
        TypedCase{"quantum stone on the upgrade screen", upgrade_slot_released, 36, "Quantum Stone", 3, {}, 1, 5, 3,
                  true, ""},
        TypedCase{"quantum stone on any upgrade slot", upgrade_slot_released, 36, "Quantum Stone", 3, {}, 4, 5, 3,
                  true, ""},
        TypedCase{"quantum stone on the recipe screen", combine_slot_released, 36, "Quantum Stone", 3, {}, 2, 0, 0,
                  false, "Quantum Stone cannot be used here"},
        TypedCase{"a system on the recipe screen takes its slot", combine_slot_released, 20, "Shield", 3, {}, 6, 5,
                  5, true, ""},
        TypedCase{"third bio-ex refused", gamble_slot_released, 38, "Bio-Ex", 3, {0, 1}, 1, 0, 0, false,
                  "Bio-Ex cannot be used here"},
        TypedCase{"second bio-ex", gamble_slot_released, 38, "Bio-Ex", 3, {0}, 1, 5, 1, true, ""},
        TypedCase{"fifth system attribute", system_conduit_slot_released, 31, "Attribute", 3, {0, 1, 2, 3}, 1, 5, 4,
                  true, ""},
        TypedCase{"first free system attribute", system_conduit_slot_released, 31, "Attribute", 3, {0, 2}, 1, 5, 1,
                  true, ""},
        TypedCase{"from a combine slot onto the system conduit", system_conduit_slot_released, 31, "Attribute", 5,
                  {}, 1, 0, 0, false, ""},
        TypedCase{"from one upgrade slot to another", upgrade_slot_released, 25, "Kit", 5, {}, 2, -1, 0, true, ""},
        TypedCase{"weapon core", weapon_conduit_slot_released, 33, "Core", 3, {}, 1, 5, 2, true, ""},
        TypedCase{"salvage booster", salvage_slot_released, 37, "Booster", 3, {}, 1, 5, 3, true, ""},
        TypedCase{"enchantment", enchant_slot_released, 24, "Charm", 3, {}, 1, 5, 1, true, ""},
        TypedCase{"graft", graft_slot_released, 39, "Graft", 3, {}, 1, 5, 1, true, ""},
        TypedCase{"insert", insert_slot_released, 38, "Bio-Ex", 3, {}, 1, 5, 1, true, ""},
        TypedCase{"a name with format marks stays text", enchant_slot_released, 3, "%s%n", 3, {}, 1, 0, 0, false,
                  "%s%n cannot be used here"}));

// The refusal puts the item's name in a log line of limited width. A name of 10000 characters must
// be cut to fit, and its beginning must still be shown.
TEST_F(HudItemsFixture, ALongNameIsRefusedWithoutHarm)
{
    ItemStructure item;
    item.type = 3;
    item.name = itemsLongName;
    pick_up_item(&item, 3, 2, 0);
    GuiWidgetItemSlot slot(nullptr, 0, nullptr, 0, 0, "", 1, CVClient::SLOTS_COMBINE, nullptr);
    salvage_slot_released(&slot, nullptr);
    EXPECT_FALSE(item_drag_in_progress());
    EXPECT_EQ(itemsLogLine().substr(0, 3), "nnn");
    // Nothing dragged: the release only clears the drop.
    salvage_slot_released(&slot, nullptr);
    // With no drag there is nothing to refuse, so the drop kind is -1 and not the 0 that a refusal
    // leaves.
    EXPECT_EQ(hudItems.dropKind, -1);
}

// --- Slot presses and the ship page's buttons ----------------------------------------------------

TEST_F(HudItemsFixture, ActivateAndJettisonActOnTheSelectedCargoSlot)
{
    putCargo(4, &ore, 7);
    selectedContainer = 3;
    selectedPosition = 3;
    activate_selected_item(0);
    std::vector<std::string> sent = itemsSent();
    ASSERT_EQ(sent.size(), 1u);
    // The second byte, 0B, is 11, the length of "#ACTIVATE 3". The number is the position and not
    // the key. The string is given its length of 13, the two leading bytes plus the 11 of text.
    EXPECT_EQ(sent[0], testsupport::wire::hex(std::string("\x6D\x0B#ACTIVATE 3", 13)));

    jettison_selected_item(0);
    // A jettison is an ordinary move to the map, kind 01, with both coordinates zero and the whole
    // stack as quantity. Unlike a drop by drag it names no tile.
    EXPECT_EQ(itemsSent(), (std::vector<std::string>{"73 0C 02 00 03 00 63 01 00 00 00 00 00 07"}));
    EXPECT_EQ(itemsLogLine(), "Jettisoning 7 Ore.");
    // The selection is cleared so that a second press does not jettison from the same position
    // again.
    EXPECT_EQ(selectedContainer, 0);

    // Nothing selected, or an equipment slot: nothing.
    for (const int kind : {0, 1, 2}) {
        // The position stays at 3, where the cargo stack was, so it is the kind that must stop
        // both buttons.
        selectedContainer = kind;
        selectedPosition = 3;
        activate_selected_item(0);
        jettison_selected_item(0);
        EXPECT_TRUE(itemsSent().empty()) << kind;
    }
}

// A gimmick in the cargo, selected with a click and activated with the ship
// page's button: the server hears of it, and the gimmick plays here as well.
TEST_F(HudItemsFixture, ActivatingAGimmickPlaysItHere)
{
    struct Host final : CVAClient::GuiHost {
        sf::Vector2u getSize() const override { return {1024, 768}; }
        sf::Vector2i getMousePosition() const override { return {0, 0}; }
    } host;
    CVClient::GuiWidgetButton* activate = nullptr;
    // The button has no name to look up, so the tree is walked and compared by caption. The
    // function calls itself for nested containers, which is why it is held in a std::function and
    // captured by reference.
    const std::function<void(CVClient::GuiWidget*)> findActivate = [&](CVClient::GuiWidget* node) {
        if (auto* button = dynamic_cast<CVClient::GuiWidgetButton*>(node); button != nullptr && button->caption == "Activate")
            activate = button;
        if (auto* container = dynamic_cast<CVClient::GuiWidgetContainer*>(node))
            for (CVClient::GuiWidget* child : container->childList)
                findActivate(child);
    };
    findActivate(widgetRegistry->root);
    ASSERT_NE(activate, nullptr);

    // One gimmick and its expected effect: the number of game windows opened and the dialog as
    // text and title joined by a bar, or empty when no dialog is shown.
    struct Row {
        const char* name;
        int kind;
        int detail;
        std::size_t games;
        std::string dialog;
    };
    const Row rows[] = {
        {"falling blocks", 1, 0, 1, ""},
        {"a gimmick this client does not know", 77, 0, 0,
         "Nice gimmick you have, but it is unknown to the game client! | Error"},
        {"details still on their way", 1, 32, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The newer interface is set up and shut down for each row, so a window opened by one row
        // cannot be counted in the next.
        CVAClient::Gui::initialize(host);
        CVAClient::Gui::Dialog->build();
        ItemStructure gimmick;
        gimmick.id = 640;
        gimmick.type = 41;
        gimmick.name = "Block Cube";
        gimmick.detail = row.detail;
        gimmick.num1 = row.kind;
        // For the falling blocks num2 is the starting level and num3 the randomizer, checked below
        // as 3 and 2. The two differ so that a swap would be noticed.
        gimmick.num2 = 3;
        gimmick.num3 = 2;
        putCargo(2, &gimmick, 1);
        const std::optional<std::pair<int, int>> slot = itemsCargoPoint(2);
        ASSERT_TRUE(slot.has_value());
        // Press and release without a held frame are a click, so this selects the slot as a player
        // would and drags nothing.
        pressAt(*slot);
        releaseAt(*slot);
        onButton();
        ASSERT_EQ(selectedContainer, 3);
        ASSERT_EQ(selectedPosition, 1);
        take_outgoing_packages_for_testing();
        ASSERT_TRUE(legacytest::clickCentre(activate));

        // The server is told in all three rows, even when the client cannot show the gimmick. What
        // happens here is extra and does not replace the request.
        EXPECT_EQ(itemsSent(), (std::vector<std::string>{testsupport::wire::hex(std::string("\x6D\x0B#ACTIVATE 1", 13))}));
        std::vector<CVAClient::GuiWindowGameTetris*> games;
        for (CVAClient::GuiWidget* child : CVAClient::Gui::layer(1)->getCollectable()->getChildren())
            if (auto* game = dynamic_cast<CVAClient::GuiWindowGameTetris*>(child))
                games.push_back(game);
        ASSERT_EQ(games.size(), row.games);
        if (!games.empty()) {
            EXPECT_TRUE(games[0]->isVisible());
            EXPECT_EQ(games[0]->getStartLevel(), 3);
            EXPECT_EQ(games[0]->getRandomizer(), 2);
        }
        CVAClient::GuiWindowDialog* dialog = CVAClient::Gui::Dialog;
        EXPECT_EQ(dialog->isVisible() ? dialog->getLabel()->getText() + " | " + dialog->getTitle() : "", row.dialog);
        EXPECT_EQ(cargo_slots[1], &gimmick) << "the server, not the client, uses the item up";
        CVAClient::Gui::shutdown();
        // The gimmick is local to this round of the loop, so the table must let go of it before
        // the round ends.
        cargo_slots[1] = nullptr;
        selectedContainer = selectedPosition = 0;
    }
}

TEST_F(HudItemsFixture, AShiftedJettisonOfAStackOpensTheSplit)
{
    putCargo(4, &ore, 7);
    selectedContainer = 3;
    selectedPosition = 3;
    keys.shift = true;
    // Shift turns the jettison of a stack into a question about the amount, so nothing may be sent
    // until the split window is answered.
    jettison_selected_item(0);
    EXPECT_TRUE(itemsSent().empty());
    EXPECT_TRUE(split_pending);
    EXPECT_EQ(split_item, &ore);
}

TEST_F(HudItemsFixture, APlainPressOnEquipmentSelectsAndAsksForCtrl)
{
    itemsDragSystem.id = 300;
    system_slots[0] = &itemsDragSystem;
    // The press selects the system even though it starts no drag. In the selection systems are
    // kind 2 and weapons kind 1, although both share one kind in the messages.
    system_slot_press(itemsSystemSlot(1), nullptr);
    EXPECT_EQ(selectedContainer, 2);
    EXPECT_EQ(selectedPosition, 0);
    EXPECT_FALSE(item_drag_in_progress());
    EXPECT_EQ(itemsLogLine(), "You must hold a CTRL key in order to remove an equipped item.");

    reset_text_log_for_testing();
    ships[playerSlot].weapons[0] = &itemsDragWeapon;
    // A loose slot stands in for the weapon row, whose own slots do not exist before its first
    // draw. The handler needs just the key.
    GuiWidgetItemSlot weapon(nullptr, 0, nullptr, 0, 0, "", 1, CVClient::SLOTS_WEAP, nullptr);
    weapon_slot_pressed(&weapon, nullptr);
    EXPECT_EQ(selectedContainer, 1);
    EXPECT_EQ(selectedPosition, 0);
    EXPECT_FALSE(item_drag_in_progress());
    EXPECT_EQ(itemsLogLine(), "You must hold a CTRL key in order to remove an equipped item.");
}

TEST_F(HudItemsFixture, ShiftOnAWeaponTypesItsLinkIntoTheOpenChatLine)
{
    ItemStructure gun;
    gun.id = 1234;
    ships[playerSlot].weapons[0] = &gun;
    GuiWidgetItemSlot weapon(nullptr, 0, nullptr, 0, 0, "", 1, CVClient::SLOTS_WEAP, nullptr);
    keys.shift = true;
    weapon_slot_pressed(&weapon, nullptr);
    // With the chat line closed the link has nowhere to go, and it must not open the line or leave
    // text in it for later.
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "");

    chat_typing = 1;
    // Both the typing flag and the line's own state count as the chat being open, so both are set.
    CVAClient::chatInputLine().inputState = 1;
    weapon_slot_pressed(&weapon, nullptr);
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "[1234]");
    // A press that writes a link does not also select the weapon.
    EXPECT_EQ(selectedContainer, 0);
}

TEST_F(HudItemsFixture, APendingSplitKeepsItemLinksOutOfTheChatLine)
{
    ItemStructure gun;
    gun.id = 1234;
    ships[playerSlot].weapons[0] = &gun;
    GuiWidgetItemSlot weapon(nullptr, 0, nullptr, 0, 0, "", 1, CVClient::SLOTS_WEAP, nullptr);
    chat_typing = 1;
    CVAClient::chatInputLine().inputState = 1;
    keys.shift = true;
    // While a split waits for its amount, shift belongs to that move. Both ways of making a link,
    // the weapon slot and the examine window, have to respect this; the last step shows that the
    // flag alone held them back.
    split_pending = true;
    weapon_slot_pressed(&weapon, nullptr);
    CVClient::examine_item_pressed(&gun);
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "");
    split_pending = false;
    CVClient::examine_item_pressed(&gun);
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "[1234]");
}

TEST_F(HudItemsFixture, CtrlMovesAStackAcrossOrSaysThereIsNoRoom)
{
    // Every cargo slot taken by another item: the locker stack finds no room.
    ItemStructure filler;
    filler.id = 5;
    // The fillers go into the slots and not into the cargo table, because the search for room
    // looks at the slots. Their item differs from the ore, so there is no stack to join either.
    // Key 5, which held the ore, is covered too.
    for (int key = 1; key <= 15; ++key)
        find_widget<GuiWidgetItemSlotCollection>("cargo")->setItem(key, &filler);
    locker_slots[2] = &ore;
    locker_quantity[2] = 4;
    GuiWidgetItemSlot* locker = itemsSlotOf("locker_slot", 3);
    ASSERT_NE(locker, nullptr);
    locker->setItem(&ore);
    locker->set_qty(4);
    keys.control = true;
    locker_slot_pressed(locker, nullptr);
    EXPECT_TRUE(itemsSent().empty());
    EXPECT_EQ(itemsLogLine(), "Cargo is full.");
    EXPECT_EQ(itemsLogLine().empty(), false);
    EXPECT_EQ(itemsLogColour(), sf::Color(255, 0, 0));
    EXPECT_FALSE(item_drag_in_progress());

    // Every locker slot taken by a third item; cargo key 5 holds the ore again.
    ItemStructure lockerFiller;
    lockerFiller.id = 6;
    for (int key = 1; key <= 40; ++key)
        find_widget<GuiWidgetItemSlotCollection>("locker_slot")->setItem(key, &lockerFiller);
    // The ore is put back at key 5 because the loop above replaced it there with the filler.
    putCargo(5, &ore, 7);
    reset_text_log_for_testing();
    cargo_slot_press(itemsSlotOf("cargo", 5), nullptr);
    EXPECT_TRUE(itemsSent().empty());
    EXPECT_EQ(itemsLogLine(), "Locker is full.");
    EXPECT_EQ(itemsLogColour(), sf::Color(255, 0, 0));

    // With room the whole stack moves at once, to the first empty slot.
    find_widget<GuiWidgetItemSlotCollection>("locker_slot")->slots[6]->setItem(nullptr);
    cargo_slot_press(itemsSlotOf("cargo", 5), nullptr);
    // Slot index 6 is the one emptied, so the target is locker position 6. The whole stack of 7
    // goes at once, with no drag and no split.
    EXPECT_EQ(itemsSent(), (std::vector<std::string>{"73 0C 02 00 04 00 63 07 00 06 00 00 00 07"}));
}

TEST_F(HudItemsFixture, TradeReleasesSelectTheirSide)
{
    GuiWidgetItemSlot own(nullptr, 0, nullptr, 0, 0, "", 3, CVClient::SLOTS_TRADE_PLAYER, nullptr);
    GuiWidgetItemSlot partner(nullptr, 0, nullptr, 0, 0, "", 4, CVClient::SLOTS_TRADE_TRADE, nullptr);
    // The player's own side accepts a drop: key 3 becomes kind 6, position 2, for both the drop
    // and the selection.
    trade_offer_slot_released(&own, nullptr);
    EXPECT_EQ((std::vector<int>{hudItems.dropKind, hudItems.dropSlot, selectedContainer, selectedPosition}),
              (std::vector<int>{6, 2, 6, 2}));
    trade_partner_slot_released(&partner, nullptr);
    // The partner's side can be selected, as kind 7, but takes no drop. The drop therefore still
    // shows the values of the release before it.
    EXPECT_EQ((std::vector<int>{hudItems.dropKind, hudItems.dropSlot, selectedContainer, selectedPosition}),
              (std::vector<int>{6, 2, 7, 3}));
}

// --- The split window ---------------------------------------------------------------------------

class HudItemsSplit : public HudItemsFixture {
protected:
    // Closing a window is queued, so isSplitPromptOpen keeps answering true until the window
    // manager has been updated once.
    static void settleSplit()
    {
        CVClient::GuiMouseState idle;
        widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    }
    CVClient::GuiWindowSplit& openSplit(int total)
    {
        CVClient::GuiWindowSplit* split = splitPrompt();
        // The move is fixed for all split tests, from cargo position 4 to 9, so their messages
        // differ in the last two bytes alone. The pending flag is set here because show is called
        // without the drop that would set it.
        split->show(2, 4, 99, 2, 9, 0, total);
        split_pending = true;
        return *split;
    }
    static void key(CVClient::GuiWindowSplit& split, sf::Keyboard::Key code, std::uint32_t text = 0)
    {
        // One keystroke in the order a window reports it: key down, the character if there is one,
        // key up. The digits need the character, while Backspace and Space are sent as keys alone.
        split.handleEvent(events::keyPressed(code));
        if (text != 0)
            split.handleEvent(events::text(text));
        split.handleEvent(events::keyReleased(code));
    }
};

TEST_F(HudItemsSplit, OpensAtHalfThePile)
{
    EXPECT_EQ(openSplit(7).amount(), 3);
    // Half of 1 rounds down to 0, so a single piece opens with no amount chosen.
    EXPECT_EQ(openSplit(1).amount(), 0);
}

TEST_F(HudItemsSplit, StepButtonsFollowTheModifierKeys)
{
    CVClient::GuiWindowSplit& split = openSplit(50);
    EXPECT_EQ(split.amount(), 25);
    // The same button moves by different steps depending on the keys held. From 25, Ctrl takes it
    // to the full 50, and Alt with the opposite button takes it down to 1, not 0. A step of 2 or
    // -2 goes to the ends without a key, and Shift moves by 10, from 1 to 11.
    keys.control = true;
    CVClient::split_step_clicked(1);
    EXPECT_EQ(split.amount(), 50);
    keys.control = false;
    keys.alt = true;
    CVClient::split_step_clicked(-1);
    EXPECT_EQ(split.amount(), 1);
    EXPECT_EQ(split.slider->value, 1);
    keys = {};
    CVClient::split_step_clicked(2);
    EXPECT_EQ(split.amount(), 50);
    CVClient::split_step_clicked(-2);
    EXPECT_EQ(split.amount(), 1);
    keys.shift = true;
    CVClient::split_step_clicked(1);
    EXPECT_EQ(split.amount(), 11);
}

TEST_F(HudItemsSplit, TypedDigitsAreHeldToThePile)
{
    CVClient::GuiWindowSplit& split = openSplit(120);
    for (int i = 0; i < 3; ++i)
        key(split, sf::Keyboard::Num9, '9');
    // The digits build up 9, 99 and 999, and the last is cut to the 120 in the pile. In the
    // message 120 is 78.
    EXPECT_EQ(split.amountInput->text, "120");
    split.submit(1);
    EXPECT_EQ(itemsSent(), (std::vector<std::string>{"73 0C 02 00 04 00 63 02 00 09 00 00 00 78"}));
    EXPECT_FALSE(split_pending);
}

TEST_F(HudItemsSplit, BackspaceGivesOneFirstAndZeroAfterADigit)
{
    CVClient::GuiWindowSplit& split = openSplit(50);
    key(split, sf::Keyboard::Backspace);
    // Before any digit the field holds the proposed amount, and Backspace sets it to 1 as a whole.
    EXPECT_EQ(split.amount(), 1);
    CVClient::GuiWindowSplit& again = openSplit(50);
    key(again, sf::Keyboard::Num4, '4');
    key(again, sf::Keyboard::Backspace);
    // The first digit replaced the proposed 25, leaving "4", so Backspace has one digit to remove
    // and leaves "0". Space then asks for the whole pile.
    EXPECT_EQ(again.amountInput->text, "0");
    key(again, sf::Keyboard::Space);
    EXPECT_EQ(again.amount(), 50);
}

TEST_F(HudItemsSplit, SubmitSendsNothingWithoutAnAmountAndNeverMoreThanThePile)
{
    struct Row {
        const char* text;
        int confirm;
        std::vector<std::string> sent;
    };
    // Text is written straight into the field, past the checks on typed keys, so submit has to
    // judge it alone. Empty, wordy and negative text send nothing; 999 and a number too large for
    // 32 bits are both held to 120. A confirm of 0 cancels, even with a usable amount.
    const Row rows[] = {
        {"", 1, {}},
        {"abc", 1, {}},
        {"-5", 1, {}},
        {"999", 1, {"73 0C 02 00 04 00 63 02 00 09 00 00 00 78"}},
        {"99999999999", 1, {"73 0C 02 00 04 00 63 02 00 09 00 00 00 78"}},
        {"12", 0, {}},
        {"12", 1, {"73 0C 02 00 04 00 63 02 00 09 00 00 00 0C"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        CVClient::GuiWindowSplit& split = openSplit(120);
        split.amountInput->text = row.text;
        split.submit(row.confirm);
        EXPECT_EQ(itemsSent(), row.sent);
        // The flag must drop on all paths, also when nothing is sent, because a flag left set
        // would keep item links out of the chat line.
        EXPECT_FALSE(split_pending);
        settleSplit();
        EXPECT_FALSE(isSplitPromptOpen());
    }
}

TEST_F(HudItemsSplit, TheTextEntryHandsReturnToAPendingSplit)
{
    game_running = 1;
    CVClient::GuiWindowSplit& split = openSplit(7);
    // The field gives the keyboard back on Enter; the typed Return follows.
    split.handleEvent(events::keyPressed(sf::Keyboard::Enter));
    // While the split is pending, a letter must neither submit it nor open the chat line. The
    // Return after it, character 13, submits the proposed 3 and likewise leaves the chat closed.
    handle_text_entry('a');
    EXPECT_TRUE(itemsSent().empty());
    EXPECT_EQ(CVAClient::chatInputLine().inputState, 0);
    handle_text_entry(13);
    EXPECT_EQ(itemsSent(), (std::vector<std::string>{"73 0C 02 00 04 00 63 02 00 09 00 00 00 03"}));
    EXPECT_FALSE(split_pending);
    EXPECT_EQ(CVAClient::chatInputLine().inputState, 0);
}

// --- The trade window ---------------------------------------------------------------------------

TEST_F(HudItemsFixture, TradeWindowMirrorsTheTradeState)
{
    auto* trade = find_widget<CVClient::GuiWindowTrade>("trade");
    ASSERT_NE(trade, nullptr);
    trade->open();
    ships[playerSlot].name = "Vega";
    trade_own = {};
    trade_partner = {};
    trade_partner.money = 1500;
    trade_own.agree = 1;
    trade_partner.agree = 1;
    trade->draw(0.0f, 0, 0);
    // Agreement shows as green for each side on its own. The second draw below takes back just the
    // player's, and the partner's colour must stay.
    EXPECT_EQ(trade->ownColor, sf::Color(50, 220, 50));
    EXPECT_EQ(trade->partnerColor, sf::Color(50, 220, 50));
    // Amounts are split at the thousands with a k, so 1500 reads as 1k500.
    EXPECT_EQ(trade->partnerCredits, "1k500");
    EXPECT_EQ(trade->ownCredits, "0");
    EXPECT_EQ(trade->ownName, "Vega");

    ships[playerSlot].name = "Altair";
    trade_own.agree = 0;
    trade_own.money = -5;
    // The negative and the largest 32-bit amount have no fixed wording here; the drawing merely
    // has to give some text for both.
    trade_partner.money = 2147483647;
    trade->draw(0.0f, 0, 0);
    EXPECT_EQ(trade->ownName, "Altair");
    EXPECT_EQ(trade->ownColor, sf::Color(255, 255, 255));
    EXPECT_EQ(trade->partnerColor, sf::Color(50, 220, 50));
    EXPECT_FALSE(trade->ownCredits.empty());
    EXPECT_FALSE(trade->partnerCredits.empty());

    // The window counts positions from 0 and its slots carry keys from 1, so position 4 appears in
    // the slot with key 5.
    trade->setItem(4, &ore, true);
    trade->setQuantity(4, 6, true);
    trade->setItem(9, &ore, false);
    // A position of -1 matches no slot, and the call has to return without touching the window's
    // lists.
    trade->setQuantity(-1, 6, false);
    EXPECT_EQ(trade->ownItems[4], &ore);
    EXPECT_EQ(itemsSlotOf("trade_player_slot", 5)->getItem(), &ore);
    EXPECT_EQ(itemsSlotOf("trade_player_slot", 5)->getQuantity(), 6);
    trade_own = {};
    trade_partner = {};
}

// --- The skills and actions lists ---------------------------------------------------------------

class HudItemsLists : public HudItemsFixture {
protected:
    void SetUp() override
    {
        HudItemsFixture::SetUp();
        skills.fill(0);
        modified_skills.fill(0);
        skill_potentials.fill(0);
        // The hook records the command lines that the action list would run, marked with their
        // origin, since a command run as the server's and one typed by the player are told apart.
        CVAClient::ChatFactory::setExecuteHookForTesting([this](const std::string& line, CVAClient::ChatOrigin origin) {
            ran.push_back(line + (origin == CVAClient::ChatOrigin::Server ? " (server)" : " (player)"));
        });
        Hud::clickDelay = 0;
        Hud::rightClick = 0;
        GameScreen::systemSpeed = 0;
        selectedActionName.clear();
    }
    void TearDown() override
    {
        CVAClient::ChatFactory::setExecuteHookForTesting({});
        // The action list is chained through locals of the test body, so the head pointer is
        // cleared here.
        playerActions = nullptr;
        skills.fill(0);
        skill_potentials.fill(0);
        Hud::clickDelay = 0;
        Hud::rightClick = 0;
        GameScreen::systemSpeed = 1;
        selectedActionName.clear();
        HudItemsFixture::TearDown();
    }
    static CVClient::GuiWidgetContainerScrollable* list(const char* name)
    {
        return find_widget<CVClient::GuiWidgetContainerScrollable>(name);
    }
    // The y values show both how many rows were made and that they stand 12 pixels apart without
    // gaps.
    static std::vector<int> rowYs(const CVClient::GuiWidgetContainerScrollable* rows)
    {
        std::vector<int> ys;
        for (const CVClient::GuiWidget* row : rows->childList)
            ys.push_back(row->y);
        return ys;
    }

    std::vector<std::string> ran;
};

TEST_F(HudItemsLists, SkillHeadersStandAloneWithoutPotential)
{
    skills[0] = 30;
    fill_skill_list(list("skills_list"));
    // The four rows are headers alone. The skill of 30 adds no row, because a skill is listed by
    // its potential and not by its level.
    EXPECT_EQ(rowYs(list("skills_list")), (std::vector<int>{12, 24, 36, 48}));
    skill_potentials[21] = 50;
    skill_potentials[0] = 40;
    fill_skill_list(list("skills_list"));
    // Offense under Combat, Meditate under Psionic.
    EXPECT_EQ(rowYs(list("skills_list")), (std::vector<int>{12, 24, 36, 48, 60, 72}));
    fill_skill_list(nullptr);
}

TEST_F(HudItemsLists, ActionsNeedTheirSkillLevel)
{
    PlayerAction scan;
    scan.name = "Scan Ship";
    scan.type = 1;
    scan.skill = 5;
    scan.level = 1;
    PlayerAction dock;
    dock.name = "Dock";
    dock.type = 3;
    dock.skill = 3;
    dock.level = 2;
    PlayerAction odd;
    odd.name = "Odd";
    odd.skill = 60;
    // This action names skill 60 and must stay out of the list in both fills, whatever the other
    // skills are.
    odd.level = 1;
    scan.next = &dock;
    dock.next = &odd;
    playerActions = &scan;
    skills[5] = 3;
    skills[3] = 19;
    fill_action_list(list("action_list"));
    EXPECT_EQ(list("action_list")->childList.size(), 1u);
    // An action of level 2 is listed from a skill of 20 and not yet at 19, while the level 1
    // action is already listed with a skill of 3.
    skills[3] = 20;
    fill_action_list(list("action_list"));
    EXPECT_EQ(rowYs(list("action_list")), (std::vector<int>{12, 24}));
    refill_action_list();
    EXPECT_EQ(list("action_list")->childList.size(), 2u);

    // Two presses within the delay run the selected action.
    selectedActionName = "Scan Ship";
    action_list_item_clicked("Scan Ship");
    // The first press on the selected action starts the delay of 20 and runs nothing; the next
    // one, with the delay still above zero, runs it.
    EXPECT_EQ(Hud::clickDelay, 20);
    EXPECT_TRUE(ran.empty());
    action_list_item_clicked("Scan Ship");
    selectedActionName = "Dock";
    Hud::clickDelay = 3;
    action_list_item_clicked("Dock");
    selectedActionName = "Nothing";
    Hud::clickDelay = 3;
    action_list_item_clicked("Nothing");
    Hud::rightClick = 1;
    action_list_item_clicked("Dock");
    // The type decides the command: type 1 is cast with /CAST, type 3 is run by its own name.
    // "Nothing" is in no action, so its second press adds no line. The right click asks about the
    // action at once, though another name was selected.
    EXPECT_EQ(ran, (std::vector<std::string>{"/CAST Scan Ship (server)", "/Dock (server)", "/ASK Dock (server)"}));
    EXPECT_EQ(selectedActionName, "");
    EXPECT_EQ(Hud::rightClick, 1);
}

} // namespace
