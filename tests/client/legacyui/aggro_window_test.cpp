// The aggro window: its rows and bars, the title's hull share, the tracked
// ship, the top aggro ship and a click that targets a row's ship.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_rebuild.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "legacy_widget_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CVClient::GuiWindowAggro;

// Puts three ships with gids 200 to 202 into slots 2 to 4, each with hull 50 of 200, in a game
// already entered. The ship table, target, top aggro ship and outgoing queue are globals, so they
// are reset around each test.
class AggroWindow : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The reset has to come before the loop below, which fills the ships in.
        reset_ship_table_for_testing();
        // Taking the queue empties it, so a test counts only the packages it caused itself.
        take_outgoing_packages_for_testing();
        connection_state = 9;
        game_entered = 1;
        CVClient::top_aggro_ship = 0;
        const char* names[] = {"Vega", "Rigel", "Deneb"};
        for (int i = 0; i < 3; ++i) {
            Ship& ship = ships[static_cast<std::size_t>(i + 2)];
            ship.gid = 200 + i;
            ship.name = names[i];
            ship.max_hull = 200;
            ship.hull = 50;
        }
    }
    void TearDown() override
    {
        connection_state = 0;
        game_entered = 0;
        target_id = 0;
        CVClient::top_aggro_ship = 0;
        reset_ship_table_for_testing();
        take_outgoing_packages_for_testing();
        WidgetTest::TearDown();
    }
    // Rows as the aggro segment fills them: slots 2, 3 and 4.
    void fill(GuiWindowAggro& window)
    {
        // The values fall from row to row, and the first equals the bar maximum of 500, so row 1
        // with 300 stands at 60%.
        const std::int32_t values[] = {500, 300, 100};
        for (std::size_t i = 0; i < 3; ++i) {
            GuiWindowAggro::Row& row = window.rows[i];
            row.name = ships[i + 2].name;
            row.value = values[i];
            row.barVisible = true;
            row.barMaximum = 500;
            row.slot = static_cast<std::int32_t>(i + 2);
        }
    }
    static CVClient::GuiMouseState releaseAt(int x, int y)
    {
        CVClient::GuiMouseState mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.leftEvent = 2;
        return mouse;
    }
};

TEST_F(AggroWindow, ThreeEntriesShowThreeBarsAndTheTitleTheHullShare)
{
    GuiWindowAggro window;
    window.visible = true;
    // The ship is set before the rows are filled, because a change of tracked ship empties them,
    // as the switch to 201 below shows.
    window.setShip(200);
    // Hull 50 of 200 gives 25.0%.
    EXPECT_EQ(window.title(), "Vega [25.0%]");
    EXPECT_EQ(window.trackedShip(), 200);
    fill(window);
    window.draw(0.0f, 0, 0);
    for (std::size_t i = 0; i < GuiWindowAggro::rowLimit; ++i)
        EXPECT_EQ(window.bars[i]->visible, i < 3) << i;
    EXPECT_EQ(window.barValues[1], 300u);
    EXPECT_EQ(window.bars[0]->y, 17);
    // Rows are 13 pixels apart, so row 2 lies 2 * 13 = 26 below the first.
    EXPECT_EQ(window.bars[2]->y, 17 + 26);

    // The same tracked ship again keeps the rows.
    window.setShip(200);
    EXPECT_EQ(window.rowCount(), 3);
    window.setShip(201);
    EXPECT_EQ(window.rowCount(), 0);
    EXPECT_EQ(window.title(), "Rigel [25.0%]");
}

TEST_F(AggroWindow, NothingBeforeTheWelcome)
{
    GuiWindowAggro window;
    window.visible = true;
    fill(window);
    // Logged on, the world still loading: the welcome has not come.
    game_entered = 0;
    window.draw(0.0f, 0, 0);
    EXPECT_TRUE(canvas.calls.empty());
    // The same point on row 1 sends a package in the next test; here game_entered is 0 and it must
    // not.
    CVClient::GuiMouseState mouse = releaseAt(85 + 10, 15 + 17 + 13 + 4);
    window.update(0.0f, &mouse, 0, 0);
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    EXPECT_EQ(CVClient::top_aggro_ship, 0);
}

TEST_F(AggroWindow, ClicksTargetAnotherRowsShipAndRowZeroIsTheTopShip)
{
    GuiWindowAggro window;
    window.visible = true;
    fill(window);
    target_id = 200;
    // Row 0 is the selected ship: a click sends nothing, and the top ship keeps its value.
    CVClient::GuiMouseState mouse = releaseAt(85 + 10, 15 + 17 + 4);
    window.update(0.0f, &mouse, 0, 0);
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    EXPECT_EQ(CVClient::top_aggro_ship, 0);

    // Adding 13 to the previous y moves the click from row 0 to row 1, whose ship is 201.
    mouse = releaseAt(85 + 10, 15 + 17 + 13 + 4);
    window.update(0.0f, &mouse, 0, 0);
    const std::vector<Package> sent = take_outgoing_packages_for_testing();
    ASSERT_EQ(sent.size(), 1u);
    // 0xC9 is 201, the gid of the clicked row's ship, low byte first.
    EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0x6A, 0x05, 0x00, 0x00, 0x00, 0xC9, 0x00}));
    EXPECT_EQ(target_id, 201);

    // A mouse state without a click is enough: after this update the top ship is row 0's, 200,
    // although the target is now 201.
    mouse = CVClient::GuiMouseState{};
    window.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(CVClient::top_aggro_ship, 200);
}

TEST_F(AggroWindow, TrackedShipWithoutAMaximumAndOddRowsShowZero)
{
    GuiWindowAggro window;
    window.visible = true;
    // With a maximum of 0 the hull share has no divisor, and the title must still show a number.
    ships[2].max_hull = 0;
    window.setShip(200);
    EXPECT_EQ(window.title(), "Vega [0.0%]");
    // Going from 200 to 0 changes the tracked ship and clears the rows, so row 0 is filled in
    // afterwards.
    window.setShip(0);
    window.rows[0].barVisible = true;
    window.rows[0].value = -40;
    window.rows[0].barMaximum = 0;
    window.draw(0.0f, 0, 0);
    // The bar value is unsigned, so -40 has to end as 0 and not wrap round to a huge number.
    EXPECT_EQ(window.barValues[0], 0u);
}

} // namespace
