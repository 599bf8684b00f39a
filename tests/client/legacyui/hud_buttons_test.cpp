// The HUD's own button callbacks: bottom panel pages, scrolling, the radar
// buttons, the chat commands and messages they send, and the newer windows
// they run. (The newer windows they show are tested with the newer
// interface's root.)

#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_buttons.h"
#include "client/legacyui/hud_state.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/world_objects.h"
#include "hud_callbacks_fixture.h"

#include <gtest/gtest.h>

namespace {

// The callbacks are called directly, with the number a button would pass, and not through the
// mouse. Each test registers just the widgets that its callbacks look up by name, clicks, and
// reads the widget's fields, the chat lines or the outgoing queue. The global switches the
// callbacks change are put back around each test, so that tests don't depend on their order.
class HudButtons : public legacytest::CallbackTest {
protected:
    void SetUp() override
    {
        CallbackTest::SetUp();
        Hud::radarSwitch = 0;
    }
    void TearDown() override
    {
        Hud::radarSwitch = 0;
        // A test points this at a Planet on its own stack, which no longer exists once the test
        // body has returned.
        selected_planet = nullptr;
        options_menu = 0;
        CallbackTest::TearDown();
    }
    // Puts the widget both into the root's tree and under its name, and returns it in its own
    // type, so that a test can read its fields without a cast.
    template <class Widget>
    Widget* named(Widget* widget, const char* name)
    {
        registry->root->addChild(widget);
        registry->add(widget, name);
        return widget;
    }
};

// The pages are 0 for the ship, 1 for info and 2 for actions. A click for a page that the
// container lacks leaves the current page alone: with two children the actions click stays on 1,
// and with a third it goes to 2.
TEST_F(HudButtons, PageButtonsNeedTheirPage)
{
    auto* pages = named(new CVClient::GuiWidgetContainerPaged(0, 3), "lpage_controller");
    pages->addChild(new CVClient::GuiWidgetContainer(0, 0));
    pages->addChild(new CVClient::GuiWidgetContainer(0, 0));
    info_page_clicked(0);
    EXPECT_EQ(pages->currentPage, 1);
    actions_page_clicked(0);
    EXPECT_EQ(pages->currentPage, 1) << "two pages only";
    ship_page_clicked(0);
    EXPECT_EQ(pages->currentPage, 0);
    pages->addChild(new CVClient::GuiWidgetContainer(0, 0));
    actions_page_clicked(0);
    EXPECT_EQ(pages->currentPage, 2);
}

TEST_F(HudButtons, ScrollButtonsMoveTheLogAndTheLists)
{
    std::string log;
    for (int i = 0; i < 40; ++i)
        log += (i ? "\nline " : "line ") + std::to_string(i);
    auto* captain = new CVClient::GuiWindowTextLong(nullptr, 250, 200, &log, 400, 25, manager, registry->root,
                                                    "Captain's Log");
    registry->add(captain, "captain");
    captain_scroll_clicked(1);
    EXPECT_EQ(captain->firstLine, 0) << "before a draw nothing is counted";
    captain->visible = true;
    captain->draw(0.0f, 0, 0);
    // Each click moves four lines and stops at 16, so the fifth click changes nothing.
    for (int expected : {4, 8, 12, 16, 16}) {
        captain_scroll_clicked(1);
        EXPECT_EQ(captain->firstLine, expected);
    }
    captain->firstLine = 0;
    captain_scroll_clicked(-1);
    EXPECT_EQ(captain->firstLine, 0);

    auto* skills = named(new CVClient::GuiWidgetContainerScrollable(170, 220), "skills_list");
    skills->contentHeight = 130;
    // The limit is the content height less 96: 130 - 96 = 34. Eight clicks reach 32, the ninth is
    // cut to 34 and the tenth stays there.
    for (int expected : {4, 8, 12, 16, 20, 24, 28, 32, 34, 34}) {
        skills_scroll_clicked(1);
        EXPECT_EQ(skills->scrollOffset, expected);
    }
    auto* actions = named(new CVClient::GuiWidgetContainerScrollable(20, 340), "action_list");
    actions->contentHeight = 50;
    actions_scroll_clicked(1);
    // The same limit with a content height of 50 is 50 - 96 = -46, and it is applied without
    // stopping at 0.
    EXPECT_EQ(actions->scrollOffset, -46) << "a short list ends negative";
}

TEST_F(HudButtons, RadarZoomCyclesAndScanFlipsBothFlags)
{
    auto* radar = named(new CVClient::GuiWindowRadar(), "radar");
    ASSERT_EQ(radar->zoom, 4);
    std::vector<int> zooms;
    for (int i = 0; i < 3; ++i) {
        radar_button_clicked(0);
        zooms.push_back(radar->zoom);
    }
    // The zoom runs through 2, 3 and 4 and wraps. Button 0 counts up, so from 4 it goes to 2;
    // button 2 counts down, from 2 to 4.
    EXPECT_EQ(zooms, (std::vector<int>{2, 3, 4}));
    zooms.clear();
    for (int i = 0; i < 3; ++i) {
        radar_button_clicked(2);
        zooms.push_back(radar->zoom);
    }
    EXPECT_EQ(zooms, (std::vector<int>{3, 2, 4}));

    radar_button_clicked(1);
    EXPECT_EQ(Hud::radarSwitch, 1);
    EXPECT_TRUE(radar->beacon);
    radar_button_clicked(1);
    EXPECT_EQ(Hud::radarSwitch, 0);
    EXPECT_FALSE(radar->beacon);
}

TEST_F(HudButtons, CommandsAndMessages)
{
    psi_list_clicked(0);
    portrait_clicked(0);
    // Three clicks so far give two chat lines: only one of the two portrait arguments runs a
    // command.
    portrait_clicked(1);
    EXPECT_EQ(chatLines, (std::vector<std::string>{"/PSI", "/STATUS"}));
    ship_talk_clicked(0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"7C 05 43 4C 49 43 4B"}));

    // "Interact" closes the options, then refills them for the selected
    // planet, which opens them again; without one they stay closed.
    options_menu = 1;
    buy_sell_clicked(0);
    EXPECT_EQ(options_menu, 0);
    Planet trader;
    trader.kind = 5;
    trader.visible = 1;
    selected_planet = &trader;
    // Old contents in every entry, so that the captions below prove that the options were written
    // afresh.
    option_texts.fill("stale");
    buy_sell_clicked(0);
    EXPECT_EQ(options_menu, 1);
    EXPECT_EQ(option_texts[1], "Buy Items");
    EXPECT_EQ(option_texts[2], "Sell Items");
}

TEST_F(HudButtons, TrainOpensCentredOnTheScreen)
{
    auto* train = new CVClient::GuiWindow(nullptr, 650, 300, 2, true, manager, registry->root);
    registry->add(train, "train");
    // Any place but the centre, so that the result shows it is worked out on opening: (1024 - 650)
    // / 2 = 187 and (768 - 300) / 2 = 234.
    train->x = 5;
    train_button_clicked(0);
    EXPECT_EQ(train->x, 187);
    EXPECT_EQ(train->y, 234);
    EXPECT_TRUE(isOpen(train));
}

TEST_F(HudButtons, WithoutARegistryNothingBreaks)
{
    delete widgetRegistry;
    widgetRegistry = nullptr;
    for (void (*click)(int) : {ship_page_clicked, info_page_clicked, actions_page_clicked, train_button_clicked,
                               captain_close_clicked, changelog_close_clicked, captain_scroll_clicked,
                               changelog_scroll_clicked, skills_scroll_clicked, actions_scroll_clicked})
        click(1);
    // The switch lives outside the widgets, so it flips even when there is no radar to tell.
    radar_button_clicked(1);
    EXPECT_EQ(Hud::radarSwitch, 1);
    EXPECT_TRUE(sent().empty());
}

} // namespace
