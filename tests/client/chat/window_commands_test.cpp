/*
 * Runs chat lines such as /locker, /fab, /shop and /map against a small set of legacy windows and
 * checks what is printed, what is sent and which windows end up open. The fixture builds a
 * registry and window manager, publishes the registry through a global, and keeps its own
 * name-to-window map so a test can ask for a window's state. A typical test types a command, lets
 * the manager update once and then looks at the result. The commands also read and write globals
 * (locker page, dialog mode, selected planet, player ship), so set-up and tear-down both reset the
 * locker page and dialog mode.
 */
#include "game_command_fixture.h"

#include "client/chat/chat_window_commands.h"
#include "client/world/item_requests.h"
#include "support/item_request_ids.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/window_buttons.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/legacyui/gui_window_shop_paint.h"
#include "support/canvas_recorder.h"
#include "client/world/world_objects.h"

#include <algorithm>
#include <map>

using namespace CVAClient;

namespace {

// The chat fixture with an older registry holding the windows the commands
// look up, built by the test.
class WindowCommands : public chattest::GameCommandTest {
protected:
    // The base fixture goes first. The root container must exist before the registry and manager
    // that take it, and the manager before the windows, since each window is constructed with it.
    void SetUp() override
    {
        GameCommandTest::SetUp();
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        registry = new GuiWidgetRegistry(root);
        widgetRegistry = registry;
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        registry->windowManager = manager;
        for (const char* name : {"fabricate", "combine", "conduit_select", "enchant", "salvage", "upgrade",
                                 "bioex_graft_window", "bioex_combine_window", "bioex_select", "WindowMap"}) {
            auto* window = new CVClient::GuiWindow(nullptr, 300, 200, 3, true, manager, root);
            registry->add(window, name);
            windows[name] = window;
        }
        paint = new CVClient::GuiWindowShopPaint(manager);
        registry->add(paint, "paint");
        windows["paint"] = paint;
        shop = new CVClient::GuiWindowShop(manager, root);
        registry->add(shop, "shop");
        locker_page = 0;
        dialogMode = 0;
        itemrequesttest::start();
    }
    void TearDown() override
    {
        // Deletes through the global, not the registry member: a test may already have deleted the
        // registry and nulled the global, which makes this a harmless delete of null while the
        // member would dangle.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        // The selected planet points at this same object, so it is cleared right after the delete
        // to keep later tests from reading freed memory.
        delete planet;
        selected_planet = nullptr;
        locker_page = 0;
        dialogMode = 0;
        itemrequesttest::stop();
        GameCommandTest::TearDown();
    }

    // One manager update with no elapsed time and an idle mouse, so window changes settle without
    // any input reaching a window.
    void settle()
    {
        CVClient::GuiMouseState idle;
        manager->update(0.0f, &idle, 0, 0);
    }
    // Works just for names stored in the windows map. The shop is registered but not in the map,
    // so asking for "shop" would insert a null pointer and dereference it; tests query its window
    // id directly.
    bool isOpen(const std::string& name) { return manager->isOpen(windows[name]->getWindowId()); }
    // Replaces the target with a new planet, freeing the previous one. Anything else a test needs
    // on it, such as the name, has to be set after this call.
    void selectPlanet(std::int32_t kind)
    {
        delete planet;
        planet = new Planet();
        planet->kind = kind;
        selected_planet = planet;
    }

    GuiWidgetRegistry* registry = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    std::map<std::string, CVClient::GuiWindow*> windows;
    CVClient::GuiWindowShop* shop = nullptr;
    CVClient::GuiWindowShopPaint* paint = nullptr;
    Planet* planet = nullptr;
};

} // namespace

// Pages are typed and printed from 1 but stored and sent from 0: "/locker 25" is clamped to page
// 20, stored as 19 and sent as a last byte of 13 hex.
TEST_F(WindowCommands, LockerClampsAndRequestsThePage)
{
    EXPECT_EQ(printedBy("/locker 0"),
              std::vector<std::string>{"Yellow: Locker page #0 does not exist, selecting page #1."});
    EXPECT_EQ(segments(), std::vector<std::string>{"7D 02 00 00"});
    EXPECT_EQ(printedBy("/locker 25"),
              std::vector<std::string>{"Yellow: Locker page #25 does not exist, selecting page #20."});
    EXPECT_EQ(segments(), std::vector<std::string>{"7D 02 00 13"});
    EXPECT_EQ(locker_page, 19);
    // Text that is no number, or one too large to convert, prints nothing and requests the current
    // page again, hence two requests for page 20 below.
    EXPECT_TRUE(printedBy("/locker abc").empty());
    EXPECT_TRUE(printedBy("/locker 99999999999").empty());
    EXPECT_EQ(segments(), (std::vector<std::string>{"7D 02 00 13", "7D 02 00 13"}));
    // A stored page out of range is clamped as well. The message adds one to it, so -3 is reported
    // as #-2.
    locker_page = -3;
    EXPECT_EQ(printedBy("/locker"),
              std::vector<std::string>{"Yellow: Locker page #-2 does not exist, selecting page #1."});
    EXPECT_EQ(segments(), std::vector<std::string>{"7D 02 00 00"});
    // The stored page is checked before the argument is applied: the warning names #26, from the
    // stored 25, yet the request is for the typed page 3, sent as 02.
    locker_page = 25;
    EXPECT_EQ(printedBy("/locker 3"),
              std::vector<std::string>{"Yellow: Locker page #26 does not exist, selecting page #20."});
    EXPECT_EQ(segments(), std::vector<std::string>{"7D 02 00 02"});
    // The lowest 32-bit integer has no predecessor, so turning this page number into a zero-based
    // one before clamping would overflow.
    EXPECT_EQ(printedBy("/locker -2147483648").size(), 1u);
    EXPECT_EQ(locker_page, 0);
}

TEST_F(WindowCommands, OldLockerNamesOnlyPoint)
{
    EXPECT_EQ(printedBy("/locker7"),
              std::vector<std::string>{"Red: Command 'locker7' no longer supported, use '/locker 7' instead."});
    EXPECT_TRUE(segments().empty());
}

// The mode word is matched without regard to case, "bio-ex" leads to the selection window, and an
// unknown word falls back to the plain fabricate window. The close message has to be the first
// thing sent.
TEST_F(WindowCommands, FabricateClosesTheScreensThenPicksTheMode)
{
    manager->open(windows["combine"]->getWindowId());
    run("/fab Enchant");
    settle();
    EXPECT_EQ(recorder.sent().at(0), "#CLOSECOMBINE");
    EXPECT_FALSE(isOpen("combine"));
    EXPECT_TRUE(isOpen("enchant"));
    run("/fab bio-ex");
    settle();
    EXPECT_FALSE(isOpen("enchant"));
    EXPECT_TRUE(isOpen("bioex_select"));
    run("/fabricate xyz");
    settle();
    EXPECT_TRUE(isOpen("fabricate"));
}

// From a newer window's button (the quick menu) no update of the older
// windows follows the command: the switch takes effect without one.
TEST_F(WindowCommands, FabricateSwitchesTheModeWithoutAnUpdate)
{
    // There is deliberately no settle() before the checks here; adding one would hide a switch
    // that waits for the next update.
    run("/fabricate salvage");
    EXPECT_TRUE(isOpen("salvage"));
    run("/fabricate upgrade");
    EXPECT_FALSE(isOpen("salvage"));
    EXPECT_TRUE(isOpen("upgrade"));
    EXPECT_EQ(std::count(manager->drawOrder.begin(), manager->drawOrder.end(), windows["salvage"]), 0);
    // The same mode again stays open.
    run("/fabricate upgrade");
    settle();
    EXPECT_TRUE(isOpen("upgrade"));
    // Exactly one entry: repeating the mode must neither close the window nor list it twice in the
    // draw order.
    EXPECT_EQ(manager->drawOrder, std::vector<CVClient::GuiWindow*>{windows["upgrade"]});
}

TEST_F(WindowCommands, FabricateStopsAtAMissingScreen)
{
    // The missing window is not the one asked for. The close message still goes out, but the
    // command gives up before opening enchant.
    registry->remove("salvage", false);
    run("/fab enchant");
    settle();
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"#CLOSECOMBINE"});
    EXPECT_FALSE(isOpen("enchant"));
}

TEST_F(WindowCommands, ItemAsksLocallyOrTheServer)
{
    const auto help = printedBy("/item");
    ASSERT_GE(help.size(), 2u);
    EXPECT_EQ(help[0], "Red: No item ID!");
    EXPECT_EQ(help[1], "LightBlue: Help for command '/item'... ");
    EXPECT_EQ(printedBy("/i twelve"), std::vector<std::string>{"Red: The item ID must be a number!"});
    // A word after the number sends the command to the server as text, without that word. A number
    // alone becomes an item request instead, and negative numbers are accepted.
    run("/item 12 x");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/item 12"});
    run("/item 12");
    run("/item -5");
    EXPECT_EQ(itemrequesttest::requestedIds(), (std::vector<std::int32_t>{12, -5}));
}

// The checks run in order: shop type, then target, then the target's kind. That is why a bare
// /shop still complains about the type once a planet is selected.
TEST_F(WindowCommands, ShopNeedsATypeATargetAndTheRightKind)
{
    EXPECT_EQ(printedBy("/shop"), std::vector<std::string>{"Red: You must specify a shop type!"});
    EXPECT_EQ(printedBy("/shop armory"), std::vector<std::string>{"Red: You must select a shop target!"});
    selectPlanet(7);
    EXPECT_EQ(printedBy("/shop armory"), std::vector<std::string>{"Red: Your target is not an armory!"});
    EXPECT_EQ(printedBy("/shop"), std::vector<std::string>{"Red: You must specify a shop type!"});
    EXPECT_TRUE(printedBy("/shop Paint").empty());
    settle();
    EXPECT_TRUE(isOpen("paint"));
    EXPECT_TRUE(printedBy("/buy").empty());
    settle();
    EXPECT_EQ(dialogMode, 8);
    EXPECT_TRUE(manager->isOpen(shop->getWindowId()));
    // Kind 3 refuses the paint shop that kind 7 allowed, while shipyard, storage and sell each set
    // their own dialog mode.
    selectPlanet(3);
    EXPECT_EQ(printedBy("/shop paint"), std::vector<std::string>{"Red: Your target is not a paint shop!"});
    printedBy("/shop shipyard");
    EXPECT_EQ(dialogMode, 10);
    printedBy("/shop storage");
    EXPECT_EQ(dialogMode, 17);
    printedBy("/sell");
    EXPECT_EQ(dialogMode, 7);
}

TEST_F(WindowCommands, SellAndBuyChooseWhatTheShopListsAndItsTitle)
{
    selectPlanet(7);
    planet->name = "Vega";
    EXPECT_TRUE(printedBy("/sell").empty());
    EXPECT_TRUE(shop->selling);
    EXPECT_EQ(shop->title, "Selling to Vega");
    // The same shop window serves both directions, so /buy has to reset the selling flag and title
    // that /sell left behind.
    EXPECT_TRUE(printedBy("/buy").empty());
    EXPECT_FALSE(shop->selling) << "a purchase after a sale lists the planet's goods again";
    EXPECT_EQ(shop->title, "Buying from Vega");
    EXPECT_EQ(dialogMode, 8);
}

TEST_F(WindowCommands, MapTogglesTheSectorMapIndoors)
{
    // With z at 1, /map works on the WindowMap window.
    ships[playerSlot].z = 1;
    run("/map");
    settle();
    EXPECT_TRUE(isOpen("WindowMap"));
    run("/map");
    settle();
    EXPECT_FALSE(isOpen("WindowMap"));
}

// The map's Close button hides the window: the next /map shows it again,
// fifty times over.
TEST_F(WindowCommands, MapShowsTheSectorMapAgainAfterItsClose)
{
    ships[playerSlot].z = 1;
    CVClient::GuiWindow& map = *windows["WindowMap"];
    for (int round = 0; round < 50; ++round) {
        run("/map");
        settle();
        ASSERT_TRUE(isOpen("WindowMap")) << round;
        // The manager's open state and the window's own visible flag must agree after each step;
        // if Close changed just one of them, the next /map could toggle the wrong way.
        ASSERT_TRUE(map.visible) << round;
        map_close_clicked(0);
        settle();
        ASSERT_FALSE(isOpen("WindowMap")) << round;
        ASSERT_FALSE(map.visible) << round;
    }
    // After the last Close, one /map shows the window and the next hides it, so plain toggling
    // still works after all the rounds.
    run("/map");
    settle();
    run("/map");
    settle();
    EXPECT_FALSE(isOpen("WindowMap"));
    EXPECT_FALSE(map.visible);
}

// Each showing of the paint shop starts from the ship's own colours: a
// colour picked and left without Accept is gone when /shop paint opens the
// window again (the planet's "Paint Shop" option runs the same line).
TEST_F(WindowCommands, PaintShopStartsFromTheShipsColoursEachTimeItOpens)
{
    testsupport::CanvasRecorder canvas;
    ships[playerSlot].paint_primary = 7;
    ships[playerSlot].paint_secondary = 12;
    selectPlanet(7);
    for (int round = 0; round < 3; ++round) {
        run("/shop paint");
        settle();
        ASSERT_TRUE(isOpen("paint")) << round;
        paint->draw(0.0f, 0, 0);
        EXPECT_EQ(paint->hullColor, 7) << round;
        EXPECT_EQ(paint->driveColor, 12) << round;
        // A swatch held down, then Cancel.
        const CVClient::SwatchPoint at = CVClient::paintSwatchPoint(paint->x, paint->y, 1, 20);
        CVClient::GuiMouseState held;
        // Three pixels in from the swatch's point, so the press lands inside it. Row 1 sets the
        // hull colour and row 2, used further down, the drive colour.
        held.x = at.x + 3;
        held.y = at.y + 3;
        held.leftHeld = 1;
        paint->update(0.0f, &held, 0, 0);
        paint->draw(0.0f, 0, 0);
        ASSERT_EQ(paint->hullColor, 20) << round;
        paint_button_clicked(0);
        settle();
        ASSERT_FALSE(isOpen("paint")) << round;
    }
    // Typed again while it is open, the choice stays.
    run("/shop paint");
    settle();
    paint->draw(0.0f, 0, 0);
    CVClient::GuiMouseState held;
    const CVClient::SwatchPoint at = CVClient::paintSwatchPoint(paint->x, paint->y, 2, 4);
    held.x = at.x + 3;
    held.y = at.y + 3;
    held.leftHeld = 1;
    paint->update(0.0f, &held, 0, 0);
    paint->draw(0.0f, 0, 0);
    // The window is already open, so this must not reload the ship's colours: the drive colour
    // stays at the picked 4 instead of returning to 12.
    run("/shop paint");
    settle();
    paint->draw(0.0f, 0, 0);
    EXPECT_EQ(paint->driveColor, 4);
    // Accept without a choice keeps the hull's own colour.
    paint_button_clicked(0);
    settle();
    run("/shop paint");
    settle();
    paint->draw(0.0f, 0, 0);
    // Empties the outgoing queue first, so the single package taken after Accept can only come
    // from that click.
    take_outgoing_packages_for_testing();
    paint_button_clicked(1);
    const std::vector<Package> sent = take_outgoing_packages_for_testing();
    ASSERT_EQ(sent.size(), 1u);
    const std::string text(sent[0].bytes.begin(), sent[0].bytes.begin() + sent[0].length);
    // Colours are sent ten higher than they are stored: primary 7 becomes 17 and secondary 12
    // becomes 22.
    EXPECT_NE(text.find("#COLOR 17 22 1"), std::string::npos) << text;
}

TEST_F(WindowCommands, PanelsToggleAndTheInventoryShowsTheShipPage)
{
    auto* panel = new CVClient::GuiWidgetContainerAnimate(0, 0, 100);
    registry->root->addChild(panel);
    registry->add(panel, "bottom_panel");
    auto* pages = new CVClient::GuiWidgetContainerPaged(0, 3);
    pages->addChild(new CVClient::GuiWidgetContainer(0, 0));
    pages->addChild(new CVClient::GuiWidgetContainer(0, 0));
    // Starts on the second page, so that ending on page 0 proves the command switched it.
    pages->setPage(1);
    panel->addChild(pages);
    registry->add(pages, "lpage_controller");
    run("/inventory");
    EXPECT_EQ(pages->currentPage, 0);
    EXPECT_TRUE(recorder.printed().empty());
}

TEST_F(WindowCommands, MissingWindowsAreNamedOrSkipped)
{
    // The global is nulled along with the delete, so commands meet a null registry, not a dangling
    // one. Shop and quick reference commands report the missing window; the others stay silent.
    delete widgetRegistry;
    widgetRegistry = nullptr;
    selectPlanet(3);
    EXPECT_EQ(printedBy("/buy"), std::vector<std::string>{"Red: Shop window not found!"});
    selectPlanet(7);
    EXPECT_EQ(printedBy("/shop paint"), std::vector<std::string>{"Red: Paint shop window not found!"});
    EXPECT_EQ(printedBy("/qr"), std::vector<std::string>{"Red: Failed to toggle quick reference window"});
    for (const char* line : {"/computer", "/inventory", "/options", "/map", "/fab"})
        EXPECT_TRUE(printedBy(line).empty()) << line;
    // Repeats /map with z at 1, so the indoor path is also tried without a registry.
    ships[playerSlot].z = 1;
    EXPECT_TRUE(printedBy("/map").empty());
}

TEST_F(WindowCommands, WizMapNeedsWizardStatus)
{
    EXPECT_EQ(printedBy("/wizmap"), std::vector<std::string>{"Red: Wizmap forbidden for normal players!"});
    // The refused command must leave the dialog mode untouched; it becomes 24 only after wizard
    // status is granted.
    EXPECT_EQ(dialogMode, 0);
    makeWizard();
    run("/wizmap");
    EXPECT_EQ(dialogMode, 24);
}
