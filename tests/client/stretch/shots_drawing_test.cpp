// Beams, lightning and jagged strokes: segment counts, the exact end, the
// colour steps and the screen limits, with the random draw fixed.

#include "client/world/starnet_movement.h"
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
        set_game_draw15_for_testing([] { return 7; });
    }
    void TearDown() override { set_game_draw15_for_testing({}); }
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
    // The stroke is walked in its capped number of segments; each is millions
    // of pixels long, so none has both ends near the screen and none is drawn.
    draw_lightning(-2147483647, -2147483647, 2147483647, 2147483647, 2147483647, sf::Color::White, lines);
    EXPECT_EQ(lines.getVertexCount(), 0u);
    // A beam whose ends lie off the screen adds nothing either.
    draw_beam(-2147483647, 0, 2147483647, 0, sf::Color::White, lines);
    EXPECT_EQ(lines.getVertexCount(), 0u);
    // The same far start with a short length: one segment, not near either.
    draw_lightning(-2147483647, 100, 500, 100, 63, sf::Color::White, lines);
    EXPECT_EQ(lines.getVertexCount(), 0u);
    // And a stroke on the screen after them still draws whole.
    draw_lightning(10, 10, 650, 300, 640, sf::Color::White, lines);
    ASSERT_EQ(lines.getVertexCount(), 20u);
    EXPECT_EQ(lines[19].position, sf::Vector2f(650, 300));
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

TEST_F(MissileDrawing, TheHalvesOfASplitLeaveNoBurstsWhereTheySplit)
{
    // A splitting missile flies from the player to a ship nearby, on the
    // view, until the frame it hits and splits.
    buildParticleEngine();
    placeShip(2, 2);
    ships[2].px = 3500;
    ships[2].py = 3300;
    auto* splitting = new Missile;
    splitting->kind = 6;
    splitting->state = 1;
    splitting->damage = 20;
    splitting->source = 1;
    splitting->target = 2;
    splitting->x = 3224;
    splitting->y = 3224;
    splitting->heading = 64;
    missiles = splitting;
    for (int frame = 0; frame < 100 && missiles != nullptr && missiles->state != 4; ++frame)
        update_missiles(1.0f / 33.0f);
    ASSERT_NE(missiles, nullptr);
    ASSERT_NE(missiles->next, nullptr);
    ASSERT_EQ(missiles->next->next, nullptr);
    ASSERT_EQ(missiles->state, 4);
    // The halves start with empty trails: their first frame on the view
    // leaves no plasma burst behind them.
    show_missiles();
    EXPECT_TRUE(particleEngine->container(0).systems.empty());
    free_projectiles();
}

TEST_F(MissileDrawing, OddKindsPhasesAndOwnersDrawSafely)
{
    // The missile's picture, whatever its owner: the missile and fighter
    // sheets around the sprite's centre, plasma at its corner, and kinds
    // beyond 6 draw nothing.
    struct Row {
        std::int32_t kind;
        const SpriteSheet* sheet;
        std::int32_t offset;
    };
    const std::int32_t x = 480 + 100 - 16;
    const std::int32_t y = 352 + 50 - 16;
    for (const Row row : {Row{0, graphic_missile, 8}, Row{5, graphic_fighter, 8}, Row{6, graphic_plasma, 0},
                          Row{7, nullptr, 0}, Row{255, nullptr, 0}}) {
        for (const std::int32_t source : {0, 1, 4999, 5000, -3}) {
            missile.kind = row.kind;
            missile.state = -1;
            missile.source = source;
            missile.heading = 300;
            testsupport::CanvasRecorder recorder;
            show_missiles();
            const std::vector<CanvasCall> pictures = recorder.of("rotated");
            if (row.sheet == nullptr) {
                EXPECT_TRUE(recorder.calls.empty()) << row.kind << " from " << source;
                continue;
            }
            ASSERT_EQ(pictures.size(), 1u) << row.kind << " from " << source;
            EXPECT_EQ(pictures[0].sheet, row.sheet) << row.kind;
            EXPECT_EQ(pictures[0].x, x + row.offset) << row.kind;
            EXPECT_EQ(pictures[0].y, y + row.offset) << row.kind;
            EXPECT_FLOAT_EQ(pictures[0].angle, 300 * 1.4f) << row.kind;
        }
    }
}

} // namespace

// --- Bolts ----------------------------------------------------------------------------------

namespace {

class BoltDrawing : public MissileDrawing {
protected:
    void SetUp() override
    {
        MissileDrawing::SetUp();
        missiles = nullptr;
        weapon.num1 = 21;
        weapon.num2 = 5;
        bolt.item = &weapon;
        bolt.x = 3300;
        bolt.y = 3250;
        bolt.tile_x = bolt.x >> 5;
        bolt.tile_y = bolt.y >> 5;
        bolts = &bolt;
    }
    void TearDown() override
    {
        bolts = nullptr;
        set_game_range_draw_for_testing({});
        MissileDrawing::TearDown();
    }
    ItemStructure weapon;
    Bolt bolt;
};

TEST_F(BoltDrawing, ProjectilesPickTheirFramesByTheWeapon)
{
    struct Row {
        std::int32_t num1, num2, frame;
        bool tinted;
    };
    set_game_draw15_for_testing([] { return 1; });
    for (const Row row : {Row{21, 5, 16, true}, Row{21, 0, 16, false}, Row{2, 5, 19, true}, Row{22, 5, 13, true},
                          Row{22, 0, 14, false}}) {
        weapon.num1 = row.num1;
        weapon.num2 = row.num2;
        bolt.weaponClass = 2;
        testsupport::CanvasRecorder recorder;
        show_bolts();
        const auto drawn = recorder.on(graphic_bolt);
        ASSERT_EQ(drawn.size(), 1u) << row.num1;
        EXPECT_EQ(drawn[0].frame, row.frame) << row.num1 << " " << row.num2;
        EXPECT_EQ(drawn[0].what, row.tinted ? "tinted" : "frame");
        EXPECT_EQ(drawn[0].x, 480 + 100);
    }
    // A projectile of a weapon of another num1, or of none, has no picture.
    for (const std::int32_t num1 : {0, 1, 3, 23}) {
        weapon.num1 = num1;
        testsupport::CanvasRecorder recorder;
        show_bolts();
        EXPECT_TRUE(recorder.on(graphic_bolt).empty()) << num1;
    }
    weapon.num1 = 2;
    bolt.item = nullptr;
    testsupport::CanvasRecorder recorder;
    show_bolts();
    EXPECT_TRUE(recorder.on(graphic_bolt).empty());
}

TEST_F(BoltDrawing, ATetherSnapsBeyondItsReach)
{
    set_game_draw15_for_testing([] { return 1; });
    set_game_range_draw_for_testing([](std::int32_t, std::int32_t) { return 1; });
    Ship& owner = ships[3];
    owner.gid = 33;
    owner.px = 3200.0f - 29.0f;
    owner.py = 3200.0f - 34.0f;
    bolt.weaponClass = 6;
    bolt.source = 3;
    bolt.x = 3200 + 300;
    bolt.y = 3200;
    bolt.tile_x = bolt.x >> 5;
    bolt.tile_y = bolt.y >> 5;
    testsupport::CanvasRecorder recorder;
    show_bolts();
    EXPECT_EQ(bolt.aim_x, 1); // the jitter moved
    EXPECT_NE(bolt.tile_x, 0);
    EXPECT_EQ(recorder.of("vertices").size(), 1u);
    bolt.x = 3200 + 400; // 401 apart with the jitter
    show_bolts();
    EXPECT_EQ(bolt.tile_x, 0);
    EXPECT_EQ(bolt.tile_y, 0);
}

TEST_F(BoltDrawing, OddBoltsDrawNothingOrSafely)
{
    // A bolt in view whose two ends lie far off both sides of the screen:
    // no kind leaves a picture or a line on the screen. Kinds 0 and below
    // and unknown kinds are skipped, a beam needs both ends near the screen,
    // a lightning stroke draws only its segments near the screen (none
    // here), and a tether needs a known owner.
    for (const std::int32_t kind : {-1, 0, 99, 1, 3, 6}) {
        bolt.weaponClass = kind;
        bolt.item = nullptr;
        bolt.source = 4999;
        bolt.start_x = -2147483647;
        bolt.x = 2147483647;
        bolt.tile_x = 100;
        testsupport::CanvasRecorder recorder;
        show_bolts();
        EXPECT_TRUE(recorder.calls.empty()) << "kind " << kind << ": " << recorder.calls.front().what;
        EXPECT_EQ(bolt.tile_x, 100) << kind;
    }
}

} // namespace
