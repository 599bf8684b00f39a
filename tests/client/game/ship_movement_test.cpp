// Ships in motion: moves from the server, the frame update (speed caps,
// headings, snapping, drift, explosion), the player's navigation against
// walls and fields, and keyboard flight.

#include "client/chat/chat_output.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/gui/window/gui_window_about.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wire = testsupport::wire;
using gametest::SoundCall;

namespace {

constexpr float frame = 1.0f / 33;

// Builds the body of message 22: ship id, cell position, layer and target cell as six 16-bit
// values, then one byte each for velocity and angle, 14 bytes in all.
std::string move(int id, int x, int y, int z, int nx, int ny, int velocity, int angle)
{
    return wire::u16(id) + wire::u16(x) + wire::u16(y) + wire::u16(z) + wire::u16(nx) + wire::u16(ny)
           + wire::u8(velocity) + wire::u8(angle);
}

// Base of the ship tests: slot 1 holds the player with gid 1 at cell (300, 300), which is pixel
// 9600 on both axes, as a cell is 32 pixels wide. Other ships go into slots 2 and up.
class ShipMovement : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        // The player in quadrant (1, 1) on layer 0, without the idle wobble.
        place(1, 1, 300, 300).state = shipStateNoDrift;
    }
};

// --- Moves ----------------------------------------------------------------------------------------

TEST_F(ShipMovement, TargetsOutsideTheWorldChangeNothing)
{
    // One x is too low and one y too high. The whole message is dropped: find_gid returns 0, so
    // ship 500 did not get a slot even though its own position is valid.
    for (const auto& [nx, ny] : {std::pair{21, 100}, std::pair{100, 8171}}) {
        dispatch(22, move(500, 300, 300, 0, nx, ny, 130, 0));
        EXPECT_EQ(find_gid(500), 0);
    }
}

TEST_F(ShipMovement, AnUnknownShipIsPlacedAndSteered)
{
    dispatch(22, move(500, 300, 300, 0, 310, 300, 130, 64));
    // Slot 1 is the player's, so the new ship lands in slot 2. Its position is the cell's corner,
    // 300 * 32 = 9600, while its target is the middle of the cell, 310 * 32 + 16 = 9936. Velocity
    // 130 means speed 2, and angle 64 gives heading 64 / 16 + 1 = 5.
    ASSERT_EQ(find_gid(500), 2);
    const Ship& ship = ships[2];
    EXPECT_EQ(ship.px, 9600.0f);
    EXPECT_EQ(ship.py, 9600.0f);
    EXPECT_EQ(ship.speed, 2);
    EXPECT_EQ(ship.speed_cap, 2);
    EXPECT_EQ(ship.target_px, 310.0f * 32 + 16);
    EXPECT_EQ(ship.target_py, 300.0f * 32 + 16);
    EXPECT_EQ(ship.target_heading, 5);
}

// A velocity byte and the three speed fields expected after it, for a ship that starts with speed
// 3, cap 4 and maximum 9.
struct VelocityRow {
    int velocity;
    std::int32_t speed, cap, maxSpeed;
};

class ShipVelocity : public ShipMovement, public ::testing::WithParamInterface<VelocityRow> {};

TEST_P(ShipVelocity, SetsSpeedAndCap)
{
    Ship& ship = place(2, 500, 300, 300);
    ship.speed = 3;
    ship.speed_cap = 4;
    ship.max_speed = 9;
    update_ship_move(500, 300, 300, 0, 310, 300, GetParam().velocity, 0);
    EXPECT_EQ(ship.speed, GetParam().speed);
    EXPECT_EQ(ship.speed_cap, GetParam().cap);
    EXPECT_EQ(ship.max_speed, GetParam().maxSpeed);
}

// Velocity 0 leaves all three fields alone. From 1 up to 128 the tested values become the maximum
// speed, with the cap set to 20 and the speed kept. From 129 the byte sets speed and cap to
// velocity - 128 and keeps the maximum: 130 gives 2, and 255 would give 127 but is limited to 20.
INSTANTIATE_TEST_SUITE_P(Rows, ShipVelocity,
                         ::testing::Values(VelocityRow{0, 3, 4, 9}, VelocityRow{25, 3, 20, 25},
                                           VelocityRow{128, 3, 20, 128}, VelocityRow{129, 1, 1, 9},
                                           VelocityRow{130, 2, 2, 9}, VelocityRow{255, 20, 20, 9}));

// The known ship stands at x 300. A reported position 36 cells away leaves its pixels alone, as it
// is still flying there; 37 cells away moves it at once.
TEST_F(ShipMovement, KnownShipsJumpOnlyFarAway)
{
    Ship& ship = place(2, 500, 300, 300);
    update_ship_move(500, 336, 300, 0, 340, 300, 5, 0);
    EXPECT_EQ(ship.px, 9600.0f);
    update_ship_move(500, 337, 300, 0, 340, 300, 5, 0);
    EXPECT_EQ(ship.px, 337.0f * 32);
}

TEST_F(ShipMovement, ShipsOnAnotherLayerLeaveUnlessGrouped)
{
    place(2, 500, 300, 300);
    update_ship_move(500, 300, 300, 1, 310, 300, 5, 0);
    EXPECT_EQ(ships[2].gid, 0);

    // The first move emptied the slot, so the ship is placed again. An entry in group_member_id
    // then keeps it, although its layer still differs from the player's.
    place(2, 500, 300, 300);
    group_member_id[7] = 500;
    update_ship_move(500, 300, 300, 1, 310, 300, 5, 0);
    EXPECT_EQ(ships[2].gid, 500);
}

TEST_F(ShipMovement, ThePlayersOwnMovePlacesItOnTheHalfTile)
{
    buildWindowAt(300, 300);
    ships[1].nav_x = 310;
    steering_active = 1;
    dispatch(22, move(1, 300, 300, 0, 300, 300, 5, 0));
    // The player is set 20 pixels right of and 13 below its cell's corner at 9600, unlike other
    // ships, which go to the corner itself. The move also ends steering that was under way.
    EXPECT_EQ(ships[1].px, 9620.0f);
    EXPECT_EQ(ships[1].py, 9613.0f);
    EXPECT_EQ(steering_active, 0);
    EXPECT_EQ(ships[1].wanted_x, 0);
}

// --- The frame --------------------------------------------------------------------------------------

struct HeadingRow {
    // Headings run from 1 to 16 and wrap around; expected is the heading after a single frame.
    std::int32_t heading, target, expected;
};

class ShipHeadings : public ShipMovement, public ::testing::WithParamInterface<HeadingRow> {};

TEST_P(ShipHeadings, TurnOneStepTheShortWay)
{
    Ship& ship = place(2, 500, 300, 300);
    ship.heading = GetParam().heading;
    ship.angle = (GetParam().target - 1) * 16; // the angle whose step is the target
    update_ships(frame);
    EXPECT_EQ(ship.heading, GetParam().expected);
}

// One frame turns by one step. From 1 to 10 is nine steps up but seven down, so the ship goes to
// 16. From 1 to 9 is eight either way, and the tie also goes down. From 16 the next step up is 1.
INSTANTIATE_TEST_SUITE_P(Rows, ShipHeadings,
                         ::testing::Values(HeadingRow{1, 9, 16}, HeadingRow{1, 10, 16}, HeadingRow{1, 8, 2},
                                           HeadingRow{16, 1, 1}, HeadingRow{5, 5, 5}));

// Each axis is 3.5 pixels off, which is near enough although the straight distance is about 4.95.
// The ship takes the target position exactly, its navigation target is cleared and its speeds drop
// to 0, so the next frame has nothing left to fly.
TEST_F(ShipMovement, AShipCloseToItsTargetSnaps)
{
    Ship& ship = place(2, 500, 300, 300);
    ship.target_px = ship.px + 3.5f;
    ship.target_py = ship.py + 3.5f;
    ship.nav_x = 301;
    ship.nav_y = 301;
    ship.speed = ship.speed_cap = ship.boost = 4;
    update_ships(frame);
    EXPECT_EQ(ship.px, 9603.5f);
    EXPECT_EQ(ship.x, 300);
    EXPECT_EQ(ship.nav_x, 0);
    EXPECT_EQ(ship.speed + ship.speed_cap + ship.boost, 0);
}

struct CapRow {
    std::int32_t distance, cap;
};

class ShipSpeedCaps : public ShipMovement, public ::testing::WithParamInterface<CapRow> {};

// Only target_px is moved, so the row's distance is the whole way left. max_speed is 20, which
// shows where braking ends and the full speed is allowed.
TEST_P(ShipSpeedCaps, BrakeCloseToTheTarget)
{
    Ship& ship = place(2, 500, 300, 300);
    ship.state = shipStateNoDrift;
    ship.max_speed = 20;
    ship.target_px = ship.px + static_cast<float>(GetParam().distance);
    update_ships(frame);
    EXPECT_EQ(ship.speed_cap, GetParam().cap);
}

// The cap falls in steps as the ship nears its target: 11 at 63 pixels, 5 at 15 and 3 at 6. From
// 64 pixels, two cells, it is max_speed.
INSTANTIATE_TEST_SUITE_P(Rows, ShipSpeedCaps,
                         ::testing::Values(CapRow{4, 3}, CapRow{6, 3}, CapRow{10, 4}, CapRow{15, 5}, CapRow{21, 6},
                                           CapRow{27, 7}, CapRow{36, 8}, CapRow{45, 9}, CapRow{55, 10},
                                           CapRow{63, 11}, CapRow{64, 20}));

TEST_F(ShipMovement, OtherShipsCatchUpWithTheirLastMove)
{
    // The target is 336 pixels right and 16 down, about 1.9 steps of a 256-step circle, and the
    // direction is cut to one step. At speed 10 that moves 10 * 0.9997 = 9.997 right and 10 *
    // 0.0245 = 0.245 down. With last_x three cells ahead, the x step becomes 13 * 0.9997 = 12.996;
    // last_y equals the ship's cell, so the y step stays the same.
    for (const auto& [lastX, expected] : {std::pair{103, 3212.996f}, std::pair{100, 3209.997f}}) {
        Ship& ship = place(2, 500, 100, 100);
        ship.target_px = 3536;
        ship.target_py = 3216;
        ship.speed = ship.max_speed = 10;
        ship.last_x = lastX;
        ship.last_y = 100;
        ship.state = shipStateNoDrift;
        update_ships(frame);
        EXPECT_NEAR(ship.px, expected, 0.001) << lastX;
        EXPECT_NEAR(ship.py, 3200.245f, 0.001);
    }
}

// A target alone does not move the player's ship. With no steering active, the frame pulls the
// target back to the ship's position and clears the speed.
TEST_F(ShipMovement, ThePlayerWaitsForSteeringOrItsOwnPrediction)
{
    Ship& player = ships[1];
    player.target_px = player.px + 200;
    player.speed = player.max_speed = 10;
    update_ships(frame);
    EXPECT_EQ(player.target_px, player.px);
    EXPECT_EQ(player.speed, 0);
}

TEST_F(ShipMovement, DriftSpringsBackToRest)
{
    Ship& ship = place(2, 500, 300, 300);
    ship.state = shipStateNoDrift;
    ship.drift_x = 1000;
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 3; ++i) {
        update_ships(frame);
        seen.push_back(ship.drift_x);
    }
    // Each frame leaves about 92 percent of the offset, in whole numbers: 1000, 921, 849, 782.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{921, 849, 782}));
    for (int i = 3; i < 61; ++i)
        update_ships(frame);
    // After 61 frames offsets and velocities must all be 0. OR-ing them catches a single one left
    // over, and the second round shows that rest lasts.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ship.drift_x | ship.drift_y | ship.drift_r | ship.drift_vx | ship.drift_vy | ship.drift_vr, 0);
        update_ships(frame);
    }
}

TEST_F(ShipMovement, AnIdleShipWobblesOnlyWithDrift)
{
    Ship& ship = place(2, 500, 300, 300);
    draws = {0, 15, 15, 1, 1};
    update_ships(frame);
    EXPECT_NE(ship.drift_vx, 0);

    Ship& still = place(3, 501, 300, 300);
    still.state = shipStateNoDrift;
    draws = {0, 15, 15, 1, 1};
    update_ships(frame);
    EXPECT_EQ(still.drift_vx, 0);
}

// Slot 2 holds a ship with a name, a chat text, a hull and particles, so that a test can see what
// the finale uses and what it clears. The blow-up itself is started by message 21, which carries
// the new state; it comes last, when the ship is complete.
class ShipExplosion : public ShipMovement {
protected:
    void SetUp() override
    {
        ShipMovement::SetUp();
        Ship& raider = place(2, 5, 310, 300);
        raider.name = "Raider";
        raider.chat_text = "hello";
        raider.chat_age = 91;
        raider.hull_item = find_item(2001);
        raider.particle_count = raider.particle_kind = raider.particle_param = 4;
        raider.state = shipStateNoDrift;
        dispatch(21, wire::u16(5) + wire::u16(shipStateDestroyed | shipStateNoDrift));
        draws = {};
    }
};

TEST_F(ShipExplosion, EndsWithTheFinaleOnStep33)
{
    Ship& raider = ships[2];
    draws.assign(200, 0); // every small explosion shows
    for (int i = 0; i < 31; ++i)
        update_ships(frame);
    // Message 21 starts the count at 1 and each frame adds one, so 31 frames give 32. The next
    // frame is step 33, which plays the finale and sets dying back to 0.
    EXPECT_EQ(raider.dying, 32);
    EXPECT_EQ(std::count_if(gametest::effectCalls().begin(), gametest::effectCalls().end(),
                            [](const EffectCall& call) { return call.what == 0 && call.kind == 1; }),
              31);
    // Drops the 31 small explosions, so that the front entry is the finale's large one.
    gametest::effectCalls().clear();
    update_ships(frame);
    EXPECT_EQ(gametest::logLine(), "[Raider] hello");
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(200, 200, 200));
    ASSERT_FALSE(gametest::effectCalls().empty());
    const EffectCall& big = gametest::effectCalls().front();
    EXPECT_EQ(big.kind, 2);
    EXPECT_EQ(big.a, 310 * 32);
    EXPECT_EQ(sounds, (std::vector<SoundCall>{{16, 310, 300}}));
    EXPECT_EQ(raider.dying, 0);
    EXPECT_EQ(raider.particle_count + raider.particle_kind + raider.particle_param, 0);
}

TEST_F(ShipExplosion, MineralHullsShowNothing)
{
    Ship& raider = ships[2];
    // This value in the hull's item suppresses explosion and sound; the count still runs to its
    // end after 32 frames.
    raider.hull_item->num2 = 6;
    draws.assign(200, 0);
    for (int i = 0; i < 32; ++i)
        update_ships(frame);
    EXPECT_EQ(raider.dying, 0);
    for (const EffectCall& call : gametest::effectCalls())
        EXPECT_EQ(call.what, 1) << "only particles";
    EXPECT_TRUE(sounds.empty());
    // The item comes from find_item and is not the ship's own copy, so the changed value is put
    // back.
    raider.hull_item->num2 = 0;
}

// --- Navigation ------------------------------------------------------------------------------------

class ShipNavigation : public ShipMovement {
protected:
    // The window must be built before any navigation, as walls are looked up in it. The last call
    // throws away packets queued during setup, so that sent() shows only what the test causes.
    void SetUp() override
    {
        ShipMovement::SetUp();
        buildWindowAt(300, 300);
        ships[1].max_speed = 10;
        take_outgoing_packages_for_testing();
    }
};

// A window cell covers two by two world cells, so the wall at (160, 150) starts at world cell
// (320, 300). Cell 319 touches it and is refused too, which leaves 318. The player's target lies
// 24 pixels into the cell: 318 * 32 + 24 = 10200. The packet carries position (300, 300), target
// 01 3E = 318 and angle 40 = 64, and the unclipped target is remembered as the wanted point.
TEST_F(ShipNavigation, AWallClipsThePlayersTarget)
{
    paint(0, 160, 150, {"#"});
    update_ship_move(1, 300, 300, 0, 340, 300, 5, 64);
    const Ship& player = ships[1];
    EXPECT_EQ(player.nav_x, 318);
    EXPECT_EQ(player.nav_y, 300);
    EXPECT_EQ(player.target_px, 10200.0f);
    EXPECT_EQ(player.target_py, 9624.0f);
    EXPECT_EQ(sent(), (std::vector<std::string>{"6E 09 01 2C 01 2C 01 3E 01 2C 40"}));
    EXPECT_EQ(player.wanted_x, 340);
    EXPECT_EQ(player.wanted_y, 300);
}

// With nothing in the way there is no correction to tell the server, and no wanted point is kept.
TEST_F(ShipNavigation, AFreeLineKeepsTheTarget)
{
    update_ship_move(1, 300, 300, 0, 340, 300, 5, 64);
    EXPECT_EQ(ships[1].nav_x, 340);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(ships[1].wanted_x, 0);
}

// The 2 by 2 block covers world cells 310 to 313 on the diagonal from (300, 300) to (320, 320).
// The route goes to the corner (300, 320) first, and the wanted point stays set for the second
// leg.
TEST_F(ShipNavigation, TheDetourTakesTheFreeCorner)
{
    paint(0, 155, 155, {"##", "##"});
    Ship& player = ships[1];
    player.wanted_x = 320;
    player.wanted_y = 320;
    consider_new_path(1);
    EXPECT_EQ(player.nav_x, 300);
    EXPECT_EQ(player.nav_y, 320);
    const std::vector<std::string> packets = sent();
    ASSERT_FALSE(packets.empty());
    // Ten bytes in hex with spaces are 29 characters, so the comparison leaves out the final angle
    // byte. 01 40 is 320.
    EXPECT_EQ(packets.back().substr(0, 29), "6E 09 01 2C 01 2C 01 2C 01 40");
    EXPECT_EQ(player.wanted_x, 320);
    EXPECT_EQ(player.wanted_y, 320);
}

TEST_F(ShipNavigation, TheDetourStopsShortWhenBothCornersAreWalled)
{
    // A wall across the whole way between the ship and its wanted point.
    for (std::int32_t x = 140; x <= 170; ++x)
        paint(0, x, 155, {"#"});
    Ship& player = ships[1];
    player.wanted_x = 320;
    player.wanted_y = 320;
    consider_new_path(1);
    // Clearing the wanted point ends the search for a way round. The wall covers world rows 310
    // and 311, so the ship's target must stay above it.
    EXPECT_EQ(player.wanted_x, 0);
    EXPECT_LT(player.nav_y, 310);
}

// A cell to ask about, with an optional wall or field near it. A layer of -1 paints no wall;
// expected is the result of can_move_to.
struct CellRow {
    const char* label;
    std::int32_t layer;
    std::int32_t fieldKind; // 0 none
    std::int32_t x, y;
    std::int32_t expected;
};

class ShipCells : public ShipNavigation, public ::testing::WithParamInterface<CellRow> {};

TEST_P(ShipCells, CanMoveTo)
{
    const CellRow& row = GetParam();
    if (row.layer >= 0)
        paint(row.layer, 160, 150, {"#"});
    Field field;
    if (row.fieldKind != 0) {
        field.kind = row.fieldKind;
        field.x = 310;
        field.y = 300;
        field.radius = 5;
        // The global list points at a local object here, so it must be reset before the test
        // returns. The checks in between are EXPECTs, which do not leave early.
        fields = &field;
    }
    EXPECT_EQ(can_move_to(row.x, row.y), row.expected);
    fields = nullptr;
}

// The wall covers world cells from 320, and 319 is refused because its neighbour is walled. Only
// layers 0 and 1 block. The field rows ask about x 306, four cells from the field's centre at 310
// and inside its radius of 5, so just the kind decides: 4 and 20 block, 5 does not.
INSTANTIATE_TEST_SUITE_P(Rows, ShipCells,
                         ::testing::Values(CellRow{"Free", -1, 0, 320, 300, 1},
                                           CellRow{"WallInLayer0", 0, 0, 320, 300, 0},
                                           CellRow{"WallInLayer1", 1, 0, 320, 300, 0},
                                           CellRow{"NeighbourCellWalled", 0, 0, 319, 300, 0},
                                           CellRow{"Layer2DoesNotBlock", 2, 0, 320, 300, 1},
                                           CellRow{"BlockingField", -1, 4, 306, 300, 0},
                                           CellRow{"Kind20Field", -1, 20, 306, 300, 0},
                                           CellRow{"HarmlessField", -1, 5, 306, 300, 1},
                                           CellRow{"OutsideTheWindow", -1, 0, 900, 300, 0},
                                           CellRow{"WindowEdge", -1, 0, 767, 300, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// can_move_to is more than a query: a door tile counts as free, and asking about world cell 310
// opens the door in window cell 155.
TEST_F(ShipNavigation, DoorsOpenOnTheWay)
{
    doorTiles(7, 1);
    paint(0, 155, 150, {"7"});
    EXPECT_EQ(can_move_to(310, 300), 1);
    EXPECT_EQ(openedDoors, (std::vector<std::pair<std::int32_t, std::int32_t>>{{155, 150}}));
}

// The far targets lie in the world but outside the window built around the player. The line check
// has to stop at the window's edge; reading past it would show up in fatalCalls.
TEST_F(ShipNavigation, TargetsBeyondTheWindowAreNeverRead)
{
    for (const auto& [nx, ny] : {std::pair{8170, 300}, std::pair{22, 22}, std::pair{300, 8170}}) {
        update_ship_move(1, 300, 300, 0, nx, ny, 5, 0);
        EXPECT_TRUE(fatalCalls.empty());
    }
    ships[1].x = 767;
    EXPECT_EQ(open_line_to(767, 300, 900, 300), 0);
    EXPECT_TRUE(fatalCalls.empty());
}

// --- Mouse steering --------------------------------------------------------------------------------

class MouseSteering : public ShipNavigation {
protected:
    static constexpr int shipX = 480; // the player's ship on screen
    static constexpr int shipY = 240;

    // Sets a view of 1024 by 544 pixels. The player gets an angle, a heading, a navigation target
    // and a wanted point that differ from what steering would leave, so that a changed or an
    // untouched field can be told apart.
    void SetUp() override
    {
        ShipNavigation::SetUp();
        GameScreen::screenWidth = 1024;
        GameScreen::playerAreaHeight = 544;
        GameScreen::playerScreenX = shipX;
        GameScreen::playerScreenY = shipY;
        Ship& player = ships[1];
        player.angle = 0;
        player.target_heading = 1;
        player.nav_x = 310;
        player.nav_y = 305;
        player.wanted_x = 320;
        player.wanted_y = 320;
    }
};

TEST_F(MouseSteering, ShiftMakesThePointThePixelTarget)
{
    PlayerInput::shiftHeld = true;
    PlayerInput::pendingClick = 1;
    steer_to_mouse(shipX + 100, shipY - 40);
    EXPECT_EQ(steering_active, 1);
    // 100 pixels right is 100 >> 5 = 3 cells, so x is 303. The shift rounds down for negative
    // offsets too, which is why 40 pixels up counts as two cells.
    EXPECT_EQ(steering_x, 303);
    EXPECT_EQ(steering_y, 298); // -40 >> 5 is -2
    // The click is used up, but nothing is sent yet: with Shift held, only the point is noted.
    EXPECT_EQ(PlayerInput::pendingClick, 0);
    EXPECT_EQ(ships[1].wanted_x, 0);
    EXPECT_TRUE(sent().empty());

    PlayerInput::pendingClick = 1;
    steer_to_mouse(shipX + 100, shipY - 40);
    EXPECT_EQ(PlayerInput::pendingClick, 1) << "the same point again changes nothing";
}

// A headless host for the newer interface of the steering tests.
class MouseSteeringGuiHost final : public CVAClient::GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

TEST_F(MouseSteering, ShiftDoesNothingWhileTheInterfaceHoldsTheKeyboard)
{
    MouseSteeringGuiHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::Calculator, nullptr);
    PlayerInput::shiftHeld = true;
    // The calculator shown in front takes the keyboard.
    CVAClient::Gui::Calculator->setVisible(true, false);
    // Being the active window is what gives the calculator the keyboard, and Shift then belongs to
    // it and not to the ship.
    CVAClient::Current::active = CVAClient::Gui::Calculator;
    steer_to_mouse(shipX + 100, shipY);
    EXPECT_EQ(steering_active, 0);
    EXPECT_TRUE(sent().empty());

    // A window in front that leaves the keyboard to the game: Shift steers.
    CVAClient::Gui::Calculator->setCapturesKeyboard(false);
    steer_to_mouse(shipX + 100, shipY);
    EXPECT_EQ(steering_active, 1);
    // Shut down while host still exists, since the interface was started with it.
    CVAClient::Gui::shutdown();
    EXPECT_EQ(CVAClient::Current::active, nullptr);
}

// Each steering by the mouse, with or without Shift, notes its time on the
// tick clock (the aim marker shows for 300 ms after it); one refused (the
// mouse over the ship) notes nothing.
TEST_F(MouseSteering, EachSteeringNotesItsTime)
{
    WorldEffectSwitches::lastMouseSteering = 0;
    steer_to_mouse(shipX + 10, shipY + 10);
    EXPECT_EQ(WorldEffectSwitches::lastMouseSteering, 0u) << "over the ship";
    for (const bool shift : {false, true}) {
        WorldEffectSwitches::lastMouseSteering = 0;
        PlayerInput::shiftHeld = shift;
        // The clock is read before the call and again after it, and the noted time must lie
        // between the two.
        const std::uint64_t before = tick_clock_ms();
        steer_to_mouse(shipX + 200, shipY + 10);
        EXPECT_GE(WorldEffectSwitches::lastMouseSteering, before) << shift;
        EXPECT_LE(WorldEffectSwitches::lastMouseSteering, tick_clock_ms()) << shift;
    }
    PlayerInput::shiftHeld = false;
    WorldEffectSwitches::lastMouseSteering = 0;
}

// The point is slightly below the ship's height, yet the angle becomes exactly 64: it is kept on a
// whole heading step, (5 - 1) * 16. In the packet 01 2C is 300, for both position and target.
// Reading sent() empties it, so the second call is checked on its own.
TEST_F(MouseSteering, APointBesideTheShipTurnsItOnTheSpot)
{
    gametest::TraceOn trace;
    steer_to_mouse(shipX + 200, shipY + 10);
    const Ship& player = ships[1];
    EXPECT_EQ(player.angle, 64);
    EXPECT_EQ(player.target_heading, 5);
    // The server hears the ship's own position as its target; the ship keeps its own.
    EXPECT_EQ(sent(), (std::vector<std::string>{"6E 09 01 2C 01 2C 01 2C 01 2C 40"}));
    EXPECT_EQ(player.nav_x, 310);
    EXPECT_EQ(player.nav_y, 305);
    EXPECT_EQ(player.wanted_x, 0);
    EXPECT_EQ(gametest::logLine(), "NavStop1");

    steer_to_mouse(shipX + 200, shipY + 10);
    EXPECT_TRUE(sent().empty()) << "the heading is already the one asked for";
}

TEST_F(MouseSteering, APendingPixelTargetGoesToTheServer)
{
    Ship& player = ships[1];
    // The heading already fits the mouse point, so no turn is sent and the only packet is the one
    // for the pending point.
    player.target_heading = 5;
    player.target_px = 5000;
    steering_active = 1;
    steering_x = 303;
    steering_y = 298;
    PlayerInput::pendingClick = 1;
    steer_to_mouse(shipX + 200, shipY + 10);
    // The two 32-bit values are 00 00 25 80 = 9600, the ship's own pixel position. Its target is
    // set to that position as well, and the noted steering point is cleared.
    EXPECT_EQ(sent(), (std::vector<std::string>{"7E 08 00 00 25 80 00 00 25 80"}));
    EXPECT_EQ(player.target_px, player.px);
    EXPECT_EQ(player.target_py, player.py);
    EXPECT_EQ(steering_active, 0);
    EXPECT_EQ(steering_x, 0);
    EXPECT_EQ(PlayerInput::pendingClick, 0);
}

struct IgnoredMouseRow {
    const char* label;
    std::int32_t playerX, gid;
    int mouseX, mouseY;
};

class MouseSteeringIgnores : public MouseSteering, public ::testing::WithParamInterface<IgnoredMouseRow> {};

// Angle 0 and heading 1 come from the fixture; a point that was accepted would change them or send
// a packet.
TEST_P(MouseSteeringIgnores, ThePoint)
{
    const IgnoredMouseRow& row = GetParam();
    Ship& player = ships[1];
    player.x = row.playerX;
    player.gid = row.gid;
    steer_to_mouse(row.mouseX, row.mouseY);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(player.angle, 0);
    EXPECT_EQ(player.target_heading, 1);
}

// 63 pixels off still counts as over the ship, and y 544 is the first row below the view. From x
// 30, mouse 0 means -480 >> 5 = -15 and so cell 15, under 25. From 8160, mouse 1023 means 543 >> 5
// = 16 and so 8176, over 8167.
INSTANTIATE_TEST_SUITE_P(Rows, MouseSteeringIgnores,
                         ::testing::Values(IgnoredMouseRow{"OverTheShip", 300, 1, 480 + 63, 240 + 63},
                                           IgnoredMouseRow{"BelowTheView", 300, 1, 700, 544},
                                           IgnoredMouseRow{"LeftOfTheView", 300, 1, -1, 200},
                                           IgnoredMouseRow{"NoPlayer", 300, 0, 700, 240},
                                           IgnoredMouseRow{"TargetBelow25", 30, 1, 0, 240},
                                           IgnoredMouseRow{"TargetAbove8167", 8160, 1, 1023, 240}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MouseSteering, GotoPlaceRunsTheGotoCommand)
{
    std::vector<std::string> printed;
    std::vector<std::string> sentTexts;
    CVAClient::chatSetCallbacks([&printed](std::string text, sf::Color) { printed.push_back(std::move(text)); },
                                [&sentTexts](std::string text) { sentTexts.push_back(std::move(text)); });
    goto_place("home");
    // The callbacks hold the local vectors by reference, so they are removed before those go out
    // of scope.
    CVAClient::chatSetCallbacks(nullptr, nullptr);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(sentTexts, (std::vector<std::string>{"$goto 415 6555 1"}));
}

// --- Direct control ---------------------------------------------------------------------------------

struct ControlRow {
    // The inputs for one frame and the expected change in pixels. Angles have 256 steps to a turn:
    // 0 points up, towards smaller y, and 64 points right.
    const char* label;
    std::int32_t angle, forward, strafe;
    float dx, dy;
};

class DirectControl : public ShipNavigation, public ::testing::WithParamInterface<ControlRow> {
protected:
    void SetUp() override
    {
        ShipNavigation::SetUp();
        Ship& player = ships[1];
        // Eight pixels into the cell, so the rows that move by 4 stay inside it either way.
        player.px = 300 * 32 + 8;
        player.py = 300 * 32 + 8;
    }
};

TEST_P(DirectControl, MovesByTheInputs)
{
    const ControlRow& row = GetParam();
    Ship& player = ships[1];
    player.angle = row.angle;
    PlayerInput::forward = row.forward;
    PlayerInput::strafe = row.strafe;
    const float px = player.px;
    const float py = player.py;
    move_player_ship(frame);
    EXPECT_NEAR(player.px - px, row.dx, 0.01);
    EXPECT_NEAR(player.py - py, row.dy, 0.01);
    // The target moves along with the ship; otherwise the frame update would fly it back to the
    // old one.
    EXPECT_EQ(player.target_px, player.px);
}

// Strafing moves along the angle plus 64: at 192 that makes 256, which wraps to 0, so the ship
// goes up. Inputs beyond the range are limited to 127 steps. The lowest 32-bit value is included
// because negating it overflows.
INSTANTIATE_TEST_SUITE_P(Rows, DirectControl,
                         ::testing::Values(ControlRow{"StrafeRight", 0, 0, 4, 4, 0},
                                           ControlRow{"StrafeLeft", 0, 0, -4, -4, 0},
                                           ControlRow{"StrafeWraps", 192, 0, 4, 0, -4},
                                           ControlRow{"Backward", 64, -4, 0, -4, 0},
                                           ControlRow{"HugeInputUsesTheLastRow", 64, 2147483647, 0, 127, 0},
                                           ControlRow{"HugeBackwardInput", 64, -2147483647 - 1, 0, -127, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DirectControl, SlidesAlongAWall)
{
    // Window column 151 covers world columns 302 and 303. The ship at pixel 9644 is in column 301,
    // just left of the wall.
    for (std::int32_t y = 140; y <= 160; ++y)
        paint(0, 151, y, {"#"});
    Ship& player = ships[1];
    player.px = 300 * 32 + 44; // the next step right would touch the wall
    player.angle = 32;
    PlayerInput::forward = 10;
    const float px = player.px;
    const float py = player.py;
    move_player_ship(frame);
    EXPECT_EQ(player.px, px);
    // Angle 32 is half way between up and right, so 10 steps are 7.071 on each axis. The axes are
    // tried separately: x is blocked and y still moves.
    EXPECT_NEAR(player.py - py, -7.071, 0.01);
}

TEST_F(DirectControl, EnteringAnotherCellTellsTheServer)
{
    doorTiles(7, 1);
    paint(0, 150, 150, {"7"});
    paint(0, 151, 150, {"7"});
    Ship& player = ships[1];
    player.angle = 64;
    PlayerInput::forward = 30;
    move_player_ship(frame);
    // 9608 + 30 = 9638 lies in cell 301. The navigation target follows to the new cell, and the
    // packet names 01 2D = 301 as both position and target.
    EXPECT_EQ(player.x, 301);
    EXPECT_EQ(player.nav_x, 301);
    EXPECT_EQ(player.nav_y, 300);
    const std::vector<std::string> packets = sent();
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.front(), "6E 09 01 2D 01 2C 01 2D 01 2C 40");
    // World cell 301 belongs to window cell 150, but its neighbour 302 belongs to 151, so both
    // doors open.
    EXPECT_EQ(openedDoors, (std::vector<std::pair<std::int32_t, std::int32_t>>{{150, 150}, {151, 150}}));
}

// While a steering point is active, the keyboard inputs have no effect on the ship's position.
TEST_F(DirectControl, NothingMovesWhileSteering)
{
    steering_active = 1;
    PlayerInput::forward = 10;
    const float px = ships[1].px;
    move_player_ship(frame);
    EXPECT_EQ(ships[1].px, px);
}

} // namespace
