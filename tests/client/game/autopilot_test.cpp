// The autopilot step: arrival, following another ship, travel by the
// velocity tables with the new tile reported and its doors opened, and the
// headings of calc_heading.

#include "client/config/settings_schema.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "ship_world.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Each test starts with a window built around (300, 300), the autopilot on (mode 1), no followed
// ship, and empty packages and text log. A test sets the navigation point, calls
// move_ship_towards_nav_point() for one step, and reads the globals and the packages it left.
class AutopilotTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        buildWindowAt(300, 300);
        take_outgoing_packages_for_testing();
        resetAutopilotForTesting();
        // Settings and navigation values are global, so the old debug value is kept for TearDown,
        // which also clears the navigation point and mode for the tests that follow.
        previousDebug = CVAClient::Settings::client::debug.get();
        CVAClient::Settings::client::debug.set(true);
        navigation_mode = 1;
        followed_ship_id = 0;
        clear_text_log();
    }
    void TearDown() override
    {
        CVAClient::Settings::client::debug.set(previousDebug);
        navigation_mode = 0;
        navigation_x = navigation_y = 0;
        followed_ship_id = 0;
        resetAutopilotForTesting();
        ShipWorldFixture::TearDown();
    }

    // The outgoing packages of one type, by their first byte.
    static int sentOfType(const std::vector<std::string>& packets, const char* type)
    {
        int count = 0;
        // Packages come as hex text, so "6E" has to match at the start; rfind with position 0
        // ignores the same digits further inside.
        for (const std::string& packet : packets)
            count += packet.rfind(type, 0) == 0 ? 1 : 0;
        return count;
    }

    bool previousDebug = false;
};

TEST_F(AutopilotTest, ArrivalWithoutAFollowedShipStopsAndTellsTheServer)
{
    Ship& player = ships[1];
    navigation_x = player.x;
    navigation_y = player.y;
    // The point is kept here because arrival sets navigation_x and navigation_y back to 0, while
    // the ship's nav_x still has to hold it.
    const std::int32_t pointX = navigation_x;
    move_ship_towards_nav_point(0.016f);
    const std::vector<std::string> packets = sent();
    EXPECT_EQ(sentOfType(packets, "6E"), 1);
    EXPECT_EQ(sentOfType(packets, "7E"), 1);
    EXPECT_EQ(navigation_mode, 0);
    EXPECT_EQ(navigation_x, 0);
    EXPECT_EQ(navigation_y, 0);
    EXPECT_EQ(player.nav_x, pointX);
    EXPECT_EQ(player.speed, 0);
    const std::string last(reinterpret_cast<const char*>(text_log.chars(textLogLines - 1)));
    EXPECT_NE(last.find("NavStop2"), std::string::npos) << last;
    // The next step has no point: nothing.
    move_ship_towards_nav_point(0.016f);
    EXPECT_TRUE(sent().empty());
}

TEST_F(AutopilotTest, AFollowedShipMovesThePointBesideItOnlyWhenFarEnough)
{
    Ship& other = place(7, 555, 100, 100);
    other.heading = 3;
    followed_ship_id = 555;
    // The point is 4 tiles from the followed ship, so it is moved: for heading 3 to 3 tiles right
    // of and 3 above (100, 100), which is (103, 97).
    navigation_x = 96;
    navigation_y = 100;
    move_ship_towards_nav_point(0.016f);
    EXPECT_EQ(navigation_x, 103);
    EXPECT_EQ(navigation_y, 97);

    // One tile off on each axis is near enough, so the point stays.
    navigation_x = 101;
    navigation_y = 99;
    move_ship_towards_nav_point(0.016f);
    EXPECT_EQ(navigation_x, 101);
    EXPECT_EQ(navigation_y, 99);

    // For these headings there is no offset: the point lands on the followed ship's own tile.
    for (const std::int32_t headingClass : {0, 2, 17}) {
        other.heading = headingClass;
        navigation_x = 90;
        navigation_y = 90;
        move_ship_towards_nav_point(0.016f);
        EXPECT_EQ(navigation_x, 100) << headingClass;
        EXPECT_EQ(navigation_y, 100) << headingClass;
    }
    followed_ship_id = 999; // no slot holds it: no follow step
    navigation_x = 90;
    navigation_y = 90;
    move_ship_towards_nav_point(0.016f);
    EXPECT_EQ(navigation_x, 90);
}

TEST_F(AutopilotTest, ArrivalWhileFollowingKeepsTheAutopilot)
{
    place(7, 555, 300, 303).heading = 0;
    followed_ship_id = 555;
    navigation_x = ships[1].x;
    navigation_y = ships[1].y;
    move_ship_towards_nav_point(0.016f);
    // Unlike arrival without a followed ship, the mode stays 1 and the point is not cleared, so
    // the next step can go on following.
    EXPECT_EQ(navigation_mode, 1);
    EXPECT_EQ(navigation_x, ships[1].x);
}

TEST_F(AutopilotTest, TravelMovesByTheVelocityTableAndReportsANewTile)
{
    Ship& player = ships[1];
    player.speed = 5;
    navigation_x = player.x + 40; // straight right: heading 63
    navigation_y = player.y;
    const float x0 = player.px;
    const float y0 = player.py;
    move_ship_towards_nav_point(0.016f);
    // The table row is the speed and the column the heading; its entry is scaled by the elapsed
    // time and by 33.
    EXPECT_FLOAT_EQ(player.px, x0 + dir_fx[5][63] * 0.016f * 33.0f);
    EXPECT_FLOAT_EQ(player.py, y0 + dir_fy[5][63] * 0.016f * 33.0f);
    take_outgoing_packages_for_testing();

    // Close to the tile's right edge the next step crosses into a new tile.
    player.px = static_cast<float>((player.x + 1) * 32) - 0.01f;
    openedDoors.clear();
    move_ship_towards_nav_point(0.016f);
    EXPECT_EQ(player.x, 301);
    EXPECT_EQ(player.nav_x, 301);
    EXPECT_GE(sentOfType(sent(), "6E"), 1);
    const std::int32_t ox = local_origin_x();
    const std::int32_t oy = local_origin_y();
    // Doors are opened at the new tile and at the one diagonally right and below it. A map cell
    // covers two tiles, hence the shift: with a window origin of 0, tiles 301 and 302 would be
    // cells 150 and 151.
    EXPECT_EQ(openedDoors, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                               {(301 - ox) >> 1, (player.y - oy) >> 1}, {(302 - ox) >> 1, (player.y + 1 - oy) >> 1}}));
}

TEST_F(AutopilotTest, UnusableSpeedsAndTimesMoveNothing)
{
    Ship& player = ships[1];
    navigation_x = player.x + 40;
    navigation_y = player.y;
    const float x0 = player.px;
    // Neither speed has a row in the velocity tables, so the step must leave the position alone
    // and not read outside them.
    for (const std::int32_t speed : {-1, 500}) {
        player.speed = speed;
        move_ship_towards_nav_point(0.016f);
        EXPECT_EQ(player.px, x0) << speed;
    }
    player.speed = 5;
    // Added to the position, a NaN would stay there for good; the comparison below would catch it,
    // as NaN equals nothing.
    move_ship_towards_nav_point(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(player.px, x0);
    navigation_x = 0; // mode 1 with no point: nothing
    move_ship_towards_nav_point(0.016f);
    EXPECT_EQ(player.px, x0);
}

TEST_F(AutopilotTest, HeadingsOfTheAxesAndTheDiagonal)
{
    // The first pair is the start, the second the target, and y grows downwards. Headings run
    // clockwise from 0 for up: 63 right, 127 down, 191 left, and 95 halfway between right and
    // down.
    EXPECT_EQ(calc_heading(10, 10, 10, 5), 0);
    EXPECT_EQ(calc_heading(10, 10, 10, 15), 127);
    EXPECT_EQ(calc_heading(10, 10, 15, 10), 63);
    EXPECT_EQ(calc_heading(10, 10, 5, 10), 191);
    EXPECT_EQ(calc_heading(10, 10, 15, 15), 95);
}

} // namespace
