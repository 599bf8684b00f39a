// The item tooltip's rows and placement, the fabrication panel's kinds and
// chance colour, and the enchant panel's titles and changed values.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_enchant.h"
#include "client/legacyui/gui_window_fabricate.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "legacy_widget_support.h"
#include "support/graphics/hud_sheets.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a type 20 record with its details loaded. The pairs are attribute type and value and go
// into num1 to num8 in order; the location goes into num9. Pairs not given keep the record's
// default values.
ItemStructure systemItem(std::vector<std::pair<int, int>> pairs, int location)
{
    ItemStructure item;
    item.type = 20;
    item.detail = 0;
    item.num9 = location;
    // The table points into the local record, so the pairs must be written before the function
    // returns.
    std::int32_t* fields[4][2] = {
        {&item.num1, &item.num2}, {&item.num3, &item.num4}, {&item.num5, &item.num6}, {&item.num7, &item.num8}};
    // A record has room for four pairs; further ones are ignored.
    for (std::size_t i = 0; i < pairs.size() && i < 4; ++i) {
        *fields[i][0] = pairs[i].first;
        *fields[i][1] = pairs[i].second;
    }
    return item;
}

// Builds a weapon of class 2, which the panels call "Bolt", with its details loaded. Damage is in
// num4 and delay in num9.
ItemStructure weaponItem(int damage, int delay)
{
    ItemStructure item;
    item.type = 1;
    item.detail = 0;
    item.num1 = 2;
    item.num4 = damage;
    item.num9 = delay;
    return item;
}

// In the tooltip this marks a value that falls against the equipped item.
const sf::Color lossColour(200, 20, 60);
// Marks a gain, or no difference, in the tooltip. The enchant panel uses the same colour for rows
// the stone leaves unchanged.
const sf::Color gainColour(50, 220, 50);
// In the enchant panel this marks a changed value, whether it went up or down.
const sf::Color redColour(250, 64, 64);

// Sets up a small widget tree by hand instead of the whole HUD: a root, the global registry, a
// window manager and the tooltip. Tests add the slot rows they need with row(); without one there
// is nothing equipped to compare with.
class ItemTooltip : public legacytest::WidgetTest {
protected:
    // The registry has to exist before the manager can be stored in it, and the manager before the
    // tooltip that is built on it. The ship table, the skills and the screen size are globals, so
    // they get known values here.
    void SetUp() override
    {
        WidgetTest::SetUp();
        sheets = std::make_unique<testsupport::BareHudSheets>();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        tooltip = new CVClient::GuiWindowItemTooltip(manager);
        widgetRegistry->add(tooltip, "item_tp");
        reset_ship_table_for_testing();
        // The player's level is not below the items' (no scaling).
        skills[46] = 200;
        // Placement is limited by the screen size, so the tests need a fixed one; the former size
        // is kept for TearDown.
        savedWidth = GameScreen::screenWidth;
        savedHeight = GameScreen::screenHeight;
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
    }
    // The registry is deleted while the sheets still exist, and the global pointer is cleared so
    // that no later test sees a dead registry. Resetting the ship table also drops the pointer to
    // a hull that lived on a test's stack.
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        reset_ship_table_for_testing();
        skills.fill(0);
        GameScreen::screenWidth = savedWidth;
        GameScreen::screenHeight = savedHeight;
        sheets.reset();
        WidgetTest::TearDown();
    }
    // Creates a slot row and registers it under the given name. The tooltip is not told about the
    // row by the test, so name and kind must match those of the HUD.
    CVClient::GuiWidgetItemSlotCollection* row(const char* name, int kind)
    {
        auto* slots = new CVClient::GuiWidgetItemSlotCollection(graphic_slot, graphic_object, 0, 0, 3, 1, kind, 18, 0);
        root->addChild(slots);
        widgetRegistry->add(slots, name);
        return slots;
    }

    std::unique_ptr<testsupport::BareHudSheets> sheets;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    CVClient::GuiWindowItemTooltip* tooltip = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

// Checks the difference per attribute, the order of the rows and the special cases of the
// comparison.
TEST_F(ItemTooltip, SystemEffectsCompareAgainstTheEquippedSystem)
{
    const ItemStructure hovered = systemItem({{1, 10}, {9, 5}}, 5);
    const ItemStructure equipped = systemItem({{1, 14}, {4, 3}}, 5);
    // Attribute 1 is on both items: 10 - 14 gives -4. Attribute 9 is just on the hovered item and
    // counts in full as a gain. Attribute 4 is just on the equipped one and follows as a loss of
    // 3. The rows stand 10 apart.
    const auto rows = CVClient::systemEffects(hovered, &equipped);
    EXPECT_EQ(rows, (std::vector<CVClient::TooltipEffect>{{"Shields:", "-4", lossColour, 85},
                                                           {"Hull:", "+ 5", gainColour, 95},
                                                           {"Sensors:", "-3", lossColour, 105}}));

    // A pair of type 0 yields no row, while equal values still yield "+ 0". For an attribute that
    // the equipped item has twice, 10 is compared with the last value, 7, giving "+ 3"; the first
    // value, 4, must not reappear as a loss.
    struct Case {
        const char* what;
        ItemStructure item;
        ItemStructure other;
        // Tells a missing equipped item, passed as null, from an equipped item without attributes.
        bool equippedThere;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases = {
        {"nothing equipped", systemItem({{1, 10}, {0, 0}, {9, 5}}, 5), {}, false, {"+ 10", "+ 5"}},
        {"type twice on the equipped: the last counts, both matched", systemItem({{1, 10}}, 5),
         systemItem({{1, 4}, {1, 7}}, 5), true, {"+ 3"}},
        {"equal values", systemItem({{3, 8}}, 1), systemItem({{3, 8}}, 1), true, {"+ 0"}},
        {"no attributes at all", systemItem({}, 5), systemItem({}, 5), true, {}},
        {"location outside the table", systemItem({{1, 10}}, 9), {}, false, {"+ 10"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> values;
        for (const auto& row : CVClient::systemEffects(c.item, c.equippedThere ? &c.other : nullptr))
            values.push_back(row.value);
        EXPECT_EQ(values, c.values) << c.what;
    }

    // A player far below the items' level uses every value as 1 at least.
    skills[46] = 0;
    // Both shield values shrink to 1 here, so their difference is 0. Without an equipped item the
    // hull bonus of 5 also counts as 1 and not as 0.
    EXPECT_EQ(CVClient::systemEffects(hovered, &equipped)[0].value, "+ 0");
    EXPECT_EQ(CVClient::systemEffects(hovered, nullptr)[1].value, "+ 1");
}

// The hovered item has location 5, so it is compared with what lies in slot 5 of the system row.
// The expected effects are those of the direct systemEffects() call.
TEST_F(ItemTooltip, ShowsTheHoveredSystemAgainstTheHudSlot)
{
    auto* sysRow = row("sys_row_1", CVClient::SLOTS_SYS_ROW_1);
    ItemStructure equipped = systemItem({{1, 14}, {4, 3}}, 5);
    sysRow->setItem(5, &equipped);
    ItemStructure hovered = systemItem({{1, 10}, {9, 5}}, 5);
    hovered.name = "Field Grid";
    // The tooltip keeps reading this record after the call, as the change to num2 below shows, so
    // the record has to live as long as it is shown.
    tooltip->showItem(&hovered);
    ASSERT_EQ(tooltip->effectRows.size(), 3u);
    EXPECT_EQ(tooltip->h, 125);
    EXPECT_EQ(tooltip->w, 153);
    EXPECT_EQ(tooltip->nameText->text, "Field Grid");
    EXPECT_EQ(tooltip->effectRows[0]->valueCache, "-4");
    EXPECT_EQ(tooltip->effectRows[1]->valueColor, gainColour);
    EXPECT_TRUE(manager->isOpen(tooltip->getWindowId()));
    ASSERT_EQ(tooltip->statsRows.size(), 2u);
    // Changed after the rows were built and without another showItem(). The new number must appear
    // in the next draw; attribute values are drawn with a leading space, hence " 12".
    hovered.num2 = 12;
    tooltip->draw(0.0f, 0, 0);
    bool liveValue = false;
    for (const CanvasCall& call : calls("text"))
        liveValue = liveValue || call.text == " 12";
    EXPECT_TRUE(liveValue) << "the stats rows read the item's values as they are";
}

// A weapon is compared with each weapon slot of the player's hull, not with a single equipped
// item.
TEST_F(ItemTooltip, WeaponDpsAgainstEachHullSlot)
{
    ItemStructure hull;
    hull.type = 14;
    // Two weapon slots, so two effect rows are expected.
    hull.num1 = 2;
    ships[playerSlot].hull_item = &hull;
    auto* weapons = row("weap_slots", CVClient::SLOTS_WEAP);
    // This weapon does 30 * 10 / 20 = 15.00 per second. The hovered one does 25.00, so slot 2
    // gains 10.00, while the empty slot 1 gains the full 25.00.
    ItemStructure slow = weaponItem(30, 20);
    weapons->setItem(2, &slow);
    ItemStructure gun = weaponItem(50, 20);
    tooltip->showItem(&gun);
    EXPECT_EQ(tooltip->h, 135);
    ASSERT_EQ(tooltip->statsRows.size(), 3u);
    EXPECT_EQ(tooltip->statsRows[2]->fixedLabel, "DPS:");
    EXPECT_EQ(tooltip->statsRows[2]->valueCache, "25.00");
    ASSERT_EQ(tooltip->effectRows.size(), 2u);
    EXPECT_EQ(tooltip->effectRows[0]->fixedLabel, "Slot 1 DPS: ");
    EXPECT_EQ(tooltip->effectRows[0]->valueCache, "25.00");
    EXPECT_EQ(tooltip->effectRows[0]->valueColor, gainColour);
    EXPECT_EQ(tooltip->effectRows[1]->valueCache, "10.00");
    EXPECT_EQ(tooltip->effectRows[0]->valueOffset, 90);

    // With a delay of 0 the tooltip shows "-" whatever the damage is. The editor's function that
    // takes two numbers answers "1.00" for damage with no delay, so the two are not
    // interchangeable.
    const ItemStructure idle = weaponItem(50, 0);
    EXPECT_EQ(CVClient::weaponDpsText(&idle), "-");
    // Negative damage gives -5 * 10 / 10 = -5.00. Against an empty slot, passed as null, this is a
    // loss.
    const ItemStructure negative = weaponItem(-5, 10);
    const auto rows = CVClient::weaponEffects(negative, {nullptr});
    EXPECT_EQ(rows[0].value, "-5.00");
    EXPECT_EQ(rows[0].colour, lossColour);
}

// Weapon rows hold texts made in showItem(), unlike the attribute rows of a system. 50 damage with
// a delay of 20 gives the 25.00 shown.
TEST_F(ItemTooltip, WeaponStatsAreTheTextsOfWhenTheItemWasShown)
{
    ItemStructure gun = weaponItem(50, 20);
    tooltip->showItem(&gun);
    ASSERT_EQ(tooltip->statsRows.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Damage:", "50"}, {"Delay:", "20"}, {"DPS:", "25.00"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tooltip->statsRows[i]->fixedLabel, expected[i].first);
        EXPECT_EQ(tooltip->statsRows[i]->valueCache, expected[i].second);
    }

    // Only attribute rows follow the record; damage and delay stay as built.
    gun.num4 = 60;
    gun.num9 = 30;
    tooltip->draw(0.0f, 0, 0);
    std::vector<std::string> drawn;
    for (const CanvasCall& call : calls("text"))
        drawn.push_back(call.text);
    for (const char* shown : {"50", "20", "25.00"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), shown), drawn.end()) << shown;
    // The forms with a leading space are how a row that reads the record would draw. Searching for
    // " 50" and " 20" as well proves that the old values do not come from such a row.
    for (const char* changed : {"60", " 60", "30", " 30", " 50", " 20"})
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), changed), drawn.end()) << changed;
}

// Covers the limits of the placement, then the area in which the mouse keeps the tooltip open.
TEST_F(ItemTooltip, StandsBesideTheSlotAndClosesWhenTheMouseLeaves)
{
    tooltip->placeAt(1000, 300, 34);
    // The left edge goes no further than 1024 - 175 = 849, so a slot at 1000 has the tooltip moved
    // to its left. The height of 300 fits and stays.
    EXPECT_EQ(tooltip->x, 849);
    EXPECT_EQ(tooltip->y, 300);
    tooltip->placeAt(-100, -100, 34);
    EXPECT_EQ(tooltip->x, 0);
    EXPECT_EQ(tooltip->y, 0);
    tooltip->placeAt(5000, 5000, 34);
    EXPECT_EQ(tooltip->x, 1024 - 175);
    EXPECT_EQ(tooltip->y, 768 - 150);

    ItemStructure gun = weaponItem(50, 20);
    tooltip->showItem(&gun);
    tooltip->placeAt(100, 100, 34);
    // A slot at 100 with size 34 covers 100 to 133. The point 133 is still inside, 134 is the
    // first one outside.
    auto inside = mouseAt(133, 133);
    tooltip->update(0.0f, &inside, 0, 0);
    EXPECT_TRUE(tooltip->isShowing(&gun));
    auto outside = mouseAt(134, 120);
    tooltip->update(0.0f, &outside, 0, 0);
    EXPECT_FALSE(tooltip->isShowing(&gun));
    EXPECT_TRUE(tooltip->statsRows.empty());
    // The tooltip drops its item and rows in its own update; the manager gets an update as well
    // before the window must count as closed.
    CVClient::GuiMouseState still;
    manager->update(0.0f, &still, 0, 0);
    EXPECT_FALSE(manager->isOpen(tooltip->getWindowId()));
}

// --- Fabrication panel ---------------------------------------------------------------------

class FabricationPanel : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        sheets = std::make_unique<testsupport::BareHudSheets>();
    }
    void TearDown() override
    {
        skills.fill(0);
        sheets.reset();
        // The records find_item added to the item list.
        free_records(item_list);
        WidgetTest::TearDown();
    }
    std::unique_ptr<testsupport::BareHudSheets> sheets;
};

// Up to 50 green rises at full red, above 50 red falls at full green. For 25, green is 25 * 255 /
// 50 = 127.5, cut to 127; 75 mirrors this in red. A chance of 1000 gives the same colour as a full
// chance.
TEST_F(FabricationPanel, ChanceColoursRunFromRedToGreen)
{
    EXPECT_EQ(CVClient::fabricationChanceColour(75), sf::Color(127, 255, 0));
    EXPECT_EQ(CVClient::fabricationChanceColour(25), sf::Color(255, 127, 0));
    EXPECT_EQ(CVClient::fabricationChanceColour(50), sf::Color(255, 255, 0));
    EXPECT_EQ(CVClient::fabricationChanceColour(0), sf::Color(255, 0, 0));
    EXPECT_EQ(CVClient::fabricationChanceColour(1000), sf::Color(0, 255, 0));
}

// The panel has eight fixed row positions. A kind fills those it needs and leaves the others
// blank, so the expected lists contain empty pairs in the middle too.
TEST_F(FabricationPanel, RowsFollowTheItemsKind)
{
    ItemStructure hull;
    hull.type = 14;
    hull.num1 = 3;
    // The record's numbers are converted for display: the mass is shown as it is, the cargo of 160
    // is divided by 16 to give 10 kt. For the drive below, thrust 12 becomes 120.
    hull.num4 = 120;
    hull.num5 = 160;
    hull.num8 = 900;
    ItemStructure drive;
    drive.type = 5;
    drive.num1 = 12;
    drive.num2 = 40;
    ItemStructure weapon = weaponItem(100, 40);
    weapon.num7 = 14;
    weapon.num8 = 3;
    weapon.num3 = 1;
    // This sets the colour of the level row, not its text. The row reads 199, the level of 100
    // damage at delay 40, yet it already turns to the gain colour for a player level of 50.
    weapon.complexity = 50;
    // The empty second pair keeps its place: row 1 stays blank and the hull bonus remains in row
    // 2. Location 6 supplies the kind text.
    ItemStructure system = systemItem({{1, 10}, {0, 0}, {9, 5}}, 6);
    system.bioex = 1;
    ItemStructure stat;
    stat.type = 31;
    stat.num1 = 4;
    stat.num2 = 7;
    stat.num3 = 2;
    ItemStructure undiscovered;
    undiscovered.type = 26;
    struct Case {
        const char* what;
        const ItemStructure* item;
        std::string kind;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    const std::vector<Case> cases = {
        {"hull", &hull, "Ship Hull Type",
         {{"Mass:", "120 kt"}, {"Max Cargo:", "10 kt"}, {"Hull Str:", "900"}, {"Weapons:", "3"}, {}, {}, {}, {}}},
        {"drive", &drive, "Ship Drive System", {{"Thrust:", "120"}, {"Power:", "40"}, {}, {}, {}, {}, {}, {}}},
        {"weapon", &weapon, "Ship Weapon",
         {{"Type:", "Bolt"}, {"Damage:", "100"}, {"Delay:", "40"}, {"Beam", "+3"}, {"Effect:", "Unknown"}, {},
          {"Level:", "199"}, {}}},
        {"system", &system, "Sensors",
         {{"Shields:", "10"}, {}, {"Hull:", "5"}, {}, {}, {"Bio-Sock:", "Empty"}, {}, {}}},
        {"system attribute", &stat, "System Attribute",
         {{"Sensors:", "+7"}, {}, {}, {}, {}, {"Location", "Plate"}, {}, {}}},
        {"undiscovered", &undiscovered, "Undiscovered Item", {{}, {}, {}, {}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        const CVClient::FabricationText text = CVClient::fabricationText(*c.item, 10);
        EXPECT_EQ(text.kind, c.kind) << c.what;
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(text.rows[k].label, c.rows[k].first) << c.what << " row " << k;
            EXPECT_EQ(text.rows[k].value, c.rows[k].second) << c.what << " row " << k;
        }
    }
    EXPECT_EQ(CVClient::fabricationText(weapon, 10).rows[6].colour, sf::Color(200, 0, 40)) << "above the player";
    EXPECT_EQ(CVClient::fabricationText(weapon, 50).rows[6].colour, gainColour);
    EXPECT_EQ(CVClient::fabricationText(weapon, 10).rows[3].colour, sf::Color(220, 220, 110));
}

// Follows the panel through its states: waiting for details, built for a hull without a picture,
// built for an item with a picture, and cleared.
TEST_F(FabricationPanel, WaitsForDetailsAndDrawsNoPictureOfAHull)
{
    // The new record is not marked as loaded, since detail is not yet 0. The first draw must
    // therefore leave the panel unbuilt, even though type and name are already filled in.
    ItemStructure* hull = find_item(88101);
    hull->type = 14;
    hull->name = "Frigate";
    hull->num4 = 50;
    CVClient::GuiWidgetContainer parent(0, 0);
    auto* panel = new CVClient::GuiWindowFabricate(150, 5, &parent);
    parent.addChild(panel);
    panel->itemId = 88101;
    panel->chance.value = 75;
    parent.draw(0.0f, 0, 0);
    EXPECT_EQ(panel->builtItemId, 0) << "details still loading";
    EXPECT_TRUE(panel->nameText.empty());
    // Nothing tells the panel about this change. It looks again in the next draw and builds its
    // texts then.
    hull->detail = 0;
    canvas.calls.clear();
    parent.draw(0.0f, 0, 0);
    EXPECT_EQ(panel->builtItemId, 88101);
    EXPECT_EQ(panel->nameText, "Frigate");
    EXPECT_EQ(panel->idText, "[88101]");
    EXPECT_EQ(panel->rowLabels[0], "Mass:");
    EXPECT_EQ(panel->chance.color, sf::Color(127, 255, 0));
    parent.draw(0.0f, 0, 0);
    EXPECT_TRUE(canvas.on(graphic_object).empty()) << "a hull shows no picture";

    ItemStructure* ore = find_item(88102);
    ore->type = 18;
    ore->detail = 0;
    ore->image_num = 4;
    panel->itemId = 88102;
    parent.draw(0.0f, 0, 0);
    const auto pictures = canvas.on(graphic_object);
    // The recorder has not been cleared since the hull was drawn, so exactly one picture also
    // confirms that the hull added none.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].x, 150);
    // The panel stands at 150, 5, so the picture is drawn 17 below its top edge.
    EXPECT_EQ(pictures[0].y, 22);
    panel->clear();
    EXPECT_EQ(panel->chance.value, 75) << "clear keeps the chance";
    EXPECT_EQ(panel->itemId, 0);
    EXPECT_TRUE(panel->kindText.empty());
}

// --- Enchant panel -------------------------------------------------------------------------

ItemStructure stoneOf(int enchantment, int amount)
{
    // A stone is a type 24 record with the enchantment in num1 and its signed amount in num2.
    ItemStructure stone;
    stone.type = 24;
    stone.num1 = enchantment;
    stone.num2 = amount;
    return stone;
}

// Stands between a row's label and the amount of the change, so a changed row is one text whose
// spaces have to match exactly.
const std::string gap(17, ' ');

// Checks titles and rows for stones on a weapon. The calls share one weapon, and each result
// starts from its own values, so enchantText() must leave the record as it is.
TEST(EnchantPanel, WeaponTitlesAndChangedValues)
{
    ItemStructure weapon = weaponItem(50, 10);
    weapon.name = "Ion Cannon";
    const CVClient::EnchantText damage = CVClient::enchantText(weapon, stoneOf(1, 20));
    EXPECT_EQ(damage.title, "Amplified Ion Cannon");
    EXPECT_EQ(damage.kind, "Ship Weapon");
    // A positive amount is a percentage: 50 plus 20% is 60.
    EXPECT_EQ(damage.rows[1], (CVClient::PanelRow{"Damage:" + gap + "+20%", "60", redColour}));
    EXPECT_EQ(damage.rows[2], (CVClient::PanelRow{"Delay:", "10", gainColour}));

    // For the delay the sign is turned round: an amount of -3 makes 10 into 13 and is shown as +3.
    // The damage is not touched.
    const CVClient::EnchantText eroded = CVClient::enchantText(weapon, stoneOf(2, -3));
    EXPECT_EQ(eroded.title, "Eroded Ion Cannon");
    EXPECT_EQ(eroded.rows[2], (CVClient::PanelRow{"Delay:" + gap + "+3", "13", redColour}));
    EXPECT_EQ(eroded.rows[1].value, "50");

    // A negative amount is taken off as it is: 50 - 5 = 45. As a percentage it would have been
    // 47.5.
    EXPECT_EQ(CVClient::enchantText(weapon, stoneOf(1, -5)).rows[1],
              (CVClient::PanelRow{"Damage:" + gap + "-5", "45", redColour}));
    // An amount of 0 takes the title for a lowered value, not the one for a raised value.
    EXPECT_EQ(CVClient::enchantTitle(weapon, stoneOf(1, 0)), "Deminisehd Ion Cannon");
    const CVClient::EnchantText dire = CVClient::enchantText(weapon, stoneOf(17, 1));
    EXPECT_EQ(dire.rows[4], (CVClient::PanelRow{"Effect:", "Unknown", redColour}));
    // A name this long is replaced in the title by a short word for the weapon class. If the class
    // has no such word, the title is the plain name without a prefix.
    weapon.name = std::string(20, 'w');
    EXPECT_EQ(CVClient::enchantTitle(weapon, stoneOf(18, 1)), "Imbued Bolt");
    weapon.num1 = 9;
    EXPECT_EQ(CVClient::enchantTitle(weapon, stoneOf(18, 1)), weapon.name) << "no short word for the class";
}

// A stone for a system looks for its attribute among the four pairs. If found, the amount is
// added; if not, it goes into a free pair; with neither, the attributes stay as they are.
TEST(EnchantPanel, SystemsRaiseTheirAttributeOrTakeItInTheFreePair)
{
    ItemStructure system = systemItem({{1, 5}, {9, 8}}, 6);
    system.name = "Grid";
    // Attribute 3 is not on the item, so it takes the third pair with the value 4. The fourth pair
    // stays free and its row is not shown.
    const CVClient::EnchantText armor = CVClient::enchantText(system, stoneOf(4, 4));
    EXPECT_EQ(armor.title, "Armored Grid");
    EXPECT_EQ(armor.rows[0], (CVClient::PanelRow{"Shields:", "5", gainColour}));
    EXPECT_EQ(armor.rows[1], (CVClient::PanelRow{"Hull:", "8", gainColour}));
    EXPECT_EQ(armor.rows[2], (CVClient::PanelRow{"Ship Armor:", "4", redColour}));
    EXPECT_FALSE(armor.shown[3]);
    EXPECT_EQ(armor.rows[5], (CVClient::PanelRow{"Location:", "Sensors", gainColour}));
    // Attribute 1 is present, so 5 + 4 = 9 replaces the value and no further row appears. That row
    // 2 is hidden again shows that the call before did not write into the record.
    const CVClient::EnchantText shields = CVClient::enchantText(system, stoneOf(3, 4));
    EXPECT_EQ(shields.rows[0], (CVClient::PanelRow{"Shields:", "9", redColour}));
    EXPECT_FALSE(shields.shown[2]);

    // Four used pairs that do not match the stone leave no place for its attribute. The title is
    // still made, with a short word for the location in place of the long name.
    ItemStructure full = systemItem({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 6);
    full.name = std::string(20, 's');
    full.num10 = 3;
    full.num11 = 1;
    EXPECT_EQ(CVClient::enchantTitle(full, stoneOf(13, 2)), "Regenerating Sensor");
    const CVClient::EnchantText noRoom = CVClient::enchantText(full, stoneOf(13, 2));
    EXPECT_FALSE(noRoom.shown[4]) << "a skill bonus of 1 shows no row";
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(noRoom.rows[k].colour, gainColour) << "no free pair";
    // Raising the bonus from 1 to 2 is enough to make the skill row appear.
    full.num11 = 2;
    EXPECT_EQ(CVClient::enchantText(full, stoneOf(13, 2)).rows[4], (CVClient::PanelRow{"Navigation", "+2",
                                                                                      sf::Color(220, 220, 110)}));
}

// Draws the panel inside a container at 10, 20 and checks its texts, the picture and when it
// rebuilds.
TEST(EnchantPanel, BuildsOncePerItemAndDrawsTheTintedPicture)
{
    testsupport::BareHudSheets sheets;
    testsupport::CanvasRecorder canvas;
    // Records of the item list keep their list link: only their values change.
    ItemStructure* item = find_item(88201);
    item->type = 1;
    item->num1 = 2;
    item->num4 = 50;
    item->num9 = 10;
    item->detail = 0;
    item->name = "Laser";
    item->image_num = 3;
    ItemStructure* stone = find_item(88202);
    stone->type = 24;
    stone->num1 = 1;
    stone->num2 = 20;
    stone->detail = 0;
    CVClient::GuiWidgetContainer screen(10, 20);
    auto* panel = new CVClient::GuiWindowEnchant(&screen);
    screen.addChild(panel);
    panel->itemId = 88201;
    panel->stoneId = 88202;
    screen.draw(0.0f, 0, 0);
    EXPECT_EQ(panel->titleText, "Amplified Laser");
    EXPECT_EQ(panel->rowValues[1], "60");
    const auto pictures = canvas.on(graphic_object);
    ASSERT_EQ(pictures.size(), 1u);
    // The container's position is part of the result: 10 + 150 across and 20 + 22 down.
    EXPECT_EQ(pictures[0].x, 160);
    EXPECT_EQ(pictures[0].y, 42);
    EXPECT_EQ(pictures[0].colour, sf::Color(255, 0, 255));
    // The stone's record changes, but both ids stay the same, so the texts of the first build
    // remain. A different stone id does cause a rebuild, as the next test shows.
    stone->num1 = 2;
    screen.draw(0.0f, 0, 0);
    EXPECT_EQ(panel->titleText, "Amplified Laser") << "only a new item id rebuilds the rows";
    panel->clear();
    EXPECT_EQ(panel->stoneId, 0);
    EXPECT_TRUE(panel->titleText.empty());
    free_records(item_list);
}

// The server's enchant answer naming another stone for the same item: the
// preview follows the stone now in the slot.
TEST(EnchantPanel, AnotherStoneForTheSameItemRebuildsThePreview)
{
    namespace wire = testsupport::wire;
    testsupport::BareHudSheets sheets;
    ItemStructure* item = find_item(88301);
    item->type = 1;
    item->num1 = 2;
    item->num4 = 50;
    item->num9 = 10;
    item->detail = 0;
    item->name = "Laser";
    ItemStructure* amplify = find_item(88302);
    amplify->type = 24;
    amplify->num1 = 1;
    amplify->num2 = 20;
    amplify->detail = 0;
    ItemStructure* erode = find_item(88303);
    erode->type = 24;
    erode->num1 = 2;
    erode->num2 = -3;
    erode->detail = 0;
    // The panel must be in the global registry, because the segment below reaches it without a
    // pointer from the test.
    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    widgetRegistry = new GuiWidgetRegistry(root);
    auto* panel = new CVClient::GuiWindowEnchant(root);
    root->addChild(panel);
    widgetRegistry->add(panel, "enchant_panel");

    // The segment carries two 32-bit ids, first the item and then the stone.
    testsupport::dispatchSegment(54, wire::u32(88301) + wire::u32(88302));
    root->draw(0.0f, 0, 0);
    EXPECT_EQ(panel->titleText, "Amplified Laser");
    // The item id is the same as before and just the stone differs, so comparing the item id alone
    // would keep the old title.
    testsupport::dispatchSegment(54, wire::u32(88301) + wire::u32(88303));
    root->draw(0.0f, 0, 0);
    EXPECT_EQ(panel->titleText, "Eroded Laser");
    // The eroding stone's -3 makes the delay 10 + 3 = 13.
    EXPECT_EQ(panel->rowValues[2], "13");

    // There is no fixture here to clean up, so the test itself removes the registry and clears the
    // global pointer before it frees the item records.
    delete widgetRegistry;
    widgetRegistry = nullptr;
    free_records(item_list);
}

} // namespace
