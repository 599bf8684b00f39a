// The examine window's own parts: the tier badge, the Alt and Shift presses
// on its slots and ship picture, and the Close button's report.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/gui/gui_keyboard.h"
#include "client/world/item_requests.h"
#include "support/item_request_ids.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "legacy_widget_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWindowExamine;

// Calls the examine window's helpers and press callbacks directly and reads the results from
// recorders: the canvas for the drawn badge, the item request log for Alt, and the chat line for
// Shift. The fixture points the global sprite sheets at its own, feeds the modifier keys from a
// member and supplies one item with id 77. Sheets, ship table, chat line and hovered item are
// global, so TearDown puts each back.
class ExamineWindowParts : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        reset_ship_table_for_testing();
        // The old sheet pointers are kept because the globals will point at members of this
        // fixture, which die with it.
        savedExplosion = graphic_explosion;
        explosion.frameSize = 32;
        graphic_explosion = &explosion;
        savedSlot = graphic_slot;
        slotFrames.frameSize = 32;
        graphic_slot = &slotFrames;
        itemrequesttest::start();
        chatInputClear();
        // The source returns the member at each query, so a test holds a key down just by setting
        // keys.alt or keys.shift.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
        item.id = 77;
        item.name = "Laser";
    }
    void TearDown() override
    {
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        graphic_explosion = savedExplosion;
        graphic_slot = savedSlot;
        chat_typing = 0;
        chatInputClear();
        itemrequesttest::stop();
        // A test may have left this pointing at the fixture's item, which is about to be
        // destroyed.
        hoveredItem = nullptr;
        reset_ship_table_for_testing();
        WidgetTest::TearDown();
    }
    std::string typed() const { return std::string(CVAClient::chatInputLine().line.data()); }

    SpriteSheet explosion;
    SpriteSheet* savedExplosion = nullptr;
    SpriteSheet slotFrames;
    SpriteSheet* savedSlot = nullptr;
    CVAClient::KeyboardModifiers keys;
    ItemStructure item;
};

TEST_F(ExamineWindowParts, TierBadgesByThrees)
{
    struct Case {
        int tier, frame;
        sf::Color tint;
    };
    const sf::Color white(255, 255, 255), gold(255, 235, 100), red(200, 0, 40);
    // Up to tier 9 the frame fits 7 + (tier - 1) % 3 and the tint changes after every third tier:
    // tier 5 gives 7 + 4 % 3 = 8 in gold. Tiers 10 and 40 share frame 0 in red.
    for (const Case& c : {Case{1, 7, white}, Case{3, 9, white}, Case{5, 8, gold}, Case{7, 7, red}, Case{9, 9, red},
                          Case{10, 0, red}, Case{40, 0, red}}) {
        const CVClient::ExamineBadge badge = CVClient::examineBadge(c.tier);
        EXPECT_EQ(badge.frame, c.frame) << c.tier;
        EXPECT_EQ(badge.tint, c.tint) << c.tier;
    }
    // Tier 0 has no badge, which the frame -1 stands for.
    EXPECT_EQ(CVClient::examineBadge(0).frame, -1);

    GuiWindowExamine window(nullptr);
    window.x = 400;
    window.y = 150;
    ships[5].gid = 90;
    // The ship's rank serves as the tier, so the drawn badge must be the gold frame 8 from the
    // table above.
    ships[5].rank = 5;
    window.setShip(5);
    window.draw(0.0f, 0, 0);
    const std::vector<CanvasCall> badges = canvas.on(&explosion);
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0].frame, 8);
    // The badge lies 40 right of and 35 below the window's corner: 400 + 40 and 150 + 35.
    EXPECT_EQ(badges[0].x, 440);
    EXPECT_EQ(badges[0].y, 185);
    EXPECT_EQ(badges[0].colour, gold);
}

TEST_F(ExamineWindowParts, AltAsksForTheItemAndShiftTypesItsLinkIntoTheOpenChatLine)
{
    GuiWindowExamine window(nullptr);
    window.setWeapon(2, &item);
    // Weapon 2 is found at index 1: setWeapon counts from one, the slot list from zero.
    CVClient::GuiWidgetItemSlot* slot = window.weapons->slots.at(1);
    ASSERT_EQ(slot->getItem(), &item);
    ASSERT_EQ(slot->onPress, &CVClient::examine_slot_pressed);

    keys.alt = true;
    slot->onPress(slot, nullptr);
    EXPECT_EQ(itemrequesttest::requestedIds(), std::vector<std::int32_t>{77});
    EXPECT_EQ(typed(), "");

    // Shift with the chat line closed types nothing.
    keys.shift = true;
    slot->onPress(slot, nullptr);
    EXPECT_EQ(typed(), "");

    chat_typing = 1;
    slot->onPress(slot, nullptr);
    // Alt stayed down through all three presses, so each one asked for the item, whatever Shift
    // did.
    EXPECT_EQ(itemrequesttest::requestedIds().size(), 3u);
    EXPECT_EQ(typed(), "[77]");
}

TEST_F(ExamineWindowParts, ShipPictureBandsNeedTheShipsDetails)
{
    ItemStructure drive;
    drive.id = 55;
    ships[6].gid = 91;
    ships[6].hull_item = &item;
    ships[6].drive_item = &drive;
    CVClient::GuiWidgetDrawShip view(0, 0);
    view.slot = 6;
    keys.alt = true;
    ship_view_hull_pressed(&view, nullptr);
    // The ship has both items, but its detail_state is not yet 1, so the press asks for nothing.
    EXPECT_TRUE(itemrequesttest::requestedIds().empty());
    ships[6].detail_state = 1;
    ship_view_hull_pressed(&view, nullptr);
    ship_view_drive_pressed(&view, nullptr);
    // The hull picture asks for item 77 and the drive picture for 55, in the order pressed.
    EXPECT_EQ(itemrequesttest::requestedIds(), (std::vector<std::int32_t>{77, 55}));
    // A slot number this large must be ignored: the count stays at the two earlier requests.
    view.slot = 5000;
    ship_view_hull_pressed(&view, nullptr);
    EXPECT_EQ(itemrequesttest::requestedIds().size(), 2u);
}

TEST_F(ExamineWindowParts, CloseReportsOnStandardOutputAndForgetsTheHoveredItem)
{
    hoveredItem = &item;
    // Capturing has to start before the click, as only output written from here on is collected.
    testing::internal::CaptureStdout();
    CVClient::examine_close_clicked(12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to close window 12\n");
    EXPECT_EQ(hoveredItem, nullptr);
}

} // namespace
