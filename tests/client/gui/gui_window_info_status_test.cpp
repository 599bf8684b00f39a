// The player status window: its build, the per-frame refresh from a world
// of the test's own values, the status reply's values and the buttons.

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_hooks.h"
#include "client/chat/chat_server_lines.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_info_status.h"
#include "client/gui/window/help_macros.h"
#include "client/world/item_view.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/vudavir_evod.h"

#include "support/segment_delivery.h"
#include "support/client_log_capture.h"
#include "support/gui_events.h"
#include "support/wire_bytes.h"
#include "support/world_steps.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"

#include <memory>

namespace {

using namespace CVAClient;

// Every value the window reads, owned by the test.
struct StatusTestWorld {
    // Starting values differ from one another where they can, so a label bound to the wrong field
    // shows up. The strings are handed on by address like the numbers.
    std::string name = "Ayla";
    std::string race = "Terran";
    std::string className = "Scout";
    std::int32_t tier = 0;
    std::int32_t level = 7;
    std::string itemLevel = "12";
    std::string bank = "1k500";
    std::int32_t strength = 5;
    std::int32_t intelligence = 6;
    std::int32_t dexterity = 7;
    std::int32_t portrait = 1;
    std::int32_t experience = 512;
    // install() passes on the ship's own address, so tests change the fields of this ship. Putting
    // another Ship here would need a new install().
    std::unique_ptr<Ship> ship = std::make_unique<Ship>();
    std::int32_t cargoLoad = 0;
    // Not just an input: with a hull mounted, the window's refresh writes the capacity here, as
    // the test of the unchanged world shows.
    std::int32_t cargoCapacity = 0;
    std::int32_t pvp = 0;
    // For the item pointers the world gets the address of the pointer itself. A test can therefore
    // mount, swap or remove an item between two frames without installing again; null means
    // nothing is mounted.
    ItemStructure* fighter = nullptr;
    ItemStructure* missile = nullptr;
    std::array<ItemStructure*, 4> weapons{};
    // Runs from 1 to 8 and drives the blinking of an overloaded cargo bar.
    std::int32_t phase = 1;

    // Points the window's world at the members of this object, which must then stay where it is
    // and outlive every frame that reads them. The fixture puts the defaults back in TearDown,
    // before its members are destroyed.
    void install() const
    {
        StatusWorld& world = statusWorld();
        // The world holds pointers to values that may be written, while this method is const.
        // Dropping the const is allowed because the fixture's object isn't const itself.
        auto* self = const_cast<StatusTestWorld*>(this);
        world.characterName = &self->name;
        world.characterRace = &self->race;
        world.characterClass = &self->className;
        world.characterTier = &self->tier;
        world.characterLevel = &self->level;
        world.characterItemLevel = &self->itemLevel;
        world.characterBank = &self->bank;
        world.characterStrength = &self->strength;
        world.characterIntelligence = &self->intelligence;
        world.characterDexterity = &self->dexterity;
        world.characterPortrait = &self->portrait;
        world.experienceProgress = &self->experience;
        world.ship = self->ship.get();
        world.cargoLoad = &self->cargoLoad;
        world.cargoCapacity = &self->cargoCapacity;
        world.pvpPoints = &self->pvp;
        world.fighterItem = &self->fighter;
        world.missileItem = &self->missile;
        // The window gets the first of four mounts in a row, so the array must keep that length.
        world.weaponItems = self->weapons.data();
        world.animationPhase = &self->phase;
    }
};

// Fills the fields a weapon row reads: num1 is the kind (1 shows as a beam weapon, 4 takes
// missiles), num4 the damage and num9 the delay. Damage 30 with delay 20 shows as 15 DPS, ten
// times damage over delay.
ItemStructure weaponItem(std::int32_t id, std::int32_t kind, std::int32_t damage, std::int32_t delay)
{
    ItemStructure item;
    item.id = id;
    item.type = 1;
    item.name = "Gun " + std::to_string(id);
    item.num1 = kind;
    item.num4 = damage;
    item.num9 = delay;
    item.detail = 0;
    return item;
}

// Runs the interface's own status window over the test's world. Values reach it two ways: the
// world's fields are read on each frame, while haste, offense and the like come from a status
// reply fed through the chat.
class StatusWindowTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1280, 1024);
        GuiFixture::SetUp();
        resetChatServerLinesForTesting();
        // Comes before the window is built and shown, so that the window meets the test's values
        // and not the client's.
        world_.install();
        // The Settings button asks its question in the shared dialog, which has to be built for
        // that.
        Gui::Dialog->build();
        window_ = Gui::InfoStatus;
        window_->build();
    }

    void TearDown() override
    {
        ChatFactory::setExecuteHookForTesting({});
        setChatHooks(defaultChatHooks());
        resetChatServerLinesForTesting();
        // The world still points into this fixture and at items local to the test. Restoring the
        // defaults before the base TearDown keeps the interface from reading them while it shuts
        // down.
        statusWorld() = statusWorldDefaults();
        reconnectRequested = false;
        GuiFixture::TearDown();
    }

    // Shows the window if it is hidden and runs one frame, which refreshes it. Values built from
    // other refreshed values, such as the total DPS, are read after one more frame.
    void showAndRun()
    {
        if (!window_->isVisible())
            window_->show();
        frame({});
    }

    // Gives null when the name is missing or the widget is of another type. Without a type it
    // returns the plain widget, which is enough for position and tooltip.
    template <typename T = GuiWidget>
    T* widget(const std::string& name)
    {
        return dynamic_cast<T*>(Gui::findWidget(window_, name));
    }
    GuiWidgetLabel* label(const std::string& name) { return widget<GuiWidgetLabel>(name); }
    GuiWidgetProgressBar* bar(const std::string& name) { return widget<GuiWidgetProgressBar>(name); }

    // The reply lines through the chat's server-line reader, then the
    // values taken as the reply's end takes them.
    void reply(const std::vector<std::string>& entries)
    {
        // The heading is what makes the reader take the following lines as status entries. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(chatHandleServerLine("     Status:"));
        for (const std::string& line : entries)
            chatHandleServerLine(line.c_str());
        // Called directly instead of sending "-End Transmission-", so a reply changes the values
        // without touching the window's visibility.
        GuiWindowInfoStatus::takeStatusValues();
    }

    // A left click in the middle of the widget, through the event stages.
    void click(GuiWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // The true asks for the position on the screen instead of within the parent, as mouse
        // events need.
        const int x = widget->getX(true) + widget->getWidth() / 2;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        // Press and release are sent in separate frames. As the events go through the normal
        // stages, the widget has to be visible and its window in front, which is why tests
        // activate the window first.
        frame(testsupport::events::press(x, y));
        frame(testsupport::events::release(x, y));
    }

    StatusTestWorld world_;
    GuiWindowInfoStatus* window_ = nullptr;
};

TEST_F(StatusWindowTest, BuildLaysOutTheGroupsOnceAt400Pixels)
{
    // SetUp has already built the window. A second build must create nothing, or each widget would
    // exist twice.
    const unsigned long long widgets = Gui::countWidgets;
    window_->build();
    EXPECT_EQ(Gui::countWidgets, widgets);
    EXPECT_EQ(window_->getWeapons().size(), 4u);
    EXPECT_EQ(window_->getTitle(), "Player status");
    EXPECT_EQ(window_->getWidth(), 400);
    EXPECT_EQ(window_->getHeight(), widget("btnClose")->getBottom() + 19);
    EXPECT_TRUE(window_->isRememberPosition());
    EXPECT_TRUE(window_->getCloseButton()->isOwnVisible());

    const int cargoWidth = bar("prgStatusCargo")->getWidth();
    for (const char* name : {"prgStatusPower", "prgStatusPsi", "prgStatusCrew", "prgStatusHull", "prgStatusShield",
                             "prgStatusCloak"})
        EXPECT_EQ(bar(name)->getWidth(), cargoWidth + 1) << name;

    // Two widgets share this name, so they are counted by walking the tree; a lookup by name
    // returns just one.
    int namedTwice = 0;
    Gui::forEach(window_, true, [&](GuiWidget* each) {
        if (each->getName() == "lblCharacterName")
            ++namedTwice;
    });
    EXPECT_EQ(namedTwice, 2);
    for (const char* name : {"fldWeapons_", "lblStatusReserved2", "lblStatusReserved3", "sltWeapon3", "btnSettings",
                             "btnRefresh", "fldStatus2", "imgStatusCloak", "lblWeaponDps3"})
        EXPECT_NE(widget(name), nullptr) << name;
    EXPECT_EQ(widget("fldStatus2")->getY(), widget("fldStatus")->getBottom() + 1);
    // Close is centred in the width inside the padding, here 400 less the padding, less its own
    // 75, halved.
    EXPECT_EQ(widget("btnClose")->getX(), (400 - 75 - window_->getPaddingHorizontal()) / 2);
}

TEST_F(StatusWindowTest, AWeaponRowCopyNamesTheSameWidgetsAndFreesNone)
{
    window_->build();
    const GuiWindowInfoStatus::Weapon& row = window_->getWeapons()[2];
    const unsigned long long widgets = Gui::countWidgets;
    {
        // A row holds plain pointers to widgets owned by the window, so a copy names the same
        // widgets and its end must free none. The block ends the copies' lives before the widgets
        // are counted again.
        GuiWindowInfoStatus::Weapon copy = row;
        copy.dps = 12.5f;
        copy.itemId = 77;
        // Starts as row 0, so the index of 2 found below shows that assignment carries the index
        // over too.
        GuiWindowInfoStatus::Weapon assigned(0);
        assigned = copy;
        for (const GuiWindowInfoStatus::Weapon* each : {&copy, &assigned}) {
            EXPECT_EQ(each->index, 2);
            EXPECT_EQ(each->dps, 12.5f);
            EXPECT_EQ(each->itemId, 77);
            EXPECT_EQ(each->ammo, row.ammo);
            EXPECT_EQ(each->damageTotal, row.damageTotal);
            EXPECT_EQ(each->delayHasted, row.delayHasted);
            EXPECT_EQ(each->dpsLabel, row.dpsLabel);
            EXPECT_EQ(each->name, row.name);
            EXPECT_EQ(each->slot, row.slot);
            EXPECT_EQ(each->type, row.type);
        }
        EXPECT_NE(row.slot, nullptr);
    }
    // The copies are gone; the window's widgets are all still there.
    EXPECT_EQ(Gui::countWidgets, widgets);
    EXPECT_EQ(row.name->getName(), "lblWeaponName2");
}

TEST_F(StatusWindowTest, LabelsShowUnknownUntilAValueArrives)
{
    for (const char* name : {"lblCharacterClass", "lblCharacterLevel", "lblShipHullType", "lblStatusOffense",
                             "lblStatusDamageMitigation", "lblStatusDPS", "lblStatusHaste"})
        EXPECT_EQ(label(name)->getValue(), "???") << name;
    EXPECT_EQ(label("lblCharacterTier")->getValue(), "0");
    EXPECT_EQ(label("lblStatusCrewMax")->getText(), "??? Units");
    EXPECT_EQ(bar("prgStatusHull")->getText(), "???");
    // Mounts count from 0 in widget names and from 1 in texts. By the formula a delay of 20 at
    // haste 25 becomes 20 * (100 / 125) = 16.
    EXPECT_EQ(widget("lblWeaponDelayHasted0")->getTooltip()->getText(),
              "Weapon #1 hasted delay.\nFormula: delay * (100 / (100 + haste))");
}

TEST_F(StatusWindowTest, CargoOverloadBlinksWithThePhase)
{
    // A load of 120 on a capacity of 100 is 120%; anything over 100% starts the blinking.
    world_.cargoLoad = 120;
    world_.cargoCapacity = 100;
    const sf::Color red(255, 0, 0), yellow(255, 255, 0);
    // The first frame also sets the gauge, which paints an overload red.
    world_.phase = 8;
    showAndRun();
    for (std::int32_t phase = 1; phase <= 8; ++phase) {
        world_.phase = phase;
        showAndRun();
        GuiWidgetProgressBar* cargo = bar("prgStatusCargo");
        EXPECT_EQ(cargo->getText(), "120 kt (120%)");
        // Two phases yellow, two red, twice over in eight. The bar's own colour is the other one
        // each time, so the text area and the fill swap colours instead of merging.
        const bool yellowFill = phase <= 2 || phase == 5 || phase == 6;
        EXPECT_EQ(cargo->getColorizable()->getForeground(), yellowFill ? yellow : red) << phase;
        EXPECT_EQ(cargo->getColorizableBar()->getForeground(), yellowFill ? red : yellow) << phase;
    }
}

// With the client's own bindings the overloaded bar follows the blink counter
// that the world's step advances.
TEST_F(StatusWindowTest, CargoOverloadBlinksWithTheWorldStep)
{
    // Trades the test's world for the client's bindings, so from here on the globals count and not
    // the fields of world_.
    statusWorld() = statusWorldDefaults();
    reset_ship_table_for_testing();
    // These are globals of the client that TearDown doesn't restore, so the test keeps the old
    // values and puts them back at its end.
    const std::int32_t savedLoad = cargo_used;
    const std::int32_t savedCapacity = cargo_capacity;
    cargo_used = 120;
    cargo_capacity = 100;
    const sf::Color red(255, 0, 0), yellow(255, 255, 0);
    // Starting from phase 8 lets the first step wrap to 1, so the eight steps pass through phases
    // 1 to 8 in order.
    ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(8));
    showAndRun();
    std::vector<bool> yellowFills;
    for (int step = 0; step < 8; ++step) {
        update_requests();
        showAndRun();
        GuiWidgetProgressBar* cargo = bar("prgStatusCargo");
        const bool yellowFill = cargo->getColorizable()->getForeground() == yellow;
        // Both colours must swap together on each step; the list gathered here then shows the
        // rhythm over a full round.
        EXPECT_EQ(cargo->getColorizableBar()->getForeground(), yellowFill ? red : yellow) << blinkPhase;
        yellowFills.push_back(yellowFill);
    }
    EXPECT_EQ(yellowFills, (std::vector<bool>{true, true, false, false, true, true, false, false}));
    cargo_used = savedLoad;
    cargo_capacity = savedCapacity;
    blinkPhase = 1;
}

TEST_F(StatusWindowTest, GaugesShowTheirCounts)
{
    // A count of one takes the singular, "1 Unit", in the maximum and in the bar.
    world_.ship->crew = 1;
    world_.ship->max_crew = 1;
    showAndRun();
    // Load and capacity are both 0 here. The bar shows 0% rather than the result of dividing by
    // zero.
    EXPECT_EQ(bar("prgStatusCargo")->getText(), "0 kt (0%)");
    EXPECT_EQ(bar("prgStatusCargo")->getColorizable()->getForeground(), sf::Color(101, 101, 101));
    EXPECT_EQ(bar("prgStatusCargo")->getColorizableBar()->getForeground(), sf::Color::White);
    EXPECT_EQ(label("lblStatusCrewMax")->getText(), "1 Unit");
    EXPECT_EQ(bar("prgStatusCrew")->getText(), "1 Unit (100%)");
    // Psi and cloak keep the ship's starting values. With no maximum there is nothing to measure,
    // so the label shows a dash and the bar says so in words.
    for (const char* name : {"lblStatusPsiMax", "lblStatusCloakMax"})
        EXPECT_EQ(label(name)->getText(), "-") << name;
    for (const char* name : {"prgStatusPsi", "prgStatusCloak"})
        EXPECT_EQ(bar(name)->getText(), "Not available!") << name;

    world_.ship->crew = 5;
    world_.ship->max_crew = 5;
    world_.ship->cloak = 1;
    world_.ship->max_cloak = 3;
    world_.ship->hull = 50;
    world_.ship->max_hull = 200;
    showAndRun();
    EXPECT_EQ(label("lblStatusCrewMax")->getText(), "5 Units");
    // Percentages have up to two decimals and drop needless zeros: 1 of 3 is 33.33%, while 50 of
    // 200 is plain 25%.
    EXPECT_EQ(bar("prgStatusCloak")->getText(), "1 Pattern (33.33%)");
    EXPECT_EQ(label("lblStatusHullMax")->getText(), "200 HP");
    EXPECT_EQ(bar("prgStatusHull")->getText(), "50 HP (25%)");
}

TEST_F(StatusWindowTest, WeaponRowsFollowDamageDelayAndHaste)
{
    ItemStructure gun = weaponItem(11, 1, 30, 20);
    world_.weapons[0] = &gun;
    // Haste must be known before the delay can be worked out. With 0 the delay stays 20, and 30
    // damage gives 30 * 10 / 20 = 15.
    reply({"  Haste  0"});
    showAndRun();
    EXPECT_EQ(label("lblWeaponDamageTotal0")->getValue(), "30");
    EXPECT_EQ(label("lblWeaponDelayHasted0")->getValue(), "20");
    EXPECT_EQ(label("lblWeaponDps0")->getValue(), "15");
    EXPECT_EQ(label("lblWeaponName0")->getValue(), "Gun 11");
    EXPECT_EQ(label("lblWeaponType0")->getValue(), "Beam weapon");
    EXPECT_EQ(label("lblWeaponAmmo0")->getValue(), "-");
    for (int mount = 1; mount <= 3; ++mount)
        EXPECT_EQ(label("lblWeaponName" + std::to_string(mount))->getText(),
                  "No weapon in slot #" + std::to_string(mount + 1) + "!");
    // The mounted weapon shows in its locked slot; an empty mount's slot is
    // empty and disabled.
    auto* gunSlot = widget<GuiWidgetItemSlot>("sltWeapon0");
    ASSERT_NE(gunSlot, nullptr);
    ASSERT_NE(gunSlot->getItem(), nullptr);
    EXPECT_EQ(gunSlot->getItem()->getId(), 11);
    EXPECT_TRUE(gunSlot->isLocked());
    EXPECT_TRUE(gunSlot->isEnabled());
    auto* emptySlot = widget<GuiWidgetItemSlot>("sltWeapon1");
    ASSERT_NE(emptySlot, nullptr);
    EXPECT_EQ(emptySlot->getItem(), nullptr);
    EXPECT_FALSE(emptySlot->isEnabled());
    // The total is added up from the rows, so it is read after a further frame, when the row's 15
    // has arrived.
    frame({});
    EXPECT_EQ(label("lblStatusDPS")->getValue(), "15");

    reply({"  Haste  100"});
    showAndRun();
    // Haste 100 halves the delay, 20 * 100 / 200 = 10, and so doubles the damage over time to 30.
    EXPECT_EQ(label("lblWeaponDelayHasted0")->getValue(), "10");
    EXPECT_EQ(label("lblWeaponDps0")->getValue(), "30");

    // A haste that would make the delay endless shows 0 and no damage.
    reply({"  Haste  -100"});
    showAndRun();
    EXPECT_EQ(label("lblWeaponDelayHasted0")->getValue(), "0");
    EXPECT_EQ(label("lblWeaponDps0")->getValue(), "0");

    // Unmounted: the slot lets the weapon's view go.
    world_.weapons[0] = nullptr;
    showAndRun();
    // The slot widget lives on when its weapon goes, so the pointer taken earlier can still be
    // used here.
    EXPECT_EQ(gunSlot->getItem(), nullptr);
    EXPECT_EQ(label("lblWeaponName0")->getText(), "No weapon in slot #1!");
}

TEST_F(StatusWindowTest, MissileLauncherAddsItsMissilesDamage)
{
    ItemStructure launcher = weaponItem(21, 4, 10, 20);
    ItemStructure missiles = weaponItem(30, 0, 0, 0);
    missiles.name = "Hornets";
    // The missiles' num2 is what a launcher adds to its own damage: 10 + 5 = 15. The missiles are
    // in no mount; the world names them separately.
    missiles.num2 = 5;
    world_.weapons[0] = &launcher;
    world_.missile = &missiles;
    reply({"  Haste  0"});
    showAndRun();
    EXPECT_EQ(label("lblWeaponDamageTotal0")->getValue(), "15");
    EXPECT_EQ(label("lblWeaponAmmo0")->getValue(), "Hornets");

    // Losing the missiles rebuilds the launcher's row although the weapon in the mount is the
    // same, and the damage falls back to the launcher's own 10.
    world_.missile = nullptr;
    showAndRun();
    EXPECT_EQ(label("lblWeaponAmmo0")->getValue(), "?");
    EXPECT_EQ(widget("lblWeaponAmmo0")->getTooltip()->getText(), "No missiles equipped!");
    EXPECT_EQ(label("lblWeaponDamageTotal0")->getValue(), "10");
}

TEST_F(StatusWindowTest, PortraitFrameFallsBackToTheUnknownPicture)
{
    // Portraits 1 to 20 map to frames 0 to 19. Zero, negative numbers and anything above 20 fall
    // back to frame 20, the unknown picture.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 20}, {21, 20}, {-5, 20}, {1, 0}, {20, 19}};
    for (const auto& [number, frame] : rows) {
        world_.portrait = number;
        showAndRun();
        EXPECT_EQ(window_->getPortraitFrame(), frame) << number;
    }
}

TEST_F(StatusWindowTest, UnchangedWorldTouchesNoWidget)
{
    ItemStructure hull;
    hull.id = 3;
    hull.name = "Corvette";
    hull.num4 = 90;
    hull.num5 = -32;
    // Prices are shown with a k in place of the thousands mark, so 12500 becomes "12k500".
    hull.cost = 12500;
    world_.ship->hull_item = &hull;
    world_.ship->paint_primary = 255;
    world_.ship->max_power = 10;
    world_.ship->power = 4;
    ItemStructure gun = weaponItem(11, 1, 30, 20);
    world_.weapons[2] = &gun;
    world_.cargoLoad = 20;
    showAndRun();
    // The test left this at 0; the refresh worked it out from the hull and wrote it back into the
    // world.
    EXPECT_EQ(world_.cargoCapacity, 88);
    // Lets values that depend on the first refresh settle. Otherwise their late arrival would
    // raise the counter read below.
    frame({});
    EXPECT_EQ(label("lblShipHullPrice")->getValue(), "12k500");
    EXPECT_EQ(label("lblShipHullMass")->getValue(), "88 kt");
    // Counts changes made to widgets. Two frames over an unchanged world must leave it alone, and
    // a single changed value must move it, which shows that the counter does work.
    const std::uint64_t updates = window_->getWidgetUpdates();
    frame({});
    frame({});
    EXPECT_EQ(window_->getWidgetUpdates(), updates);
    world_.ship->power = 5;
    frame({});
    EXPECT_GT(window_->getWidgetUpdates(), updates);
}

// A row reads its item's numbers when it is rebuilt, and a rebuild runs from the changed mount on
// to the later ones. The second weapon's changed damage therefore stays unseen until the first
// weapon is replaced.
TEST_F(StatusWindowTest, ANewFirstWeaponRebuildsTheLaterRows)
{
    ItemStructure first = weaponItem(11, 1, 30, 20);
    ItemStructure second = weaponItem(12, 1, 40, 20);
    world_.weapons[0] = &first;
    world_.weapons[1] = &second;
    reply({"  Haste  0"});
    showAndRun();
    EXPECT_EQ(label("lblWeaponDamageTotal1")->getValue(), "40");

    // A changed number alone does not rebuild a row...
    second.num4 = 50;
    frame({});
    EXPECT_EQ(label("lblWeaponDamageTotal1")->getValue(), "40");
    // ...but a new item in an earlier mount rebuilds it in the same frame.
    ItemStructure replacement = weaponItem(13, 1, 10, 20);
    world_.weapons[0] = &replacement;
    // One frame is enough for both rows, so a later row doesn't lag behind the earlier one that
    // caused its rebuild.
    frame({});
    EXPECT_EQ(label("lblWeaponDamageTotal0")->getValue(), "10");
    EXPECT_EQ(label("lblWeaponDamageTotal1")->getValue(), "50");
}

TEST_F(StatusWindowTest, StatusValuesOfTheReplyReachTheLabels)
{
    ItemStructure gun = weaponItem(11, 1, 30, 20);
    world_.weapons[0] = &gun;
    // Of "12/20 kt" the part before the slash is kept. The mitigation is shown with two fixed
    // decimals, 7.50%, unlike the gauges. Haste 25 turns the delay of 20 into 20 * 100 / 125 = 16.
    reply({"  Damage Mitigation  7.5%", "  Crew Damage  12/20 kt", "  Haste  25", "  Offense  40"});
    showAndRun();
    frame({});
    EXPECT_EQ(label("lblStatusDamageMitigation")->getValue(), "7.50%");
    EXPECT_EQ(label("lblStatusCrewDamage")->getValue(), "12");
    EXPECT_EQ(label("lblStatusOffense")->getValue(), "40");
    EXPECT_EQ(label("lblWeaponDelayHasted0")->getValue(), "16");
}

// The game's own values, as the server's segments leave them: the own
// ship's PvP value from the misc segment, the missiles in a supply slot of
// the cargo segment once their details tell their kind.
class StatusWindowOfTheGame : public StatusWindowTest {
protected:
    // The window built over the game's own values.
    void SetUp() override
    {
        // Repeats the base fixture's steps instead of calling them, because that SetUp would
        // install the test's own world. In these tests world_ is therefore not read.
        host_ = guitest::HeadlessHost(1280, 1024);
        GuiFixture::SetUp();
        resetChatServerLinesForTesting();
        statusWorld() = statusWorldDefaults();
        Gui::Dialog->build();
        window_ = Gui::InfoStatus;
        window_->build();
    }
};

TEST_F(StatusWindowOfTheGame, PvpPointsAndLoadedMissilesComeFromTheServersSegments)
{
    namespace wire = testsupport::wire;
    const auto dispatch = testsupport::dispatchSegment;
    // Builds the item detail segment: id, type, a name of exactly 40 bytes, then eleven 16-bit
    // numbers with num9 in the ninth place, index 8. Fields the tests don't need go out as zero,
    // but must be there to keep the layout.
    const auto detail = [&dispatch](int id, int type, const std::string& text, int num1, int num2, int num4,
                                    int num9) {
        std::string name = text;
        name.resize(40, '\0');
        std::string values = wire::u16(num1) + wire::u16(num2) + wire::u16(0) + wire::u16(num4);
        for (int i = 4; i < 11; ++i)
            values += wire::u16(i == 8 ? num9 : 0);
        dispatch(27, wire::u32(id) + wire::u8(type) + name + wire::u8(1) + wire::u8(1) + wire::u8(0) + values
                         + wire::u32(0) + wire::u16(0) + wire::u8(0) + wire::u32(0));
    };
    const std::int32_t savedGid = ships[1].gid;
    // Gives the ship in entry 1 the id 7 that the next segment names, so that its value 42 lands
    // on that ship.
    ships[1].gid = 7;
    dispatch(36, wire::u8(19) + wire::u16(7) + wire::u16(42) + wire::u16(0) + wire::u16(0) + wire::u16(0));

    detail(8021, 1, "Launcher", 4, 0, 10, 20);
    // The cargo segment starts with twelve item ids, the first four being the weapon mounts. The
    // launcher goes in the first.
    std::string cargo = wire::u32(8021);
    for (int i = 1; i < 4; ++i)
        cargo += wire::u32(0);
    for (int i = 0; i < 8; ++i)
        cargo += wire::u32(0);
    // Then come 18 entries of an id and a 16-bit quantity. Entry 16 is the supply slot and holds
    // twelve of item 8030.
    for (int n = 0; n < 18; ++n)
        cargo += n == 16 ? wire::u32(8030) + wire::u16(12) : wire::u32(0) + wire::u16(0);
    dispatch(17, cargo);
    EXPECT_EQ(missile_item, nullptr) << "a kind not known yet";
    // The detail arrives after the cargo and names type 19. From then on the item in the supply
    // slot counts as the missiles, with no second cargo segment needed.
    detail(8030, 19, "Hornets", 0, 5, 0, 0);
    reply({"  Haste  0"});
    showAndRun();
    EXPECT_EQ(label("lblStatusPVPPoints")->getValue(), "42");
    EXPECT_EQ(label("lblWeaponAmmo0")->getValue(), "Hornets");
    EXPECT_EQ(label("lblWeaponDamageTotal0")->getValue(), "15");

    // Fired off: the supply slot empties, no missiles.
    std::string empty = cargo.substr(0, 4 * 12);
    for (int n = 0; n < 18; ++n)
        empty += wire::u32(0) + wire::u16(0);
    dispatch(17, empty);
    EXPECT_EQ(missile_item, nullptr);

    // The segments wrote into the game's globals, which TearDown doesn't reset. The slots would
    // also go on pointing at this test's items.
    ships[1].gid = savedGid;
    ships[1].pvp = 0;
    weapon_slots.fill(nullptr);
    cargo_slots.fill(nullptr);
    cargo_quantity.fill(0);
}

// The tier is the rank of the player's own ship detail, on the window and
// in the help pages' {characterTier}; the detail carries it in 16 bits.
TEST_F(StatusWindowOfTheGame, TheTierIsTheRankOfThePlayersShipDetail)
{
    namespace wire = testsupport::wire;
    // Builds a ship detail with the name padded to 32 bytes. The cast cuts the rank to the 16 bits
    // the segment has room for.
    const auto detail = [](int id, int rank) {
        std::string name = "ayla";
        name.resize(32, '\0');
        testsupport::dispatchSegment(18, wire::u16(id) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(1)
                                             + name + wire::u16(20) + wire::u16(0)
                                             + wire::u16(static_cast<std::uint16_t>(rank)) + wire::u8(0));
    };
    // Names ship 7 as the player's own, so that the details sent for id 7 reach the tier.
    testsupport::dispatchSegment(13, wire::u16(7));
    const struct {
        int rank;
        const char* shown;
    } rows[] = {{3, "3"}, {0, "0"}, {9, "9"}, {70000, "4464"}};
    // The last row shows the cut: 70000 - 65536 = 4464. Window and help text must agree on every
    // value, the cut one included.
    for (const auto& row : rows) {
        detail(7, row.rank);
        showAndRun();
        EXPECT_EQ(label("lblCharacterTier")->getValue(), row.shown) << row.rank;
        EXPECT_EQ(expandHelpMacros("T{characterTier}", HelpMacroNode{}), std::string("T") + row.shown) << row.rank;
    }
    reset_ship_table_for_testing();
    reset_game_values_for_testing();
}

// An int that does not convert reads as 0; a missing name and a mitigation
// that is no number keep the previous values.
TEST_F(StatusWindowTest, StatusIntsThatDoNotConvertReadAsZeroAndMissingValuesStay)
{
    // Sets values that differ from 0, so that afterwards a kept value and one read as 0 can be
    // told apart.
    reply({"  Haste  25", "  Damage Mitigation  7.5%", "  Offense  40", "  Defense  12"});
    ASSERT_EQ(window_->getHaste(), 25);
    // Values the reply reader lets through but the conversions refuse, and
    // a missing Haste.
    testsupport::ClientLogCapture capture(&Log::guiLogger);
    // Names are matched with their case, so "haste" isn't Haste and the old 25 stays. The
    // mitigation keeps 7.5 as well, while the offense, too large for an int, and the dash for the
    // defense become 0.
    reply({"  Damage Mitigation  -", "  Offense  99999999999", "  Defense  -", "  haste  30"});
    // A higher level number is a less severe one, so this demands that such replies log nothing at
    // warning level or worse.
    for (const testsupport::CapturedLine& line : capture.lines())
        EXPECT_GT(line.level, Log::LevelWarning) << "a value the reply left out or did not convert: " << line.text;
    EXPECT_EQ(window_->getHaste(), 25);
    EXPECT_FLOAT_EQ(window_->getDamageMitigation(), 7.5f);
    showAndRun();
    frame({});
    EXPECT_EQ(label("lblStatusOffense")->getValue(), "0");
    EXPECT_EQ(label("lblStatusDefense")->getValue(), "0");
}

TEST_F(StatusWindowTest, TheReplysEndShowsAHiddenWindowAndKeepsAShownOne)
{
    // Connects the window to the chat's hooks. Through them the end of a status reply takes the
    // values and shows the window.
    GuiCallbacks::installInfoStatus(window_);
    EXPECT_TRUE(chatHooks().statusWindowExists());
    const auto listing = [] {
        chatHandleServerLine("     Status:");
        chatHandleServerLine("  Haste  25");
        // This line ends the reply and so sets off the hook; the fixture's reply() leaves it out
        // and takes the values itself.
        chatHandleServerLine("-End Transmission-");
    };
    listing();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->getHaste(), 25);
    // A second reply must not work as a toggle: the window is already open and stays so.
    listing();
    EXPECT_TRUE(window_->isVisible());
    setChatHooks(defaultChatHooks());
    EXPECT_FALSE(chatHooks().statusWindowExists());
}

TEST_F(StatusWindowTest, ButtonsSendStatusAndThePortraitDialogAsks)
{
    std::vector<std::string> lines;
    // Collects the lines the buttons execute. The hook refers to a local of this test, which
    // TearDown's empty hook lets go of in time.
    ChatFactory::setExecuteHookForTesting([&](const std::string& line, ChatOrigin) { lines.push_back(line); });
    showAndRun();
    window_->setActive(true);
    click(widget("btnRefresh"));
    EXPECT_EQ(lines, std::vector<std::string>{"/status"});

    // The settings callback on a button of another window does nothing.
    GuiEvent event;
    // The button has the right name but stands in another window. The callback goes by the window
    // the button belongs to and so asks nothing.
    GuiWindow* other = makeWindow("other", 0, 0, 50, 50);
    auto* foreign = other->create<GuiWidgetButton>("btnSettings");
    GuiWindowInfoStatus::onSettingsClick(foreign, event);
    EXPECT_EQ(guitest::shownDialog(), "");

    // No: "/status" again, no reconnect.
    window_->setActive(true);
    click(widget("btnSettings"));
    // Settings hides the status window before asking, so each later round has to show it and
    // activate it again.
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(guitest::shownDialog(),
              "Changing your character portrait requires a reconnect.\nDo you want to proceed? | Info | infoStatus");
    click(Gui::Dialog->getButtonB());
    EXPECT_EQ(lines.back(), "/status");
    EXPECT_FALSE(reconnectRequested);

    // Yes: "/clearportrait", the dialog hidden, a reconnect asked for.
    showAndRun();
    window_->setActive(true);
    click(widget("btnSettings"));
    click(Gui::Dialog->getButtonA());
    EXPECT_EQ(lines.back(), "/clearportrait");
    // The answer raises a flag instead of reconnecting on the spot. The flag is global, so
    // TearDown lowers it.
    EXPECT_TRUE(reconnectRequested);
    EXPECT_EQ(guitest::shownDialog(), "");

    // Close hides the window.
    showAndRun();
    window_->setActive(true);
    click(widget("btnClose"));
    EXPECT_FALSE(window_->isVisible());
}

} // namespace
