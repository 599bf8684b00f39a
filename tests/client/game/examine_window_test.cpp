// The examine window a misc segment opens for another ship: its heading,
// portrait, place and item slots, and the slots and id shortages that open
// nothing.

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_menu.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wire = testsupport::wire;

namespace {

// A ship detail: hull and drive left to their defaults, level 1, the name
// and the portrait number (the group marker).
std::string shipDetail(int id, const std::string& name, int portrait)
{
    // The name field is exactly 32 bytes: "vell orun" gets 23 zero bytes behind it, and a longer
    // name would be cut. Any other length would shift the fields that follow.
    std::string bytes = name;
    bytes.resize(32, '\0');
    return wire::u16(id) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(1) + bytes + wire::u16(1)
           + wire::u16(portrait) + wire::u16(0) + wire::u8(0);
}

// The ship is given by its id, not by its slot in the world. The rank is a 16-bit field, so 65535
// is the largest a test can send.
std::string examineSegment(int shipId, int rank)
{
    return wire::u8(4) + wire::u16(shipId) + wire::u16(rank) + wire::u16(0) + wire::u16(0) + wire::u16(0);
}

// Puts a window manager below the widget root and replaces the global slot frames and portraits
// with its own, so the tests can compare picture pointers. The own ship stands in slot 1 with id
// 7; the tests place the other captain in slot 7 with id 9, so a mix-up of slot and id shows.
class ExamineWindowFixture : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        free_world_objects();
        slotFrames.frameSize = 32;
        savedSlot = graphic_slot;
        graphic_slot = &slotFrames;
        savedPortraits = graphic_portrait;
        // The collection owns its pictures.
        for (std::uint32_t key = 0; key <= 20; ++key)
            portraits.sheets[key] = pictures[key] = new SpriteSheet();
        graphic_portrait = &portraits;
        manager = new CVClient::GuiWindowManager(widgetRegistry->root);
        widgetRegistry->root->addChild(manager);
        widgetRegistry->windowManager = manager;
        place(1, 7, 300, 300);
    }
    void TearDown() override
    {
        // The replaced globals point to members of this fixture, so the old values must be back
        // before it is destroyed.
        graphic_slot = savedSlot;
        graphic_portrait = savedPortraits;
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    // Gives null unless exactly one window is open and it is an examine window. Tests that open
    // several in turn therefore have to destroy each before the next.
    CVClient::GuiWindowExamine* onlyWindow() const
    {
        if (manager->examineWindows.size() != 1)
            return nullptr;
        return dynamic_cast<CVClient::GuiWindowExamine*>(manager->examineWindows.begin()->second);
    }

    // The keys of the slots that show an item, sorted so that the comparison does not depend on
    // the order of the slots in the row.
    static std::vector<int> keysHolding(const CVClient::GuiWidgetItemSlotCollection* row)
    {
        std::vector<int> keys;
        for (const CVClient::GuiWidgetItemSlot* slot : row->slots)
            if (slot->item)
                keys.push_back(slot->slotKey);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    SpriteSheet slotFrames;
    SpriteSheet* savedSlot = nullptr;
    CVAClient::AssetImageCollection portraits;
    CVAClient::AssetImageCollection* savedPortraits = nullptr;
    // The same pointers as in the collection, kept only for comparison: index 0 to 19 for the
    // numbered portraits, 20 for the default.
    SpriteSheet* pictures[21] = {};
    CVClient::GuiWindowManager* manager = nullptr;
};

TEST_F(ExamineWindowFixture, AnExaminedCaptainShowsRankNamePortraitAndFittings)
{
    Ship& ship = place(7, 9, 310, 310);
    // The detail names the captain and carries the portrait number.
    dispatch(18, shipDetail(9, "vell orun", 5));
    ship.extra_text = "Guild of the Long Reach";
    // Twelve separate items give each fitting its own address: 0 to 3 are the weapons, 4 to 11 the
    // systems. A slot showing the wrong one is then noticed.
    std::vector<ItemStructure> items(12);
    for (std::size_t i = 0; i < 4; ++i)
        ship.weapons[i] = &items[i];
    for (std::size_t i = 0; i < 8; ++i)
        ship.systems[i] = &items[4 + i];

    dispatch(36, examineSegment(9, 3));

    CVClient::GuiWindowExamine* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title->text, "CAPT Vell Orun");
    EXPECT_EQ(window->subtitle->text, "Guild of the Long Reach");
    // Portrait numbers count from one and pictures from zero, so the 5 sent in the detail becomes
    // index 4. The title above also shows that the small letters of the name are capitalised for
    // the heading.
    EXPECT_EQ(window->portraitIndex, 4);
    EXPECT_EQ(window->portrait->sheet, pictures[4]);
    EXPECT_EQ(window->portrait->scaleW, 128);
    EXPECT_EQ(window->portrait->scaleH, 128);
    EXPECT_EQ(window->x, 400);
    EXPECT_EQ(window->y, 150);
    EXPECT_EQ(window->w, 200);
    EXPECT_EQ(window->h, 360);
    EXPECT_EQ(window->shipSlot, 7);
    EXPECT_EQ(window->weapons->ship, &ships[7]);
    EXPECT_TRUE(manager->isOpen(window->windowId));
    // The button carries the window's id as its value, which is what the close handler takes.
    EXPECT_EQ(window->closeButton->value, window->windowId);

    EXPECT_EQ(keysHolding(window->weapons), (std::vector<int>{1, 2, 3, 4}));
    // The eight systems are spread over three rows, not in numerical order; together the rows hold
    // each key from 1 to 8 once.
    EXPECT_EQ(keysHolding(window->systemRow1), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(keysHolding(window->systemRow2), (std::vector<int>{3, 4}));
    EXPECT_EQ(keysHolding(window->systemRow3), (std::vector<int>{2, 7, 8}));
    // Keys count from one, the ship's array from zero: key 5 must show systems[4], which is
    // items[8].
    for (const CVClient::GuiWidgetItemSlot* slot : window->systemRow1->slots)
        EXPECT_EQ(slot->item, ship.systems[static_cast<std::size_t>(slot->slotKey - 1)]) << slot->slotKey;
    for (const CVClient::GuiWidgetItemSlot* slot : window->weapons->slots)
        EXPECT_EQ(slot->item, ship.weapons[static_cast<std::size_t>(slot->slotKey - 1)]) << slot->slotKey;
}

struct ExaminePortraitCase {
    int portrait;
    int index;
};

TEST_F(ExamineWindowFixture, PortraitNumbersOutsideOneToTwentyShowTheDefaultPicture)
{
    // Both ends of the range and their neighbours: 1 gives index 0 and 20 gives 19, while 0, 21,
    // 255 and -1 fall back to picture 20.
    const ExaminePortraitCase cases[] = {{1, 0}, {5, 4}, {20, 19}, {0, 20}, {21, 20}, {255, 20}, {-1, 20}};
    for (const ExaminePortraitCase& c : cases) {
        place(7, 9, 310, 310).group_marker = c.portrait;
        open_examine_window(7, "LT");
        CVClient::GuiWindowExamine* window = onlyWindow();
        ASSERT_NE(window, nullptr) << c.portrait;
        EXPECT_EQ(window->portraitIndex, c.index) << c.portrait;
        EXPECT_EQ(window->portrait->sheet, pictures[c.index]) << c.portrait;
        // Each pass needs its window gone, or the next call of onlyWindow() would find two and
        // return null.
        manager->destroyWindow(window->windowId);
    }
}

TEST_F(ExamineWindowFixture, RankTitlesOfTheSegment)
{
    place(7, 9, 310, 310).name = "Ash";
    // Title and name are joined by one space whatever the title is: rank 8 has an empty title and
    // leaves " Ash", and the high values 255 and 65535 show a question mark.
    const std::pair<int, const char*> cases[] = {{0, "LT Ash"}, {3, "CAPT Ash"}, {7, "FADM Ash"},
                                                 {8, " Ash"},   {255, "? Ash"},  {65535, "? Ash"}};
    for (const auto& [rank, heading] : cases) {
        dispatch(36, examineSegment(9, rank));
        CVClient::GuiWindowExamine* window = onlyWindow();
        ASSERT_NE(window, nullptr) << rank;
        EXPECT_EQ(window->title->text, heading) << rank;
        manager->destroyWindow(window->windowId);
    }
}

TEST_F(ExamineWindowFixture, SlotsOutsideTheOtherShipsOpenNothing)
{
    // 5000 is the first slot past the upper end; the next test opens 4999.
    for (const int slot : {-1, 0, 5000})
        open_examine_window(slot, "CAPT");
    // The own ship, reported by id, is never examined.
    dispatch(36, examineSegment(7, 3));
    EXPECT_TRUE(manager->examineWindows.empty());
    EXPECT_TRUE(manager->openWindows.empty());
}

TEST_F(ExamineWindowFixture, AShipWithoutRecordsStillOpensAnEmptyWindow)
{
    // No ship was placed in this slot. The window opens all the same, with nothing behind the
    // title's space, the default portrait and empty rows.
    open_examine_window(4999, "LT");
    CVClient::GuiWindowExamine* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title->text, "LT ");
    EXPECT_EQ(window->portraitIndex, 20);
    EXPECT_TRUE(keysHolding(window->weapons).empty());
    EXPECT_TRUE(keysHolding(window->systemRow1).empty());
}

TEST_F(ExamineWindowFixture, EveryIdTakenOpensNothingAndKeepsNoWindow)
{
    place(7, 9, 310, 310);
    // More attempts than there are window ids, all for the same ship, which gets a new window each
    // time until the ids run out. Equal sizes of the two lists show that a refused attempt leaves
    // nothing behind in either.
    for (int i = 0; i < 120; ++i)
        open_examine_window(7, "CAPT");
    EXPECT_EQ(manager->examineWindows.size(), static_cast<std::size_t>(CVClient::GuiWindowManager::maxWindows));
    EXPECT_EQ(manager->drawOrder.size(), static_cast<std::size_t>(CVClient::GuiWindowManager::maxWindows));
}

TEST_F(ExamineWindowFixture, CloseLetsTheManagerDeleteTheWindow)
{
    place(7, 9, 310, 310);
    open_examine_window(7, "CAPT");
    CVClient::GuiWindowExamine* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    // Copied beforehand, because the window is deleted by the time of the checks and must not be
    // read any more.
    const int id = window->windowId;
    CVClient::examine_close_clicked(id);
    manager->update(0.0f, nullptr, 0, 0);
    EXPECT_FALSE(manager->isOpen(id));
    EXPECT_TRUE(manager->examineWindows.empty());
    // The id is free again, so closing and opening windows does not use up the limited supply.
    EXPECT_FALSE(manager->idUsed[static_cast<std::size_t>(id)]);
}

} // namespace
