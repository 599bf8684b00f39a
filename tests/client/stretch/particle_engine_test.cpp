// The particle engine without a window: emission counts, emitters, the
// system lifecycle and reuse, culling, shapes, affectors, the follow rule,
// refused keys and sizes, and ownership at teardown.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_dependents.h"
#include "client/world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

using CVClient::IEmitter;
using CVClient::Particle;
using CVClient::ParticleEngine;
using CVClient::ParticleSystem;

// Counts its emit calls and emits nothing.
class CallCountingEmitter : public IEmitter {
public:
    // Takes no particle and ignores the time, so the count shows how often the system calls an
    // emitter, whatever the pool holds.
    void emit(float) override { ++calls; }
    int calls = 0;
};

// Puts the globals that the engine reads into a known state: the padded window size, the random
// draws, the shader setting and the draw counters. Tests that need the process-wide engine build
// it themselves, and TearDown frees it.
class ParticleEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_distance_tables();
        GameScreen::paddedWidth = 1024 + 128;
        GameScreen::paddedHeight = 768 + 128;
        // An empty function removes a test's replacement draw, so a test that sets none gets the
        // ordinary random numbers.
        set_game_draw15_for_testing({});
        set_game_range_draw_for_testing({});
        previousShaders = CVAClient::Settings::video::shaders.get();
        // With shaders off, the drawing tests can expect no shader pass and the dimmed light; the
        // old setting is kept for TearDown.
        CVAClient::Settings::video::shaders.set(false);
        systemsDrawn = particlesDrawn = 0;
    }
    void TearDown() override
    {
        // The replacement draws may capture a test's locals by reference, and the sink below
        // points at a local too. Both must be dropped here, since those locals are gone once the
        // test body has ended.
        set_game_draw15_for_testing({});
        set_game_range_draw_for_testing({});
        CVAClient::Settings::video::shaders.set(previousShaders);
        CVClient::particleDrawSink = nullptr;
        freeParticleEngine();
        systemsDrawn = particlesDrawn = 0;
    }
    bool previousShaders = false;
};

// Counts from the pool itself and not from the emitters' liveCount, so a test can hold the two
// against one another.
std::int32_t busyCount(const ParticleSystem& system)
{
    std::int32_t busy = 0;
    for (const Particle& particle : system.particles)
        busy += particle.free ? 0 : 1;
    return busy;
}

// --- Emission counts -------------------------------------------------------------------

struct EmissionRow {
    std::int32_t rate;
    float dt;
    // Expected emit calls in one update, not particles: the counting emitter leaves the pool
    // alone.
    int calls;
};

class ParticleEmissionCalls : public ParticleEngineTest, public ::testing::WithParamInterface<EmissionRow> {};

TEST_P(ParticleEmissionCalls, ArePerUpdate)
{
    const EmissionRow row = GetParam();
    // The arguments are position, pool size, whether it repeats, and the number of steps.
    ParticleSystem system(0.0f, 0.0f, 8, false, 20);
    // The system takes over the emitter and hands back a plain pointer to it, which is good for as
    // long as the system keeps that emitter.
    auto* emitter = static_cast<CallCountingEmitter*>(system.addEmitter(std::make_unique<CallCountingEmitter>()));
    emitter->rate = row.rate;
    system.update(row.dt);
    EXPECT_EQ(emitter->calls, row.calls);
}

// The ordinary rows fit the rate divided by the step in milliseconds, cut to a whole number: 32 /
// 16.7 gives 1, 32 / 33.3 gives 0 and 64 / 20 gives 3. A shorter step therefore means more calls,
// which is why 1e-9 s and the largest rate need the cap. Zero, negative and non-finite times give
// no call, as does a negative rate.
INSTANTIATE_TEST_SUITE_P(Table, ParticleEmissionCalls,
                         ::testing::Values(EmissionRow{32, 0.0167f, 1}, EmissionRow{32, 0.0333f, 0},
                                           EmissionRow{64, 0.020f, 3}, EmissionRow{32, 0.0f, 0},
                                           EmissionRow{32, -0.01f, 0},
                                           EmissionRow{32, std::numeric_limits<float>::quiet_NaN(), 0},
                                           EmissionRow{32, std::numeric_limits<float>::infinity(), 0},
                                           EmissionRow{32, 1e-9f, CVClient::maxEmissionsPerUpdate},
                                           EmissionRow{2147483647, 0.0167f, CVClient::maxEmissionsPerUpdate},
                                           EmissionRow{-1, 0.0167f, 0}));

// With a velocity of 10 and a usable time the particle would move, so an unchanged x and age show
// that the time was taken as none. The fade works per call and not per second, so it still takes 8
// from the alpha: 200 becomes 192.
TEST_F(ParticleEngineTest, NoTimeOrAnUnusableTimeMovesAndAgesNothingButTheUpdateStillRuns)
{
    for (const float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()}) {
        ParticleSystem system(0.0f, 0.0f, 4, false, 20);
        Particle& particle = system.particles[0];
        particle.free = false;
        particle.vx = 10.0f;
        particle.lifetime = 5.0f;
        particle.color = sf::Color(255, 255, 255, 200);
        particle.affectors.push_back(CVClient::makeFadeAffector(8));
        system.update(dt);
        EXPECT_EQ(particle.x, 0.0f) << dt;
        EXPECT_EQ(particle.age, 0.0f) << dt;
        EXPECT_EQ(particle.color.a, 192) << dt; // the affectors ran
        EXPECT_FALSE(system.active) << dt;      // not repeating: the update ran
    }
}

// Steps count updates, not seconds. Two updates therefore use up a system of two steps, even with
// a time of zero or NaN, and its slot can be given out again for the same key.
TEST_F(ParticleEngineTest, AnEngineUpdateWithNoTimePassedStillCountsAStep)
{
    ParticleEngine engine;
    // The arguments are particle count, repeat, container key, steps, and position.
    auto system = engine.acquireParticleSystem(1, false, 4, 2, 0.0f, 0.0f);
    engine.update(0.0f);
    EXPECT_EQ(system->steps, 1);
    engine.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(system->steps, 0);
    EXPECT_EQ(engine.acquireParticleSystem(1, false, 4, 5, 0.0f, 0.0f), system); // finished: handed out again
}

// --- Emitters ----------------------------------------------------------------------------

TEST_F(ParticleEngineTest, RandomEmitterSpreadsByTheDrawAndLivesBasePlusNineteen)
{
    struct Row {
        std::int32_t draw;
        float velocity;
        float lifetime;
    };
    // The lowest and highest draw. For a spread of 100 the divisor is 32767 / 100 cut to 327, so
    // the velocity runs from 0 - 50 = -50 to 100.2 - 50 = 50.2. The lifetime adds the draw modulo
    // 20 to the base of 7: nothing for 0, and 7 for 32767, making 14.
    for (const Row row : {Row{0, -50.0f, 7.0f}, Row{32767, 32767.0f / 327.0f - 50.0f, 7.0f + 7.0f}}) {
        // The same number answers each draw of this row, which is why vx and vy come out equal.
        set_game_draw15_for_testing([&row] { return row.draw; });
        ParticleSystem system(0.0f, 0.0f, 4, false, 20);
        IEmitter* emitter = system.addEmitter(std::make_unique<CVClient::RandomEmitter>(100, 7, 3.0f, 4.0f));
        // Must come before emit: with the default maximum of 0 the call would take no particle.
        emitter->maxParticles = 4;
        emitter->emit(0.016f);
        const Particle& particle = system.particles[0];
        EXPECT_FLOAT_EQ(particle.vx, row.velocity);
        EXPECT_FLOAT_EQ(particle.vy, row.velocity);
        EXPECT_FLOAT_EQ(particle.lifetime, row.lifetime); // 32767 % 20 = 7
        EXPECT_EQ(particle.x, 3.0f);
        EXPECT_EQ(particle.y, 4.0f);
        EXPECT_FALSE(particle.free);
        EXPECT_EQ(emitter->liveCount, 1);
    }
    EXPECT_NEAR(32767.0f / 327.0f - 50.0f, 50.2f, 0.01f);
}

TEST_F(ParticleEngineTest, RandomEmitterSpreadIsKeptUsable)
{
    set_game_draw15_for_testing([] { return 32767; });
    // Spreads that the whole-number divisor cannot take as they are: 0 would divide by zero, and
    // 32767 / 40000 is cut to 0, which would then divide the draw. The velocity must stay finite
    // for these and for a negative spread.
    for (const std::int32_t spread : {0, -3, 40000}) {
        ParticleSystem system(0.0f, 0.0f, 2, false, 20);
        IEmitter* emitter = system.addEmitter(std::make_unique<CVClient::RandomEmitter>(spread, 1, 0.0f, 0.0f));
        emitter->maxParticles = 2;
        emitter->emit(0.016f);
        EXPECT_TRUE(std::isfinite(system.particles[0].vx)) << spread;
    }
}

// The maximum belongs to the emitter and applies even while the pool has room: of five calls,
// three take a slot and the other five slots of the pool stay free.
TEST_F(ParticleEngineTest, AnEmitterStopsAtItsMaximumAndAnEmptyPoolEmitsNothing)
{
    ParticleSystem system(0.0f, 0.0f, 8, false, 20);
    IEmitter* emitter = system.addEmitter(std::make_unique<CVClient::DirectionalEmitter>(1, 0.0f, 0.0f, 1.0f, 0.0f));
    for (int call = 0; call < 5; ++call)
        emitter->emit(0.016f); // maxParticles 0 by default
    EXPECT_EQ(busyCount(system), 0);
    emitter->maxParticles = 3;
    for (int call = 0; call < 5; ++call)
        emitter->emit(0.016f);
    EXPECT_EQ(busyCount(system), 3);
    EXPECT_EQ(emitter->liveCount, 3);

    // With no slots there is nothing to take over either, so the maximum of 5 must not lead to an
    // access to the pool or a raised count.
    ParticleSystem empty(0.0f, 0.0f, 0, false, 20);
    IEmitter* none = empty.addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    none->maxParticles = 5;
    none->emit(0.016f);
    EXPECT_EQ(none->liveCount, 0);
}

// The pool has one slot, so the second emitter has to take it from the first. The count must move
// with the particle: the first goes from 1 back to 0. When the second then takes over its own
// particle, its count drops and rises again and stays 1.
TEST_F(ParticleEngineTest, AFullPoolTakenOverMovesTheLiveCountToTheNewEmitter)
{
    ParticleSystem system(0.0f, 0.0f, 1, false, 20);
    IEmitter* first = system.addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    IEmitter* second = system.addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    first->maxParticles = second->maxParticles = 5;
    int firstCalls = 0;
    int secondCalls = 0;
    // The counting affectors show whose list the particle carries after the takeovers.
    first->addAffector([&firstCalls](Particle&, float) { ++firstCalls; });
    second->addAffector([&secondCalls](Particle&, float) { ++secondCalls; });
    first->emit(0.016f);
    second->emit(0.016f);
    second->emit(0.016f);
    EXPECT_EQ(first->liveCount, 0);
    EXPECT_EQ(second->liveCount, 1);
    EXPECT_EQ(system.particles[0].emitter, second);
    // Only the new emitter's affectors, once each, however often taken over.
    ASSERT_EQ(system.particles[0].affectors.size(), 1u);
    // Without this the update could emit again and replace the particle; now it just runs the
    // affectors already attached.
    first->rate = second->rate = 0;
    system.update(0.016f);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    // Freeing the particles must also take them off their emitter's count, or the emitter would
    // reach its maximum with nothing alive.
    system.resetParticles();
    EXPECT_EQ(second->liveCount, 0);
}

struct SquareRow {
    // Sides 0 to 3 are left, bottom, right and top, walked in that order round a square of 64
    // pixels.
    std::int32_t side;
    float startX, startY; // from (left, top)
    float stepX, stepY;   // direction of the walk
};

class ParticleSquareEmitter : public ParticleEngineTest, public ::testing::WithParamInterface<SquareRow> {};

// The emitter walks 16 pixels per second and puts the particle where it stands after the move, so
// 0.5 s puts both 8 pixels from the corner. The walk depends on calls in sequence: the later
// checks rely on the position and call count left by the earlier ones.
TEST_P(ParticleSquareEmitter, StartsAtItsCornerAndWalksItsSide)
{
    const SquareRow row = GetParam();
    ParticleSystem system(0.0f, 0.0f, 512, false, 20);
    auto* emitter = static_cast<CVClient::SquareEmitter*>(
        system.addEmitter(std::make_unique<CVClient::SquareEmitter>(100.0f, 200.0f, row.side)));
    // The rate and maximum are the square emitter's own defaults; unlike the other emitters here
    // it needs no maximum set before it emits.
    EXPECT_EQ(emitter->rate, 64);
    EXPECT_EQ(emitter->maxParticles, 128);
    EXPECT_FLOAT_EQ(emitter->x, 100.0f + row.startX);
    EXPECT_FLOAT_EQ(emitter->y, 200.0f + row.startY);
    emitter->emit(0.5f); // 8 pixels
    EXPECT_FLOAT_EQ(emitter->x, 100.0f + row.startX + 8.0f * row.stepX);
    EXPECT_FLOAT_EQ(emitter->y, 200.0f + row.startY + 8.0f * row.stepY);
    const Particle& particle = system.particles[0];
    EXPECT_FALSE(particle.free);
    EXPECT_EQ(particle.color, sf::Color(0, 255, 0));
    EXPECT_FLOAT_EQ(particle.lifetime, 2.0f);
    EXPECT_FLOAT_EQ(particle.x, emitter->x);
    EXPECT_EQ(particle.vx, 0.0f);

    // Round the next corner: 56 to it and 8 beyond, along the next side.
    emitter->emit(4.0f);
    // 4 s are 64 pixels, one whole side, so the 8 pixels already walked carry it past the corner.
    // The modulo covers the last side, where 3 goes on to 0.
    EXPECT_EQ(emitter->side, (row.side + 1) % 4);

    // The 951st call starts again from the corner, keeping the side, and then
    // moves on.
    for (int call = 3; call <= 950; ++call)
        emitter->emit(0.0f);
    // 950 calls have been made by now: the two above and the 948 of the loop, which pass no time
    // and so leave the emitter in place.
    const std::int32_t side = emitter->side;
    emitter->emit(0.0625f); // one pixel
    EXPECT_EQ(emitter->stepCounter, 0);
    EXPECT_EQ(emitter->side, side);
    // After the restart the emitter is back at the row's starting corner but on the next side, so
    // the row's own step no longer gives the direction. Adding the absolute offsets checks the one
    // pixel whichever axis it lies on.
    const float movedX = emitter->x - (100.0f + row.startX);
    const float movedY = emitter->y - (200.0f + row.startY);
    EXPECT_FLOAT_EQ(std::fabs(movedX) + std::fabs(movedY), 1.0f);
}

// Side 0 starts top left going down, side 1 bottom left going right, side 2 bottom right going up,
// side 3 top right going left. Y grows downward, and each row starts at the corner where the row
// before would end.
INSTANTIATE_TEST_SUITE_P(Sides, ParticleSquareEmitter,
                         ::testing::Values(SquareRow{0, 0.0f, 0.0f, 0.0f, 1.0f}, SquareRow{1, 0.0f, 64.0f, 1.0f, 0.0f},
                                           SquareRow{2, 64.0f, 64.0f, 0.0f, -1.0f},
                                           SquareRow{3, 64.0f, 0.0f, -1.0f, 0.0f}));

// A call with no time moves nothing and must not leave a particle. The square emitter also differs
// from the directional one on a full pool: it leaves the busy particle as it is instead of taking
// it over.
TEST_F(ParticleEngineTest, ASquareEmitterThatDoesNotMoveEmitsNothingAndSkipsBusySlots)
{
    ParticleSystem system(0.0f, 0.0f, 1, false, 20);
    IEmitter* emitter = system.addEmitter(std::make_unique<CVClient::SquareEmitter>(0.0f, 0.0f, 0));
    emitter->emit(0.0f);
    EXPECT_EQ(busyCount(system), 0);
    emitter->emit(0.1f);
    EXPECT_EQ(emitter->liveCount, 1);
    const float y = system.particles[0].y;
    emitter->emit(0.1f); // the only slot is busy: left unchanged, not counted
    EXPECT_EQ(system.particles[0].y, y);
    EXPECT_EQ(emitter->liveCount, 1);
}

// The emitter moves the system itself, not just its particles. At 300 degrees per second, 0.1 s
// adds 30 to the starting 90, and at a radius of 50 the system comes to about (975, 543.3).
TEST_F(ParticleEngineTest, AnOrbitingEmitterCirclesItsCentre)
{
    // The emitter is given pointers to the centre, so these variables must outlive it.
    float centreX = 1000.0f;
    float centreY = 500.0f;
    ParticleSystem system(0.0f, 0.0f, 3, false, 1000);
    IEmitter* emitter = system.addEmitter(
        std::make_unique<CVClient::ObjectOrbitingEmitter>(&centreX, &centreY, 300.0f, 32.0f, 32.0f, 90.0, 50.0f));
    emitter->maxParticles = 3;
    emitter->emit(0.1f); // 90 + 30 degrees
    EXPECT_NEAR(system.x, 1000.0f + 50.0f * std::cos(120.0 * 0.017453292519943295), 1e-3);
    EXPECT_NEAR(system.y, 500.0f + 50.0f * std::sin(120.0 * 0.017453292519943295), 1e-3);
    // No replacement draw is set, so the lifetime can only be held to its range: the base of 1000
    // plus 0 to 19.
    EXPECT_GE(system.particles[0].lifetime, 1000.0f);
    EXPECT_LE(system.particles[0].lifetime, 1019.0f);

    // A NaN radius makes the position unusable; the call just has to return.
    auto* nanOrbit = static_cast<CVClient::ObjectOrbitingEmitter*>(system.addEmitter(
        std::make_unique<CVClient::ObjectOrbitingEmitter>(&centreX, &centreY, 300.0f, 0.0f, 0.0f, 0.0,
                                                          std::numeric_limits<float>::quiet_NaN())));
    nanOrbit->emit(0.1f);
    ParticleEngine engine;
    engine.draw(0.0f, 0.0f, 0.0f, 0.0f); // not in a container: nothing to draw, no crash
}

// --- Systems and the engine ---------------------------------------------------------------

TEST_F(ParticleEngineTest, ASystemRunsItsStepsThenFreesEverythingAndIsReused)
{
    ParticleEngine engine;
    auto system = engine.acquireParticleSystem(10, false, 0, 20, 5.0f, 6.0f);
    ASSERT_NE(system, nullptr);
    // The counter records updates that reach the emitters, apart from how the pool fills.
    auto* counter = static_cast<CallCountingEmitter*>(system->addEmitter(std::make_unique<CallCountingEmitter>()));
    IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::DirectionalEmitter>(100, 0.0f, 0.0f, 0.0f, 0.0f));
    emitter->maxParticles = 10;
    emitter->rate = 1000; // 60 calls at 1/60 s, kept to the pool
    // Nineteen of the twenty steps leave one, with the pool still full; the twentieth update,
    // below, has to free all ten particles at once.
    for (int update = 0; update < 19; ++update)
        engine.update(1.0f / 60.0f);
    EXPECT_EQ(system->steps, 1);
    EXPECT_EQ(busyCount(*system), 10);
    engine.update(1.0f / 60.0f);
    EXPECT_EQ(system->steps, 0);
    EXPECT_EQ(busyCount(*system), 0);
    engine.update(1.0f / 60.0f); // finished: not updated
    // Twenty-one updates but twenty calls: a finished system stays in its container without being
    // run.
    EXPECT_EQ(counter->calls, 20);

    // Reuse keeps the larger pool of 10 and limits it through count to the 3 asked for. The
    // emitter list is emptied, so counter and emitter must not be read from here on.
    auto again = engine.acquireParticleSystem(3, false, 0, 5, 7.0f, 8.0f);
    EXPECT_EQ(again, system);
    EXPECT_EQ(again->particles.size(), 10u);
    EXPECT_EQ(again->count, 3);
    EXPECT_TRUE(again->emitters.empty());
    EXPECT_EQ(again->x, 7.0f);
    EXPECT_EQ(again->steps, 5);
    // Another key gets a system of its own.
    EXPECT_NE(engine.acquireParticleSystem(3, false, 1, 5, 0.0f, 0.0f), system);
}

// The first update of a repeating system starts it without calling an emitter, so 101 updates give
// 100 calls. Its step count stays at the fixed value instead of the 0 passed in, which keeps it
// from being handed out again for its key.
TEST_F(ParticleEngineTest, ARepeatingSystemStartsAtTheSecondUpdateAndNeverFinishes)
{
    ParticleEngine engine;
    auto system = engine.acquireParticleSystem(4, true, 1, 0, 0.0f, 0.0f);
    auto* counter = static_cast<CallCountingEmitter*>(system->addEmitter(std::make_unique<CallCountingEmitter>()));
    engine.update(1.0f / 60.0f);
    EXPECT_EQ(counter->calls, 0);
    for (int update = 0; update < 100; ++update)
        engine.update(1.0f / 60.0f);
    EXPECT_EQ(counter->calls, 100);
    EXPECT_EQ(system->steps, CVClient::repeatingSystemSteps);
    EXPECT_NE(engine.acquireParticleSystem(4, false, 1, 0, 0.0f, 0.0f), system);
}

TEST_F(ParticleEngineTest, RefusedKeysAndSizesAreNullOrCapped)
{
    ParticleEngine engine;
    // Keys 0 to 4 are the containers, so these lie just outside at both ends and far outside.
    for (const std::int32_t key : {-1, 5, 2147483647})
        EXPECT_EQ(engine.acquireParticleSystem(10, false, key, 20, 0.0f, 0.0f), nullptr) << key;
    auto huge = engine.acquireParticleSystem(10000000, false, 0, 20, 0.0f, 0.0f);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->particles.size(), static_cast<std::size_t>(CVClient::maxParticlePool));
    // Negative steps become 0, the same state as a finished system.
    auto negative = engine.acquireParticleSystem(10, false, 0, -5, 0.0f, 0.0f);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->steps, 0);
    // A pool of no particles is accepted as a system; it simply leaves its emitters nothing to
    // take.
    auto empty = engine.acquireParticleSystem(0, false, 3, 20, 0.0f, 0.0f);
    ASSERT_NE(empty, nullptr);
    IEmitter* emitter = empty->addEmitter(std::make_unique<CVClient::RandomEmitter>(20, 1, 0.0f, 0.0f));
    emitter->maxParticles = 10;
    engine.update(1.0f / 60.0f);
    EXPECT_EQ(emitter->liveCount, 0);
    EXPECT_EQ(CVClient::acquireParticleSystem(1, false, 0, 1, 0.0f, 0.0f), nullptr); // no process engine
}

TEST_F(ParticleEngineTest, AFullContainerRefusesMoreSystems)
{
    ParticleEngine engine;
    // The returned pointers are dropped, yet the container goes on holding the systems. No update
    // runs, so all of them keep their 50 steps and none can be reused to make room.
    for (std::size_t index = 0; index < CVClient::maxSystemsPerContainer; ++index)
        ASSERT_NE(engine.acquireParticleSystem(1, false, 2, 50, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(engine.acquireParticleSystem(1, false, 2, 50, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(engine.container(2).systems.size(), CVClient::maxSystemsPerContainer);
    // The limit counts per container, so another key still has room.
    EXPECT_NE(engine.acquireParticleSystem(1, false, 3, 50, 0.0f, 0.0f), nullptr);
}

// Each row names a screen position. The covered area reaches from -128 to the padded width and
// height inclusive: 1152 is drawn and 1153 is not, and 897 lies past 896. NaN and 3e9 do not fit a
// 32-bit whole number and must be refused before the truncation.
TEST_F(ParticleEngineTest, SystemsOutsideTheCoveredAreaAreCulled)
{
    struct Row {
        float sx, sy;
        int drawn;
    };
    // The position is truncated before the test: -128.5 is still -128.
    for (const Row row : {Row{-129.0f, 100.0f, 0}, Row{-128.0f, 100.0f, 1}, Row{-128.5f, 100.0f, 1},
                          Row{100.0f, -128.75f, 1}, Row{1152.5f, 100.0f, 1}, Row{100.0f, -129.0f, 0},
                          Row{1152.0f, 100.0f, 1}, Row{1153.0f, 100.0f, 0}, Row{100.0f, 897.0f, 0},
                          Row{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0}, Row{3e9f, 0.0f, 0}}) {
        ParticleEngine engine;
        engine.resize(1152, 896);
        // Screen position is world position plus offset minus camera, so x is sx + 500 + 20 - 520
        // = sx and y is sy + 300 + 10 - 310 = sy.
        auto system = engine.acquireParticleSystem(1, false, 4, 20, row.sx + 500.0f, row.sy + 300.0f);
        // draw adds to the counter, so it has to start from 0 for each row.
        systemsDrawn = 0;
        engine.draw(20.0f, 10.0f, 520.0f, 310.0f);
        EXPECT_EQ(systemsDrawn, row.drawn) << row.sx << ", " << row.sy;
    }
}

TEST_F(ParticleEngineTest, DrawnParticlesGoIntoTheContainersArraysOncePerPass)
{
    CVClient::ParticleDrawSink sink;
    CVClient::particleDrawSink = &sink;
    ParticleEngine engine;
    auto system = engine.acquireParticleSystem(2, false, 2, 20, 100.0f, 100.0f);
    IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::DirectionalEmitter>(10, 1.0f, 2.0f, 0.0f, 0.0f));
    emitter->maxParticles = 1;
    emitter->emit(0.016f);
    system->particles[0].color = sf::Color(1, 2, 3, 4);
    engine.draw(10.0f, 20.0f, 0.0f, 0.0f);
    // Both passes draw the same particle, which is why the counters below read 2 for one system
    // with one particle.
    ASSERT_EQ(sink.batches.size(), 2u); // container 2 has two passes
    for (const auto& batch : sink.batches) {
        EXPECT_EQ(batch.key, 2);
        EXPECT_FALSE(batch.shaderPass);
        ASSERT_EQ(batch.vertices.getVertexCount(), 1u);
        EXPECT_EQ(batch.vertices.getPrimitiveType(), sf::Points);
        // System 100 plus particle 1 plus offset 10 is 111, and 100 + 2 + 20 is 122; the camera is
        // at 0.
        EXPECT_EQ(batch.vertices[0].position, sf::Vector2f(111.0f, 122.0f));
        EXPECT_EQ(batch.vertices[0].color, sf::Color(1, 2, 3, 4));
    }
    EXPECT_EQ(systemsDrawn, 2);
    EXPECT_EQ(particlesDrawn, 2);
    // The container's own array must be empty after drawing, or the next pass or frame would draw
    // these vertices again. The sink still has them because it keeps its own.
    EXPECT_EQ(engine.container(2).arrays[0].getVertexCount(), 0u);
}

// Three colours compete here: the sheet's, the sprite's and the particle's. The expected one has
// the sprite's red, green and blue, with an alpha of 60 in place of the sprite's 255.
TEST_F(ParticleEngineTest, PlasmaShapeIsDrawnInThePlasmaSpritesOwnColourFaint)
{
    SpriteSheet plasma;
    plasma.frameSize = 32;
    plasma.color = sf::Color(1, 2, 3, 255); // the sheet's colour is not the sprite's
    plasma.sprite.setColor(sf::Color(250, 200, 150, 255));
    SpriteSheet* const previous = graphic_plasma;
    graphic_plasma = &plasma;
    CVClient::ParticleDrawSink sink;
    CVClient::particleDrawSink = &sink;
    ParticleEngine engine;
    auto system = engine.acquireParticleSystem(1, false, 4, 20, 0.0f, 0.0f);
    IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    emitter->maxParticles = 1;
    emitter->shape = 5;
    emitter->size = 4;
    emitter->emit(0.016f);
    system->particles[0].color = sf::Color(9, 9, 9, 9);
    system->particles[0].rotation = 10.0f;
    engine.draw(300.0f, 200.0f, 0.0f, 0.0f);
    // Put back before the checks, because a failing ASSERT leaves the test at once and would leave
    // the global pointing at a dead local.
    graphic_plasma = previous;
    ASSERT_EQ(sink.sprites.size(), 1u);
    EXPECT_EQ(sink.sprites[0].sheet, &plasma);
    // The sprite is centred by half the emitter's size, 4 / 2 = 2, and not by half the sheet's
    // frame of 32.
    EXPECT_EQ(sink.sprites[0].x, 300.0f - 2.0f);
    EXPECT_EQ(sink.sprites[0].y, 200.0f - 2.0f);
    EXPECT_EQ(sink.sprites[0].color, sf::Color(250, 200, 150, 60));
    EXPECT_FLOAT_EQ(sink.sprites[0].angle, 14.0f);
    // Shape 5 is a sprite and adds no points or lines, so no vertex batch may be left over.
    EXPECT_TRUE(sink.batches.empty());
}

// Container 0 draws a light sprite at each particle in addition to its shape. Here it is centred
// by half the frame, 32 / 2 = 16, keeps the particle's colour and has a sixteenth of its alpha:
// 160 / 16 = 10.
TEST_F(ParticleEngineTest, ContainerZeroAddsALightPerParticleDimmedWithoutShaders)
{
    SpriteSheet light;
    light.frameSize = 32;
    SpriteSheet* const previous = graphic_light;
    graphic_light = &light;
    CVClient::ParticleDrawSink sink;
    CVClient::particleDrawSink = &sink;
    ParticleEngine engine;
    auto system = engine.acquireParticleSystem(1, false, 0, 20, 0.0f, 0.0f);
    IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    emitter->maxParticles = 1;
    emitter->emit(0.016f);
    system->particles[0].color = sf::Color(200, 100, 50, 160);
    engine.draw(300.0f, 200.0f, 0.0f, 0.0f);
    graphic_light = previous;
    ASSERT_EQ(sink.sprites.size(), 1u);
    EXPECT_EQ(sink.sprites[0].sheet, &light);
    EXPECT_EQ(sink.sprites[0].x, 300.0f - 16.0f);
    EXPECT_EQ(sink.sprites[0].y, 200.0f - 16.0f);
    EXPECT_EQ(sink.sprites[0].color, sf::Color(200, 100, 50, 10));
    EXPECT_FALSE(sink.sprites[0].intoEffect);
}

struct ShapeRow {
    std::int32_t shape;
    // The array expected to receive the vertices; the other one has to stay empty.
    sf::PrimitiveType array;
    std::vector<sf::Vector2f> vertices;
};

class ParticleShapes : public ParticleEngineTest, public ::testing::WithParamInterface<ShapeRow> {};

// Half the size is taken off the centre, so size 4 at (100, 50) spans 98 to 102 across and 48 to
// 52 down.
TEST_P(ParticleShapes, AtSizeFourPutTheirVertices)
{
    const ShapeRow row = GetParam();
    sf::VertexArray points(sf::Points);
    sf::VertexArray lines(sf::Lines);
    // X = 100 - 2, Y = 50 - 2.
    CVClient::appendParticleShape(points, lines, row.shape, 4, 100.0f, 50.0f, sf::Color::Red);
    const sf::VertexArray& filled = row.array == sf::Points ? points : lines;
    const sf::VertexArray& other = row.array == sf::Points ? lines : points;
    EXPECT_EQ(other.getVertexCount(), 0u);
    // Stops here on a wrong count, since the loop below would otherwise index past the end of the
    // array.
    ASSERT_EQ(filled.getVertexCount(), row.vertices.size());
    for (std::size_t index = 0; index < row.vertices.size(); ++index) {
        EXPECT_EQ(filled[index].position, row.vertices[index]) << index;
        EXPECT_EQ(filled[index].color, sf::Color::Red);
    }
}

// Shapes 3 and 4 are the end points of the cross in 1 and the plus in 2, drawn as dots. For lines,
// each two vertices in a row form one stroke, so their order matters. The unknown shapes -1 and 99
// add nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleShapes,
    ::testing::Values(ShapeRow{0, sf::Points, {{98, 48}}},
                      ShapeRow{1, sf::Lines, {{98, 48}, {102, 52}, {98, 52}, {102, 48}}},
                      ShapeRow{2, sf::Lines, {{100, 48}, {100, 52}, {98, 50}, {102, 50}}},
                      ShapeRow{3, sf::Points, {{98, 48}, {102, 52}, {98, 52}, {102, 48}}},
                      ShapeRow{4, sf::Points, {{100, 48}, {100, 52}, {98, 50}, {102, 50}}},
                      ShapeRow{-1, sf::Points, {}}, ShapeRow{99, sf::Points, {}}));

TEST_F(ParticleEngineTest, ANegativeSizeDrawsNothing)
{
    sf::VertexArray points(sf::Points);
    sf::VertexArray lines(sf::Lines);
    // Covers the known shapes, the plasma shape 5 and the unknown -1 with a negative size; the
    // arrays are shared, so one stray vertex from any of them would show at the end.
    for (std::int32_t shape = -1; shape <= 5; ++shape)
        CVClient::appendParticleShape(points, lines, shape, -4, 10.0f, 10.0f, sf::Color::Red);
    EXPECT_EQ(points.getVertexCount() + lines.getVertexCount(), 0u);
}

// --- Affectors ------------------------------------------------------------------------------

TEST_F(ParticleEngineTest, FadeLowersTheAlphaUntilItWouldReachZeroThenEnds)
{
    struct Row {
        std::uint8_t alpha;
        std::uint8_t after;
        bool ends;
    };
    // The fade takes 8 only while something is left: 9 goes to 1, but 8 would reach 0, so the
    // alpha stays 8 and the age is set to the lifetime. Leaving the alpha alone also keeps the
    // byte from wrapping round, as 0 - 8 would.
    for (const Row row : {Row{255, 247, false}, Row{9, 1, false}, Row{8, 8, true}, Row{0, 0, true}}) {
        Particle particle;
        particle.color.a = row.alpha;
        particle.lifetime = 3.0f;
        CVClient::makeFadeAffector(8)(particle, 0.016f);
        EXPECT_EQ(particle.color.a, row.after) << int(row.alpha);
        EXPECT_EQ(particle.age == particle.lifetime, row.ends) << int(row.alpha);
    }
}

TEST_F(ParticleEngineTest, AFadedParticleIsFreedInTheSameUpdate)
{
    ParticleSystem system(0.0f, 0.0f, 1, false, 20);
    IEmitter* emitter = system.addEmitter(std::make_unique<CVClient::DirectionalEmitter>(100, 0.0f, 0.0f, 0.0f, 0.0f));
    emitter->maxParticles = 1;
    // A fade of 300 is more than any alpha, so the first update ends the particle.
    emitter->addAffector(CVClient::makeFadeAffector(300));
    emitter->emit(0.016f);
    system.particles[0].color.a = 255;
    system.update(0.016f);
    // Ending by age has to lead to the full release within the same update: the slot is free,
    // white again and without affectors, and the emitter's count is down, so the next particle in
    // this slot starts clean.
    EXPECT_TRUE(system.particles[0].free);
    EXPECT_EQ(system.particles[0].color, sf::Color::White);
    EXPECT_TRUE(system.particles[0].affectors.empty());
    EXPECT_EQ(emitter->liveCount, 0);
}

TEST_F(ParticleEngineTest, AffectorsChangeParticlesAndTheirEmitter)
{
    ParticleSystem system(10.0f, 20.0f, 1, false, 20);
    IEmitter* emitter = system.addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    Particle particle;
    particle.emitter = emitter;
    particle.vx = 5.0f;
    particle.vy = -5.0f;
    // 5 + 100 * 0.5 = 55 for vx, while vy keeps its -5.
    CVClient::makeAccelerateAffector(100.0f, 100.0f)(particle, 0.5f);
    EXPECT_EQ(particle.vx, 55.0f);
    EXPECT_EQ(particle.vy, -5.0f);

    // Size and shape belong to the emitter, not to the particle, so an affector on one particle
    // changes how all of that emitter's particles are drawn. The size goes 9, 10 and then back to
    // 1.
    emitter->size = 9;
    CVClient::makeCycleSizeAffector()(particle, 0.1f);
    EXPECT_EQ(emitter->size, 10);
    CVClient::makeCycleSizeAffector()(particle, 0.1f);
    EXPECT_EQ(emitter->size, 1);

    // The shape fits the draw modulo 6, less 1: 5 gives 4, and 6 gives -1, which draws nothing.
    set_game_draw15_for_testing([] { return 5; });
    CVClient::makeRandomShapeAffector()(particle, 0.1f);
    EXPECT_EQ(emitter->shape, 4);
    set_game_draw15_for_testing([] { return 6; });
    CVClient::makeRandomShapeAffector()(particle, 0.1f);
    EXPECT_EQ(emitter->shape, -1);

    const std::vector<sf::Color> colours{sf::Color::Red, sf::Color::Blue};
    // Answers with the upper bound, so getting the last colour shows that the bound is the last
    // index and not the size of the list.
    set_game_range_draw_for_testing([](std::int32_t min, std::int32_t max) { return max + 0 * min; });
    CVClient::makeRandomColorAffector(colours)(particle, 0.1f);
    EXPECT_EQ(particle.color, sf::Color::Blue);

    // Homing: toward the target's centre; on the target the velocity is 0.
    float targetX = 10.0f - 32.0f + 30.0f;
    float targetY = 20.0f - 32.0f + 40.0f;
    particle.x = particle.y = 0.0f;
    particle.speed = 100.0f;
    CVClient::makeHomingAffector(&targetX, &targetY)(particle, 0.1f);
    EXPECT_FLOAT_EQ(particle.vx, 60.0f);
    EXPECT_FLOAT_EQ(particle.vy, 80.0f);
    EXPECT_EQ(particle.rotation, static_cast<float>(calc_angle(40, 60, 10, 20)));
    // Now the centre falls on the particle. The distance is 0, and dividing by it must be avoided.
    targetX = 10.0f - 32.0f;
    targetY = 20.0f - 32.0f;
    CVClient::makeHomingAffector(&targetX, &targetY)(particle, 0.1f);
    EXPECT_EQ(particle.vx, 0.0f);
    EXPECT_EQ(particle.vy, 0.0f);
}

// --- Following ---------------------------------------------------------------------------------

TEST_F(ParticleEngineTest, SetTargetJumpsForNearAndFarTargetsOnly)
{
    struct Row {
        float d;
        bool jumps;
    };
    for (const Row row : {Row{127.0f, true}, Row{128.0f, false}, Row{1499.0f, false}, Row{1500.0f, true}}) {
        ParticleSystem system(1000.0f, 1000.0f, 1, true, 0);
        system.setTarget(1000.0f + row.d, 1000.0f);
        EXPECT_EQ(system.x == 1000.0f + row.d, row.jumps) << row.d;
        EXPECT_EQ(system.targetX, 1000.0f + row.d);
        EXPECT_EQ(system.previousX, row.jumps ? 1000.0f + row.d : 1000.0f);
    }
}

TEST_F(ParticleEngineTest, TheTrackedSystemGlidesToItsTarget)
{
    // Fills the globals particleEngine and trackedParticleSystem, which TearDown releases.
    buildParticleEngine();
    ASSERT_NE(trackedParticleSystem, nullptr);
    ParticleSystem& marker = *trackedParticleSystem;
    EXPECT_TRUE(marker.follow);
    EXPECT_TRUE(marker.repeat);
    EXPECT_EQ(marker.key, 1);
    EXPECT_EQ(marker.particles.size(), 512u);
    ASSERT_EQ(marker.emitters.size(), 4u);
    EXPECT_EQ(marker.x, -128.0f);
    // From the parking spot it jumps to its first target.
    marker.setTarget(400.0f, 300.0f);
    // The marker repeats, so its first update merely starts it; two are made before the position
    // is checked.
    particleEngine->update(0.01f);
    particleEngine->update(0.01f);
    EXPECT_EQ(marker.x, 400.0f);
    // 400 pixels away it glides 15 pixels per 1/100 s.
    marker.setTarget(800.0f, 300.0f);
    // setTarget alone does not move it at this distance; the glide happens in update.
    EXPECT_EQ(marker.x, 400.0f);
    particleEngine->update(0.01f);
    EXPECT_FLOAT_EQ(marker.x, 415.0f);
    EXPECT_FLOAT_EQ(marker.y, 300.0f);
    // 400 / 15 needs 27 updates and 31 are made in all, so the exact 800 shows that the glide ends
    // on the target without passing it.
    for (int update = 0; update < 30; ++update)
        particleEngine->update(0.01f);
    EXPECT_EQ(marker.x, 800.0f);
}

TEST_F(ParticleEngineTest, TheMarkerEmitsGreenOnItsSquareAndFades)
{
    buildParticleEngine();
    ParticleSystem& marker = *trackedParticleSystem;
    marker.setTarget(1000.0f, 1000.0f);
    // One second at 60 updates, the first of which emits nothing.
    for (int update = 0; update < 60; ++update)
        particleEngine->update(1.0f / 60.0f);
    const std::int32_t busy = busyCount(marker);
    EXPECT_GT(busy, 4);
    for (const Particle& particle : marker.particles) {
        if (particle.free)
            continue;
        EXPECT_EQ(particle.color.g, 255);
        EXPECT_LT(particle.color.a, 255);
        // Particle positions are relative to the system, so the 64-pixel square has its edges at 0
        // and 64 wherever the marker stands. Exact comparison works because the particles have no
        // velocity and the walk sets the cross coordinate to the edge itself.
        const bool onBorder = particle.x == 0.0f || particle.x == 64.0f || particle.y == 0.0f || particle.y == 64.0f;
        EXPECT_TRUE(onBorder) << particle.x << ", " << particle.y;
    }
}

// --- Ownership -----------------------------------------------------------------------------

TEST_F(ParticleEngineTest, ASystemAShipHoldsOutlivesTheEngine)
{
    buildParticleEngine();
    auto system = CVClient::acquireParticleSystem(3, false, 0, 1000, 0.0f, 0.0f);
    ASSERT_NE(system, nullptr);
    IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::RandomEmitter>(20, 1, 0.0f, 0.0f));
    emitter->maxParticles = 3;
    particleEngine->update(0.01f);
    Ship ship;
    ship.attached_effects.push_back(system);
    // Gives up the test's own share, so the count of 2 is the ship and the container.
    system.reset();
    EXPECT_EQ(ship.attached_effects[0].use_count(), 2);
    // Frees the process engine along with the world lists; the tracked pointer must go to null
    // with it, as its system belonged to that engine.
    free_world_lists();
    EXPECT_EQ(particleEngine, nullptr);
    EXPECT_EQ(trackedParticleSystem, nullptr);
    ASSERT_EQ(ship.attached_effects[0].use_count(), 1);
    ship.attached_effects[0]->update(0.01f); // still valid
    ship.attached_effects.clear();
}

TEST_F(ParticleEngineTest, ResizingFollowsTheWindow)
{
    buildParticleEngine();
    // The starting width comes from the padded window size that SetUp stored; resizing then
    // changes the area used for culling.
    EXPECT_EQ(particleEngine->coveredWidth, 1024 + 128);
    resizeParticleArea(1408, 1032);
    EXPECT_EQ(particleEngine->coveredWidth, 1408);
    EXPECT_EQ(particleEngine->coveredHeight, 1032);
}

} // namespace
