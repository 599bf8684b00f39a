// The HUD build: every registered name and its class, the windows in the
// manager, the root's children and the bottom panel's place, the cursor,
// missing assets, and a second build after the registry was destroyed.

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_scan.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_hooks.h"
#include "client/world/starnet.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/legacyui/hud_state.h"
#include "hud_build_fixture.h"

#include "client/world/local_map.h"
#include "client/net/msgsin_ships.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace CVClient;

// Each test builds the HUD through buildAt, or build_hud again at the size already set, and then
// reads the result back through the global widgetRegistry: find_widget for single names, the
// root's child list for drawing order, the window manager for the windows. Two tables hold what is
// expected. In hudNames a row ties a name to a type, and in windowNames the index itself is the
// window's id, so a new window must go in at the place where the build creates it. Tests that
// build twice usually delete the registry in between and null the pointer, because the fixture's
// TearDown deletes whatever it still points to.
struct NameClass {
    const char* name;
    // Compared for equality with getType, so an entry must name the widget's exact class and not a
    // base of it: a plain T_WINDOW fails for a trade window.
    int type;
};

// Every name the build registers, with its widget's type id, in the order of
// registration.
const NameClass hudNames[] = {
    {"client_buf", T_WINDOW_SHIPBUFS},
    {"main_exp", T_WIDGET_PROGRESSBAR},
    {"main_exp_text", T_WIDGET_TEXT},
    {"captain", T_WINDOW_TEXTLONG},
    {"cpt_up", T_WIDGET_BUTTON},
    {"cpt_dn", T_WIDGET_BUTTON},
    {"changelog", T_WINDOW_TEXTLONG},
    {"clog_up", T_WIDGET_BUTTON},
    {"clog_dn", T_WIDGET_BUTTON},
    {"player_portrait", T_WIDGET_IMAGEWATCH},
    {"bottom_panel", T_WIDGET_CONTAINERANIMATE},
    {"left_panel", T_WIDGET_CONTAINER},
    {"train_but", T_WIDGET_BUTTON},
    {"info_exp", T_WIDGET_PROGRESSBAR},
    {"info_exp_text", T_WIDGET_TEXT},
    {"info_up", T_WIDGET_BUTTON},
    {"info_dn", T_WIDGET_BUTTON},
    {"weap_slots", T_WIDGET_ITEMSLOTCOLLECTION},
    {"sys_row_1", T_WIDGET_ITEMSLOTCOLLECTION},
    {"sys_row_2", T_WIDGET_ITEMSLOTCOLLECTION},
    {"sys_row_3", T_WIDGET_ITEMSLOTCOLLECTION},
    {"cargobar", T_WIDGET_PROGRESSBAR},
    {"cargotext", T_WIDGET_TEXT},
    {"cargo", T_WIDGET_ITEMSLOTCOLLECTION},
    {"supply", T_WIDGET_ITEMSLOTCOLLECTION},
    {"lpage_controller", T_WIDGET_CONTAINERPAGED},
    {"radar", T_WINDOW_RADAR},
    {"radar_buttons", T_WIDGET_BUTTONGROUP},
    {"scan_gui", T_WINDOW_SCAN},
    {"ship_talk", T_WIDGET_BUTTON},
    {"buy_sell", T_WIDGET_BUTTON},
    {"skills_list", T_WIDGET_CONTAINERSCROLLABLE},
    {"action_list", T_WIDGET_CONTAINERSCROLLABLE},
    {"group_button", T_WIDGET_BUTTON},
    {"group_gui", T_WINDOW_GROUP},
    {"PopupWindow", T_WINDOW_POPUP},
    {"locker_window", T_WINDOW_LOCKER},
    {"back", T_WIDGET_BUTTON},
    {"next", T_WIDGET_BUTTON},
    {"cancel", T_WIDGET_BUTTON},
    {"locker_title", T_WIDGET_TEXT},
    {"locker_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"shop", T_WINDOW_SHOP},
    {"shop_title", T_WIDGET_TEXT},
    {"item_label", T_WIDGET_TEXT},
    {"value_label", T_WIDGET_TEXT},
    {"units_label", T_WIDGET_TEXT},
    {"quest", T_WINDOW_QUEST},
    {"fabricate", T_WINDOW},
    {"bioex_select", T_WINDOW},
    {"bioex_graft_window", T_WINDOW},
    {"bioex_graft_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"bioex_graft_chance", T_WIDGET_TEXT},
    {"bioex_graft_txt", T_WIDGET_TEXTLONG},
    {"bioex_graft_panel", T_WINDOW_FABRICATE},
    {"bioex_insert_window", T_WINDOW},
    {"bioex_insert_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"bioex_insert_chance", T_WIDGET_TEXT},
    {"bioex_insert_txt", T_WIDGET_TEXTLONG},
    {"bioex_insert_panel", T_WINDOW_FABRICATE},
    {"bioex_combine_window", T_WINDOW},
    {"bioex_combine_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"bioex_combine_chance", T_WIDGET_TEXT},
    {"bioex_combine_txt", T_WIDGET_TEXTLONG},
    {"bioex_combine_panel", T_WINDOW_FABRICATE},
    {"conduit_select", T_WINDOW},
    {"weap_cond", T_WINDOW},
    {"weap_cond_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"weap_cond_panel", T_WINDOW_FABRICATE},
    {"weap_cond_text", T_WIDGET_TEXTLONG},
    {"sys_cond", T_WINDOW},
    {"sys_cond_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"sys_cond_panel", T_WINDOW_FABRICATE},
    {"sys_cond_text", T_WIDGET_TEXTLONG},
    {"combine", T_WINDOW},
    {"combine_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"combine_panel", T_WINDOW_FABRICATE},
    {"combine_text", T_WIDGET_TEXTLONG},
    {"upgrade", T_WINDOW},
    {"upgrade_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"upgrade_panel", T_WINDOW_FABRICATE},
    {"upgrade_text", T_WIDGET_TEXTLONG},
    {"enchant", T_WINDOW},
    {"enchant_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"enchant_chance", T_WIDGET_TEXT},
    {"enchant_text", T_WIDGET_TEXTLONG},
    {"enchant_panel", T_WINDOW_ENCHANT},
    {"salvage", T_WINDOW},
    {"salvage_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"salvage_slot_1", T_WINDOW_FABRICATE},
    {"salvage_slot_2", T_WINDOW_FABRICATE},
    {"salvage_slot_3", T_WINDOW_FABRICATE},
    {"salvage_slot_4", T_WINDOW_FABRICATE},
    {"salvage_chance", T_WIDGET_TEXT},
    {"salvage_text", T_WIDGET_TEXTLONG},
    {"trade", T_WINDOW_TRADE},
    {"trade_player_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"trade_trade_slot", T_WIDGET_ITEMSLOTCOLLECTION},
    {"gui_info", T_WINDOW_INFO},
    {"portrait", T_WINDOW},
    {"train", T_WINDOW_TRAIN},
    {"paint", T_WINDOW_SHOPPAINT},
    {"split_pile", T_WINDOW_SPLIT},
    {"aggro_window", T_WINDOW_AGGRO},
    {"item_tp", T_WINDOW_ITEMTOOLTIP},
    {"progress_batch_dialog_message", T_WIDGET_TEXT},
    {"progress_batch_dialog_bar", T_WIDGET_PROGRESSBAR},
    {"progress_batch_dialog_percent", T_WIDGET_TEXT},
    {"progress_batch_dialog_batch_message", T_WIDGET_TEXT},
    {"progress_batch_dialog_batch_bar", T_WIDGET_PROGRESSBAR},
    {"progress_batch_dialog_batch_percent", T_WIDGET_TEXT},
    {"progress_batch_dialog", T_WINDOW_PROGRESSBATCH},
    {"editor_item", T_WINDOW_EDITORITEM},
    {"WindowMap", T_WINDOW},
    {"Map", T_WINDOW_MAP},
};

// The windows in the manager, by id.
const char* const windowNames[] = {"captain", "changelog", "PopupWindow", "locker_window", "shop", "quest",
                                   "fabricate", "bioex_select", "bioex_graft_window", "bioex_insert_window",
                                   "bioex_combine_window", "conduit_select", "weap_cond", "sys_cond", "combine",
                                   "upgrade", "enchant", "salvage", "trade", "gui_info", "portrait", "train",
                                   "paint", "split_pile", "aggro_window", "item_tp", "progress_batch_dialog",
                                   "editor_item", "WindowMap"};

using HudBuild = legacytest::HudBuildTest;

// Checks both directions. Looking up each row proves that nothing in the table is missing, and
// comparing the two sets of names proves that the build registers nothing beyond it.
TEST_F(HudBuild, EveryNameResolvesToItsClassAndNoOther)
{
    buildAt(1024, 768);
    std::set<std::string> expected;
    for (const NameClass& row : hudNames) {
        expected.insert(row.name);
        GuiWidget* widget = find_widget(row.name);
        // Stops the test on a missing name, because the next lines follow the pointer.
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(widget->getType(), row.type) << row.name << " is " << widget_type_name(widget->getType());
        // Asks widget_is_of_type as well, so that the type check used for typed lookups has to
        // agree with getType for each class in the table.
        EXPECT_TRUE(widget_is_of_type(widget, row.type)) << row.name;
    }
    std::set<std::string> registered;
    for (const auto& entry : widgetRegistry->names)
        registered.insert(entry.first);
    // A name added to the build but not to hudNames passes the loop above and fails here.
    EXPECT_EQ(registered, expected);
    // The table has 115 rows. The same count is repeated in the tests for a missing tile set, a
    // leftover registry and small screens, so adding a name means changing it there too.
    EXPECT_EQ(registered.size(), 115u);
}

// Ids are the positions in windowNames: "captain" must be 0, "trade" 18 and "WindowMap" 28.
// Widgets of a window type that stand elsewhere, such as "radar" or "scan_gui", are registered by
// name but are not among the manager's 29.
TEST_F(HudBuild, WindowsAreRegisteredClosedInBuildOrder)
{
    buildAt(1024, 768);
    GuiWindowManager* manager = widgetRegistry->windowManager;
    ASSERT_EQ(manager->hiddenWindows.size(), 29u);
    // A fresh build must leave the screen free of windows; they wait in hiddenWindows until
    // something opens them.
    EXPECT_TRUE(manager->openWindows.empty());
    for (int id = 0; id < 29; ++id) {
        auto* window = find_widget<GuiWindow>(windowNames[id]);
        ASSERT_NE(window, nullptr) << windowNames[id];
        EXPECT_EQ(window->getWindowId(), id) << windowNames[id];
        // The manager's entry must be the very widget that the registry finds by name, not just
        // one with the same id.
        EXPECT_EQ(manager->hiddenWindows.at(id), window);
    }
}

// The order of the root's children is the order in which they are drawn, so the indexes matter as
// much as the coordinates.
TEST_F(HudBuild, RootChildrenAndTheirPlaces)
{
    buildAt(1024, 768);
    GuiWidgetContainer* root = widgetRegistry->root;
    // One less than the screen in each direction: 1024 by 768 gives 1023 by 767.
    EXPECT_EQ(root->w, 1023);
    EXPECT_EQ(root->h, 767);
    // Must stop the test on failure, since the lines below index the list up to 6.
    ASSERT_EQ(root->childList.size(), 7u) << "no cursor without its asset";
    EXPECT_EQ(root->childList[0], widgetRegistry->windowManager);
    EXPECT_EQ(root->childList[1], tooltipTarget);
    const GuiWidget* stack = root->childList[2];
    EXPECT_EQ(stack->getType(), T_WIDGET_STACK);
    // 64 in from the right edge: 1024 - 64 = 960. The test with the larger screen gets 1600 - 64 =
    // 1536 from the same rule.
    EXPECT_EQ(stack->x, 960);
    EXPECT_EQ(stack->y, 0);
    EXPECT_EQ(root->childList[3]->x, 8);
    EXPECT_EQ(root->childList[3]->y, 8);
    auto* mainExp = find_widget<GuiWidgetProgressBar>("main_exp");
    EXPECT_EQ(root->childList[4], mainExp);
    // Half the screen's width plus 128: 512 + 128 = 640. The bar therefore keeps its distance from
    // the middle and not from an edge.
    EXPECT_EQ(mainExp->x, 640);
    EXPECT_EQ(mainExp->y, 8);
    EXPECT_EQ(mainExp->w, 256);
    EXPECT_EQ(mainExp->h, 10);
    EXPECT_EQ(mainExp->max, 1024u);
    auto* mainExpText = find_widget("main_exp_text");
    EXPECT_EQ(root->childList[5], mainExpText);
    // The text stands 112 to the right of the bar's left edge and one below its top: 640 + 112 =
    // 752 and 8 + 1 = 9.
    EXPECT_EQ(mainExpText->x, 752);
    EXPECT_EQ(mainExpText->y, 9);
    EXPECT_FALSE(mainExpText->visible);
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    EXPECT_EQ(root->childList[6], panel);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(panel->x, 0);
    // The screen's height, so the panel starts just below the visible area and has to slide up
    // before it can be seen.
    EXPECT_EQ(panel->y, 768);
    EXPECT_EQ(panel->direction, 1);
    EXPECT_NE(panel->atRest, 0);
    EXPECT_EQ(GameScreen::panelOffset, 160);
    EXPECT_EQ(cargo_used, -1);
    EXPECT_EQ(cargo_capacity, -1);
    EXPECT_EQ(widgetRegistry->cursor, nullptr);
}

TEST_F(HudBuild, RadarGetsTheMarkerSheetAndTheBeaconsPulseCounters)
{
    // Puts the shared tick counters back to their start, so that the 40 and 80 expected below
    // don't depend on tests that ran earlier.
    gameTick().reset();
    buildAt(1024, 768);
    auto* radar = find_widget<GuiWindowRadar>("radar");
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->markerSheet, graphic_text);
    // Compares addresses: the radar must point at the live counters, because a copy taken at build
    // time would never move. Both asserts come before the pointers are followed.
    ASSERT_EQ(radar->pulse1, &gameTick().sweepA);
    ASSERT_EQ(radar->pulse2, &gameTick().sweepB);
    EXPECT_EQ(*radar->pulse1, 40);
    EXPECT_EQ(*radar->pulse2, 80);
    // The world it draws from.
    EXPECT_EQ(radar->layer0, local_tiles[0]);
    EXPECT_EQ(radar->layer1, local_tiles[1]);
    EXPECT_EQ(radar->explored, explored_map);
    EXPECT_EQ(radar->animationCounter, &gameTick().phase);
    // These too are the addresses of the world's own containers, so whatever is added to them
    // after the build is seen by the radar without building again.
    EXPECT_EQ(radar->planets, &planets);
    EXPECT_EQ(radar->contacts, &scan_contacts);
    EXPECT_EQ(radar->piles, &piles);
    EXPECT_EQ(radar->fields, &fields);
}

TEST_F(HudBuild, WithTheCursorSheetTheCursorIsTheRootsLastChild)
{
    // The cursor's asset, registered as a strip or as a single image.
    const auto buildWith = [this](auto* asset, const char* kind) {
        // Names the asset kind in every failure below, since both kinds run through the same
        // lines.
        SCOPED_TRACE(kind);
        asset->setFileName("cursor");
        CVAClient::AssetProvider::queue(asset);
        CVAClient::AssetProvider::loadQueued();
        // Given by hand after loading, so that the build finds a sheet to hand to the cursor and
        // the test knows which pointer to expect there.
        asset->spriteSheet = new SpriteSheet(); // the asset owns it
        // Cleared first, so that the 1 expected after the build can only have come from the build.
        Hud::gameCursor = 0;
        buildAt(1024, 768);
        EXPECT_EQ(Hud::gameCursor, 1) << "the frames draw the game cursor from now on";
        GuiWidgetContainer* root = widgetRegistry->root;
        // The seven children of a build without the asset, plus the cursor.
        EXPECT_EQ(root->childList.size(), 8u);
        EXPECT_NE(widgetRegistry->cursor, nullptr);
        // A plain if instead of an assert, which would leave the lambda here and skip the clean-up
        // below, so that the second kind would start with the first one's registry and provider.
        if (widgetRegistry->cursor != nullptr) {
            EXPECT_EQ(root->childList.back(), widgetRegistry->cursor) << "drawn last, over everything";
            EXPECT_EQ(root->childList[6], find_widget("bottom_panel"));
            EXPECT_EQ(widgetRegistry->cursor->cursorSheet, asset->spriteSheet);
        }
        // The registry goes before the provider, because the cursor widget points at a sheet that
        // the asset owns.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        CVAClient::AssetProvider::destroy();
    };
    CVAClient::AssetProvider::create();
    buildWith(CVAClient::AssetFactory::create<CVAClient::AssetImageStrip>("graphic_cursor"), "strip");
    // The lambda destroyed the provider at its end, so the second asset needs a new one before it
    // can be queued.
    CVAClient::AssetProvider::create();
    buildWith(CVAClient::AssetFactory::create<CVAClient::AssetImageSingle>("graphic_cursor"), "single image");
}

// Draws only the scan window's first page and looks at the recorded canvas calls: both title lines
// must come through the centring call and neither through the plain one.
TEST_F(HudBuild, TheScannedShipsTitleLinesAreCentred)
{
    buildAt(1024, 768);
    auto* scan = find_widget<CVClient::GuiWindowScan>("scan_gui");
    ASSERT_NE(scan, nullptr);
    scan->shipName = "Vega";
    scan->shipType = "Corvette";
    CVClient::GuiWidget* shipPage = scan->childList.at(0);
    // Drops what was recorded before, so that only the calls of this one draw are examined.
    drawn.clear();
    shipPage->draw(0.0f, 0, 0);
    std::map<std::string, std::pair<int, int>> centred;
    for (const CanvasCall& call : calls("textCenteredIn"))
        centred[call.text] = {call.x, call.y};
    // The page stands where the scan panel moved it.
    EXPECT_EQ(centred[" Vega"], std::make_pair(shipPage->x + 64, shipPage->y - 20));
    // One to the right of the name and ten below it. The leading space belongs to the drawn text,
    // so the lookup needs it; a text that was not drawn would read as (0, 0).
    EXPECT_EQ(centred[" Corvette"], std::make_pair(shipPage->x + 65, shipPage->y - 10));
    for (const CanvasCall& call : calls("text"))
        EXPECT_TRUE(call.text != " Vega" && call.text != " Corvette") << call.text << " drawn from its x";
}

TEST_F(HudBuild, WithoutTheCursorHoveringAndDeletingRunClean)
{
    buildAt(1024, 768);
    ASSERT_EQ(widgetRegistry->cursor, nullptr);
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    // Starts the panel's movement, so the updates below run while it slides and also after it has
    // settled.
    panel->toggle();
    // Over the experience bar (a tooltip), then over the panel's buttons.
    for (const auto& [x, y] : {std::pair{700, 12}, std::pair{30, 760}, std::pair{420, 770}, std::pair{700, 12}}) {
        CVClient::GuiMouseState mouse = mouseAt(x, y);
        // Sixty frames of 1/60 second keep the pointer still for one second at each of the four
        // places. The bar spans x 640 to 895 and y 8 to 17, so (700, 12) is on it.
        for (int frame = 0; frame < 60; ++frame)
            widgetRegistry->root->update(1.0f / 60.0f, &mouse, 0, 0);
    }
    // The last place was over the bar again, so the bar is removed while the pointer still rests
    // on it, and the registry is deleted after that.
    widgetRegistry->remove("main_exp", true);
    EXPECT_EQ(find_widget("main_exp"), nullptr);
    delete widgetRegistry;
    widgetRegistry = nullptr;
}

// The panel and the bar shift by half the extra width, (1600 - 1024) / 2 = 288, which takes the
// bar from 640 to 928. The stack instead keeps its distance from the right edge.
TEST_F(HudBuild, LargerScreenMovesThePanelGaugesAndBar)
{
    buildAt(1600, 900);
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    EXPECT_EQ(panel->x, 288);
    EXPECT_EQ(panel->y, 900);
    EXPECT_EQ(widgetRegistry->root->childList[2]->x, 1536);
    EXPECT_EQ(find_widget("main_exp")->x, 928);
}

TEST_F(HudBuild, WithoutTheTileSetTheMapHasOnlyItsCloseButton)
{
    buildAt(1024, 768);
    // The first build shows that "Map" is there with a tile set, so its absence below is due to
    // the empty slot alone.
    EXPECT_NE(find_widget("Map"), nullptr);
    delete widgetRegistry;
    widgetRegistry = nullptr;
    // Needs no undoing here, since the fixture's TearDown puts the saved tile set back.
    graphic_tileset = nullptr;
    buildAt(1024, 768);
    EXPECT_EQ(find_widget("Map"), nullptr);
    // One less than the full 115: "Map" is left out, while its window "WindowMap" is still
    // registered.
    EXPECT_EQ(widgetRegistry->names.size(), 114u);
    auto* map = find_widget<GuiWindow>("WindowMap");
    ASSERT_EQ(map->childList.size(), 1u);
    auto* close = dynamic_cast<GuiWidgetButton*>(map->childList[0]);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->x, 335);
    EXPECT_EQ(close->y, 710);
    EXPECT_EQ(close->value, 9);
    EXPECT_FALSE(map->draggable);
}

TEST_F(HudBuild, RebuildGivesNewWidgetsUnderTheSameNames)
{
    buildAt(1024, 768);
    // A copy, so that the first build's names are still at hand after reset_hud. Its pointers
    // belong to the first build and must not be followed after the reset.
    std::map<std::string, GuiWidget*> first(widgetRegistry->names.begin(), widgetRegistry->names.end());
    GuiWidgetTooltipTarget* firstTarget = tooltipTarget;
    reset_hud();
    // Equal sizes, together with each new name being found in the old set, make the two sets of
    // names the same.
    ASSERT_EQ(widgetRegistry->names.size(), first.size());
    for (const auto& [name, widget] : widgetRegistry->names) {
        ASSERT_EQ(first.count(name), 1u) << name;
        EXPECT_NE(widget, nullptr);
    }
    // Ids start again at 0 with the new manager and do not run on from 29.
    for (int id = 0; id < 29; ++id)
        EXPECT_EQ(find_widget<GuiWindow>(windowNames[id])->getWindowId(), id);
    EXPECT_NE(tooltipTarget, firstTarget);
}

// The exit's teardown of the world takes the older interface with it.
TEST_F(HudBuild, TheWorldTeardownReleasesTheRegistry)
{
    buildAt(1024, 768);
    ASSERT_NE(widgetRegistry, nullptr);
    // Has to null the pointer as well as free the registry, or the fixture's TearDown would delete
    // it a second time.
    free_world_lists();
    EXPECT_EQ(widgetRegistry, nullptr);
}

TEST_F(HudBuild, ALeftoverRegistryIsDestroyedWithoutAWord)
{
    buildAt(1024, 768);
    // Called with the first registry still in place. The counts below show that the new build
    // replaces it: 29 windows and not 58, with no warning logged.
    build_hud();
    EXPECT_EQ(widgetRegistry->names.size(), 115u);
    EXPECT_EQ(widgetRegistry->windowManager->hiddenWindows.size(), 29u);
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(HudBuild, SmallAndOddScreensStillBuild)
{
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1024, 704}}) {
        // Deletes nothing on the first pass, where the pointer is still null; on the second it
        // removes the first size's HUD.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        buildAt(w, h);
        EXPECT_EQ(widgetRegistry->names.size(), 115u) << w << "x" << h;
        // The panel is centred even where it does not fit: 800 wide gives (800 - 1024) / 2 = -112,
        // so it hangs over both sides, and 1024 gives 0.
        EXPECT_EQ(find_widget("bottom_panel")->x, (w - 1024) / 2);
    }
}

} // namespace
