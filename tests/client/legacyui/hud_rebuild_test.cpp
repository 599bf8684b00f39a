// The HUD rebuilt for a new game window: what the player would notice comes
// back (the panel out, the scan beacon, the aggro window's mode, an open item
// editor, the log window's own text, the experience texts), the slots and
// the buffs are filled from the game state again, and the aggro window's
// mode switch.

#include "client/gui/gui_loader.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_rebuild.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/screen_shared.h"
#include "hud_build_fixture.h"
#include "hud_callbacks_fixture.h"

#include "support/buff_panel_times.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CVClient;

// Checks what reset_hud() carries over from an old HUD to a new one. The fixture builds a HUD at
// 1024 x 768; a test then puts state into the game's globals or into a widget, calls reset_hud()
// and looks the widgets up again by name, since the rebuild puts new ones in their place. Texts
// for the server are read from the outgoing queue, so that queue is emptied before and after each
// test. The globals outlive a test, which is why TearDown() puts them back before the base class
// takes down its own state.
class HudRebuild : public legacytest::HudBuildTest {
protected:
    void SetUp() override
    {
        HudBuildTest::SetUp();
        // Packages still queued from an earlier test would otherwise show up in this test's
        // sentTexts().
        take_outgoing_packages_for_testing();
        buildAt(1024, 768);
    }
    void TearDown() override
    {
        take_outgoing_packages_for_testing();
        Hud::radarSwitch = 0;
        GameScreen::menuSlideFlag = false;
        GameScreen::menuSlideState = 0;
        // The slot arrays hold plain pointers, and the test that fills them points them at items
        // on its own stack, which are gone by now.
        system_slots.fill(nullptr);
        cargo_slots.fill(nullptr);
        cargo_quantity.fill(0);
        combine_items.fill(nullptr);
        combine_quantities.fill(0);
        skills[45] = 0;
        ships[1].buffs = nullptr;
        captainsLog.clear();
        HudBuildTest::TearDown();
    }

    // Finds the slot by its key, not by its position in the collection. Null is also the answer
    // when no slot has the key, so this suits a check for one given item. The collection itself
    // must exist.
    static ItemStructure* slotItem(const char* collection, int key)
    {
        for (GuiWidgetItemSlot* slot : find_widget<GuiWidgetItemSlotCollection>(collection)->slots)
            if (slot->slotKey == key)
                return slot->getItem();
        return nullptr;
    }
    // The -1 keeps a missing slot apart from a slot whose quantity is 0.
    static int slotQuantity(const char* collection, int key)
    {
        for (GuiWidgetItemSlot* slot : find_widget<GuiWidgetItemSlotCollection>(collection)->slots)
            if (slot->slotKey == key)
                return slot->getQuantity();
        return -1;
    }
};

TEST_F(HudRebuild, NewerInterfaceIsReloadedFirst)
{
    int reloads = 0;
    bool registryAtReload = false;
    // The recorder writes to two locals by reference, so it has to be removed again before the
    // test returns.
    CVAClient::GuiLoader::setReloadRecorderForTesting([&reloads, &registryAtReload] {
        ++reloads;
        registryAtReload = widgetRegistry != nullptr;
    });
    reset_hud();
    CVAClient::GuiLoader::setReloadRecorderForTesting(nullptr);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(registryAtReload) << "before the old tree goes";
}

TEST_F(HudRebuild, PanelThatWasOutSlidesBackInAndAHiddenOneStaysHidden)
{
    reset_hud();
    EXPECT_FALSE(find_widget("bottom_panel")->visible);

    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    panel->toggle();
    ASSERT_TRUE(GameScreen::menuSlideFlag);
    // A value other than 0, so that a rebuild which cleared the slide state would be noticed in
    // the last check.
    GameScreen::menuSlideState = 3;
    reset_hud();
    auto* fresh = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    // A different address shows that the checks below look at a newly built panel and not at the
    // one that was toggled.
    ASSERT_NE(fresh, panel);
    EXPECT_TRUE(fresh->visible);
    EXPECT_EQ(fresh->atRest, 0) << "sliding in";
    EXPECT_EQ(fresh->direction, 1);
    EXPECT_TRUE(GameScreen::menuSlideFlag) << "the menu still counts the panel as out";
    EXPECT_EQ(GameScreen::menuSlideState, 3);
}

// The world's entry shows the panel where it rests below the screen: shown,
// it comes back sliding in after a rebuild, as one resting in its place
// does.
TEST_F(HudRebuild, PanelShownBelowTheScreenSlidesInAsOneInPlace)
{
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    panel->setVisible(true);
    ASSERT_EQ(panel->atRest, 1);
    ASSERT_EQ(panel->direction, 1);
    reset_hud();
    auto* slid = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    EXPECT_TRUE(slid->visible) << "a shown panel stayed out";
    EXPECT_EQ(slid->atRest, 0) << "sliding in";
    EXPECT_EQ(slid->direction, 1);

    auto* fresh = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    fresh->setVisible(true);
    // At rest with direction 0 is the panel in its place; in the first half it was at rest with
    // direction 1, below the screen. Both have to end up sliding in with direction 1.
    fresh->atRest = 1;
    fresh->direction = 0;
    reset_hud();
    auto* again = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    EXPECT_TRUE(again->visible);
    EXPECT_EQ(again->direction, 1) << "sliding in";
}

TEST_F(HudRebuild, ScanBeaconComesBackOnInTheNewRadar)
{
    // With the switch at 0 the new radar has no beacon, so the beacon seen later can only come
    // from the switch.
    reset_hud();
    EXPECT_FALSE(find_widget<GuiWindowRadar>("radar")->beacon);
    Hud::radarSwitch = 1;
    reset_hud();
    EXPECT_TRUE(find_widget<GuiWindowRadar>("radar")->beacon);
    // The rebuild reads the switch to light the beacon and must not flip it on the way.
    EXPECT_EQ(Hud::radarSwitch, 1);
}

TEST_F(HudRebuild, ExperienceTextsAreShownWithTwoDecimals)
{
    skills[45] = 384;
    reset_hud();
    auto* mainText = find_widget<GuiWidgetText>("main_exp_text");
    EXPECT_TRUE(mainText->visible);
    // The trailing zero is part of the check: 37.5 is written with both decimals.
    EXPECT_EQ(mainText->text, "37.50%");
    EXPECT_EQ(find_widget<GuiWidgetText>("info_exp_text")->text, "37.50%");
    for (const char* bar : {"main_exp", "info_exp"}) {
        GuiWidget* widget = find_widget(bar);
        ASSERT_NE(widget->tooltip, nullptr) << bar;
        EXPECT_EQ(widget->tooltip->text, "Progress to next level 37.50%") << bar;
        EXPECT_EQ(widget->tooltip->delay, 50) << bar;
    }
}

TEST_F(HudRebuild, SlotsAndBuffsAreFilledFromTheGameState)
{
    ItemStructure shield;
    shield.id = 11;
    ItemStructure engine;
    engine.id = 12;
    ItemStructure ore;
    ore.id = 13;
    ItemStructure gem;
    gem.id = 14;
    system_slots[0] = &shield; // key 1: first system row
    // An array index i belongs to slot key i + 1, and the key decides which collection shows it:
    // index 1 is key 2 in sys_row_3, while cargo index 16 is key 17 and lands in supply, not in
    // cargo.
    system_slots[1] = &engine; // key 2: third system row
    cargo_slots[2] = &ore;     // key 3: cargo
    cargo_quantity[2] = 40;
    cargo_slots[16] = &ore;    // key 17: supply
    cargo_quantity[16] = 2;
    combine_items[0] = &gem;   // combine position 0: key 1 of every fabrication screen
    combine_quantities[0] = 1;
    // The later record is declared first so that the earlier one can point to it. The panel has to
    // list them in the order of the next links, 30 and then 90.
    ShipBuf second;
    second.time = 90;
    ShipBuf first;
    first.time = 30;
    first.next = &second;
    ships[1].buffs = &first;

    reset_hud();
    EXPECT_EQ(slotItem("sys_row_1", 1), &shield);
    EXPECT_EQ(slotItem("sys_row_3", 2), &engine);
    EXPECT_EQ(slotItem("cargo", 3), &ore);
    EXPECT_EQ(slotQuantity("cargo", 3), 40);
    EXPECT_EQ(slotItem("supply", 17), &ore);
    EXPECT_EQ(slotQuantity("supply", 17), 2);
    // One combine position feeds six collections, so the same item is expected under key 1 in each
    // of them.
    for (const char* screen :
         {"combine_slot", "salvage_slot", "enchant_slot", "upgrade_slot", "weap_cond_slot", "sys_cond_slot"})
        EXPECT_EQ(slotItem(screen, 1), &gem) << screen;
    EXPECT_EQ(testsupport::shownBuffTimes(*find_widget<GuiWindowShipBufs>("client_buf")), (std::vector<std::int32_t>{30, 90}));
    // The buff records live on this stack frame, so the ship must let go of them before the test
    // ends.
    ships[1].buffs = nullptr;
}

TEST_F(HudRebuild, AggroWindowInTargetModeIsOpenAgainInTargetMode)
{
    // With 1 the window goes into target mode and the server is not told, which the empty list at
    // the end confirms for the switch and for the rebuild alike.
    toggle_aggro_mode(1);
    auto* aggro = find_widget<GuiWindowAggro>("aggro_window");
    ASSERT_TRUE(aggro->targetMode);
    reset_hud();
    auto* fresh = find_widget<GuiWindowAggro>("aggro_window");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->targetMode);
    EXPECT_EQ(fresh->modeText, "Mode: Target");
    EXPECT_TRUE(widgetRegistry->windowManager->isOpen(fresh->getWindowId()));
    EXPECT_TRUE(legacytest::sentTexts().empty());
}

TEST_F(HudRebuild, NewWindowSizeKeepsTheBeaconTheAggroModeAndThePlayersBuffs)
{
    Hud::radarSwitch = 1;
    toggle_aggro_mode(1);
    // The records are on the heap so that the test can free them halfway through, as the world
    // would.
    auto second = std::make_unique<ShipBuf>();
    second->time = 90;
    auto first = std::make_unique<ShipBuf>();
    first->time = 30;
    first->next = second.get();
    ships[1].buffs = first.get();
    ships[1].gid = 1;
    ships[1].x = 100;

    // The game window made anew at 1280 x 800.
    GameScreen::screenWidth = 1280;
    // The size has to be in the globals before the call, because reset_hud() takes no arguments.
    GameScreen::screenHeight = 800;
    reset_hud();
    EXPECT_TRUE(find_widget<GuiWindowRadar>("radar")->beacon);
    auto* aggro = find_widget<GuiWindowAggro>("aggro_window");
    ASSERT_NE(aggro, nullptr);
    EXPECT_TRUE(widgetRegistry->windowManager->isOpen(aggro->getWindowId()));
    EXPECT_EQ(aggro->modeText, "Mode: Target");
    auto* buffs = find_widget<GuiWindowShipBufs>("client_buf");
    ASSERT_NE(buffs, nullptr);
    // 800 - 180 is 620; a panel still laid out for the fixture's height of 768 would have 588.
    EXPECT_EQ(buffs->maxHeight, 800 - 180) << "the column breaks by the new height";
    EXPECT_EQ(testsupport::shownBuffTimes(*buffs), (std::vector<std::int32_t>{30, 90}));

    // The world frees its buff records; the panel draws from its own copies.
    ships[1].buffs = nullptr;
    first.reset();
    second.reset();
    buffs->draw(0.0f, 0, 0);
    EXPECT_EQ(testsupport::shownBuffTimes(*buffs), (std::vector<std::int32_t>{30, 90}));
    // TearDown() clears the ship's buffs but not these two fields, so the test puts them back
    // itself.
    ships[1].gid = 0;
    ships[1].x = 0;
}

TEST_F(HudRebuild, AggroModeSwitchedTwiceTellsTheServerTwiceAndComesBack)
{
    auto* aggro = find_widget<GuiWindowAggro>("aggro_window");
    const bool first = aggro->targetMode;
    // With 0 each call flips the mode and sends one /AGGRO, so two calls end where the first began
    // with two texts sent.
    toggle_aggro_mode(0);
    EXPECT_NE(aggro->targetMode, first);
    toggle_aggro_mode(0);
    EXPECT_EQ(aggro->targetMode, first);
    EXPECT_EQ(aggro->modeText, "Mode: Selection");
    // Reading the texts also empties the queue: after the third switch below, one entry is
    // expected and not three.
    EXPECT_EQ(legacytest::sentTexts(), (std::vector<std::string>{"/AGGRO", "/AGGRO"}));
    EXPECT_FALSE(widgetRegistry->windowManager->isOpen(aggro->getWindowId()));
    delete widgetRegistry;
    // The pointer is cleared because the next call has to find that there is no HUD, not a pointer
    // to a deleted one. The server is told even then.
    widgetRegistry = nullptr;
    toggle_aggro_mode(0);
    EXPECT_EQ(legacytest::sentTexts(), (std::vector<std::string>{"/AGGRO"})) << "without the window";
}

// A rebuild in the middle of a trade at the locker ends both the way their
// Close does: the server hears the trade's cancel, and the exchange mode is
// back to none, so click-to-move works at once. Without an exchange window
// the server hears nothing.
TEST_F(HudRebuild, OpenExchangeWindowsEndTheirInteractionAsTheirCloseDoes)
{
    // First a rebuild with none of the exchange windows open, which must send nothing.
    reset_hud();
    EXPECT_TRUE(legacytest::sentTexts().empty());
    for (const char* name : {"locker_window", "trade", "combine", "salvage"})
        find_widget<GuiWindow>(name)->open();
    item_exchange_mode = 1;
    reset_hud();
    EXPECT_EQ(item_exchange_mode, 0);
    // The two work screens end one combining: the server hears it once.
    EXPECT_EQ(legacytest::sentTexts(), (std::vector<std::string>{"/CANCEL", "#CLOSECOMBINE"}));
    // Unlike the item editor or the aggro window, these are not opened again: their interaction
    // has ended, so they have to be closed in the new HUD.
    for (const char* name : {"locker_window", "trade", "combine", "salvage"}) {
        auto* window = find_widget<GuiWindow>(name);
        EXPECT_FALSE(window->manager->isOpen(window->getWindowId())) << name;
    }
}

TEST_F(HudRebuild, OpenItemEditorIsOpenAgainWithItsInputsAsANewItem)
{
    auto* editor = find_widget<GuiWindowEditorItem>("editor_item");
    ItemStructure typed;
    typed.id = 77;
    typed.name = "Half-typed laser";
    // The item goes into the inputs only and is not submitted, so the rebuild can get the name and
    // the id from nowhere but the old form.
    editor->loadItem(typed);
    editor->open();
    reset_hud();
    auto* fresh = find_widget<GuiWindowEditorItem>("editor_item");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(widgetRegistry->windowManager->isOpen(fresh->getWindowId()));
    const auto built = fresh->buildItem();
    EXPECT_EQ(built->name, "Half-typed laser");
    EXPECT_EQ(built->id, 77);

    fresh->close();
    CVClient::GuiMouseState idle;
    // One update with an idle mouse lets the manager carry out the close before the rebuild looks
    // at which windows are open.
    widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    reset_hud();
    EXPECT_FALSE(widgetRegistry->windowManager->isOpen(find_widget<GuiWindow>("editor_item")->getWindowId()));
}

TEST_F(HudRebuild, LogWindowKeepsShowingTheLogOrItsOwnText)
{
    captainsLog = "[10:00:00] Docked.";
    reset_hud();
    auto* captain = find_widget<GuiWindowTextLong>("captain");
    EXPECT_EQ(captain->shownText(), "[10:00:00] Docked.") << "still bound to the log";
    // Setting a text takes the window off the log, so the next rebuild must bring back this text
    // although captainsLog still has its own.
    captain->setText("A note of the player's own.");
    reset_hud();
    EXPECT_EQ(find_widget<GuiWindowTextLong>("captain")->shownText(), "A note of the player's own.");
}

} // namespace
