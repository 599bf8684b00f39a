// The request tick: what it asks the server for, within which budgets, and
// what the player can see.

#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_requests.h"
#include "client/world/world_objects.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/textlog.h"
#include "ship_world.h"
#include "support/text_log_lines.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::LogRecorder;

namespace {

// Each case puts ships, items, planets or piles into the world's globals, calls update_requests
// once per pass, and compares the packages it sent with the states it left behind. The packages
// are read as hex through sent(), which also empties the list, so a case calls it once to drop
// what its own set-up sent. Time is the fixture's nowMs and moves only when a case changes it. The
// player's ship is made quiet, so what goes out comes from what the case added. The sight cases
// add a map window on top.
class PeriodicRequests : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because place() below needs the world it builds.
        ShipWorldFixture::SetUp();
        free_world_objects();
        connection_state = 9;
        game_entered = 1;
        // Some work is done only on certain passes of the cycle, so each case starts from the same
        // one.
        request_cycle = 1;
        Ship& player = quiet(place(1, 7, 300, 300));
        player.z = 0;
    }
    void TearDown() override
    {
        // An entry left here with its countdown nearly out would send a query in a later case.
        psionDescriptions.clear();
        connection_state = 0;
        game_entered = 0;
        request_cycle = 1;
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    // A ship that needs nothing: detail known, seen, moved just now.
    Ship& quiet(Ship& ship)
    {
        // Detail state 0 makes the tick ask, 2 means asked, and 1 keeps it silent. The two ticks
        // set to now keep the timed requests from falling due.
        ship.detail_state = 1;
        ship.crew = 1;
        ship.hull = 1;
        ship.state_seen = 1;
        ship.move_tick = nowMs;
        ship.request_tick = nowMs;
        return ship;
    }

    static std::size_t count(const char* prefix, const std::vector<std::string>& packages)
    {
        return static_cast<std::size_t>(std::count_if(packages.begin(), packages.end(), [prefix](const std::string& p) {
            // Searching backwards from position 0 can match only at the start, so "70 04" counts
            // "70 04 00 00 00 2A" but not a package with those bytes further on.
            return p.rfind(prefix, 0) == 0;
        }));
    }
};

TEST_F(PeriodicRequests, OneShipPairPerTick)
{
    Ship& first = quiet(place(2, 20, 310, 300));
    Ship& second = quiet(place(3, 21, 320, 300));
    // Both ships are due at once, so only the limit of one ship per pass can hold the second one
    // back.
    first.detail_state = second.detail_state = 0;
    first.request_tick = second.request_tick = 0;

    update_requests();
    // After the code and the length byte 02 comes the id in two bytes, high byte first: 00 14 is
    // ship 20, and 00 15 in the next pass is ship 21.
    EXPECT_EQ(sent(), (std::vector<std::string>{"6F 02 00 14", "6B 02 00 14"}));
    EXPECT_EQ(first.detail_state, 2);
    EXPECT_EQ(first.request_tick, nowMs);
    update_requests();
    EXPECT_EQ(sent(), (std::vector<std::string>{"6F 02 00 15", "6B 02 00 15"}));
    update_requests();
    EXPECT_TRUE(sent().empty());

    // The clock stood still for three passes, so neither ship was asked twice. With 3001 ms gone
    // and no answer, the first is asked again.
    nowMs += 3001;
    update_requests();
    EXPECT_EQ(sent(), (std::vector<std::string>{"6F 02 00 14", "6B 02 00 14"}));
}

TEST_F(PeriodicRequests, AQuietShipIsAskedWhereItIs)
{
    Ship& ship = quiet(place(2, 20, 310, 301));
    ship.move_tick = nowMs - 6001;
    update_requests();
    // The 8 bytes after the length end with the ship's id and tile: 00 14 is 20, 01 36 is 310 and
    // 01 2D is 301.
    EXPECT_EQ(sent(), (std::vector<std::string>{"76 08 00 1E 00 14 01 36 01 2D"}));
    // Stamping the time when asking keeps the next pass from asking again.
    EXPECT_EQ(ship.move_tick, nowMs);

    // A clock that went back asks for nothing.
    ship.move_tick = nowMs + 50000;
    update_requests();
    EXPECT_TRUE(sent().empty());
}

TEST_F(PeriodicRequests, ItemsWithinTheirBudget)
{
    // Looking up an unknown id creates the item, so this loop makes 41 items that still lack their
    // detail.
    for (std::int32_t id = 1; id <= 41; ++id)
        find_item(id);
    ItemStructure* soon = find_item(42);
    soon->detail = 2;
    update_requests();
    const std::vector<std::string> packages = sent();
    // Of 42 items, 40 are asked for in one pass. They run from 42 (hex 2A) down to 3 and are
    // marked 32, while 2 and 1 are left at 5 for later.
    EXPECT_EQ(count("70 04", packages), 40u);
    EXPECT_EQ(packages.front(), "70 04 00 00 00 2A");
    EXPECT_EQ(soon->detail, 32);
    EXPECT_EQ(find_item(3)->detail, 32);
    EXPECT_EQ(find_item(2)->detail, 5);
    EXPECT_EQ(find_item(1)->detail, 5);
}

TEST_F(PeriodicRequests, DefinitionsOnePassLater)
{
    TileDefinition* definition = find_tile_definition(9);
    // Drops whatever the lookup itself sent, so that the counts below belong to the passes alone.
    sent();
    ASSERT_EQ(definition->state, 2);
    update_requests();
    // The first pass only moves the definition along; its request goes out on the second, which
    // leaves it at 32.
    EXPECT_EQ(count("76", sent()), 0u);
    update_requests();
    EXPECT_EQ(sent(), (std::vector<std::string>{"76 08 00 02 00 09 00 00 00 00"}));
    EXPECT_EQ(definition->state, 32);
}

TEST_F(PeriodicRequests, ThirtyPlanetsPerTick)
{
    for (std::int32_t id = 1; id <= 31; ++id) {
        Planet* planet = create_new_planet();
        planet->id = id;
        planet->x = 300;
        planet->y = 300;
        planet->visible = 7;
    }
    update_requests();
    EXPECT_EQ(count("77 04", sent()), 30u);
    // The planet made first is the one left over: 31 were due and 30 were asked, so id 1 keeps its
    // values, while id 2 shows the marks of an asked planet, kind -1 and visible 1.
    Planet* last = find_planet(1);
    EXPECT_EQ(last->kind, 0);
    EXPECT_EQ(last->visible, 7);
    EXPECT_EQ(find_planet(2)->kind, -1);
    EXPECT_EQ(find_planet(2)->visible, 1);
}

TEST_F(PeriodicRequests, OnePsionQueryPerTick)
{
    psion_description("SCAN").randomValue = 1;
    psion_description("WARP").randomValue = 1;
    // The random numbers the tick will draw, in order. SCAN is asked and waits 14 + 3 = 17; WARP
    // is due too, but the one query is spent, so it is put off by 5 + 4 = 9.
    draws = {3, 4};
    update_requests();
    EXPECT_EQ(sent(), (std::vector<std::string>{testsupport::wire::hex(testsupport::wire::segment(109, "#INFO?SCAN"))}));
    EXPECT_EQ(psionDescriptions.at("SCAN")->randomValue, 14 + 3);
    EXPECT_EQ(psionDescriptions.at("WARP")->randomValue, 5 + 4);
}

TEST_F(PeriodicRequests, OldPilesAreAskedForThenRemoved)
{
    // The tile has four different bytes, so a swapped order would show: x 0x102 is 258 and y 0x304
    // is 772, sent as 01 02 03 04.
    update_pile(0, 0x102, 0x304, 0, 1);
    piles->age = 255;
    gametest::TraceOn trace;
    LogRecorder log;
    update_requests();
    EXPECT_EQ(sent(), (std::vector<std::string>{"72 04 01 02 03 04"}));
    const std::vector<std::string> texts = log.texts("Message");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "out_request_pile() x=258 y=772"), texts.end());

    piles->age = 300;
    // The pointer to the pile has to be cleared with it, or it would point at a removed object.
    hovered_pile = piles;
    update_requests();
    EXPECT_EQ(piles, nullptr);
    EXPECT_EQ(hovered_pile, nullptr);

    // The item tooltip showing the pile's item goes with the pile; one
    // showing another item stays.
    auto* tooltip = new CVClient::GuiWindowItemTooltip(nullptr, nullptr, nullptr);
    registry->root->addChild(tooltip);
    enlist(tooltip, "item_tp");
    ItemStructure* other = find_item(56);
    for (const bool showsThePile : {true, false}) {
        SCOPED_TRACE(showsThePile);
        update_pile(55, 0x102, 0x304, 0, 1);
        ASSERT_NE(piles, nullptr);
        ASSERT_NE(piles->item, nullptr);
        piles->age = 300;
        // Taken before the pass, since the pile it is read from is gone afterwards.
        ItemStructure* shown = showsThePile ? piles->item : other;
        tooltip->showItem(shown);
        ASSERT_TRUE(tooltip->isShowing(shown));
        update_requests();
        EXPECT_EQ(piles, nullptr);
        EXPECT_EQ(tooltip->shownItem, showsThePile ? nullptr : other);
        tooltip->hide();
    }
}

TEST_F(PeriodicRequests, NothingButCountersWhileDisconnected)
{
    connection_state = 0;
    Ship& ship = quiet(place(2, 20, 310, 300));
    ship.detail_state = 0;
    ship.request_tick = 0;
    find_item(5);
    request_cycle = 8;
    update_requests();
    // The counter still runs while disconnected and wraps from 8 to 1, though the waiting ship and
    // item send nothing.
    EXPECT_EQ(request_cycle, 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(find_item(5)->detail, 1);
}

// The slow countdown the start-up gives 10 falls by one each time the
// sub-tick counter comes round to 1, and stops at 0.
TEST_F(PeriodicRequests, TheSlowCountdownFallsEveryEighthPassAndStopsAtZero)
{
    ASSERT_EQ(player_draw_countdown, 10);
    ASSERT_EQ(request_cycle, 1);
    std::vector<std::int32_t> seen;
    // 96 passes give twelve samples, one per round of eight: nine down to zero is ten of them, and
    // the last two show that it stays at 0.
    for (int pass = 1; pass <= 8 * 12; ++pass) {
        update_requests();
        if (pass % 8 == 0)
            seen.push_back(player_draw_countdown);
        else
            ASSERT_EQ(player_draw_countdown, seen.empty() ? 10 : seen.back()) << pass;
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
}

// With the setting on, the world's step shows the help tips in the game
// text log, in the text palette's entry 4, one every 900 passes; with it off
// none.
TEST_F(PeriodicRequests, HelpTipsReachTheGameTextLogEveryNineHundredPasses)
{
    namespace settings = CVAClient::Settings;
    const bool saved = settings::gameplay::helpTips.get();
    reset_text_log_for_testing();
    // Wide enough for a tip to stay on one line, since the checks below count lines.
    set_text_log_width(2000);
    resetHelpTipCounterForTesting();
    settings::gameplay::helpTips.set(true);
    int passes = 0;
    // Stops at the first tip, wherever the counter stands, so the exact spacing is measured from
    // that tip on.
    while (testsupport::logLines().empty() && passes <= 900) {
        update_requests();
        ++passes;
    }
    ASSERT_EQ(testsupport::logLines(), (std::vector<std::string>{
                                           "[Help Tip 1] The TAB key allows you view the ship's control panels."}));
    EXPECT_EQ(testsupport::logColor(0, 0), sf::Color(85, 170, 255));
    // 899 more passes must add nothing; the one after them is the 900th and brings the second tip.
    for (int pass = 1; pass < 900; ++pass)
        update_requests();
    EXPECT_EQ(testsupport::logLines().size(), 1u);
    update_requests();
    EXPECT_EQ(testsupport::logLine(),
              "[Help Tip 2] Make sure to spend unallocated stat points on your INFO panel.");

    settings::gameplay::helpTips.set(false);
    for (int pass = 0; pass < 1000; ++pass)
        update_requests();
    EXPECT_EQ(testsupport::logLines().size(), 2u);
    settings::gameplay::helpTips.set(saved);
    resetHelpTipCounterForTesting();
    reset_text_log_for_testing();
    sent();
}

TEST_F(PeriodicRequests, TheSolidMapFollowsTheMapChanges)
{
    buildWindowAt(300, 300);
    sent();
    ASSERT_NE(solid_map, nullptr);
    // The console's line, once per population.
    const auto tick = [] {
        testing::internal::CaptureStdout();
        update_requests();
        return testing::internal::GetCapturedStdout();
    };
    // The first pass only counts down, the second fills the map and prints its line, and the third
    // is silent again.
    map_changed_countdown = 2;
    EXPECT_EQ(tick().find("Populating solid map"), std::string::npos);
    const std::string out = tick();
    EXPECT_EQ(out, "Populating solid map: 384, 384\r\n");
    EXPECT_EQ(tick().find("Populating solid map"), std::string::npos);
}

// --- Sight -------------------------------------------------------------------------------------

class PeriodicRequestsSight : public PeriodicRequests {
protected:
    void SetUp() override
    {
        PeriodicRequests::SetUp();
        // Sight is walked over the map window, so it has to be built first. The requests this
        // sends are then dropped.
        buildWindowAt(300, 300);
        sent();
    }
};

TEST_F(PeriodicRequestsSight, TranslucentCellsCountTheirSteps)
{
    set_layer_code(0, 155, 150, 20);
    // One such cell on the way still lets the view through, from either end. A second one further
    // along closes it.
    EXPECT_EQ(line_of_sight(300, 300, 340, 300), 1);
    EXPECT_EQ(line_of_sight(340, 300, 300, 300), 1);
    set_layer_code(0, 165, 150, 20);
    EXPECT_EQ(line_of_sight(300, 300, 340, 300), 0);
}

TEST_F(PeriodicRequestsSight, WallsAndDistanceBlock)
{
    set_layer_code(0, 155, 150, 48);
    EXPECT_EQ(line_of_sight(300, 300, 340, 300), 0);
    // Runs down the other axis and so misses the wall, which shows that only cells on the walk
    // count.
    EXPECT_EQ(line_of_sight(300, 300, 300, 340), 1);
    EXPECT_EQ(line_of_sight(300, 300, 421, 300), 0);
    EXPECT_EQ(line_of_sight(300, 300, 300, 300), 1);
    // At the window's edge the walk leaves the window.
    EXPECT_EQ(line_of_sight(740, 300, 800, 300), 0);
}

TEST_F(PeriodicRequestsSight, ShipsFadeWithDistance)
{
    Ship& near = quiet(place(2, 20, 366, 300));
    Ship& far = quiet(place(4, 21, 370, 300));
    // Slot 3 is not looked at in this pass and keeps its 9, while the even slots 2, 4 and 6 get
    // new values.
    Ship& odd = quiet(place(3, 22, 310, 300));
    Ship& other = quiet(place(6, 23, 310, 300));
    // Only ten tiles away, but on another z, so its visibility falls to 0.
    other.z = 1;
    other.visibility = 5;
    odd.visibility = 9;
    request_cycle = 1;
    update_requests();
    EXPECT_EQ(near.visibility, 0);
    EXPECT_EQ(far.visibility, -1);
    EXPECT_EQ(odd.visibility, 9);
    EXPECT_EQ(other.visibility, 0);
    EXPECT_EQ(ships[1].visibility, 20);
}

} // namespace
