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

// --- Missiles, read from the draw recorder --------------------------------------------

#include "world_drawing_fixture.h"

#include "client/stretch/particle_engine.h"
#include "client/stretch/world_draws.h"

namespace {

class MissileDrawing : public worldtest::WorldScene {
protected:
    void SetUp() override
    {
        WorldScene::SetUp();
        GameScreen::viewLeft = 0;
        GameScreen::viewTop = 0;
        GameScreen::viewRight = 100000;
        GameScreen::viewBottom = 100000;
        // The player at pixel (3200, 3200) is drawn at (480, 352).
        missile.kind = 1;
        missile.x = 3300;
        missile.y = 3250;
        missile.heading = 10;
        missile.source = 1;
        missiles = &missile;
        for (SpriteSheet** slot : {&graphic_missile, &graphic_fighter, &graphic_plasma, &graphic_bolt}) {
            if (*slot == nullptr)
                *slot = &ownSheets.emplace_back();
        }
    }
    void TearDown() override
    {
        for (SpriteSheet** slot : {&graphic_missile, &graphic_fighter, &graphic_plasma, &graphic_bolt}) {
            for (const SpriteSheet& own : ownSheets)
                if (*slot == &own)
                    *slot = nullptr;
        }
        missiles = nullptr;
        freeParticleEngine();
        WorldScene::TearDown();
    }
    Missile missile;
    std::deque<SpriteSheet> ownSheets;
};

TEST_F(MissileDrawing, TheTrailFadesInFromItsOldestPoint)
{
    EXPECT_EQ(trail_alpha(0, 4), 0);
    EXPECT_EQ(trail_alpha(1, 4), 63);
    EXPECT_EQ(trail_alpha(2, 4), 127);
    EXPECT_EQ(trail_alpha(3, 4), 191);
    // Four points on the view, four far off it.
    for (std::size_t index = 0; index < 8; ++index) {
        missile.trail_x[index] = index < 4 ? 3200 + 10 * static_cast<std::int32_t>(index) : -90000;
        missile.trail_y[index] = 3200;
    }
    testsupport::CanvasRecorder recorder;
    show_missiles();
    const auto strips = recorder.of("vertices");
    ASSERT_EQ(strips.size(), 1u);
    // One strip through the four points, as line pieces.
    const sf::VertexArray& strip = strips[0].vertices;
    ASSERT_EQ(strip.getVertexCount(), 6u);
    EXPECT_EQ(strip[0].position, sf::Vector2f(480 + 30 + 7, 352 + 7)); // the oldest of the four
    EXPECT_EQ(strip[0].color.a, 0);
    EXPECT_EQ(strip[1].color.a, 63);
    EXPECT_EQ(strip[2].position, strip[1].position);
    EXPECT_EQ(strip[3].color.a, 127);
    EXPECT_EQ(strip[5].color.a, 191);
    EXPECT_EQ(strip[5].position, sf::Vector2f(480 + 7, 352 + 7)); // the newest
    const auto sprites = recorder.on(graphic_missile);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x, 480 + 100 - 16 + 8);
    EXPECT_EQ(sprites[0].y, 352 + 50 - 16 + 8);
}

TEST_F(MissileDrawing, DrawingLeavesTheWorldPositionAlone)
{
    show_missiles();
    EXPECT_EQ(missile.x, 3300);
    EXPECT_EQ(missile.y, 3250);
    EXPECT_EQ(missile.screen_x, 480 + 100 - 16);
    EXPECT_EQ(missile.screen_y, 352 + 50 - 16);
}

TEST_F(MissileDrawing, PlasmaLeavesABurstPerTrailPointOnTheView)
{
    buildParticleEngine();
    missile.kind = 6;
    missile.trail_x.fill(3250);
    missile.trail_y.fill(3250);
    missile.trail_x[0] = -90000;
    show_missiles();
    std::size_t bursts = 0;
    for (const auto& system : particleEngine->container(0).systems) {
        bursts += system->steps == 20 ? 1 : 0;
        ASSERT_EQ(system->emitters.size(), 1u);
        EXPECT_EQ(system->emitters[0]->shape, 5);
    }
    EXPECT_EQ(bursts, 7u);
}

TEST_F(MissileDrawing, OddKindsPhasesAndOwnersDrawSafely)
{
    for (const std::int32_t kind : {0, 5, 6, 7, 255}) {
        for (const std::int32_t source : {0, 1, 4999, 5000, -3}) {
            missile.kind = kind;
            missile.state = -1;
            missile.source = source;
            missile.heading = 300;
            show_missiles();
        }
    }
    SUCCEED();
}

} // namespace
