// The shop: amounts and their steps, buying and selling, the total, the
// list and its scrolling; the paint shop's swatches; the locker's title.

#include "client/asset/graphic_slots.h"
#include "client/world/blink_phase.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_shop.h"
#include "client/legacyui/gui_window_shop_paint.h"
#include "client/legacyui/hud_state.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "legacy_widget_support.h"
#include "support/graphics/hud_sheets.h"
#include "support/world_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using CVClient::GuiWindowShop;

// Builds a window tree with one shop in it and points the game's globals at fixture members. Tests
// change keys, planet, cargo and money directly, click through the free functions, and then read
// the shop's fields after a frame.
class ShopWindowFixture : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Empties the shared outgoing queue, so that sent() returns just what this test caused.
        take_outgoing_packages_for_testing();
        sheets = std::make_unique<testsupport::BareHudSheets>();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        shop = new GuiWindowShop(manager, root);
        widgetRegistry->add(shop, "shop");
        // The lambda reads the member at call time, so a test can change keys between two clicks.
        // It captures this, which is why TearDown must remove it before the fixture goes away.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
        planet.id = 9;
        planet.name = "Vega";
        selected_planet = &planet;
        money = 250;
    }
    void TearDown() override
    {
        CVAClient::GuiKeyboard::setSourceForTesting({});
        delete widgetRegistry;
        widgetRegistry = nullptr;
        // The selected planet, the hovered item and the cargo slots may point at objects owned by
        // this fixture, so they are cleared before those objects are destroyed.
        selected_planet = nullptr;
        hoveredItem = nullptr;
        cargo_slots.fill(nullptr);
        cargo_quantity.fill(0);
        money = 0;
        dialogMode = 0;
        take_outgoing_packages_for_testing();
        sheets.reset();
        WidgetTest::TearDown();
    }
    // The record is owned by the records vector through a unique_ptr, so the returned pointer
    // stays valid when later calls make the vector grow. A detail of 0 gives an item whose name is
    // shown; 1 gives the loading text.
    ItemStructure* good(int id, int type, int cost)
    {
        auto record = std::make_unique<ItemStructure>();
        record->id = id;
        record->type = type;
        record->cost = cost;
        record->name = "Item " + std::to_string(id);
        record->detail = 0;
        records.push_back(std::move(record));
        return records.back().get();
    }
    void frame() { shop->draw(0.0f, 0, 0); }
    void settle()
    {
        // Runs one manager update with an idle mouse. Tests call it after a show or close request
        // and before isOpen, so that the pending change has been handled.
        CVClient::GuiMouseState still;
        manager->update(0.0f, &still, 0, 0);
    }
    bool isOpen() const { return manager->isOpen(shop->getWindowId()); }
    std::vector<std::vector<std::uint8_t>> sent()
    {
        // Taking the packages also empties the queue, so a second call returns only what was sent
        // in between.
        std::vector<std::vector<std::uint8_t>> bytes;
        for (const Package& package : take_outgoing_packages_for_testing())
            bytes.push_back(package.bytes);
        return bytes;
    }

    std::unique_ptr<testsupport::BareHudSheets> sheets;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    GuiWindowShop* shop = nullptr;
    CVAClient::KeyboardModifiers keys;
    Planet planet;
    std::vector<std::unique_ptr<ItemStructure>> records;
};

using ShopWindow = ShopWindowFixture;

TEST_F(ShopWindow, BuyingSumsTheTotalAndSendsOnePurchasePerRow)
{
    // The id needs two bytes, 300 = 0x012C, so the package check below also covers the byte order.
    planet.sale_items[0] = good(300, 1, 100);
    dialogMode = 8;
    shop->show();
    EXPECT_EQ(shop->title, "Buying from Vega");
    frame();
    // Rows are numbered from 1 in clicks but from 0 in amounts. Three clicks on row 1 make
    // amounts[0] = 3, and the next frame totals 3 * 100 = 300.
    for (int i = 0; i < 3; ++i)
        CVClient::shop_amount_clicked(1);
    frame();
    EXPECT_EQ(shop->totalText, "300");
    EXPECT_EQ(shop->totalColor, sf::Color(255, 20, 45)) << "300 is more than the 250 credits";
    EXPECT_EQ(shop->rowNames[0], "Item 300");
    EXPECT_TRUE(shop->buyButton->visible);
    EXPECT_FALSE(shop->sellButton->visible);

    CVClient::shop_button_clicked(1);
    // The second byte, 6, is the number of bytes after it. They hold the planet id 9, the item 300
    // and the amount 3 as 16-bit values, high byte first.
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0x74, 0x06, 0x00, 0x09, 0x01, 0x2C, 0x00, 0x03}}));
    EXPECT_EQ(shop->amounts[0], 0);
    EXPECT_EQ(dialogMode, 0);
    settle();
    EXPECT_TRUE(isOpen()) << "Buy leaves the shop open";
    // The amounts were cleared by the purchase, but the total's colour follows in the next draw: 0
    // is within the 250 credits, so it turns white again.
    frame();
    EXPECT_EQ(shop->totalColor, sf::Color(255, 255, 255));

    // Button 0 closes the window. The change is looked for after the manager's update, not
    // straight after the click.
    CVClient::shop_button_clicked(0);
    settle();
    EXPECT_FALSE(isOpen());
}

TEST_F(ShopWindow, StepsFollowTheLastModifierAndHullsAreBoughtOnce)
{
    struct Case {
        CVAClient::KeyboardModifiers keys;
        int step;
    };
    // Modifiers are not added or multiplied: the last one held in field order decides. The first
    // two together give 100, not 110 or 1000, and all three give 1000.
    for (const Case& c : {Case{{false, false, false}, 1}, Case{{true, false, false}, 10},
                          Case{{false, true, false}, 100}, Case{{false, false, true}, 1000},
                          Case{{true, true, false}, 100}, Case{{true, true, true}, 1000}})
        EXPECT_EQ(CVClient::shopStep(c.keys), c.step);

    // Type 14 goods are hulls and limited to one in the whole purchase. The type 18 item in row 1
    // shows that ordinary goods are unaffected by that limit.
    planet.sale_items[0] = good(301, 18, 10);
    planet.sale_items[1] = good(302, 14, 1000);
    planet.sale_items[2] = good(303, 14, 2000);
    shop->show();
    frame();
    CVClient::shop_amount_clicked(2);
    EXPECT_EQ(shop->amounts[1], 1);
    CVClient::shop_amount_clicked(3);
    EXPECT_EQ(shop->amounts[1], 0) << "a second hull clears the first";
    EXPECT_EQ(shop->amounts[2], 1);
    keys.shift = true;
    CVClient::shop_amount_clicked(3);
    EXPECT_EQ(shop->amounts[2], 1) << "Shift still adds only one hull";
    CVClient::shop_amount_clicked(1);
    EXPECT_EQ(shop->amounts[0], 10);
    // Shift is still held here, and Alt's step of 1000 wins over it. From 10, nine clicks reach
    // 9010, the tenth would give 10010 and is held at 10000, and the rest change nothing.
    keys.alt = true;
    for (int i = 0; i < 20; ++i)
        CVClient::shop_amount_clicked(1);
    EXPECT_EQ(shop->amounts[0], 10000) << "buying stops at 10000";
    // A negative number means the minus button of that row. It uses the same step, so 10000 drops
    // to 9000.
    CVClient::shop_amount_clicked(-1);
    EXPECT_EQ(shop->amounts[0], 9000);
    keys = {};
    CVClient::shop_amount_clicked(-3);
    EXPECT_EQ(shop->amounts[2], 0);
    CVClient::shop_amount_clicked(-3);
    EXPECT_EQ(shop->amounts[2], 0) << "never below 0";
}

TEST_F(ShopWindow, SellingSendsTheCargoIndexAndQuantity)
{
    ItemStructure* ore = good(400, 18, 5);
    ItemStructure* special = good(401, 18, 10);
    planet.commerce_item = special;
    cargo_slots[0] = ore;
    cargo_quantity[0] = 2;
    // Slot 1 stays empty, so the list's second row belongs to slot 2. This separates row numbers
    // from cargo indexes in the checks below.
    cargo_slots[2] = ore;
    cargo_quantity[2] = 7;
    cargo_slots[3] = special;
    cargo_quantity[3] = 1;
    cargo_slots[4] = good(402, 18, 0);
    cargo_quantity[4] = 1;
    shop->selling = true;
    dialogMode = 7;
    shop->show();
    EXPECT_EQ(shop->title, "Selling to Vega");
    frame();
    // The row arrays are packed while amounts go by cargo slot: row 1 is slot 2, and row 2 is slot
    // 3 with the special item at 4 * 10 = 40.
    EXPECT_EQ(shop->rowItemIndex[1], 2);
    EXPECT_EQ(shop->rowPrice[2], 40) << "the planet's special item sells at four times its price";
    EXPECT_EQ(shop->rowButtons[2]->textColor, sf::Color(128, 128, 250));
    EXPECT_EQ(shop->rowButtons[1]->textColor, sf::Color(50, 220, 50));
    EXPECT_TRUE(shop->rowTexts[3].empty()) << "an item worth nothing is not listed";
    // Control asks for 100 at once, more than the 7 held in slot 2. The click number counts cargo
    // slots from 1, so 3 means slot 2, not the third listed row.
    keys.control = true;
    CVClient::shop_amount_clicked(3);
    EXPECT_EQ(shop->amounts[2], 7) << "at most the slot's quantity";
    keys = {};
    // Back at a step of 1, two minus clicks take slot 2 from 7 to 5, and the plus click on 4 adds
    // the single special item in slot 3.
    CVClient::shop_amount_clicked(-3);
    CVClient::shop_amount_clicked(-3);
    CVClient::shop_amount_clicked(4);
    frame();
    EXPECT_EQ(shop->total, 5 * 5 + 40);
    EXPECT_EQ(shop->totalColor, sf::Color(255, 255, 255)) << "selling is never red";

    CVClient::shop_button_clicked(2);
    // One package goes out for each slot with an amount, in slot order: index 2 with quantity 5,
    // then index 3 with quantity 1. Slot 0 has an amount of 0 and sends nothing.
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0x75, 0x04, 0x00, 0x02, 0x00, 0x05},
                                                               {0x75, 0x04, 0x00, 0x03, 0x00, 0x01}}));
    EXPECT_EQ(shop->amounts[2], 0);
    EXPECT_EQ(dialogMode, 0);
}

TEST_F(ShopWindow, ListsLoadingItemsAndClosesWithoutAPlanet)
{
    ItemStructure* loading = good(500, 18, 70);
    loading->detail = 1;
    // Goods 0 to 2 are empty, so this item moves up to the first shown row while its buttons and
    // label keep index 3.
    planet.sale_items[3] = loading;
    shop->show();
    frame();
    EXPECT_EQ(shop->rowNames[0], "*LOADING DETAILS*");
    EXPECT_EQ(shop->rowTexts[0].substr(0, 17), "*LOADING DETAILS*");
    // The row text ends in the price, so its last two characters are compared. The padding between
    // name and price is left unchecked.
    EXPECT_EQ(shop->rowTexts[0].substr(shop->rowTexts[0].size() - 2), "70");
    EXPECT_EQ(shop->plusButtons[3]->y, 40) << "goods 3 in the first shown row";
    EXPECT_EQ(shop->amountLabels[3]->y, 43);
    settle();
    ASSERT_TRUE(isOpen());

    dialogMode = 8;
    hoveredItem = loading;
    // Losing the planet while the shop is open must close it and also clear the dialog mode and
    // the hovered item, which are set just above to make the reset visible.
    selected_planet = nullptr;
    frame();
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(dialogMode, 0);
    EXPECT_EQ(hoveredItem, nullptr);
}

TEST_F(ShopWindow, ScrollingStaysWithinTheList)
{
    EXPECT_EQ(CVClient::shopScrolledFirst(0, 1, 8, false), 0) << "8 goods fit";
    // Eight rows are shown at once, so 15 entries leave 15 - 8 = 7 as the last valid first row.
    EXPECT_EQ(CVClient::shopScrolledFirst(0, 1, 15, true), 1);
    EXPECT_EQ(CVClient::shopScrolledFirst(7, 1, 15, true), 7) << "15 cargo slots allow 0 .. 7";
    EXPECT_EQ(CVClient::shopScrolledFirst(3, -1000000, 15, true), 0);
    // A count of 40 does not raise the limit here: the result still stops at 7, as for 15 cargo
    // slots.
    EXPECT_EQ(CVClient::shopScrolledFirst(3, 1000000, 40, true), 7);
    // Adding 1 to the largest int would overflow, so the position has to be limited without a
    // plain int sum. An empty list gives 0.
    EXPECT_EQ(CVClient::shopScrolledFirst(2147483647, 1, 0, true), 0);

    shop->selling = true;
    for (std::size_t k = 0; k < 15; ++k) {
        cargo_slots[k] = good(600 + static_cast<int>(k), 18, 3);
        cargo_quantity[k] = 1;
    }
    shop->show();
    frame();
    EXPECT_EQ(shop->listedCount, 15);
    // The pointer must be over the window for the wheel to count. The same scroll one pixel past
    // the right edge, further down, leaves the list where it is.
    auto wheel = mouseAt(shop->x + 10, shop->y + 10);
    wheel.wheel = -1;
    shop->update(0.0f, &wheel, 0, 0);
    EXPECT_EQ(shop->firstShown, 1) << "the wheel towards the user scrolls down";
    wheel.wheel = 1;
    shop->update(0.0f, &wheel, 0, 0);
    EXPECT_EQ(shop->firstShown, 0);
    auto outside = mouseAt(shop->x + shop->w + 1, shop->y + 10);
    outside.wheel = -1;
    shop->update(0.0f, &outside, 0, 0);
    EXPECT_EQ(shop->firstShown, 0);
}

TEST_F(ShopWindow, TotalsBeyondTheIntRangeStayRed)
{
    planet.sale_items[0] = good(700, 18, 2147483647);
    shop->show();
    frame();
    // Alt makes each click worth 1000, so ten clicks reach the limit of 10000 pieces.
    CVAClient::KeyboardModifiers alt;
    alt.alt = true;
    keys = alt;
    for (int i = 0; i < 10; ++i)
        CVClient::shop_amount_clicked(1);
    frame();
    // The total is 10000 * 2147483647, about 21 trillion. Wrapped to 32 bits it would be -10000,
    // which would look affordable and turn the text white.
    EXPECT_GT(shop->total, 2147483647LL);
    EXPECT_EQ(shop->totalColor, sf::Color(255, 20, 45));
}

TEST_F(ShopWindow, TheSpecialItemsFourfoldPriceStaysWithinTheIntRange)
{
    struct Case {
        int cost;
        std::int32_t shown;
    };
    // 536870911 * 4 = 2147483644 still fits, while one more credit gives 2147483648 and is held at
    // the largest int. The negative case, -2147483652, is held at the smallest. That value is
    // written as a subtraction because 2147483648 is not an int literal.
    for (const Case& c : {Case{536870911, 2147483644}, Case{536870912, 2147483647}, Case{2147483647, 2147483647},
                          Case{-536870913, -2147483647 - 1}}) {
        ItemStructure* special = good(500, 18, c.cost);
        planet.commerce_item = special;
        EXPECT_EQ(shop->shownPrice(special), c.shown) << c.cost;
    }
}

// --- Paint shop ----------------------------------------------------------------------------

class PaintShop : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        sheets = std::make_unique<testsupport::BareHudSheets>();
        reset_ship_table_for_testing();
        ships[playerSlot].paint_primary = 7;
        ships[playerSlot].paint_secondary = 12;
    }
    void TearDown() override
    {
        reset_ship_table_for_testing();
        reset_request_counters_for_testing();
        blinkPhase = 1;
        sheets.reset();
        WidgetTest::TearDown();
    }
    // Frame 41 of the small frame sheet outlines a swatch. The colour tells its two uses apart:
    // white for the ship's present colours, green for the swatch under the mouse.
    std::vector<CanvasCall> selectionFrames(const sf::Color& colour) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : canvas.on(graphic_frame_small))
            if (call.frame == 41 && call.colour == colour)
                found.push_back(call);
        return found;
    }

    std::unique_ptr<testsupport::BareHudSheets> sheets;
    // Constructed with the fixture, before SetUp loads sheets or gives the ship its colours, so
    // the test can see the starting values before the window is shown.
    CVClient::GuiWindowShopPaint paint{nullptr};
};

TEST_F(PaintShop, MarksTheShipsColoursAndFollowsTheHeldMouse)
{
    EXPECT_EQ(paint.hullColor, 3);
    // Showing the window sets both choices to 0, and the next draw fills them from the ship, 7 and
    // 12. A choice left from an earlier visit is lost this way.
    paint.setVisible(true);
    EXPECT_EQ(paint.hullColor, 0);
    EXPECT_EQ(paint.driveColor, 0);
    paint.draw(0.0f, 0, 0);
    const int X = paint.x;
    const int Y = paint.y;
    const auto white = selectionFrames(sf::Color::White);
    ASSERT_EQ(white.size(), 2u);
    // Colour numbers start at 3 and run down columns of six, 18 pixels apart. Hull colour 7 is
    // index 4: column 0, row 4, so y = 60 + 4 * 18 = 132. Drive colour 12 is index 9: column 1,
    // row 3, so x = 174 + 18 and y = 60 + 54.
    EXPECT_EQ(std::make_pair(white[0].x, white[0].y), std::make_pair(X + 22, Y + 132)) << "hull swatch 5";
    EXPECT_EQ(std::make_pair(white[1].x, white[1].y), std::make_pair(X + 192, Y + 114)) << "drive swatch 10";
    EXPECT_EQ(paint.hullColor, 7);

    // Holding the button while crossing three hull swatches of one column.
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(2));
    // Colours 3, 4 and 5 are the top three swatches of the first column. The button stays down
    // throughout, so the choice must follow the pointer without a new click.
    for (int n : {3, 4, 5}) {
        const CVClient::SwatchPoint at = CVClient::paintSwatchPoint(X, Y, 1, n);
        // The offset of 3 puts the pointer inside the swatch and not on its corner.
        auto mouse = mouseAt(at.x + 3, at.y + 3, 3, 1);
        paint.update(0.0f, &mouse, 0, 0);
        canvas.calls.clear();
        paint.draw(0.0f, 0, 0);
        EXPECT_EQ(paint.hullColor, n);
        EXPECT_EQ(selectionFrames(sf::Color(50, 220, 50)).size(), 1u) << "the hovered swatch blinks";
    }
    // Dragging over the hull swatches must leave the drive colour from the ship untouched.
    EXPECT_EQ(paint.driveColor, 12);
    paint.setVisible(false);
    EXPECT_EQ(paint.hullColor, 0);
}

TEST_F(PaintShop, SwatchNumbersAndPositions)
{
    paint.draw(0.0f, 0, 0);
    std::vector<std::string> numbers;
    for (const CanvasCall& call : calls("textCenteredIn"))
        numbers.push_back(call.text);
    // Two blocks of 30 swatches, hull first and then drive, make 60 numbers; index 29 is the last
    // one of the hull block.
    ASSERT_EQ(numbers.size(), 60u);
    EXPECT_EQ(numbers.front(), "1");
    EXPECT_EQ(numbers[29], "30");
    // Colour 32 is index 29, the last of its block: column 4, row 5, so the offsets are 4 * 18 =
    // 72 and 5 * 18 = 90.
    EXPECT_EQ(CVClient::paintSwatchPoint(0, 0, 2, 32), (CVClient::SwatchPoint{174 + 72, 60 + 90}));
    EXPECT_EQ(canvas.on(graphic_shield).size(), 60u);
}

// --- Locker --------------------------------------------------------------------------------

class LockerWindow : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        sheets = std::make_unique<testsupport::BareHudSheets>();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        locker = new CVClient::GuiWindowLocker(nullptr, root);
        widgetRegistry->add(locker, "locker_window");
        // The title starts with an empty text, so anything found in it later was written by the
        // locker's draw. It is registered by name and is also a child of the locker.
        title = new CVClient::GuiWidgetText(82, 10, "", sf::Color::White, locker);
        locker->addChild(title);
        widgetRegistry->add(title, "locker_title");
    }
    void TearDown() override
    {
        // The locker is deleted before the registry that knows it by name. The title is its child
        // and gets no delete of its own here.
        delete locker;
        delete widgetRegistry;
        widgetRegistry = nullptr;
        locker_page = 0;
        sheets.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<testsupport::BareHudSheets> sheets;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowLocker* locker = nullptr;
    CVClient::GuiWidgetText* title = nullptr;
};

TEST_F(LockerWindow, TitlesThePageOnlyWhenItChanges)
{
    EXPECT_EQ(locker->w, 318);
    EXPECT_EQ(locker->h, 230);
    EXPECT_TRUE(locker->center);
    // Page 0 must be titled on the first draw as well, so the locker's remembered page cannot
    // start out as 0.
    locker_page = 0;
    locker->draw(0.0f, 0, 0);
    EXPECT_EQ(title->text, "Storage locker page 1");
    // Half the window width less half the text width, each rounded down. It is worked out from the
    // new text, since the title's width changes with the page.
    const int centred = 318 / 2 - title->textWidth() / 2;
    EXPECT_EQ(title->x, centred);

    // A marker text shows whether draw writes the title: had it been set again, the marker would
    // be gone.
    title->text = "touched";
    locker->draw(0.0f, 0, 0);
    EXPECT_EQ(title->text, "touched") << "an unchanged page keeps its title";

    locker_page = 19;
    locker->draw(0.0f, 0, 0);
    EXPECT_EQ(title->text, "Storage locker page 20");
    locker_page = 0;
    locker->draw(0.0f, 0, 0);
    EXPECT_EQ(title->text, "Storage locker page 1");
}

} // namespace
