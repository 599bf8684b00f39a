// Beams, lightning and jagged strokes: segment counts, the exact end, the
// colour steps and the screen limits, with the random draw fixed.

#include "client/starnet_movement.h"
#include "client/stretch/game_window.h"
#include "client/stretch/shots_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class ShotStrokes : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_distance_tables();
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        set_game_draw15([] { return 7; });
    }
    void TearDown() override { set_game_draw15({}); }
    sf::VertexArray lines{sf::Lines};
};

TEST_F(ShotStrokes, LightningHasOneSegmentPerSixtyFourPixelsAndEndsExactly)
{
    struct Row {
        std::int32_t length;
        std::size_t segments;
    };
    for (const Row row : {Row{63, 1}, Row{640, 10}, Row{2147483647, maxStrokeSegments}}) {
        lines.clear();
        draw_lightning(10, 10, 650, 300, row.length, sf::Color(250, 100, 0), lines);
        ASSERT_EQ(lines.getVertexCount(), row.segments * 2) << row.length;
        EXPECT_EQ(lines[0].position, sf::Vector2f(10, 10));
        EXPECT_EQ(lines[lines.getVertexCount() - 1].position, sf::Vector2f(650, 300));
        for (std::size_t segment = 0; segment < row.segments; ++segment) {
            const auto expected = static_cast<std::int32_t>(std::min<std::size_t>(250 + 4 * segment, 255));
            EXPECT_EQ(lines[2 * segment].color.r, expected) << segment;
            EXPECT_EQ(lines[2 * segment].color.g, std::min<std::size_t>(100 + 4 * segment, 255)) << segment;
        }
    }
}

TEST_F(ShotStrokes, JaggedDarkensAndStopsAtZero)
{
    draw_jagged(0, 100, 640, 100, 640, sf::Color(9, 200, 0), lines);
    ASSERT_EQ(lines.getVertexCount(), 20u);
    EXPECT_EQ(lines[0].color.r, 9);
    EXPECT_EQ(lines[2].color.r, 5);
    EXPECT_EQ(lines[4].color.r, 1);
    EXPECT_EQ(lines[6].color.r, 0);
    EXPECT_EQ(lines[8].color.r, 0);
    EXPECT_EQ(lines[18].color.g, 200 - 36);
}

TEST_F(ShotStrokes, InnerPointsMoveByTheDraw)
{
    // 7 % 19 = 7 and an odd sign draw: minus.
    draw_lightning(0, 100, 128, 100, 128, sf::Color::White, lines);
    ASSERT_EQ(lines.getVertexCount(), 4u);
    EXPECT_EQ(lines[1].position, sf::Vector2f(64 - 7, 100 - 7));
    EXPECT_EQ(lines[2].position, lines[1].position);
}

TEST_F(ShotStrokes, BeamsNeedLengthAndBothEndsOnScreen)
{
    draw_beam(100, 100, 100, 100, sf::Color::Red, lines);
    EXPECT_EQ(lines.getVertexCount(), 0u);
    draw_beam(-2, 100, 300, 100, sf::Color::Red, lines);
    draw_beam(100, 100, 1026, 100, sf::Color::Red, lines);
    EXPECT_EQ(lines.getVertexCount(), 0u);
    draw_beam(-1, 100, 300, 100, sf::Color(100, 100, 100), lines);
    ASSERT_GE(lines.getVertexCount(), 4u);
    // The straight line comes last.
    EXPECT_EQ(lines[lines.getVertexCount() - 2].position, sf::Vector2f(-1, 100));
    EXPECT_EQ(lines[lines.getVertexCount() - 1].position, sf::Vector2f(300, 100));
}

TEST_F(ShotStrokes, FarEndsAreWalkedWithoutOverflow)
{
    draw_lightning(-2147483647, -2147483647, 2147483647, 2147483647, 2147483647, sf::Color::White, lines);
    draw_beam(-2147483647, 0, 2147483647, 0, sf::Color::White, lines);
    SUCCEED();
}

} // namespace
