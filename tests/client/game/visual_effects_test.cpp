// The effect table, sparks and particle recipes: what an explosion, a flash
// or a fan of sparks puts where, and what stays out of view.

#include "client/bolts.h"
#include "client/legacyui/palette.h"
#include "client/starnet.h"
#include "client/starnet_ships.h"
#include "client/world.h"
#include "ship_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class VisualEffectsTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        reset_effects();
        free_sparks();
        place(1, 100, 10, 10); // the player at pixel (320, 320)
    }
    void TearDown() override
    {
        free_sparks();
        reset_effects();
        ShipWorldFixture::TearDown();
    }

    static int inUse()
    {
        return static_cast<int>(
            std::count_if(effects.begin(), effects.end(), [](const Effect& e) { return e.kind != 0; }));
    }
    static int countOf(std::int32_t kind, std::int32_t life)
    {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [&](const Effect& e) {
            return e.kind == kind && e.life == life;
        }));
    }
    static std::vector<const Spark*> sparkList()
    {
        std::vector<const Spark*> list;
        for (const Spark* spark = sparks; spark != nullptr; spark = spark->next)
            list.push_back(spark);
        return list;
    }
    // The velocity of a spark along that angle, and a spark's.
    static std::vector<int> along(int angle) { return {5 * effect_dir_x[5][angle], 5 * effect_dir_y[5][angle]}; }
    static std::vector<int> velocity(const Spark& spark) { return {spark.vx, spark.vy}; }
};

TEST_F(VisualEffectsTest, AnExplosionAtThePlayerFillsFiftySevenEntries)
{
    draws.assign(400, 0);
    add_fx(320, 320, 2);
    EXPECT_EQ(inUse(), 57);
    EXPECT_EQ(countOf(1, 12), 8) << "fragments are stored as small explosions";
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(), [](const Effect& e) { return e.kind == 6; }), 16);
    EXPECT_EQ(countOf(1, 18), 32) << "the ring";
    EXPECT_EQ(countOf(5, 3), 1) << "the last flash";
    EXPECT_EQ(countOf(2, 1), 0) << "never stored as kind 2";
    EXPECT_EQ(effects_present, 1);
    // The ring's first entry flies up at speed 2 (draw 0), halved.
    const auto ring = std::find_if(effects.begin(), effects.end(), [](const Effect& e) { return e.life == 18; });
    ASSERT_NE(ring, effects.end());
    EXPECT_EQ(ring->x, 336);
    EXPECT_EQ(ring->vx, effect_dir_x[2][0] >> 1);
    EXPECT_EQ(ring->vy, effect_dir_y[2][0] >> 1);
    EXPECT_NE(ring->vy, 0);
    // The recorder saw the one call, not its parts.
    ASSERT_EQ(gametest::effectCalls().size(), 1u);
    EXPECT_EQ(gametest::effectCalls()[0].kind, 2);
}

TEST_F(VisualEffectsTest, AnExplosionStopsWhereTheTableRunsFull)
{
    for (int i = 0; i < 200; ++i)
        effects[static_cast<std::size_t>(i)] = Effect{3, 0, 0, 0, 0, 100};
    add_fx(320, 320, 2);
    EXPECT_EQ(inUse(), 240);
    EXPECT_EQ(countOf(1, 18), 16) << "16 of the 32 ring entries";
    EXPECT_EQ(countOf(5, 3), 0) << "no final flash";
    add_fx(320, 320, 1);
    EXPECT_EQ(countOf(1, 5), 0) << "a full table drops the effect";
}

TEST_F(VisualEffectsTest, EffectsOutOfViewAreDropped)
{
    struct Row {
        std::int32_t x, y;
        bool stored;
    };
    const Row rows[] = {
        {320 + 640, 320, false}, {320 + 639, 320, true}, {320, 320 - 640, false},
        {320, 320 - 639, true},  {2147483647, 320, false}, {-2147483647 - 1, 320, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << "," << row.y);
        reset_effects();
        add_fx(row.x, row.y, 1);
        EXPECT_EQ(inUse(), row.stored ? 1 : 0);
    }
    reset_effects();
    add_fx(2147483647, 2147483647, 2);
    EXPECT_EQ(inUse(), 0);
}

TEST_F(VisualEffectsTest, EachKindGetsItsLifeAndMotion)
{
    struct Row {
        std::int32_t kind, storedKind, life;
    };
    const Row rows[] = {{1, 1, 5}, {3, 3, 3}, {5, 5, 3}, {11, 11, 16}, {14, 14, 1}, {0, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        reset_effects();
        add_fx(330, 340, row.kind);
        EXPECT_EQ(effects[0].kind, row.storedKind);
        EXPECT_EQ(effects[0].life, row.life);
        if (row.kind != 0) {
            EXPECT_EQ(effects[0].x, 330);
            EXPECT_EQ(effects[0].y, 340);
            EXPECT_EQ(effects[0].frame, 1);
        }
    }
    reset_effects();
    draws = {3, 20};
    add_fx(330, 340, 4);
    EXPECT_EQ((std::vector<int>{effects[0].kind, effects[0].vx, effects[0].vy, effects[0].life}),
              (std::vector<int>{1, -7, 10, 12}));
    reset_effects();
    draws = {29, 6, 1};
    add_fx(330, 340, 6);
    EXPECT_EQ((std::vector<int>{effects[0].kind, effects[0].life, effects[0].variant, effects[0].spin}),
              (std::vector<int>{6, 49, 3, 1}));
    EXPECT_GE(effects[0].vx, -9);
    EXPECT_LE(effects[0].vx, 9);
    EXPECT_GE(effects[0].vy, -9);
    EXPECT_LE(effects[0].vy, 9);
}

TEST_F(VisualEffectsTest, AFanHasOneSparkAlongTheAngleAndTenRoundIt)
{
    add_spark_fan(100, 200, 10);
    const std::vector<const Spark*> list = sparkList();
    ASSERT_EQ(list.size(), 11u);
    // Newest first: the fan from +30 down to -42, the single spark last.
    const int fan[] = {40, 32, 24, 16, 8, 0, 248, 240, 232, 224};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(velocity(*list[i]), along(fan[i]));
        EXPECT_EQ(list[i]->life, 25);
        EXPECT_EQ(list[i]->colour, paletteColor(18));
        EXPECT_EQ(list[i]->x, 100);
        EXPECT_EQ(list[i]->y, 200);
    }
    EXPECT_EQ(velocity(*list[10]), along(10));
    EXPECT_EQ(list[10]->life, 30);
    // The fixture's draw is 1: size 2, the plus marker.
    EXPECT_EQ(list[10]->size, 2);
}

TEST_F(VisualEffectsTest, ARingHasThirtyTwoSparksAndSpentSparksMakeRoom)
{
    draws = {0};
    add_spark(0, 0, 3, 300, 2); // an angle outside 0..255 is taken modulo 256
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(velocity(*sparks), along(44));
    EXPECT_EQ(sparks->size, 1);
    EXPECT_EQ(sparks->colour, paletteColor(3));
    sparks->life = 0; // spent: the tick no longer shows it
    add_spark_ring(50, 60, 14);
    const std::vector<const Spark*> list = sparkList();
    ASSERT_EQ(list.size(), 32u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->life, 60);
        EXPECT_EQ(velocity(*list[i]), along(static_cast<int>(248 - 8 * i)));
        EXPECT_EQ(list[i]->colour, paletteColor(14));
    }
    free_sparks();
    EXPECT_EQ(sparks, nullptr);
}

} // namespace
