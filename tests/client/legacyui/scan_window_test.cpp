// The scan panel: which page it shows, the eased gauges, the status line,
// the item rows by type and the planet rows.

#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_window_scan.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "legacy_widget_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiWindowScan;

// Fixture with a scan panel, a player ship and a target in slot 4 under gid 300. Tests set the
// globals that say what the player looks at and call frame, since a draw is what picks the page
// and moves the gauges. Hull and crew start at their maximum, so both gauges aim at 100 percent.
class ScanWindow : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        reset_ship_table_for_testing();
        // The pages are the panel's children, numbered 0 to 4, so all five must exist before the
        // first draw.
        for (int i = 0; i < 5; ++i)
            scan.addChild(new CVClient::GuiWidgetContainer(102, 38));
        ships[playerSlot].gid = 1;
        ships[playerSlot].x = 100;
        ships[4].gid = 300;
        ships[4].name = "Vega";
        ships[4].max_hull = 100;
        ships[4].hull = 100;
        ships[4].max_crew = 100;
        ships[4].crew = 100;
        ships[4].level = 12;
        hullItem.name = "Corvette";
        ships[4].hull_item = &hullItem;
    }
    void TearDown() override
    {
        // Tests point these globals at items, piles and planets on their own stack. They are
        // cleared here so that the next test does not follow a pointer to a dead object.
        target_id = 0;
        hoveredItem = nullptr;
        hovered_pile = nullptr;
        selected_planet = nullptr;
        selectedContainer = 0;
        selectedPosition = 0;
        options_menu = 0;
        cargo_slots.fill(nullptr);
        // Slot 4 points at the fixture's hullItem, so the table is reset while that member still
        // exists.
        reset_ship_table_for_testing();
        WidgetTest::TearDown();
    }
    void frame() { scan.draw(0.0f, 0, 0); }

    GuiWindowScan scan;
    ItemStructure hullItem;
};

TEST_F(ScanWindow, PagesFollowWhatThePlayerLooksAt)
{
    ItemStructure ore;
    ore.id = 5;
    ore.type = 18;
    ore.name = "Iron";
    Planet planet;
    planet.kind = 1;
    Pile pile;
    pile.item = &ore;
    pile.quantity = 3;
    struct Case {
        const char* what;
        ItemStructure* hovered;
        std::int32_t target;
        Pile* pile;
        std::int32_t container;
        Planet* planet;
        std::int32_t options;
        int page;
    };
    // The rows go down in rank: hovered item, target, pile, cargo slot, planet, nothing. All but
    // the last keep the planet selected, and the first two also set something of lower rank, so a
    // wrong order would pick another page. The options flag only turns page 2 into page 3.
    for (const Case& c : {Case{"hovered item over a target", &ore, 300, nullptr, 0, &planet, 0, 1},
                          Case{"target", nullptr, 300, &pile, 0, &planet, 0, 0},
                          Case{"pile", nullptr, 0, &pile, 0, &planet, 0, 1},
                          Case{"cargo slot", nullptr, 0, nullptr, 3, &planet, 0, 1},
                          Case{"planet", nullptr, 0, nullptr, 0, &planet, 0, 2},
                          Case{"planet options", nullptr, 0, nullptr, 0, &planet, 1, 3},
                          Case{"nothing", nullptr, 0, nullptr, 0, nullptr, 0, 4}}) {
        hoveredItem = c.hovered;
        target_id = c.target;
        hovered_pile = c.pile;
        selectedContainer = c.container;
        selectedPosition = 2;
        // The slot is filled in every case, so selectedContainer alone decides whether it counts.
        cargo_slots[2] = &ore;
        selected_planet = c.planet;
        options_menu = c.options;
        frame();
        EXPECT_EQ(scan.currentPage, c.page) << c.what;
        EXPECT_EQ(scan.buffs->visible, c.page == 0) << c.what;
    }
    // A selected slot without an item, and one past its container.
    for (const std::int32_t position : {5, 40}) {
        // The last case left hover, target, pile and planet empty, so page 4 is what remains when
        // the slot gives no item.
        selectedContainer = 4;
        selectedPosition = position;
        frame();
        EXPECT_EQ(scan.currentPage, 4) << position;
    }
}

TEST_F(ScanWindow, GaugesEaseTowardTheShipAndRestartForANewScan)
{
    target_id = 300;
    int frames = 0;
    // The limit of 200 frames turns a gauge that never arrives into a failed count instead of an
    // endless loop.
    while (scan.hull < 100.0f && frames < 200) {
        frame();
        ++frames;
    }
    // Rising from 0 to 100 in 25 frames is 4 points a frame on average. Falling is slower: the 50
    // points below take 50 frames.
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(scan.shipName, "Vega");
    EXPECT_EQ(scan.shipType, "Corvette");
    EXPECT_EQ(scan.shipStatus, " H 100.0  L12 C 100.0");

    ships[4].hull = 50;
    frames = 0;
    while (scan.hull > 50.0f && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(scan.shipStatus, " H 50.0  L12 C 100.0");

    // Clearing the target and scanning the same ship again starts from 0.
    target_id = 0;
    // The panel learns of the cleared target only through a draw. Without this frame it would see
    // gid 300 before and after, and the gauge would go on from 50.
    frame();
    target_id = 300;
    frame();
    EXPECT_LT(scan.hull, 10.0f);
}

TEST_F(ScanWindow, StatusTextsAndPopulations)
{
    EXPECT_EQ(CVClient::scanStatusText(100, 100, 12, 0, 100, 100), " H 100.0  L12 C 100.0");
    // The arguments are hull and its maximum, level, the PvP number, then crew and its maximum, so
    // crew 50 of 200 reads 25.0. The PvP part is left out when its number is 0, and a maximum of 0
    // reads 0.0 instead of dividing by it.
    EXPECT_EQ(CVClient::scanStatusText(0, 100, 3, 2, 50, 200), " H 0.0  L3 PvP 2 C 25.0");
    EXPECT_EQ(CVClient::scanStatusText(10, 0, 1, 0, 0, 0), " H 0.0  L1 C 0.0");
    struct Case {
        std::int32_t population;
        const char* text;
        const char* kind;
    };
    // A population counts in units of 10,000: 99 is 990,000 and 205 is 2,050,000, shown as
    // 2.05Mil. The class goes by the same raw number.
    for (const Case& c : {Case{205, "2.05Mil", "Countries"}, Case{99, "990,000", "Cities"},
                          Case{1, "10,000", "Outpost"}, Case{4, "40,000", "Small Colony"},
                          Case{9, "90,000", "Large Colony"}, Case{5000, "50.00Mil", "Unity"}}) {
        EXPECT_EQ(CVClient::scanPopulationText(c.population), c.text);
        EXPECT_EQ(CVClient::scanPopulationClass(c.population), c.kind);
    }
}

TEST_F(ScanWindow, ItemRowsByType)
{
    struct Case {
        const char* what;
        ItemStructure item;
        std::string kind;
        std::vector<std::pair<std::string, std::string>> rows; // rows 0.. in order, "" for an empty one
    };
    ItemStructure weapon;
    weapon.type = 1;
    weapon.num1 = 2;
    weapon.num4 = 30;
    // The weapon's DPS is ten times the damage over the delay: 30 * 10 / 15 = 20.00.
    weapon.num9 = 15;
    weapon.complexity = 1;
    ItemStructure instant = weapon;
    // A delay of 0 cannot be divided by, so the DPS row shows a dash.
    instant.num9 = 0;
    ItemStructure hull;
    hull.type = 14;
    hull.num1 = 3;
    hull.num4 = 120;
    hull.num5 = 50;
    hull.num8 = 900;
    // Only the type is set here, and all the rows stay empty.
    ItemStructure attribute;
    attribute.type = 31;
    ItemStructure relic;
    relic.type = 40;
    relic.num1 = 2;
    relic.num2 = 4;
    ItemStructure enchant;
    enchant.type = 24;
    enchant.num1 = 2;
    enchant.num2 = 5;
    // The older windows' short names: weapon classes, attributes, slot
    // locations.
    ItemStructure system;
    system.type = 20;
    system.num1 = 3;
    system.num2 = 12;
    system.num9 = 1;
    ItemStructure stat;
    stat.type = 31;
    stat.num1 = 7;
    // The bonus "+5" comes from num2. The location goes to row 5, with rows 1 to 4 left empty
    // between them.
    stat.num2 = 5;
    stat.num3 = 9;
    ItemStructure drive;
    drive.type = 5;
    // The shown thrust is num1 times ten, 3,000,000,000, while a signed 32-bit number ends at
    // 2,147,483,647.
    drive.num1 = 300000000; // its thrust text passes 32 bits
    drive.num2 = 7;
    int id = 10;
    for (Case c : {Case{"weapon", weapon, "Ship Weapon",
                        {{"Type:", "Bolt"}, {"Damage:", "30"}, {"Delay:", "15"}, {"DPS:", "20.00"}}},
                   Case{"weapon without delay", instant, "Ship Weapon",
                        {{"Type:", "Bolt"}, {"Damage:", "30"}, {"Delay:", "0"}, {"DPS:", "-"}}},
                   Case{"hull", hull, "Ship Hull Type",
                        {{"Mass:", "120 kt"}, {"Max Cargo:", "3 kt"}, {"Hull Str:", "900"}, {"Weapons:", "3"}}},
                   Case{"drive", drive, "Ship Drive System", {{"Thrust:", "3000000000"}, {"Power:", "7"}}},
                   Case{"system", system, "Foreward", {{"Ship Armor:", "12"}}},
                   Case{"attribute", stat, "System Attribute",
                        {{"PowerRegen:", "+5"}, {}, {}, {}, {}, {"Location", "Beam"}}},
                   Case{"attribute without a type", attribute, "System Attribute", {}},
                   Case{"relic", relic, "Bio-Ex Relic", {{"Repair:", "4"}}},
                   Case{"enchantment 2 turns its sign", enchant, "Alien Enchantment", {{"Weapon Power -5", ""}}}}) {
        // Each case gets its own id so that it cannot be taken for the item shown before it, whose
        // rows would then stay. The loop takes its cases by value because the id and name are
        // written here.
        c.item.id = ++id;
        c.item.name = c.what;
        ItemStructure* source = &c.item;
        scan.showItem(&source, 0, 0, 0);
        EXPECT_EQ(scan.itemKind, c.kind) << c.what;
        EXPECT_EQ(scan.itemIdLine, "ID [" + std::to_string(id) + "]") << c.what;
        // All rows are compared, also those a case does not list, so a row left over from the
        // previous item is caught.
        for (std::size_t i = 0; i < GuiWindowScan::itemRows; ++i) {
            const std::pair<std::string, std::string> expected =
                i < c.rows.size() ? c.rows[i] : std::pair<std::string, std::string>{};
            EXPECT_EQ(scan.rowLabels[i], expected.first) << c.what << " row " << i;
            EXPECT_EQ(scan.rowValues[i], expected.second) << c.what << " row " << i;
        }
    }
    // This is the colour of the last case, the enchantment line.
    EXPECT_EQ(scan.rowColors[0], sf::Color(50, 220, 50));

    // The same item with another quantity keeps its rows and id line.
    ItemStructure ore;
    ore.id = 99;
    ore.type = 18;
    ItemStructure* source = &ore;
    scan.showItem(&source, 4, 0, 0);
    EXPECT_EQ(scan.itemIdLine, "ID [99]    Units [4]");
    // The lines are rebuilt when the item changes, not when only its quantity does, so 9 still
    // reads as 4.
    scan.showItem(&source, 9, 0, 0);
    EXPECT_EQ(scan.itemIdLine, "ID [99]    Units [4]");
}

TEST_F(ScanWindow, UnnamedAsteroidShowsItsTypeAndMiningLevel)
{
    Planet rock;
    rock.kind = 12;
    rock.level = 7;
    selected_planet = &rock;
    frame();
    EXPECT_EQ(scan.currentPage, 2);
    // Without a name the title is made from the kind: 12 reads as type 3. The level is set behind
    // five spaces.
    EXPECT_EQ(scan.planetName, "Asteroid type 3");
    EXPECT_EQ(scan.planetLabels[0], "Mining level:");
    EXPECT_EQ(scan.planetValues[0], "     7");

    Planet world;
    world.kind = 1;
    world.name = "Tarsis";
    world.life_population = 205;
    world.life_name = "Humans";
    // Selecting another planet directly is enough to refresh the page; no frame without a
    // selection is needed between the two.
    selected_planet = &world;
    frame();
    EXPECT_EQ(scan.planetName, "Tarsis");
    EXPECT_EQ(scan.planetValues[1], "2.05Mil");
    EXPECT_EQ(scan.planetValues[2], "Countries");
}

// The planet picture's frame by kind and palette index; a negative index
// (the server's number) still picks one of the three planet frames.
TEST_F(ScanWindow, PlanetFrameFollowsKindAndPaletteIndex)
{
    struct Case {
        int kind;
        int colour;
        int frame;
    };
    // Kind 1 shows frame 4 plus the colour modulo 3: 5 gives 4 + 2 = 6 and 7 gives 4 + 1 = 5. In
    // C++ -1 % 3 is -1, which would give frame 3, so negative remainders have to be lifted: -1
    // counts as 2 and shows 6.
    const Case cases[] = {Case{1, 0, 4}, Case{1, 5, 6}, Case{1, 7, 5}, Case{1, -1, 6}, Case{1, -3, 4},
                          Case{3, 0, 6},  Case{9, 2, 12}, Case{2, 0, 1}, Case{10, 0, 1}};
    Planet planets[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Planet& planet = planets[i];
        planet.kind = c.kind;
        planet.colour = c.colour;
        planet.name = "P";
        selected_planet = &planet;
        frame();
        EXPECT_EQ(scan.planetFrame, c.frame) << "kind " << c.kind << " colour " << c.colour;
        // A frame with nothing selected separates the cases, so each planet is met as a new
        // selection.
        selected_planet = nullptr;
        frame();
    }
}

TEST_F(ScanWindow, ClearedTargetHandsTheStackTheLastShipsBuffsOnce)
{
    ShipBuf buff;
    buff.psi_id = 3;
    buff.time = 40;
    ships[4].buffs = &buff;
    target_id = 300;
    frame();
    ASSERT_EQ(scan.buffs->buffIcons.size(), 1u);
    // The ship loses its buffs in the same step as the target is cleared. The icon can therefore
    // only turn empty if the panel passes the last ship's buffs on once more after the target has
    // gone.
    ships[4].buffs = nullptr;
    target_id = 0;
    frame();
    EXPECT_EQ(scan.lastShipId, 0);
    // The icon itself stays in the list; only its buff pointer is cleared, so it no longer points
    // at the buff on this test's stack.
    EXPECT_EQ(scan.buffs->buffIcons[0]->buff, nullptr);
}

} // namespace
