// The drifting star field: its size from the window and the setting, the
// drift against the player's moves, and its one draw of points.

#include "client/config/settings_schema.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/stretch_ship.h"
#include "support/canvas_recorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// The star field is one global object, and its size depends on the global window size and the
// maxStars setting. All three are set or restored around each test, as is the ship table that
// holds the player.
class StarFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedWidth = GameScreen::screenWidth;
        savedHeight = GameScreen::screenHeight;
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        reset_ship_table_for_testing();
        starField = StarField();
    }
    void TearDown() override
    {
        GameScreen::screenWidth = savedWidth;
        GameScreen::screenHeight = savedHeight;
        // make_stars can write the setting itself when it is too high, so it has to be restored
        // even though the tests only mean to try values.
        CVAClient::Settings::video::maxStars.set(CVAClient::Settings::video::maxStars.getDefault());
        // The hooks may capture locals of the test by reference and must be gone before the next
        // one.
        StarFieldHooks::draw15 = {};
        StarFieldHooks::colourIndex = {};
        starField = StarField();
        reset_ship_table_for_testing();
    }

    // A field of one star at (x, y) with this speed.
    static void oneStar(float x, float y, float speed)
    {
        // Starting from a new field also puts the last player position back to 0, so the first
        // drift is measured from there. The five lists run in parallel, one entry per star in
        // each.
        starField = StarField();
        starField.x = {x};
        starField.y = {y};
        starField.speed = {speed};
        starField.colour = {0};
        starField.brightness = {100};
    }

    int savedWidth = 0;
    int savedHeight = 0;
};

TEST_F(StarFieldTest, TooManyStarsPerCellFallBackToEight)
{
    CVAClient::Settings::video::maxStars.set(65);
    make_stars();
    // The fallback is written back into the setting, not just used for this field.
    EXPECT_EQ(CVAClient::Settings::video::maxStars.get(), 8u);
    // The window is counted in cells of 64 pixels: 1024 / 64 = 16 by 768 / 64 = 12, with 8 stars
    // each, 1536 in all.
    ASSERT_EQ(starField.x.size(), 16u * 12u * 8u);
    ASSERT_EQ(starField.brightness.size(), starField.x.size());
    for (std::size_t i = 0; i < starField.x.size(); ++i) {
        EXPECT_GE(starField.x[i], 0.0f);
        EXPECT_LE(starField.x[i], 1023.0f);
        EXPECT_GE(starField.y[i], 0.0f);
        EXPECT_LE(starField.y[i], 767.0f);
        EXPECT_GE(starField.speed[i], 1.0f);
        EXPECT_LE(starField.speed[i], 200.0f);
        EXPECT_GE(starField.brightness[i], 0);
        EXPECT_LE(starField.brightness[i], 199);
        EXPECT_LT(starField.colour[i], starColourCount);
    }
}

TEST_F(StarFieldTest, TheDrawsGivePositionSpeedColourAndBrightness)
{
    CVAClient::Settings::video::maxStars.set(1);
    GameScreen::screenWidth = 64;
    GameScreen::screenHeight = 64;
    // One cell with one star takes four draws, in the order x, y, speed, brightness. Another order
    // in make_stars would put these values in the wrong lists. The colour comes from its own hook
    // and uses none of them.
    std::vector<std::int32_t> draws = {32767, 100, 199, 32767};
    std::size_t next = 0;
    StarFieldHooks::draw15 = [&] { return draws[next++ % draws.size()]; };
    StarFieldHooks::colourIndex = [] { return 6u; };
    make_stars();
    ASSERT_EQ(starField.x.size(), 1u);
    EXPECT_EQ(starField.x[0], 32767 % 64);
    EXPECT_EQ(starField.y[0], 100 % 64);
    // Speed is the draw modulo 200 plus 1, so 199 gives the top speed of 200 and no star can have
    // speed 0.
    EXPECT_EQ(starField.speed[0], 200.0f);
    EXPECT_EQ(starField.colour[0], 6);
    EXPECT_EQ(starField.brightness[0], 32767 % 200);
}

TEST_F(StarFieldTest, CountsFromTheWindowAndTheSetting)
{
    EXPECT_EQ(star_count(1024, 768, 0), 0u);
    // Only whole cells count: 63 / 64 is 0, so a window that small has no stars. A negative width
    // gives 0 too, not a huge unsigned number.
    EXPECT_EQ(star_count(63, 63, 8), 0u);
    EXPECT_EQ(star_count(0, 0, 8), 0u);
    EXPECT_EQ(star_count(-64, 768, 8), 0u);
    EXPECT_EQ(star_count(1024, 768, 64), 16u * 12u * 64u);
    CVAClient::Settings::video::maxStars.set(4294967295u);
    make_stars();
    EXPECT_EQ(CVAClient::Settings::video::maxStars.get(), 8u);
    GameScreen::screenWidth = 63;
    make_stars();
    // With no whole column left, make_stars empties the field that the call before had filled.
    EXPECT_TRUE(starField.x.empty());
}

TEST_F(StarFieldTest, StarsDriftAgainstThePlayerAndWrap)
{
    oneStar(500, 300, 100);
    drift_star_field(starField, 0, 0, 1024, 768);
    EXPECT_EQ(starField.x[0], 500.0f);
    drift_star_field(starField, 10, 0, 1024, 768);
    // A star moves by the player's step times speed / 200, the other way: 500 - 10 * 100 / 200 =
    // 495.
    EXPECT_EQ(starField.x[0], 495.0f);
    EXPECT_EQ(starField.y[0], 300.0f);
    EXPECT_EQ(starField.lastX, 10);

    // A jump of 129 only moves the last position; one of 128 drifts.
    drift_star_field(starField, 10 + 129, 0, 1024, 768);
    EXPECT_EQ(starField.x[0], 495.0f);
    EXPECT_EQ(starField.lastX, 139);
    drift_star_field(starField, 139, -128, 1024, 768);
    // The step is 0 - 128 on y alone, so 300 + 128 * 100 / 200 = 364.
    EXPECT_EQ(starField.y[0], 364.0f);

    oneStar(2, 3, 200);
    drift_star_field(starField, 4, 0, 1024, 768);
    // 2 - 4 = -2 is past the left edge and the star is put at the full width, not at 1022. Past
    // the right edge, 1023 + 2 = 1025 goes to 0.
    EXPECT_EQ(starField.x[0], 1024.0f);
    oneStar(1023, 3, 200);
    drift_star_field(starField, -2, 0, 1024, 768);
    EXPECT_EQ(starField.x[0], 0.0f);

    oneStar(5, 5, 100);
    // The extremes count as a jump and leave the star alone. INT_MIN has no positive counterpart
    // in an int, so the size of the step can't simply be negated.
    drift_star_field(starField, INT_MAX, INT_MIN, 1024, 768);
    EXPECT_EQ(starField.x[0], 5.0f);
}

TEST_F(StarFieldTest, OnlyInSpaceTheStarsMoveAndDraw)
{
    testsupport::CanvasRecorder canvas;
    std::vector<CanvasCall>& calls = canvas.calls;
    oneStar(500, 300, 100);
    ships[1].z = 1;
    ships[1].px = 10;
    move_stars();
    show_stars();
    EXPECT_EQ(starField.x[0], 500.0f);
    EXPECT_TRUE(calls.empty());

    ships[1].z = 0;
    move_stars();
    // The move made off the space level was not recorded as the last position either, so the full
    // step of 10 is still applied here.
    EXPECT_EQ(starField.x[0], 495.0f);
    show_stars();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "vertices");
    ASSERT_EQ(calls[0].vertices.getVertexCount(), 1u);
    EXPECT_EQ(calls[0].vertices.getPrimitiveType(), sf::Points);
    // Brightness becomes the alpha value; the rest is colour number 0.
    EXPECT_EQ(calls[0].vertices[0].color, sf::Color(154, 175, 255, 100));
}

} // namespace
