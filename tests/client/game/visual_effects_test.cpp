// The effect table, sparks and particle recipes: what an explosion, a flash
// or a fan of sparks puts where, and what stays out of view.

#include "client/world/bolts.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"
#include "ship_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Starts each test with an empty effect table, no sparks and the player in slot 1, as effects are
// kept or dropped by their distance from the player. The helpers count table entries and list the
// sparks from newest to oldest.
class VisualEffectsTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        reset_effects_for_testing();
        free_sparks();
        place(1, 100, 10, 10); // the player at pixel (320, 320)
    }
    void TearDown() override
    {
        free_sparks();
        reset_effects_for_testing();
        ShipWorldFixture::TearDown();
    }

    static int inUse()
    {
        // Kind 0 marks a free entry.
        return static_cast<int>(
            std::count_if(effects.begin(), effects.end(), [](const Effect& e) { return e.kind != 0; }));
    }
    static int countOf(std::int32_t kind, std::int32_t life)
    {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [&](const Effect& e) {
            return e.kind == kind && e.life == life;
        }));
    }
    // The pointers lead into the live list and hold only until sparks are freed or another one is
    // added, which may remove spent ones.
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
    // Scripted answers for the random draws, 0 each time, so that the ring's first speed is known.
    draws.assign(400, 0);
    add_fx(320, 320, 2);
    // 8 fragments, 16 entries of kind 6, 32 of the ring and 1 flash.
    EXPECT_EQ(inUse(), 57);
    EXPECT_EQ(countOf(1, 12), 8) << "fragments are stored as small explosions";
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(), [](const Effect& e) { return e.kind == 6; }), 16);
    EXPECT_EQ(countOf(1, 18), 32) << "the ring";
    EXPECT_EQ(countOf(5, 3), 1) << "the last flash";
    EXPECT_EQ(countOf(2, 1), 0) << "never stored as kind 2";
    EXPECT_EQ(effects_present, 1);
    // The ring's first entry flies up at speed 2 (draw 0), halved.
    const auto ring = std::find_if(effects.begin(), effects.end(), [](const Effect& e) { return e.life == 18; });
    // The iterator is read below, so a missing ring has to end the test here.
    ASSERT_NE(ring, effects.end());
    // The ring starts 16 pixels away from the given point, 320 + 16.
    EXPECT_EQ(ring->x, 336);
    EXPECT_EQ(ring->vx, effect_dir_x[2][0] >> 1);
    EXPECT_EQ(ring->vy, effect_dir_y[2][0] >> 1);
    // Without this, a table of zeros would satisfy the two comparisons above.
    EXPECT_NE(ring->vy, 0);
    // The recorder saw the one call, not its parts.
    ASSERT_EQ(gametest::effectCalls().size(), 1u);
    EXPECT_EQ(gametest::effectCalls()[0].kind, 2);
}

TEST_F(VisualEffectsTest, AnExplosionStopsWhereTheTableRunsFull)
{
    // Fills 200 of the 240 entries with kind 3, which none of the counts below looks for.
    for (int i = 0; i < 200; ++i)
        effects[static_cast<std::size_t>(i)] = Effect{3, 0, 0, 0, 0, 100};
    add_fx(320, 320, 2);
    EXPECT_EQ(inUse(), 240);
    // The 40 free entries go to the parts in the order they are added: 8 fragments and 16 of kind
    // 6 leave 16 for the ring and none for the flash, which comes last.
    EXPECT_EQ(countOf(1, 18), 16) << "16 of the 32 ring entries";
    EXPECT_EQ(countOf(5, 3), 0) << "no final flash";
    add_fx(320, 320, 1);
    // A plain effect of kind 1 has life 5, so this count would find it. No older entry gives way
    // to it.
    EXPECT_EQ(countOf(1, 5), 0) << "a full table drops the effect";
}

TEST_F(VisualEffectsTest, EffectsOutOfViewAreDropped)
{
    struct Row {
        std::int32_t x, y;
        bool stored;
    };
    // The player is at (320, 320) and an effect must be less than 640 pixels away on each axis:
    // 639 is kept, 640 is dropped. The rows with the extreme values need a distance that cannot
    // overflow, since the least 32-bit number minus 320 would wrap round.
    const Row rows[] = {
        {320 + 640, 320, false}, {320 + 639, 320, true}, {320, 320 - 640, false},
        {320, 320 - 639, true},  {2147483647, 320, false}, {-2147483647 - 1, 320, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << "," << row.y);
        reset_effects_for_testing();
        add_fx(row.x, row.y, 1);
        EXPECT_EQ(inUse(), row.stored ? 1 : 0);
    }
    reset_effects_for_testing();
    // An explosion adds many parts at offsets from its centre; out of view, not one of them may be
    // stored.
    add_fx(2147483647, 2147483647, 2);
    EXPECT_EQ(inUse(), 0);
}

TEST_F(VisualEffectsTest, EachKindGetsItsLifeAndMotion)
{
    struct Row {
        std::int32_t kind, storedKind, life;
    };
    // Kind 0 leaves the entry free, which is why the position and frame are not checked for it.
    const Row rows[] = {{1, 1, 5}, {3, 3, 3}, {5, 5, 3}, {11, 11, 16}, {14, 14, 1}, {0, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        reset_effects_for_testing();
        add_fx(330, 340, row.kind);
        EXPECT_EQ(effects[0].kind, row.storedKind);
        EXPECT_EQ(effects[0].life, row.life);
        if (row.kind != 0) {
            EXPECT_EQ(effects[0].x, 330);
            EXPECT_EQ(effects[0].y, 340);
            EXPECT_EQ(effects[0].frame, 1);
        }
    }
    reset_effects_for_testing();
    // The two draws become the velocity after 10 is taken off: 3 gives -7 and 20 gives 10. The
    // kind is stored as 1 with life 12, the same as the fragments of an explosion.
    draws = {3, 20};
    add_fx(330, 340, 4);
    EXPECT_EQ((std::vector<int>{effects[0].kind, effects[0].vx, effects[0].vy, effects[0].life}),
              (std::vector<int>{1, -7, 10, 12}));
    reset_effects_for_testing();
    // The expected life of 49 is 20 above the first draw. The velocity is held only to its range,
    // -9 to 9.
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
    // The single spark was added first, so it ends the list. It flies along the exact angle and
    // lives 5 longer than the fan.
    EXPECT_EQ(velocity(*list[10]), along(10));
    EXPECT_EQ(list[10]->life, 30);
    // The fixture's draw is 1: size 2, the plus marker.
    EXPECT_EQ(list[10]->size, 2);
}

TEST_F(VisualEffectsTest, ARingHasThirtyTwoSparksAndSpentSparksMakeRoom)
{
    // A draw of 0 gives size 1, as the fixture's usual 1 gives size 2.
    draws = {0};
    add_spark(0, 0, 3, 300, 2); // an angle outside 0..255 is taken modulo 256
    ASSERT_NE(sparks, nullptr);
    // 300 - 256 is 44; used as it is, 300 would read beyond the direction table's row.
    EXPECT_EQ(velocity(*sparks), along(44));
    EXPECT_EQ(sparks->size, 1);
    EXPECT_EQ(sparks->colour, paletteColor(3));
    sparks->life = 0; // spent: the tick no longer shows it
    add_spark_ring(50, 60, 14);
    const std::vector<const Spark*> list = sparkList();
    // 32 and not 33: adding sparks has removed the spent one.
    ASSERT_EQ(list.size(), 32u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->life, 60);
        // The ring is added from angle 0 upwards in steps of 8, so the newest spark has 248 and
        // the last in the list 0. The unsigned sum does not go below 0, as i ends at 31.
        EXPECT_EQ(velocity(*list[i]), along(static_cast<int>(248 - 8 * i)));
        EXPECT_EQ(list[i]->colour, paletteColor(14));
    }
    free_sparks();
    EXPECT_EQ(sparks, nullptr);
}

// Gives each test a particle engine of its own on top of the effect fixture, and clears the shield
// animations, which belong to the game tick and would otherwise carry over.
class ParticleRecipesTest : public VisualEffectsTest {
protected:
    void SetUp() override
    {
        VisualEffectsTest::SetUp();
        particleEngine = std::make_unique<CVClient::ParticleEngine>();
        gameTick().shieldAnimations.clear();
    }
    void TearDown() override
    {
        // Ships hold shared pointers to particle systems; they let go of them before the engine is
        // destroyed.
        for (Ship& ship : ships)
            ship.attached_effects.clear();
        particleEngine.reset();
        gameTick().shieldAnimations.clear();
        VisualEffectsTest::TearDown();
    }
    // The systems in the engine's container 0, where the recipes put theirs. The reference ends
    // with the engine.
    static std::vector<std::shared_ptr<CVClient::ParticleSystem>>& systems()
    {
        return particleEngine->container(0).systems;
    }
    // The colour the system's first particle takes in one update.
    static sf::Color firstColour(CVClient::ParticleSystem& system)
    {
        // The update lets the emitters release their first particles. It also moves the system on,
        // so a test reads the steps and emitters before it asks for the colour.
        system.update(1.0f / 60.0f);
        for (const CVClient::Particle& particle : system.particles)
            if (!particle.free)
                return sf::Color(particle.color.r, particle.color.g, particle.color.b);
        // No live particle. This differs from the opaque colours the tests expect, so the
        // comparison fails.
        return sf::Color::Transparent;
    }
};

TEST_F(ParticleRecipesTest, AColourIndexIsHalvedIntoThePalette)
{
    struct Row {
        std::int32_t index, entry;
    };
    // 80 is halved twice, by way of 40, and 33 once, rounded down to 16. 7 is used as it is, and 0
    // becomes entry 1.
    for (const Row row : {Row{80, 20}, Row{0, 1}, Row{33, 16}, Row{7, 7}}) {
        SCOPED_TRACE(row.index);
        systems().clear();
        spawn_particles(300, 310, 1, 5, row.index, 0);
        ASSERT_EQ(systems().size(), 1u);
        CVClient::ParticleSystem& system = *systems()[0];
        EXPECT_EQ((std::vector<float>{system.x, system.y}), (std::vector<float>{300.0f, 310.0f}));
        EXPECT_EQ(system.steps, 10);
        ASSERT_EQ(system.emitters.size(), 1u);
        EXPECT_NE(dynamic_cast<CVClient::RandomEmitter*>(system.emitters[0].get()), nullptr);
        EXPECT_EQ(system.emitters[0]->maxParticles, 3);
        EXPECT_EQ(system.emitters[0]->affectors.size(), 3u);
        const sf::Color entry = paletteColor(row.entry);
        EXPECT_EQ(firstColour(system), sf::Color(entry.r, entry.g, entry.b));
    }
    systems().clear();
    // Kind 0 makes no particle system at all.
    spawn_particles(300, 310, 0, 5, 8, 0);
    EXPECT_TRUE(systems().empty()) << "kind 0";
}

TEST_F(ParticleRecipesTest, ABurstFromAShipFliesAwayFromItsCentre)
{
    place(2, 200, 20, 10); // centre (672, 352)
    draws = {1, 0};        // odd: not darkened; speed row 1
    // The point lies 100 pixels east of the ship's centre, so the burst must fly east.
    spawn_particles(672 + 100, 352, 2, 6, 8, 2);
    ASSERT_EQ(systems().size(), 1u);
    CVClient::ParticleSystem& system = *systems()[0];
    EXPECT_EQ(system.steps, 96);
    const auto* emitter = dynamic_cast<const CVClient::DirectionalEmitter*>(system.emitters.at(0).get());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->maxParticles, 6);
    EXPECT_EQ(emitter->rate, 128);
    EXPECT_EQ(emitter->lifeBase, 12);
    EXPECT_GT(emitter->vx, 40.0f) << "east, about 46.5 pixels a second";
    // The length of the velocity is checked apart from its direction: 1500 * 0.031 is 46.5.
    EXPECT_NEAR(std::hypot(emitter->vx, emitter->vy), 1500.0 * 0.031, 0.01);
    const sf::Color entry = paletteColor(8);
    EXPECT_EQ(firstColour(system), sf::Color(entry.r, entry.g, entry.b));

    // An even draw darkens the colour.
    systems().clear();
    draws = {0, 0};
    spawn_particles(672 + 100, 352, 6, 6, 8, 2);
    ASSERT_EQ(systems().size(), 1u);
    const sf::Color dark = shadeColor(entry, 40);
    EXPECT_EQ(firstColour(*systems()[0]), sf::Color(dark.r, dark.g, dark.b));

    // No ship, no burst.
    systems().clear();
    // None of these slots holds a ship. The last two lie outside the table and must be refused
    // before it is read.
    for (const std::int32_t slot : {0, -1, 5000}) {
        spawn_particles(672, 352, 2, 6, 8, slot);
        spawn_particles(672, 352, 3, 6, 8, slot);
    }
    EXPECT_TRUE(systems().empty());
}

TEST_F(ParticleRecipesTest, ABeamOfPuffsSpansUpToFiftyHalfTiles)
{
    // The second argument of the calls below is the target's slot, the last one the slot the beam
    // starts from. Ship 2 stands at 20 and ship 3 at 60, so they are 40 apart, with two puffs for
    // each step.
    place(2, 200, 20, 10).hull_item = find_item(7301);
    place(3, 300, 60, 10);
    place(4, 400, 61, 10);
    spawn_particles(0, 3, 14, 10, 8, 2);
    EXPECT_EQ(systems().size(), 80u) << "40 half-tiles: 80 puffs";
    systems().clear();
    spawn_particles(0, 2, 14, 10, 8, 1); // from the player, 10 apart
    EXPECT_EQ(systems().size(), 20u);
    // The list was not cleared between the two beams, so the one to ship 3 added no animation.
    EXPECT_EQ(gameTick().shieldAnimations.size(), 1u) << "the target has a hull";
    systems().clear();
    // Moving ship 3 from 60 to 70 puts it exactly at the limit of 50. Ship 4 at 61 is 51 from the
    // player at 10, and gets no beam.
    place(3, 300, 70, 10);
    spawn_particles(0, 3, 14, 10, 8, 2);
    EXPECT_EQ(systems().size(), 100u) << "50 apart";
    systems().clear();
    spawn_particles(0, 4, 14, 10, 8, 1);
    EXPECT_TRUE(systems().empty()) << "51 apart";
    // Three beams, the side ones in entry 26.
    systems().clear();
    // A first argument of -1 asks for three beams, 3 * 20 puffs. A side beam comes first in the
    // list.
    spawn_particles(-1, 2, 14, 10, 8, 1);
    ASSERT_EQ(systems().size(), 60u);
    const sf::Color side = paletteColor(26);
    EXPECT_EQ(firstColour(*systems()[0]), sf::Color(side.r, side.g, side.b));
}

TEST_F(ParticleRecipesTest, SideBeamsAtHeadingZeroWrapRoundTheTable)
{
    // Straight up: heading 0, so the left beam's heading is -2, read as 254.
    place(2, 200, 10, 0);
    // The test depends on this heading; from any other the left beam would not cross the start of
    // the table.
    ASSERT_EQ(calc_heading(10, 10, 10, 0), 0);
    spawn_particles(-1, 2, 14, 10, 8, 1);
    ASSERT_EQ(systems().size(), 60u);
    // The first puff of the left beam steps by the table's entry 254.
    EXPECT_FLOAT_EQ(systems()[0]->x, 320.0f + 32.0f + dir_fx[16][254] - 1.0f);
    EXPECT_FLOAT_EQ(systems()[0]->y, 320.0f + 32.0f + dir_fy[16][254] + 1.0f);
}

TEST_F(ParticleRecipesTest, CollapsingGlowsStreamTowardTheOtherShipAndAreLetGo)
{
    place(2, 200, 20, 10);
    // One glow with 500 steps left and one with its last. The test keeps its own pointers, so it
    // can still look at them after the ship has let go.
    auto running = CVClient::acquireParticleSystem(1, false, 0, 500, 100.0f, 200.0f);
    auto ending = CVClient::acquireParticleSystem(1, false, 0, 1, 0.0f, 0.0f);
    ships[2].attached_effects = {running, ending};
    spawn_particles(0, 1, 16, 10, 8, 2);
    EXPECT_TRUE(ships[2].attached_effects.empty());
    // The running glow is cut down to a last step instead of being removed at once.
    EXPECT_EQ(running->steps, 1);
    // The two glows and one stream. The glow that was already at its last step gets no stream.
    ASSERT_EQ(systems().size(), 3u);
    const auto& stream = *systems()[2];
    // The stream starts 32 pixels right of and below the running glow at (100, 200).
    EXPECT_EQ((std::vector<float>{stream.x, stream.y}), (std::vector<float>{132.0f, 232.0f}));
    EXPECT_EQ(stream.steps, 50);
    EXPECT_EQ(stream.count, 100);
    ASSERT_EQ(stream.emitters.size(), 1u);
    EXPECT_EQ(stream.emitters[0]->maxParticles, 100);
    EXPECT_EQ(stream.emitters[0]->affectors.size(), 3u);
    // A ship without glows: nothing.
    spawn_particles(0, 1, 16, 10, 8, 3);
    EXPECT_EQ(systems().size(), 3u);
}

} // namespace
