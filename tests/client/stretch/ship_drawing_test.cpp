// The picture-free decisions of the ship drawing: paint colours with hit
// flashes, crawl direction frames, repaired heading classes, light modes and
// the light of a nearby sun.

#include "client/world/map.h"
#include "client/world/local_map.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/stretch_ship.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// The expected paint without an alpha value, because expect_rgb demands full opacity for each
// colour it compares.
struct Rgb {
    int r, g, b;
};

void expect_rgb(const sf::Color& colour, const Rgb& want)
{
    EXPECT_EQ(colour.r, want.r);
    EXPECT_EQ(colour.g, want.g);
    EXPECT_EQ(colour.b, want.b);
    EXPECT_EQ(colour.a, 255);
}

// --- Paint colours ---------------------------------------------------------------

struct ColourRow {
    const char* label;
    std::int32_t colour;
    // Goes into the ship's flashColour. Zero and negative kinds mean no flash, while an unknown
    // positive kind flashes in the ship's own paint.
    std::int32_t flashKind;
    // Goes into flashSteps, where a higher count means a stronger flash and zero means none.
    std::int32_t flashSteps;
    Rgb want;
};

class ShipDrawingColour : public ::testing::TestWithParam<ColourRow> {
protected:
    // The ship table is global, so both slots used here go back to a default ship.
    void TearDown() override
    {
        ships[5] = Ship{};
        ships[6] = Ship{};
    }
};

TEST_P(ShipDrawingColour, HullAndDriveGiveTheFlashedPaint)
{
    const ColourRow& row = GetParam();
    // The hull reads the first paint, the drive the second; the other paint
    // holds a colour that would show if the wrong one were read.
    ships[5].paint_primary = row.colour;
    // The unused paint of each ship is 17, a value none of the rows tests.
    ships[5].paint_secondary = 17;
    ships[6].paint_primary = 17;
    ships[6].paint_secondary = row.colour;
    // Both ships carry the same flash, so one expected colour serves the hull and the drive
    // function alike.
    for (Ship* ship : {&ships[5], &ships[6]}) {
        ship->animation.flashColour = row.flashKind;
        ship->animation.flashSteps = row.flashSteps;
    }
    SCOPED_TRACE(row.label);
    expect_rgb(hull_color(5), row.want);
    expect_rgb(drive_color(6), row.want);
}

// The expected values fit a flash colour divided by 17 minus the steps, added to the paint and
// capped at 255. With 15 steps the divisor is 2: red 255 / 2 = 127, and 85 + 127 = 212. With 14
// steps it is 3, and with 16 it is 1, so the green flash fills its channel.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShipDrawingColour,
    ::testing::Values(ColourRow{"PaintWithoutFlash", 4, 0, 0, {85, 170, 255}},
                      ColourRow{"RedFlashAtFullStrength", 4, 2, 15, {212, 170, 255}},
                      ColourRow{"DarkFlashThirdStrength", 2, 6, 14, {90, 90, 90}},
                      ColourRow{"UnknownKindUsesThePaint", 4, 9, 15, {127, 255, 255}},
                      ColourRow{"FlashWithoutStepsIsTheBase", 4, 2, 0, {85, 170, 255}},
                      ColourRow{"NegativeKindIsNoFlash", 4, -1, 15, {85, 170, 255}},
                      ColourRow{"GreenFlashOnBlue", 3, 4, 16, {85, 255, 255}},
                      ColourRow{"ZeroIsWhite", 0, 0, 0, {255, 255, 255}},
                      ColourRow{"NegativeIsWhite", -3, 0, 0, {255, 255, 255}},
                      ColourRow{"BeyondThePaletteIsWhite", 40, 0, 0, {255, 255, 255}},
                      ColourRow{"BeyondThePaletteWithItsOwnFlash", 255, 7, 15, {255, 255, 255}},
                      // Steps beyond the count of a fresh flash divide by one, never by zero.
                      ColourRow{"TooManyStepsDivideByOne", 2, 3, 17, {85, 85, 255}},
                      ColourRow{"FarTooManySteps", 2, 6, 1000, {100, 100, 100}}),
    [](const ::testing::TestParamInfo<ColourRow>& info) { return std::string(info.param.label); });

TEST(ShipDrawingColour, SlotsOutsideTheTableAreWhite)
{
    // The slots tested are the first one off each end of the table; both have to give white
    // instead of reading a neighbour.
    expect_rgb(hull_color(-1), {255, 255, 255});
    expect_rgb(drive_color(static_cast<std::int32_t>(shipTableSize)), {255, 255, 255});
}

// --- Crawling hulls and heading classes ----------------------------------------------

TEST(ShipDrawingCrawl, SixteenClassesFoldOntoEightDirections)
{
    // The directions expected for classes 1 to 16, indexed by class minus one. The even directions
    // take one class each and the odd ones three, with direction 1 wrapping round: classes 15 is
    // 8, while 16, 1 and 2 are 1.
    const std::int32_t want[16] = {1, 1, 2, 3, 3, 3, 4, 5, 5, 5, 6, 7, 7, 7, 8, 1};
    for (std::int32_t headingClass = 1; headingClass <= 16; ++headingClass) {
        SCOPED_TRACE(headingClass);
        EXPECT_EQ(crawl_direction_frame(headingClass), want[headingClass - 1]);
        EXPECT_EQ(crawl_frame(headingClass, 0), want[headingClass - 1]);
        // Each animation phase lies 8 pictures further on, so phase 2 adds 16 to the direction.
        EXPECT_EQ(crawl_frame(headingClass, 2), want[headingClass - 1] + 16);
    }
    // Both neighbours of the valid range and the integer extremes fall back to direction 1.
    for (std::int32_t bad : {0, 17, 255, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(crawl_direction_frame(bad), 1) << bad;
}

// A stored heading class with its two repairs. They differ on purpose in the expectations: a class
// outside 1 to 16 is shown as 1 but painted as 15.
struct HeadingRow {
    std::int32_t stored;
    std::int32_t shown;
    std::int32_t painted;
};

class ShipDrawingHeadingClass : public ::testing::TestWithParam<HeadingRow> {};

TEST_P(ShipDrawingHeadingClass, OutOfRangeClassesAreRepaired)
{
    const HeadingRow& row = GetParam();
    EXPECT_EQ(shown_heading_class(row.stored), row.shown);
    EXPECT_EQ(painted_heading_class(row.stored), row.painted);
}

// The bounds 1 and 16 pass through unchanged; 17 and 0 are the first values to be repaired on each
// side.
INSTANTIATE_TEST_SUITE_P(Rows, ShipDrawingHeadingClass,
                         ::testing::Values(HeadingRow{1, 1, 1}, HeadingRow{9, 9, 9}, HeadingRow{16, 16, 16},
                                           HeadingRow{17, 1, 15}, HeadingRow{0, 1, 15},
                                           HeadingRow{255, 1, 15}, HeadingRow{-1, 1, 15}));

// --- Light ------------------------------------------------------------------------

struct LightRow {
    const char* label;
    bool cloaked;
    std::int32_t tileId;
    std::int32_t sunX, sunY;
    ShipLightMode want;
};

class ShipDrawingLight : public ::testing::TestWithParam<LightRow> {};

TEST_P(ShipDrawingLight, ModeFromCloakTileAndSun)
{
    const LightRow& row = GetParam();
    // The tile id goes through is_dark_tile_id first, so a row checks the limits of the dark range
    // together with the choice of mode.
    EXPECT_EQ(ship_light_mode(row.cloaked, is_dark_tile_id(row.tileId), row.sunX, row.sunY), row.want);
}

// The ids 16 to 47 count as dark. A cloak or a dark tile outranks a sun, as the row with tile 47
// and sun 5, 5 shows, and one sun coordinate that is not zero is enough for the sun mode.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShipDrawingLight,
    ::testing::Values(LightRow{"Plain", false, 0, 0, 0, ShipLightPlain},
                      LightRow{"SunNearByX", false, 0, 3, 0, ShipLightSun},
                      LightRow{"SunNearByY", false, 15, 0, 3, ShipLightSun},
                      LightRow{"CloakedOutranksSun", true, 0, 3, 3, ShipLightTranslucent},
                      LightRow{"FirstDarkTile", false, 16, 0, 0, ShipLightTranslucent},
                      LightRow{"LastDarkTile", false, 47, 5, 5, ShipLightTranslucent},
                      LightRow{"JustBelowDark", false, 15, 0, 0, ShipLightPlain},
                      LightRow{"JustAboveDark", false, 48, 0, 0, ShipLightPlain}),
    [](const ::testing::TestParamInfo<LightRow>& info) { return std::string(info.param.label); });

class ShipDrawingDarkTile : public ::testing::Test {
protected:
    // The tile layer is global, so it is zeroed before each test as well as after it.
    void SetUp() override { std::memset(local_tiles, 0, sizeof(local_tiles)); }
    void TearDown() override
    {
        std::memset(local_tiles, 0, sizeof(local_tiles));
        ships[8] = Ship{};
    }
};

TEST_F(ShipDrawingDarkTile, ReadsTheCellOfTheShipsTile)
{
    Ship& ship = ships[8];
    // A cell is two map units wide: 21 / 2 gives cell 10 and 40 / 2 gives cell 20, so an odd and
    // an even offset are both covered.
    ship.x = local_origin_x() + 21; // cell 10
    ship.y = local_origin_y() + 40; // cell 20
    EXPECT_EQ(ship_light_mode(ship), ShipLightPlain);
    set_layer_code(0, 10, 20, 30);
    EXPECT_TRUE(on_dark_tile(ship));
    EXPECT_EQ(ship_light_mode(ship), ShipLightTranslucent);
    // Code 48 is the first one above the dark range, so the tile no longer decides and the sun set
    // in the next line does.
    set_layer_code(0, 10, 20, 48);
    ship.dock_x = 4;
    EXPECT_EQ(ship_light_mode(ship), ShipLightSun);
    // The sun is still set, so this also shows that the cloak comes first for a whole ship.
    ship.state = shipStateCloaked;
    EXPECT_EQ(ship_light_mode(ship), ShipLightTranslucent);
}

TEST_F(ShipDrawingDarkTile, CellsOutsideTheLayerAreNotDark)
{
    // With every cell dark, a false answer can only come from the position being outside the
    // layer.
    for (std::int32_t lx = 0; lx < localMapSize; ++lx)
        for (std::int32_t ly = 0; ly < localMapSize; ++ly)
            set_layer_code(0, lx, ly, 20);
    Ship& ship = ships[8];
    // One unit left of the origin matters because -1 / 2 truncates to 0 in C++ and would land in
    // the first cell. The second value is the first one past the right edge, and the extremes
    // strain the subtraction of the origin.
    for (std::int32_t x : {local_origin_x() - 1, local_origin_x() + 2 * localMapSize, INT_MIN, INT_MAX}) {
        ship.x = x;
        ship.y = local_origin_y();
        EXPECT_FALSE(on_dark_tile(ship)) << x;
    }
    // The counter-check: inside the layer the same fill does count as dark.
    ship.x = local_origin_x();
    EXPECT_TRUE(on_dark_tile(ship));
}

// A ship's tile, the sun's position and the expected alpha. The sun's numbers run one below the
// tile's, so tile 10, 10 stands on sun 9, 9.
struct SunRow {
    const char* label;
    std::int32_t tileX, tileY, sunX, sunY;
    int alpha;
};

class ShipDrawingSun : public ::testing::TestWithParam<SunRow> {};

TEST_P(ShipDrawingSun, LightFadesWithTheDistanceToTheSun)
{
    const SunRow& row = GetParam();
    // The colour of the light is fixed; only its alpha depends on the distance.
    const sf::Color light = sun_light(row.tileX, row.tileY, row.sunX, row.sunY);
    EXPECT_EQ(light.r, 230);
    EXPECT_EQ(light.g, 46);
    EXPECT_EQ(light.b, 0);
    EXPECT_EQ(light.a, row.alpha);
}

// The alpha is 17 times a strength of 16 minus the distance, held between 0 and 15. Sun 12, 13
// seen from tile 10, 10 is 3 and 4 away, so the distance is 5 and the alpha 11 * 17 = 187. At
// distances 0 and 1 the cap gives 15 * 17 = 255, and from 16 on nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShipDrawingSun,
    ::testing::Values(SunRow{"OnTheSun", 10, 10, 9, 9, 255}, SunRow{"OneAway", 10, 10, 10, 9, 255},
                      SunRow{"TwoAway", 10, 10, 11, 9, 14 * 17}, SunRow{"FifteenAway", 10, 10, 24, 9, 17},
                      SunRow{"SixteenAway", 10, 10, 25, 9, 0}, SunRow{"FarAway", 10, 10, 300, 300, 0},
                      SunRow{"Diagonal", 10, 10, 12, 13, 11 * 17},
                      SunRow{"ExtremeValues", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0}),
    [](const ::testing::TestParamInfo<SunRow>& info) { return std::string(info.param.label); });

TEST(ShipDrawingSun, ShipReadsItsTileAndSun)
{
    Ship ship;
    ship.x = 10;
    ship.y = 10;
    ship.dock_x = 9;
    ship.dock_y = 9;
    EXPECT_EQ(sun_light(ship).a, 255);
    // Sun 25 against tile 10 is 16 away, the first distance without light.
    ship.dock_x = 25;
    EXPECT_EQ(sun_light(ship).a, 0);
}

// --- Exhaust ----------------------------------------------------------------------

struct ExhaustRow {
    const char* label;
    std::int32_t speed;
    bool held;
    // The frames expected in drawing order, each with its running index as the second number; an
    // empty list means no exhaust at all.
    std::vector<ExhaustFrame> frames;
};

class ShipDrawingExhaust : public ::testing::TestWithParam<ExhaustRow> {};

TEST_P(ShipDrawingExhaust, FirstDrawOfAFreshShip)
{
    const ExhaustRow& row = GetParam();
    // The phase is advanced before the plan is made, so the first picture of a fresh ship belongs
    // to phase 1, not 0.
    const std::int32_t phase = next_exhaust_phase(0); // a fresh ship starts at 0
    ASSERT_EQ(phase, 1);
    for (bool cloaked : {false, true}) {
        const ExhaustPlan plan = plan_exhaust(phase, row.speed, row.held, cloaked);
        // Only the first count entries of the plan are compared; what stands behind them does not
        // matter.
        EXPECT_EQ(std::vector<ExhaustFrame>(plan.frames, plan.frames + plan.count), row.frames);
        EXPECT_EQ(plan.alpha, cloaked ? 10 : 50);
    }
}

// A faster ship gets more flames, up to three, and a huge speed gives the same plan as 9. Holding
// the ship overrides its speed and leaves the single flame of a slow one.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShipDrawingExhaust,
    ::testing::Values(ExhaustRow{"Standing", 0, false, {}}, ExhaustRow{"Backwards", -4, false, {}},
                      ExhaustRow{"Slow", 3, false, {{6, 0}}}, ExhaustRow{"Medium", 5, false, {{7, 0}, {5, 1}}},
                      ExhaustRow{"Fast", 7, false, {{8, 0}, {6, 1}, {5, 2}}},
                      ExhaustRow{"Full", 9, false, {{8, 0}, {7, 1}, {6, 2}}},
                      ExhaustRow{"FarBeyondFull", 2000000000, false, {{8, 0}, {7, 1}, {6, 2}}},
                      ExhaustRow{"HeldAtFullSpeed", 9, true, {{6, 0}}}),
    [](const ::testing::TestParamInfo<ExhaustRow>& info) { return std::string(info.param.label); });

TEST(ShipDrawingExhaust, PhaseCyclesThroughThreeValues)
{
    EXPECT_EQ(next_exhaust_phase(1), 2);
    EXPECT_EQ(next_exhaust_phase(2), 0);
    // A negative phase restarts the cycle at 0 instead of being counted up from where it is.
    EXPECT_EQ(next_exhaust_phase(-5), 0);
    // Each phase shifts the pictures by 4: the first flame at full speed is 8 in phase 1 and 12 in
    // phase 2, and the slow one is 6 in phase 1 and 2 in phase 0.
    EXPECT_EQ(plan_exhaust(2, 9, false, false).frames[0].frame, 12);
    EXPECT_EQ(plan_exhaust(0, 3, false, false).frames[0].frame, 2);
}

TEST(ShipDrawingExhaust, ColoursFromTheDriveOrFire)
{
    sf::Color colours[3];
    // The last colour is the drive paint itself; the other two are 40 and 20 lower in each
    // channel, as 85 becomes 45 and then 65.
    exhaust_colors(true, 4, colours);
    expect_rgb(colours[0], {45, 130, 215});
    expect_rgb(colours[1], {65, 150, 235});
    expect_rgb(colours[2], {85, 170, 255});
    // With the switch off the paint number is ignored, and the result is red, orange and yellow.
    exhaust_colors(false, 4, colours);
    expect_rgb(colours[0], {255, 0, 0});
    expect_rgb(colours[1], {255, 128, 0});
    expect_rgb(colours[2], {255, 255, 0});
    exhaust_colors(true, 255, colours); // outside the palette: white
    expect_rgb(colours[2], {255, 255, 255});
}

// --- Large hulls ------------------------------------------------------------------

struct LargeHullRow {
    const char* label;
    std::int32_t x, y, size;
    bool drawn;
};

class ShipDrawingLargeHull : public ::testing::TestWithParam<LargeHullRow> {};

TEST_P(ShipDrawingLargeHull, CulledWholeNearTheEdges)
{
    const LargeHullRow& row = GetParam();
    // A 1024 x 768 window: the extent is 1152 x 896.
    EXPECT_EQ(large_hull_on_screen(row.x, row.y, row.size, 1152, 896), row.drawn);
}

// For a size of 300 the right and bottom limits lie 152 short of the extent: 999 + 152 = 1151 is
// drawn, 1000 + 152 = 1152 is culled, and 744 + 152 = 896 likewise. On the left and top -99 is the
// first position culled. A hull of 100000 is left out even in the middle of the window.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShipDrawingLargeHull,
    ::testing::Values(LargeHullRow{"RightEdgeLastDrawn", 999, 300, 300, true},
                      LargeHullRow{"RightEdgeFirstCulled", 1000, 300, 300, false},
                      LargeHullRow{"BottomEdgeLastDrawn", 300, 743, 300, true},
                      LargeHullRow{"BottomEdgeFirstCulled", 300, 744, 300, false},
                      LargeHullRow{"LeftEdgeLastDrawn", -98, 300, 300, true},
                      LargeHullRow{"LeftEdgeFirstCulled", -99, 300, 300, false},
                      LargeHullRow{"TopEdgeFirstCulled", 300, -99, 300, false},
                      LargeHullRow{"HugeHull", 300, 300, 100000, false},
                      LargeHullRow{"ExtremePosition", INT_MAX, INT_MIN, 300, false}),
    [](const ::testing::TestParamInfo<LargeHullRow>& info) { return std::string(info.param.label); });

} // namespace
