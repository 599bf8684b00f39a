// Item slots and slot collections: layouts, the mouse, tooltips, drawing and
// the one-click move into a collection.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/net/network.h"
#include "client/legacyui/palette.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "legacy_widget_support.h"
#include "support/client_log_capture.h"
#include "trellum/logger.h"
#include "support/world_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;
using CVClient::GuiWidgetItemSlot;
using CVClient::GuiWidgetItemSlotCollection;

// Shared setup for the slot tests. It puts the global mouse position, selection, hover pointer,
// damage timers and blink phase into a known state, because the widgets read and write these
// globals directly and a value left by one test would change the next. Tests build slots through
// slot(), feed them mouse states through update(), and read back the recorded canvas calls in
// drawn.
class LegacySlot : public legacytest::WidgetTest {
protected:
    // The base setup runs first, then the globals are reset, then the widget tree is built: root
    // before the registry that takes it, and the cursor before it is attached to both. Emptying
    // the outgoing queue at the end keeps packages from earlier work out of slotMovesSent().
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The layout expectations depend on this size. With 32-pixel frames and a spacing of 3,
        // cargo slots repeat every 35 pixels.
        frames.frameSize = 32;
        GameScreen::mouseX = 0;
        GameScreen::mouseY = 0;
        blinkPhase = 1;
        selectedContainer = 0;
        selectedPosition = 0;
        hoveredItem = nullptr;
        weaponDamageTimers.fill(0);
        componentDamageTimers.fill(0);
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        cursor = new CVClient::GuiWidgetCursor(nullptr);
        root->addChild(cursor);
        widgetRegistry->cursor = cursor;
        take_outgoing_packages_for_testing();
        reset_hud_item_state_for_testing();
    }
    // hoveredItem has to be cleared here because slots may leave it pointing at an ItemStructure
    // that was a local of the test body and is gone by now. The queue and the selection are reset
    // for the same reason as in SetUp, so nothing reaches the next test.
    void TearDown() override
    {
        take_outgoing_packages_for_testing();
        reset_hud_item_state_for_testing();
        selectedContainer = 0;
        selectedPosition = 0;
        delete widgetRegistry;
        widgetRegistry = nullptr;
        hoveredItem = nullptr;
        WidgetTest::TearDown();
    }

    // A slot at (0, 0) drawn and updated with parent (100, 100).
    std::unique_ptr<GuiWidgetItemSlot> slot(int kind, int key, std::string label = {})
    {
        // The slot has no parent widget, so its screen position is just the offset handed to
        // update() or draw(). With (100, 100) its picture starts at that point.
        return std::make_unique<GuiWidgetItemSlot>(&frames, 0, &icons, 0, 0, std::move(label), key, kind, nullptr);
    }
    // The default picture is frame 7 with colour index 4, a valid palette entry, so tests that
    // ignore the picture still follow the normal tinting path.
    static ItemStructure item(int id, int type, std::string name, int imageNum = 7, int imageColor = 4)
    {
        ItemStructure record;
        record.id = id;
        record.type = type;
        record.name = std::move(name);
        record.image_num = imageNum;
        record.image_color = imageColor;
        return record;
    }
    // The registered "item_tp" window.
    CVClient::GuiWindowItemTooltip* addTooltipWindow()
    {
        // The window must be registered under exactly this name, since the slot is given no
        // pointer to it. Tests that don't call this helper run with no such window in the
        // registry.
        auto* window = new CVClient::GuiWindowItemTooltip(nullptr, nullptr, nullptr);
        root->addChild(window);
        widgetRegistry->add(window, "item_tp");
        return window;
    }

    // Slots and collections receive the addresses of these two sheets, and drawing tests compare
    // the addresses to tell a background (frames) from an item picture or placeholder (icons).
    SpriteSheet frames;
    SpriteSheet icons;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWidgetCursor* cursor = nullptr;
};

// One item move as the queue holds it.
struct SlotMoveSent {
    // The first three fields are the source and the next three the target. Positions are
    // zero-based while slot keys start at one, so a locker slot keyed 3 is sent as x1 = 2.
    int t1, x1, y1, t2, x2, y2, quantity;
    // Memberwise equality lets whole vectors of moves be compared in one EXPECT_EQ, which also
    // catches extra or missing requests.
    bool operator==(const SlotMoveSent&) const = default;
};

// The item moves queued since the last call (big-endian fields, the
// quantity signed).
std::vector<SlotMoveSent> slotMovesSent()
{
    std::vector<SlotMoveSent> out;
    // Taking the packages empties the queue, so packages of other kinds are discarded along with
    // the moves. A test that needs those must not call this first.
    for (const Package& package : take_outgoing_packages_for_testing()) {
        const auto* b = package.bytes.data();
        // The length test comes before the bytes are used: the last field occupies bytes 12 and
        // 13, so anything under 14 bytes can't be decoded.
        if (package.length < 14 || b[0] != 0x73)
            continue;
        // The high byte comes first: bytes 0x01 and 0xF4 give 256 + 244 = 500.
        const auto u16 = [b](int at) { return (b[at] << 8) | b[at + 1]; };
        // The cast restores the sign of the quantity. Without it, a sent -1 would read back as
        // 65535 and a negative amount would look like a huge one.
        out.push_back({b[2], u16(3), u16(5), b[7], u16(8), u16(10), static_cast<std::int16_t>(u16(12))});
    }
    return out;
}

// --- Layouts ------------------------------------------------------------------------------------

struct LayoutRow {
    // The first four values go to the collection's constructor, and the rest is what it must
    // produce.
    int kind, columns, rows, spacing;
    std::vector<CVClient::ItemSlotCell> cells; // in creation order
    int w, h;
};

// Position, key and caption come from the kind, not from the grid arguments: kind 1 yields the
// same three cells for three and for four columns.
TEST_F(LegacySlot, FixedCollectionsLayTheirKindsOut)
{
    // The expected size follows the grid arguments even when the cells don't fill that grid. Four
    // columns at spacing 18 give 4 * 32 + 3 * 18 = 182, though the last cell ends at 132. Kind 10
    // likewise reports a height of 2 * 32 + 20 = 84 while its lowest cell starts at 104. Kinds 18
    // and -1 have no cells and report 0 by 0.
    const LayoutRow rows[] = {
        {1, 3, 1, 18, {{0, 0, 5, "Comp"}, {50, 0, 1, "Fore"}, {100, 0, 6, "Sens"}}, 132, 32},
        {1, 4, 1, 18, {{0, 0, 5, "Comp"}, {50, 0, 1, "Fore"}, {100, 0, 6, "Sens"}}, 182, 32},
        {10, 2, 2, 20, {{0, 0, 1, ""}, {26, 52, 3, ""}, {52, 0, 2, ""}, {26, 104, 4, ""}}, 84, 84},
        {12,
         1,
         7,
         20,
         {{0, 0, 1, ""},
          {0, 52, 2, ""},
          {52, 0, 3, ""},
          {52, 52, 4, ""},
          {26, 104, 5, ""},
          {26, 156, 6, ""},
          {26, 208, 7, ""}},
         32,
         344},
        {4, 1, 3, 3, {{0, 0, 16, "Fuel"}, {0, 35, 17, "Ammo"}, {0, 70, 18, "Ftrs"}}, 32, 102},
        {2, 2, 1, 68, {{0, 0, 3, "Port"}, {100, 0, 4, "SB"}}, 132, 32},
        {6, 2, 2, 3, {{0, 0, 1, ""}, {0, 35, 2, ""}, {35, 0, 6, ""}, {35, 35, 7, ""}}, 67, 67},
        {18, 3, 3, 3, {}, 0, 0},
        {-1, 3, 3, 3, {}, 0, 0},
    };
    for (const LayoutRow& row : rows) {
        GuiWidgetItemSlotCollection collection(&frames, &icons, 0, 0, row.columns, row.rows, row.kind, row.spacing, 0);
        std::vector<CVClient::ItemSlotCell> made;
        for (const GuiWidgetItemSlot* s : collection.slots) {
            // Cells are gathered in the order of the slots vector, so the comparison below also
            // fixes the creation order, which code indexing into slots depends on.
            made.push_back({s->x, s->y, s->slotKey, s->defaultLabel});
            EXPECT_EQ(s->parent, &collection);
            EXPECT_EQ(s->kind, row.kind);
        }
        EXPECT_EQ(made, row.cells) << "kind " << row.kind;
        EXPECT_EQ(collection.w, row.w) << "kind " << row.kind;
        EXPECT_EQ(collection.h, row.h) << "kind " << row.kind;
        EXPECT_EQ(collection.getType(), CVClient::T_WIDGET_ITEMSLOTCOLLECTION);
    }
}

// Key and index differ by one, and keys advance by row first. With three rows, key 5 is (5 - 1) /
// 3 = column 1 and (5 - 1) % 3 = row 1, so both coordinates are 1 * (32 + 3) = 35.
TEST_F(LegacySlot, CargoGridKeysRunDownEachColumn)
{
    GuiWidgetItemSlotCollection cargo(&frames, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    ASSERT_EQ(cargo.slots.size(), 15u);
    EXPECT_EQ(cargo.slots[4]->slotKey, 5);
    EXPECT_EQ(cargo.slots[4]->x, 35);
    EXPECT_EQ(cargo.slots[4]->y, 35);
    EXPECT_EQ(cargo.slots[4]->baseFrame, 13);
}

// Without a frame sheet there is no frame size to lay slots out with, so the collection must stay
// empty with zero size. Setters look slots up by key, and a key that matches none must leave the
// others untouched.
TEST_F(LegacySlot, NullFrameSheetMakesNoSlotAndUnknownKeysChangeNothing)
{
    GuiWidgetItemSlotCollection none(nullptr, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    EXPECT_TRUE(none.slots.empty());
    EXPECT_EQ(none.w, 0);
    EXPECT_EQ(none.h, 0);

    GuiWidgetItemSlotCollection cargo(&frames, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    ItemStructure ore = item(3, 3, "Ore");
    cargo.setItem(99, &ore);
    cargo.setQuantity(99, 12);
    for (const GuiWidgetItemSlot* s : cargo.slots) {
        EXPECT_EQ(s->item, nullptr);
        EXPECT_EQ(s->quantity, 0);
    }
    // The same calls with a valid key show that the lookup works, so the unchanged slots above are
    // due to the key and not to setters that do nothing. Key 5 is index 4.
    cargo.setItem(5, &ore);
    cargo.setQuantity(5, 12);
    EXPECT_EQ(cargo.slots[4]->item, &ore);
    EXPECT_EQ(cargo.slots[4]->quantity, 12);
}

// --- Own-ship row ----------------------------------------------------------------------------------

class LegacySlotOwnShip : public LegacySlot {
protected:
    // The constructor that takes just a ship receives no sheets, so the global ones are pointed at
    // the fixture's. A nonzero gid and a hull item are both needed before the row builds slots,
    // and the hull's num1 gives the mount count.
    void SetUp() override
    {
        LegacySlot::SetUp();
        graphic_slot = &frames;
        graphic_object = &icons;
        ship.gid = 41;
        hull.num1 = 2;
        ship.hull_item = &hull;
        for (int i = 0; i < 4; ++i) {
            // All four weapons are filled in whatever the mount count is, so a test can raise num1
            // without leaving a null weapon behind.
            weapons[i] = item(100 + i, 1, "Gun");
            ship.weapons[static_cast<std::size_t>(i)] = &weapons[i];
        }
    }
    // The globals point at members of this fixture, so they must be cleared before it is
    // destroyed.
    void TearDown() override
    {
        graphic_slot = nullptr;
        graphic_object = nullptr;
        LegacySlot::TearDown();
    }
    // Horizontal positions identify a layout completely here, because spacing changes with the
    // number of mounts.
    static std::vector<int> xs(const GuiWidgetItemSlotCollection& row)
    {
        std::vector<int> out;
        for (const GuiWidgetItemSlot* s : row.slots)
            out.push_back(s->x);
        return out;
    }

    Ship ship;
    ItemStructure hull;
    ItemStructure weapons[4];
};

// The row is rebuilt from draw() when the mount count changes. Rebuilding replaces the slot
// objects, so pointers into slots must not be kept across a change of hull.
TEST_F(LegacySlotOwnShip, RowFollowsTheMountCount)
{
    GuiWidgetItemSlotCollection row(&ship);
    EXPECT_EQ(row.x, 15);
    EXPECT_EQ(row.y, 7);
    // Construction creates no slots. They appear on the first draw, which means update() before
    // any draw has nothing to click.
    EXPECT_TRUE(row.slots.empty());
    // This is called while the row is still empty, so the collection has to remember the setting
    // and apply it to slots it creates later. The detailTooltip check further down relies on that.
    row.setDetailTooltips(true);

    row.draw(0.0f, 0, 0);
    // Spacing shrinks as mounts are added, but the row stays centred on x = 74: two slots span 33
    // to 115, and three span 13 to 135.
    EXPECT_EQ(xs(row), (std::vector<int>{33, 83}));
    // The pointers are copied so that the next comparison tests identity. Equal positions alone
    // would not show whether the slots had been deleted and made again, losing their highlight and
    // tooltip state.
    const std::vector<GuiWidgetItemSlot*> first = row.slots;
    row.draw(0.0f, 0, 0);
    EXPECT_EQ(row.slots, first) << "an unchanged count keeps the slots";

    hull.num1 = 3;
    row.draw(0.0f, 0, 0);
    ASSERT_EQ(xs(row), (std::vector<int>{13, 58, 103}));
    // A rebuild must restore everything a slot carries: its one-based key, caption, weapon,
    // tooltip setting and both callbacks.
    for (int i = 0; i < 3; ++i) {
        const GuiWidgetItemSlot* s = row.slots[static_cast<std::size_t>(i)];
        EXPECT_EQ(s->slotKey, i + 1);
        EXPECT_EQ(s->defaultLabel, "Weap");
        EXPECT_EQ(s->item, &weapons[i]);
        EXPECT_TRUE(s->detailTooltip);
        EXPECT_EQ(s->onPress, &weapon_slot_pressed);
        EXPECT_EQ(s->onRelease, &weapon_slot_released);
    }

    // The point is the row's origin plus the first slot's x plus 5, so it falls inside the slot
    // keyed 1. The selection then holds position 0, the key minus one.
    GuiMouseState press = mouseAt(15 + 13 + 5, 7 + 5, 1);
    row.update(0.0f, &press, 0, 0);
    GuiMouseState release = mouseAt(15 + 13 + 5, 7 + 5, 2);
    row.update(0.0f, &release, 0, 0);
    // A plain press selects the weapon slot; the release names it as the drop.
    EXPECT_EQ((std::vector<int>{selectedContainer, selectedPosition, hudItems.dropKind, hudItems.dropSlot}),
              (std::vector<int>{1, 0, 1, 0}));
}

// A hull may report more mounts than the ship has weapon entries. The count is limited to the
// range 0 to 4, so 5, 7 and 1000 give the same four slots and -1 gives none.
TEST_F(LegacySlotOwnShip, LargeOrMissingCountsStayInTheTable)
{
    GuiWidgetItemSlotCollection row(&ship);
    const struct {
        int mounts;
        std::vector<int> xs;
    } cases[] = {{7, {-2, 38, 78, 118}}, {-1, {}}, {0, {}}, {5, {-2, 38, 78, 118}}, {1000, {-2, 38, 78, 118}},
                 {1, {58}}};
    // One row object goes through all the cases, so the transitions are tested too, such as four
    // slots to none and back to four.
    for (const auto& c : cases) {
        hull.num1 = c.mounts;
        row.draw(0.0f, 0, 0);
        EXPECT_EQ(xs(row), c.xs) << c.mounts;
        const std::vector<GuiWidgetItemSlot*> built = row.slots;
        // The remembered count must be comparable with the limited one. If a raw 7 were compared
        // with a stored 4, the row would look changed and be rebuilt on every draw.
        row.draw(0.0f, 0, 0);
        EXPECT_EQ(row.slots, built) << "not rebuilt on the next draw, " << c.mounts;
    }
}

// Either condition alone stops the row: a zero gid with a hull present, or a null hull with a
// valid gid. The hull check protects the read of num1.
TEST_F(LegacySlotOwnShip, AbsentShipDrawsNothing)
{
    GuiWidgetItemSlotCollection row(&ship);
    ship.gid = 0;
    row.draw(0.0f, 0, 0);
    EXPECT_TRUE(row.slots.empty());
    ship.gid = 41;
    ship.hull_item = nullptr;
    row.draw(0.0f, 0, 0);
    EXPECT_TRUE(row.slots.empty());
    EXPECT_TRUE(drawn.empty());
}

// --- Mouse -----------------------------------------------------------------------------------------

TEST_F(LegacySlot, HitBoxIncludesItsEnds)
{
    // Both ends count, so the slot takes x from 100 to 134, which is 35 pixels and wider than its
    // 32-pixel frame. That equals the cargo pitch of 35, so neighbouring cargo slots meet at 135
    // without a gap or an overlap.
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{134, 134, true}, {100, 100, true}, {135, 100, false}, {100, 135, false}, {99, 110, false}};
    for (const auto& c : cases) {
        GuiMouseState mouse = mouseAt(c.x, c.y, 1);
        s->update(0.0f, &mouse, 100, 100);
        EXPECT_EQ(mouse.leftEvent, c.inside ? 0 : 1) << c.x << "," << c.y;
        // The same slot is used throughout, so an outside case that follows an inside one also
        // checks that update() clears the highlight, not just that it sets it.
        EXPECT_EQ(s->highlight, c.inside ? 1 : 0);
    }
}

// The callbacks are plain function pointers and can't capture, so the log reaches them through
// this global. It is valid just while the test that sets it is running.
std::vector<std::pair<int, GuiWidgetItemSlot*>>* callbackLog = nullptr;
// Press and release must be distinguishable in one list: a press logs its event as 1, and a
// release logs 10 + 2 = 12. Both numbers also show that the callback runs before the event is
// consumed, since it would otherwise see 0.
void pressProbe(GuiWidgetItemSlot* s, GuiMouseState* mouse) { callbackLog->emplace_back(mouse->leftEvent, s); }
void releaseProbe(GuiWidgetItemSlot* s, GuiMouseState* mouse) { callbackLog->emplace_back(10 + mouse->leftEvent, s); }

// Events 1 and 2 are consumed whether or not a callback is set, so widgets updated later don't
// react to the same click. Event 3 is passed on unchanged and reaches neither callback.
TEST_F(LegacySlot, ClicksReachTheCallbacksAndAreConsumed)
{
    std::vector<std::pair<int, GuiWidgetItemSlot*>> log;
    callbackLog = &log;
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    const struct {
        int leftEvent;
        bool withCallbacks;
        int after;
        std::vector<int> reported;
    } cases[] = {{1, false, 0, {}}, {2, false, 0, {}}, {3, true, 3, {}}, {1, true, 0, {1}}, {2, true, 0, {12}}};
    for (const auto& c : cases) {
        log.clear();
        // Passing null removes a callback left by the previous case, and the slot must cope with a
        // click while none is set.
        s->setOnPress(c.withCallbacks ? pressProbe : nullptr);
        s->setOnRelease(c.withCallbacks ? releaseProbe : nullptr);
        GuiMouseState mouse = mouseAt(110, 110, c.leftEvent);
        s->update(0.0f, &mouse, 100, 100);
        EXPECT_EQ(mouse.leftEvent, c.after) << c.leftEvent;
        std::vector<int> reported;
        for (const auto& [code, who] : log) {
            reported.push_back(code);
            EXPECT_EQ(who, s.get());
        }
        EXPECT_EQ(reported, c.reported) << c.leftEvent;
    }
    callbackLog = nullptr;
}

// A null mouse has to be tolerated before any field is read. A hidden slot must leave the event at
// 1, so that whatever lies beneath it can still receive the click.
TEST_F(LegacySlot, HiddenSlotOrNullMouseDoNothing)
{
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    s->update(0.0f, nullptr, 100, 100);
    s->visible = false;
    GuiMouseState mouse = mouseAt(110, 110, 1);
    s->update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(mouse.leftEvent, 1);
    s->draw(0.0f, 100, 100);
    EXPECT_TRUE(drawn.empty());
}

// --- Tooltips --------------------------------------------------------------------------------------

TEST_F(LegacySlot, WeaponInCargoOffersTheTooltipWindowOnTheFifthUpdate)
{
    // The slot counts consecutive updates with the mouse inside and offers its item to the window
    // on the fifth alone. The sixth offers nothing, so the window is not filled again on each
    // frame.
    CVClient::GuiWindowItemTooltip* window = addTooltipWindow();
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    ItemStructure gun = item(5, 1, "Laser");
    s->setItem(&gun);
    auto hover = [&](int x) {
        GuiMouseState mouse = mouseAt(x, 110);
        s->update(0.0f, &mouse, 100, 100);
    };
    // The second visit shows that leaving the slot resets the count. Without the reset, the window
    // would appear once and never again for this slot.
    for (int visit = 0; visit < 2; ++visit) {
        for (int n = 1; n <= 6; ++n) {
            // Clearing the field before each update separates a new offer from one left by an
            // earlier update.
            window->shownItem = nullptr;
            hover(110);
            EXPECT_EQ(window->shownItem, n == 5 ? &gun : nullptr) << "visit " << visit << " update " << n;
            if (n == 5) {
                // The window is given the slot's screen position, parent offset included, and a
                // size of 34, the distance between the first and last pixels of the hit box.
                EXPECT_EQ(window->placedX, 100);
                EXPECT_EQ(window->placedY, 100);
                EXPECT_EQ(window->placedSize, 34);
            }
        }
        // x = 300 is well outside the slot, so this one update ends the visit.
        hover(300);
    }
    EXPECT_FALSE(s->tooltip->hasText) << "weapons get no text tooltip in the cargo grid";
    EXPECT_NE(cursor->tooltip, s->tooltip);
}

// The tooltip needs two updates: the first chooses the text from the item's name, and the second
// hands the tooltip to the cursor. A test that looks at the cursor after one update would find
// nothing.
TEST_F(LegacySlot, NamedItemSetsItsTooltipThenHandsItToTheCursor)
{
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    ItemStructure ore = item(3, 3, "Ore");
    s->setItem(&ore);
    GuiMouseState mouse = mouseAt(110, 110);
    s->update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(s->tooltip->text, "Ore");
    EXPECT_EQ(s->tooltip->delay, 5);
    EXPECT_NE(cursor->tooltip, s->tooltip);
    s->update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(cursor->tooltip, s->tooltip);

    // A new item chooses its text again.
    ItemStructure other = item(4, 3, "Ice");
    // Changing the item empties the text at once, so the old name can't be shown for the new item.
    // The next update fills it again.
    s->setItem(&other);
    EXPECT_EQ(s->tooltip->text, "");
    s->update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(s->tooltip->text, "Ice");
}

// A detail slot writes its item to the global hoveredItem while the mouse is inside, and remembers
// having done so in order to clear it on leaving.
TEST_F(LegacySlot, DetailSlotPublishesTheHoveredItemWhileInside)
{
    auto s = slot(CVClient::SLOTS_SYS_ROW_1, 5);
    ItemStructure shield = item(9, 20, "Shield");
    s->setItem(&shield);
    s->setDetailTooltip(true);
    ItemStructure other = item(1, 3, "Other");
    GuiMouseState inside = mouseAt(110, 110);
    s->update(0.0f, &inside, 100, 100);
    EXPECT_EQ(hoveredItem, &shield);
    GuiMouseState outside = mouseAt(300, 300);
    s->update(0.0f, &outside, 100, 100);
    EXPECT_EQ(hoveredItem, nullptr);
    // Here another publisher's value is planted while the mouse is still outside. The slot has
    // already cleared its own, so it must leave this one alone, or slots the mouse isn't over
    // would keep erasing the hovered slot's item.
    hoveredItem = &other;
    s->update(0.0f, &outside, 100, 100);
    EXPECT_EQ(hoveredItem, &other) << "cleared once only";

    // A deleted publisher leaves the value.
    s->update(0.0f, &inside, 100, 100);
    // Destroying the slot does not touch the global, so its owner must make sure the item outlives
    // the pointer or reset it. TearDown does that here.
    s.reset();
    EXPECT_EQ(hoveredItem, &shield);
}

// Quantities above 255 produce a log message but are not limited. Negative values and the largest
// int are also stored and drawn exactly as given.
TEST_F(LegacySlot, LargeQuantitiesAreNotedAndDrawnAsStored)
{
    testsupport::ClientLogCapture capture{&CVAClient::Log::guiLogger};
    ASSERT_NE(CVAClient::Log::guiLogger(), nullptr);
    // The level is raised so that the message is kept whatever the logger's previous setting was.
    // The null check above must come first.
    CVAClient::Log::guiLogger()->setMaxLevel(Trellum::Logger::Debug);
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    // 255 is the largest quantity that logs nothing, so the empty capture fixes the boundary.
    s->set_qty(255);
    EXPECT_TRUE(capture.texts().empty());
    s->set_qty(300);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"GuiItemSlot::set_qty() > 255: BREAK"});
    s->draw(0.0f, 100, 100);
    const auto texts = calls("smallTextCentered");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "300");
    EXPECT_EQ(texts[0].x, 126);
    EXPECT_EQ(texts[0].y, 100);

    for (int quantity : {-5, 256, 2147483647}) {
        drawn.clear();
        s->set_qty(quantity);
        s->draw(0.0f, 100, 100);
        ASSERT_EQ(calls("smallTextCentered").size(), 1u);
        EXPECT_EQ(calls("smallTextCentered")[0].text, std::to_string(quantity));
    }
    // Zero means no number at all, not a drawn "0", while -5 above is still drawn.
    s->set_qty(0);
    drawn.clear();
    s->draw(0.0f, 100, 100);
    EXPECT_TRUE(calls("smallTextCentered").empty());
}

// --- Drawing ---------------------------------------------------------------------------------------

TEST_F(LegacySlot, EmptySlotsDrawTheirPlaceholders)
{
    // A placeholder depends on kind and key together: kind 15 has one for key 2 but none for key
    // 1. Unknown kinds fall back to background 15 with no placeholder, and key -3 of kind 9 still
    // gets picture 19.
    const struct {
        int kind, key;
        int background;
        int frame; // 0: no placeholder
        sf::Color colour;
    } cases[] = {
        {8, 3, 15, 19, sf::Color(64, 64, 64, 125)},  {15, 2, 15, 151, sf::Color(95, 95, 95, 255)},
        {15, 1, 15, 0, {}},                          {17, 4, 15, 152, sf::Color(64, 64, 64, 125)},
        {17, 1, 15, 153, sf::Color(95, 95, 95, 255)}, {12, 5, 15, 0, {}},
        {5, 1, 13, 0, {}},                           {-1, 3, 15, 0, {}},
        {18, 2, 15, 0, {}},                          {9, -3, 15, 19, sf::Color(64, 64, 64, 125)},
    };
    for (const auto& c : cases) {
        drawn.clear();
        auto s = slot(c.kind, c.key);
        s->draw(0.0f, 100, 100);
        // At least two calls are expected even without a placeholder, because the caption is drawn
        // with empty text too. The background must come first, or it would cover the picture.
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].what, "frame");
        EXPECT_EQ(drawn[0].frame, c.background) << c.kind << "/" << c.key;
        EXPECT_EQ(drawn[0].sheet, &frames);
        const auto pictures = calls("tinted");
        if (c.frame == 0) {
            EXPECT_TRUE(pictures.empty()) << c.kind << "/" << c.key;
        } else {
            ASSERT_EQ(pictures.size(), 1u) << c.kind << "/" << c.key;
            EXPECT_EQ(pictures[0].frame, c.frame);
            EXPECT_EQ(pictures[0].colour, c.colour) << c.kind << "/" << c.key;
            EXPECT_EQ(pictures[0].sheet, &icons);
        }
        const auto captions = calls("textCentered");
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_EQ(captions[0].text, "");
    }
}

// Colour indices outside the palette, such as -1, 33, 40 and 255, must give white instead of
// reading past the table. The picture number is passed on unchanged, even 100000, so handling a
// missing frame is left to the sheet drawing.
TEST_F(LegacySlot, ItemPictureIsTintedByItsCheckedPaletteColour)
{
    const struct {
        int imageNum, imageColor;
        sf::Color colour;
    } cases[] = {{7, 4, sf::Color(85, 170, 255, 255)}, {7, 40, sf::Color::White}, {0, -1, sf::Color::White},
                 {100000, 33, sf::Color::White},     {3, 255, sf::Color::White}};
    for (const auto& c : cases) {
        drawn.clear();
        auto s = slot(CVClient::SLOTS_SUPPLY, 16, "Fuel");
        ItemStructure fuel = item(1, 3, "Fuel cell", c.imageNum, c.imageColor);
        s->setItem(&fuel);
        s->draw(0.0f, 100, 100);
        const auto pictures = calls("tinted");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].frame, c.imageNum);
        EXPECT_EQ(pictures[0].colour, c.colour);
        ASSERT_EQ(calls("textCentered").size(), 1u);
        EXPECT_EQ(calls("textCentered")[0].text, "") << "no caption while an item shows";
    }
}

TEST_F(LegacySlot, EmptyFuelCaptionBlinks)
{
    auto s = slot(CVClient::SLOTS_SUPPLY, 16, "Fuel");
    // Phases 4 and 5 lie on either side of the colour change. The world is stepped to each phase,
    // so the blink is tested with the value the world itself produces.
    for (const auto& [phase, colour] : {std::pair{4, sf::Color(colorNearBlack)}, {5, sf::Color(colorCrimson)}}) {
        drawn.clear();
        ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(phase));
        s->draw(0.0f, 100, 100);
        const auto captions = calls("textCentered");
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_EQ(captions[0].text, "Fuel");
        // The caption is centred on the middle of the 32-pixel frame: 100 + 16 = 116.
        EXPECT_EQ(captions[0].x, 116);
        EXPECT_EQ(captions[0].y, 111);
        EXPECT_FALSE(captions[0].shadow);
        EXPECT_EQ(captions[0].colour, colour) << phase;
    }
}

// Timers are indexed by key minus one, so the slot keyed 2 shows entry 1. The countdown is drawn
// over a slot that still holds its item.
TEST_F(LegacySlot, DamageCountdownDrawsRedAndBlinksTheBackground)
{
    auto s = slot(CVClient::SLOTS_WEAP, 2, "Weap");
    ItemStructure gun = item(5, 1, "Laser");
    s->setItem(&gun);
    weaponDamageTimers[1] = 7;
    ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(5));
    s->draw(0.0f, 100, 100);
    const auto countdown = calls("textCenteredIn");
    ASSERT_EQ(countdown.size(), 1u);
    EXPECT_EQ(countdown[0].text, "7");
    EXPECT_EQ(countdown[0].x, 92);
    EXPECT_EQ(countdown[0].y, 111);
    EXPECT_EQ(countdown[0].w, 32);
    EXPECT_EQ(countdown[0].colour, sf::Color::Red);
    EXPECT_TRUE(countdown[0].shadow);

    drawn.clear();
    ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(4));
    // Two draws in the same phase give background 16 and then 15, so the frame depends on more
    // than the phase. An additional draw between these checks would change the result.
    s->draw(0.0f, 100, 100);
    EXPECT_EQ(drawn[0].frame, 16);
    drawn.clear();
    s->draw(0.0f, 100, 100);
    EXPECT_EQ(drawn[0].frame, 15);

    // Keys past the tables read no countdown.
    for (const auto& [kind, key] : {std::pair{0, 5}, {0, 0}, {1, 9}, {3, -3}}) {
        drawn.clear();
        // Both tables are filled with a nonzero value, so a wrong index that still lands inside a
        // table would show up as a drawn "3". Keys 0 and -3 cover the negative index that key
        // minus one would give.
        weaponDamageTimers.fill(3);
        componentDamageTimers.fill(3);
        auto other = slot(kind, key);
        other->setItem(&gun);
        other->draw(0.0f, 100, 100);
        EXPECT_TRUE(calls("textCenteredIn").empty()) << kind << "/" << key;
    }
}

// The same item pointer sits in both collections, yet one box is expected, so the outline can't be
// decided by comparing items. It follows the selected container and position, and position 4 means
// key 5.
TEST_F(LegacySlot, PickedUpItemIsOutlinedInItsOwnContainer)
{
    GuiWidgetItemSlotCollection cargo(&frames, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    GuiWidgetItemSlotCollection supply(&frames, &icons, 0, 0, 1, 3, CVClient::SLOTS_SUPPLY, 3, 0);
    ItemStructure ore = item(3, 3, "Ore");
    cargo.setItem(5, &ore);
    supply.setItem(16, &ore);
    selectedContainer = 3;
    selectedPosition = 4;
    cargo.draw(0.0f, 65, 65); // slot keyed 5 lands at (100, 100)
    supply.draw(0.0f, 100, 100);
    const auto boxes = calls("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, 100);
    EXPECT_EQ(boxes[0].y, 100);
    EXPECT_EQ(boxes[0].w, 32);
    EXPECT_EQ(boxes[0].h, 32);
    EXPECT_FALSE(boxes[0].filled);
    EXPECT_EQ(boxes[0].colour, sf::Color(colorGreen));
}

// No update runs between the two draws, so draw() itself has to drop the highlight by looking at
// the global mouse position. This matters when another widget keeps the slot from being updated.
TEST_F(LegacySlot, EmptySlotLosesItsHighlightWhenTheMouseLeaves)
{
    auto s = slot(CVClient::SLOTS_CARGO, 1);
    GuiMouseState mouse = mouseAt(110, 110);
    s->update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(s->highlight, 1);
    s->draw(0.0f, 100, 100);
    EXPECT_EQ(drawn[0].frame, 14);
    GameScreen::mouseX = 500;
    s->draw(0.0f, 100, 100);
    EXPECT_EQ(s->highlight, 0);
}

// --- Moving into a collection ------------------------------------------------------------------------

TEST_F(LegacySlot, MoveIntoCollectionStacksThenFillsAnEmptySlot)
{
    // A stack holds at most 10000. With 9500 present there is room for 500, so a source of 600
    // sends one request for 500 and the other 100 stay behind. A full stack is passed over and the
    // whole 600 goes to the first empty slot. With neither room nor an empty slot, the result is
    // false and nothing is sent.
    const struct {
        int stackAt;        // cargo index holding item 77, -1 none
        int stackQuantity;
        int quantity;       // of the source
        bool fullTarget;    // every other slot holds 10000 of item 5
        bool result;
        std::vector<SlotMoveSent> requests;
    } cases[] = {
        {2, 9500, 600, false, true, {{7, 2, 99, 2, 2, 0, 500}}},
        {2, 10000, 600, false, true, {{7, 2, 99, 2, 0, 0, 600}}},
        {2, 100, 600, false, true, {{7, 2, 99, 2, 2, 0, 600}}},
        {-1, 0, 600, true, false, {}},
        {2, 10000, 600, true, false, {}},
        // The message carries at least one piece.
        {2, 9500, 0, false, true, {{7, 2, 99, 2, 0, 0, 1}}},
        {2, 9500, -7, false, true, {{7, 2, 99, 2, 0, 0, 1}}},
    };
    ItemStructure gold = item(77, 3, "Gold");
    ItemStructure other = item(5, 3, "Other");
    for (const auto& c : cases) {
        // The move sends a request and the expectations don't rely on the collection changing, so
        // each case starts with a new one.
        GuiWidgetItemSlotCollection cargo(&frames, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
        if (c.fullTarget)
            for (int key = 1; key <= 15; ++key) {
                cargo.setItem(key, &other);
                cargo.setQuantity(key, 10000);
            }
        // This has to follow the filling loop, which would otherwise overwrite the gold with the
        // other item. The +1 turns the index into a key.
        if (c.stackAt >= 0) {
            cargo.setItem(c.stackAt + 1, &gold);
            cargo.setQuantity(c.stackAt + 1, c.stackQuantity);
        }
        auto locker = slot(CVClient::SLOTS_LOCKER, 3);
        locker->setItem(&gold);
        locker->set_qty(c.quantity);
        // 7 and 2 are the container numbers that appear as t1 and t2 in the request. The function
        // takes them as arguments in addition to the slot and the collection.
        EXPECT_EQ(CVClient::moveSlotToCollection(7, locker.get(), 2, &cargo), c.result) << c.stackQuantity;
        // Reading the moves also empties the queue, so each case sees its own requests alone.
        EXPECT_EQ(slotMovesSent(), c.requests) << c.stackQuantity << " " << c.quantity;
    }
}

// Keys 1 to 4 are occupied and the gold at key 3 is full, so the first empty slot is key 5, sent
// as position 4. The other items have quantity 0, which shows that a slot counts as occupied by
// its item and not by its amount.
TEST_F(LegacySlot, MoveWithEmptyFirstSlotAndNullsOrFirstEmptyLater)
{
    GuiWidgetItemSlotCollection cargo(&frames, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    ItemStructure gold = item(77, 3, "Gold");
    ItemStructure other = item(5, 3, "Other");
    for (int key = 1; key <= 4; ++key)
        cargo.setItem(key, &other);
    cargo.setItem(3, &gold);
    cargo.setQuantity(3, 10000);
    auto locker = slot(CVClient::SLOTS_LOCKER, 3);
    locker->setItem(&gold);
    locker->set_qty(600);
    EXPECT_TRUE(CVClient::moveSlotToCollection(7, locker.get(), 2, &cargo));
    EXPECT_EQ(slotMovesSent(), (std::vector<SlotMoveSent>{{7, 2, 99, 2, 4, 0, 600}}));

    // A null source or a null collection is refused before anything is queued, and the empty queue
    // below confirms it. Looking for a stack for a null item gives -1, the same value as no match.
    EXPECT_FALSE(CVClient::moveSlotToCollection(7, nullptr, 2, &cargo));
    EXPECT_FALSE(CVClient::moveSlotToCollection(7, locker.get(), 2, nullptr));
    EXPECT_TRUE(slotMovesSent().empty());
    EXPECT_EQ(cargo.findStackSlot(nullptr), -1);
}

TEST_F(LegacySlot, DeleteWidgetDeletesSlotsAndCollections)
{
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer
    // stays valid during the type check.
    EXPECT_TRUE(widget_is_of_type(slot(5, 1).get(), CVClient::T_WIDGET_ITEMSLOT));
    auto* cargo = new GuiWidgetItemSlotCollection(&frames, &icons, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    EXPECT_TRUE(widget_is_of_type(cargo, CVClient::T_WIDGET_ITEMSLOTCOLLECTION));
    // The collection was created with new and given to no container, so the test owns it and has
    // to release it through delete_widget.
    delete_widget(cargo);
}

} // namespace
