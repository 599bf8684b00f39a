// The fabrication screens' navigation: which window each button closes and
// opens, which panels it clears, and the texts it sends.

#include "client/legacyui/fabrication.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_text.h"
#include "hud_callbacks_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Builds the fabrication windows, panels and chance texts under the registry names the callbacks
// look up, then runs those callbacks and compares three things: the windows left open, the texts
// sent and the exchange mode. clickIn() opens the screen a button belongs to, runs its callback
// and settles the manager; openNames() and sent() then give the result. Panels start with item 7
// and chance texts with "50%", so a clear can be seen as 0 or an empty text.
class FabricationNavigation : public legacytest::CallbackTest {
protected:
    void SetUp() override
    {
        CallbackTest::SetUp();
        for (const char* name : {"fabricate", "bioex_select", "bioex_graft_window", "bioex_insert_window",
                                 "bioex_combine_window", "conduit_select", "weap_cond", "sys_cond", "combine",
                                 "upgrade", "enchant", "salvage"}) {
            auto* window = new CVClient::GuiWindow(nullptr, 300, 200, 3, true, manager, registry->root);
            registry->add(window, name);
            windows[name] = window;
        }
        for (const char* name : {"combine_panel", "upgrade_panel", "bioex_graft_panel", "bioex_insert_panel",
                                 "bioex_combine_panel", "weap_cond_panel", "sys_cond_panel", "salvage_slot_1",
                                 "salvage_slot_2", "salvage_slot_3", "salvage_slot_4"}) {
            // All of these panels hang under the fabricate window, whichever screen they serve.
            // The tests reach them by name, so the parent does not matter here.
            auto* panel = new CVClient::GuiWindowFabricate(150, 5, windows["fabricate"]);
            windows["fabricate"]->addChild(panel);
            registry->add(panel, name);
            // A shown item, which a clear forgets.
            panel->itemId = 7;
            panels[name] = panel;
        }
        // The enchant panel is of another type than the rest and so has its own pointer instead of
        // a place in the map.
        enchantPanel = new CVClient::GuiWindowEnchant(windows["enchant"]);
        windows["enchant"]->addChild(enchantPanel);
        registry->add(enchantPanel, "enchant_panel");
        enchantPanel->itemId = 7;
        for (const char* name : {"salvage_chance", "enchant_chance"}) {
            // Both chance texts are children of the salvage window, the enchant one too; again
            // only the registered name counts.
            auto* text = new CVClient::GuiWidgetText(22, 280, "50%", sf::Color(50, 220, 50), nullptr);
            windows["salvage"]->addChild(text);
            registry->add(text, name);
            texts[name] = text;
        }
    }

    // Opens the window, runs the click and settles the manager.
    template <class F>
    void clickIn(const char* window, F click)
    {
        // The window is opened through the manager and not by a button, so no text is sent before
        // the click under test.
        manager->open(windows[window]->getWindowId());
        click();
        settle();
    }
    std::vector<std::string> openNames() const
    {
        // The map is walked in alphabetical order, so an expected list with several names has to
        // be sorted the same way.
        std::vector<std::string> names;
        for (const auto& [name, window] : windows)
            if (manager->isOpen(window->getWindowId()))
                names.push_back(name);
        return names;
    }

    std::map<std::string, CVClient::GuiWindow*> windows;
    std::map<std::string, CVClient::GuiWindowFabricate*> panels;
    std::map<std::string, CVClient::GuiWidgetText*> texts;
    CVClient::GuiWindowEnchant* enchantPanel = nullptr;
};

// One menu value with the windows, texts and exchange mode it must leave. The fabricate window is
// in no row's list, so the menu has to close for each value, even 9.
struct MenuCase {
    int value;
    std::vector<std::string> open;
    std::vector<std::string> sent;
    int mode;
};

class FabricationMenu : public FabricationNavigation, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(FabricationMenu, OpensItsScreenAndAnnouncesTheService)
{
    const MenuCase& row = GetParam();
    clickIn("fabricate", [&] { fabricate_menu_clicked(row.value); });
    EXPECT_EQ(openNames(), row.open);
    EXPECT_EQ(sent(), row.sent);
    EXPECT_EQ(item_exchange_mode, row.mode);
}

// Values 1 to 8 each send "#F" with their own number and set the mode to 1. Value 7 sends its text
// but opens no window, and 9 neither sends nor opens and leaves the mode at 0.
INSTANTIATE_TEST_SUITE_P(
    Values, FabricationMenu,
    ::testing::Values(MenuCase{1, {"combine"}, {"#F1"}, 1}, MenuCase{2, {"salvage"}, {"#F2"}, 1},
                      MenuCase{3, {"upgrade"}, {"#F3"}, 1}, MenuCase{4, {"conduit_select"}, {"#F4"}, 1},
                      MenuCase{5, {"enchant"}, {"#F5"}, 1}, MenuCase{6, {"bioex_select"}, {"#F6"}, 1},
                      MenuCase{7, {}, {"#F7"}, 1}, MenuCase{8, {"bioex_combine_window"}, {"#F8"}, 1},
                      MenuCase{9, {}, {}, 0}));

TEST_F(FabricationNavigation, EnteringAScreenClearsItsPanelsAndChance)
{
    clickIn("fabricate", [] { fabricate_menu_clicked(2); });
    for (const char* name : {"salvage_slot_1", "salvage_slot_2", "salvage_slot_3", "salvage_slot_4"})
        EXPECT_EQ(panels[name]->itemId, 0) << name;
    EXPECT_EQ(texts["salvage_chance"]->text, "");
    // Only the panels of the screen entered are cleared: salvage empties its four slots and leaves
    // the combine panel's item alone.
    EXPECT_EQ(panels["combine_panel"]->itemId, 7);

    clickIn("fabricate", [] { fabricate_menu_clicked(5); });
    EXPECT_EQ(enchantPanel->itemId, 0);
    EXPECT_EQ(texts["enchant_chance"]->text, "");
    clickIn("fabricate", [] { fabricate_menu_clicked(1); });
    EXPECT_EQ(panels["combine_panel"]->itemId, 0);
    clickIn("fabricate", [] { fabricate_menu_clicked(8); });
    // This is the one difference from the same screen reached through bioex_select_clicked(2),
    // which does clear the panel.
    EXPECT_EQ(panels["bioex_combine_panel"]->itemId, 7) << "the gamble from the menu keeps its panel";
}

TEST_F(FabricationNavigation, BioexSelectionGamblesBeforeOpening)
{
    clickIn("bioex_select", [] { bioex_select_clicked(2); });
    // sent() also empties the log, so each check sees only the texts since the one before. The
    // empty check further down relies on this.
    EXPECT_EQ(sent(), (std::vector<std::string>{"#F8"}));
    EXPECT_EQ(openNames(), (std::vector<std::string>{"bioex_combine_window"}));
    EXPECT_EQ(panels["bioex_combine_panel"]->itemId, 0);

    // Values 0 and 1 lead to graft and insert. They clear their panels like value 2 but send
    // nothing.
    clickIn("bioex_select", [] { bioex_select_clicked(0); });
    clickIn("bioex_select", [] { bioex_select_clicked(1); });
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(panels["bioex_graft_panel"]->itemId, 0);
    EXPECT_EQ(panels["bioex_insert_panel"]->itemId, 0);
}

TEST_F(FabricationNavigation, BioexCancelGoesBackAndAnnouncesBioexAgain)
{
    const char* screens[] = {"bioex_graft_window", "bioex_insert_window", "bioex_combine_window"};
    // Each screen has a pair of values, the even one for Cancel. Halving gives the screen's index:
    // 0 is graft, 2 is insert and 4 is combine.
    for (int cancel : {0, 2, 4}) {
        clickIn(screens[cancel / 2], [cancel] { bioex_panel_clicked(cancel); });
        EXPECT_EQ(sent(), (std::vector<std::string>{"#CLOSECOMBINE", "#F6"}));
        EXPECT_EQ(openNames(), (std::vector<std::string>{"bioex_select"}));
        // The selection window is closed again so that the next round starts with no window open.
        manager->close(windows["bioex_select"]->getWindowId());
        settle();
    }
    // The mode is set to 1 first, or the 0 expected after the confirm would prove nothing.
    item_exchange_mode = 1;
    // Value 3 is the confirm of the insert screen, as 3 / 2 = 1. It sends one text and goes back
    // to no window.
    clickIn("bioex_insert_window", [] { bioex_panel_clicked(3); });
    EXPECT_EQ(sent(), (std::vector<std::string>{"#COMBINE"}));
    EXPECT_TRUE(openNames().empty());
    EXPECT_EQ(item_exchange_mode, 0);
}

// A work screen, its callback, and the window its Cancel returns to. The callbacks share one
// signature, with 0 for Cancel and 1 for Confirm.
struct WorkCase {
    const char* screen;
    void (*click)(int);
    const char* back;
};

class WorkScreen : public FabricationNavigation, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(WorkScreen, CancelGoesBackAndConfirmCombines)
{
    const WorkCase& row = GetParam();
    item_exchange_mode = 1;
    clickIn(row.screen, [&] { row.click(0); });
    EXPECT_EQ(sent(), (std::vector<std::string>{"#CLOSECOMBINE"}));
    EXPECT_EQ(openNames(), (std::vector<std::string>{row.back}));
    EXPECT_EQ(item_exchange_mode, 0);

    // The window that Cancel opened must go before the confirm, which is expected to leave nothing
    // open. The settling is done inside the clickIn that follows.
    manager->close(windows[row.back]->getWindowId());
    clickIn(row.screen, [&] { row.click(1); });
    EXPECT_EQ(sent(), (std::vector<std::string>{"#COMBINE"}));
    EXPECT_TRUE(openNames().empty());
}

// The two conduit screens return to the conduit selection, the other four to the fabrication menu.
INSTANTIATE_TEST_SUITE_P(Screens, WorkScreen,
                         ::testing::Values(WorkCase{"weap_cond", weapon_conduit_clicked, "conduit_select"},
                                           WorkCase{"sys_cond", system_conduit_clicked, "conduit_select"},
                                           WorkCase{"combine", combine_clicked, "fabricate"},
                                           WorkCase{"upgrade", upgrade_clicked, "fabricate"},
                                           WorkCase{"enchant", enchant_clicked, "fabricate"},
                                           WorkCase{"salvage", salvage_clicked, "fabricate"}));

TEST_F(FabricationNavigation, WithoutARegistryOnlyTheTextsGo)
{
    // From here on the test looks only at the sent texts and no longer at the windows the fixture
    // registered.
    delete widgetRegistry;
    widgetRegistry = nullptr;
    fabricate_menu_clicked(2);
    bioex_select_clicked(2);
    bioex_panel_clicked(0);
    conduit_select_clicked(0);
    salvage_clicked(1);
    // Five calls give five texts, but not one each: the bioex Cancel sends two, and
    // conduit_select_clicked(0) sends none.
    EXPECT_EQ(sent(), (std::vector<std::string>{"#F2", "#F8", "#CLOSECOMBINE", "#F6", "#COMBINE"}));
}

} // namespace
