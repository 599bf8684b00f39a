// The particle engine's update beside a plain array updated with the same
// arithmetic; under a display, the engine's draw and a frame of shots and
// piles beside one plain batch of the same number of lines.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/bolts.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/render_target.h"
#include "client/stretch/pile_drawing.h"
#include "client/stretch/shots_drawing.h"
#include "client/stretch/world_draws.h"
#include "client/world/world_objects.h"
#include "bench/bench_window.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

// The counter of this program's replaced operator new (counting_new.h,
// defined once in ship_drawing_bench.cpp).
namespace benchsupport {
// Being inline, this is one counter shared by the whole program, so the number bumped by operator
// new can be read here. It is not reset in this code: the draw benchmark reads it before and after
// the measured calls and keeps the difference.
inline std::atomic<long long> heapAllocations{0};
}

namespace {

// One fixed step for the engine and the plain loop alike, so both do the same arithmetic whatever
// the real frame time is.
constexpr float frameSeconds = 1.0f / 60.0f;
// Particle counts should be multiples of this, because fillEngine divides by it and drops the
// remainder.
constexpr int systemCount = 50;

// Live particles spread over 50 systems in containers 0..3, each fading and
// coloured; every particle lives far longer than the run.
void fillEngine(CVClient::ParticleEngine& engine, int particles)
{
    // Static, so the list outlives the engines filled here, whether an affector copies it or
    // refers to it.
    static const std::vector<sf::Color> colours{sf::Color::Red, sf::Color::Green, sf::Color::Blue};
    // 1000 particles give 20 per system and 10000 give 200.
    const int perSystem = particles / systemCount;
    for (int index = 0; index < systemCount; ++index) {
        // The systems stand 100 units apart, from x = 0 to 4900. With 50 systems, containers 0 and
        // 1 receive 13 each and containers 2 and 3 receive 12.
        auto system = engine.acquireParticleSystem(perSystem, false, index % 4, 1 << 30, 100.0f * index, 50.0f);
        // The system takes ownership through the unique_ptr. The raw pointer that comes back
        // serves to configure the emitter while the system is alive.
        CVClient::IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::RandomEmitter>(40, 1000000, 0.0f, 0.0f));
        emitter->maxParticles = perSystem;
        emitter->addAffector(CVClient::makeFadeAffector(0));
        emitter->addAffector(CVClient::makeRandomColorAffector(colours));
        // Emits by hand, once for each particle wanted, so the population is built before the
        // timed loop starts.
        for (int k = 0; k < perSystem; ++k)
            emitter->emit(frameSeconds);
        // Runs after emission, so it overrides whatever alpha the new particles were given.
        for (CVClient::Particle& particle : system->particles)
            particle.color.a = 255;
    }
}

// Filling happens outside the timed loop, which holds nothing but update.
void BM_ParticleEngineUpdate(benchmark::State& state)
{
    CVClient::ParticleEngine engine;
    fillEngine(engine, static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine.update(frameSeconds);
    // Items are particle updates, not frames: 10 iterations over 1000 particles count as 10 000, a
    // rate that compares directly with BM_PlainParticleLoop.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleEngineUpdate)->Arg(1000)->Arg(10000);

// The floor: one plain array of structs, the same fade, colour, move and age.
struct PlainParticle {
    // Velocity is in units per second and age in seconds, since both are advanced by frameSeconds.
    float x, y, vx, vy, age, lifetime;
    sf::Color color;
};

void BM_PlainParticleLoop(benchmark::State& state)
{
    const std::vector<sf::Color> colours{sf::Color::Red, sf::Color::Green, sf::Color::Blue};
    // All particles start alike. The lifetime of 1e9 is copied into age by the expiry branch and
    // is not compared with it.
    std::vector<PlainParticle> particles(static_cast<std::size_t>(state.range(0)),
                                         PlainParticle{0, 0, 3, 4, 0, 1e9f, sf::Color::White});
    // Runs on across particles and frames. 1000 leaves a remainder of 1 when divided by 3, so the
    // first particle is red in the first frame, green in the second and blue in the third.
    std::size_t pick = 0;
    for (auto _ : state) {
        for (PlainParticle& particle : particles) {
            // The fade decision for one particle: a visible one keeps its alpha, a transparent one
            // is aged to its lifetime. White and the three list colours are all opaque, so the
            // second branch is not taken in this run.
            if (particle.color.a > 0)
                particle.color.a = particle.color.a;
            else
                particle.age = particle.lifetime;
            particle.color = colours[pick++ % colours.size()];
            // With a velocity of 3, one step of 1/60 s moves x by 0.05.
            particle.x += particle.vx * frameSeconds;
            particle.y += particle.vy * frameSeconds;
            particle.age += frameSeconds;
        }
        // Lets the array's address escape, so the compiler cannot drop a loop whose results nobody
        // reads.
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainParticleLoop)->Arg(1000)->Arg(10000);

// Owns the sheets and records that the game's global pointers and linked lists refer to. It has to
// outlive each use of those globals, which is why drawWorld keeps it static.
struct DrawWorld {
    SpriteSheet light;
    SpriteSheet plasma;
    SpriteSheet bolt;
    SpriteSheet missile;
    SpriteSheet object;
    // Deques, because emplace_back leaves existing elements where they are. The next links and
    // item pointers taken while filling would dangle if a vector reallocated.
    std::deque<ItemStructure> items;
    std::deque<Bullet> bullets;
    std::deque<Bolt> bolts;
    std::deque<Missile> missiles;
    std::deque<Pile> piles;
    bool ready = false;
};

// Builds the shared world on the first successful call and returns the same one afterwards. The
// result is null when no window can be opened, so callers check it and skip.
DrawWorld* drawWorld()
{
    static DrawWorld world;
    if (world.ready)
        return &world;
    // Leaves ready false on failure, so the next benchmark tries again instead of using a
    // half-built world.
    if (!benchsupport::openBenchWindow())
        return nullptr;
    // Both initialisers run before the slots and the player are set, so they cannot overwrite the
    // values below.
    init_distance_tables();
    init_game_variables();
    // The second argument of buildPages repeats the frame size of the generated image, 32 here and
    // 16 for the missile strip.
    world.light.buildPages(testsupport::makePlainImage(32, 32, sf::Color(255, 255, 255, 128)), 32);
    world.plasma.buildPages(testsupport::makeNumberedStrip(32, 2), 32);
    world.bolt.buildPages(testsupport::makeNumberedStrip(32, 20), 32);
    world.missile.buildPages(testsupport::makeNumberedStrip(16, 2), 16);
    world.object.buildPages(testsupport::makeNumberedStrip(32, 8), 32);
    graphic_light = &world.light;
    graphic_plasma = &world.plasma;
    graphic_bolt = &world.bolt;
    graphic_missile = &world.missile;
    // Fighters share the missile sheet, so DrawWorld holds no separate one.
    graphic_fighter = &world.missile;
    graphic_object = &world.object;
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.x = player.y = 300;
    player.z = 1;
    // World position is the tile times 32: tile 300 gives 9600, the figure the draw benchmark uses
    // for its target and camera.
    player.px = player.py = 300.0f * 32.0f;
    GameScreen::playerScreenX = 480;
    GameScreen::playerScreenY = 352;
    // The view spans tiles 280 to 320 on both axes, 20 to each side of the player. The piles and
    // bolt ends from fillShots lie inside it.
    GameScreen::viewLeft = GameScreen::viewTop = 280;
    GameScreen::viewRight = GameScreen::viewBottom = 320;
    // Set last, so an early return cannot mark the world as complete.
    world.ready = true;
    return &world;
}

// Fills the global engine, warms it up, then times frames that add new trails, update, draw and
// present. The totals gathered over the loop are reported per frame.
void BM_ParticleEngineDraw(benchmark::State& state)
{
    DrawWorld* world = drawWorld();
    if (world == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    const bool shaders = state.range(0) != 0;
    // The stored setting and the live switch are set together, before the engine is built, so
    // construction already sees the chosen mode.
    CVAClient::Settings::video::shaders.set(shaders);
    shadersEnabled = shaders;
    buildParticleEngine();
    trackedParticleSystem->setTarget(9600.0f, 9600.0f);
    // Twenty systems, five in each container, lie from x = 9400 to 9780 around the player at 9600.
    for (int index = 0; index < 20; ++index) {
        auto system = particleEngine->acquireParticleSystem(100, true, index % 4, 0, 9400.0f + 20.0f * index, 9500.0f);
        CVClient::IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::RandomEmitter>(60, 1000, 0.0f, 0.0f));
        emitter->maxParticles = 100;
        emitter->rate = 200;
        emitter->addAffector(CVClient::makeColorAffector(sf::Color(200, 120, 40, 200)));
    }
    Missile plasma;
    plasma.kind = 6;
    // Sixty steps are one simulated second, so timing starts with systems that have already been
    // emitting.
    for (int frame = 0; frame < 60; ++frame)
        particleEngine->update(frameSeconds);
    double drawn = 0, passes = 0, systems = 0, particles = 0, allocations = 0;
    for (auto _ : state) {
        // Ten trails are spawned afresh each frame, from x = 9500 to 9590. That is timed, but
        // comes before the allocation counter is read, so its allocations stay out of the figure.
        for (int trail = 0; trail < 10; ++trail)
            spawn_plasma_trail(9500.0f + 10.0f * trail, 9550.0f, 0);
        // These tallies are globals that drawing adds to. Clearing them each frame makes the sums
        // below count one frame at a time.
        drawCalls = effectPasses = systemsDrawn = particlesDrawn = 0;
        // Sends the drawing to the scene texture instead of the window.
        drawToWindow = false;
        sceneTexture->clear();
        // Relaxed order is enough, as the value is a plain tally and no other data depends on it.
        const long long before = benchsupport::heapAllocations.load(std::memory_order_relaxed);
        particleEngine->update(frameSeconds);
        // The camera values match drawWorld: the player's screen point 480, 352 and world point
        // 9600, 9600.
        particleEngine->draw(480.0f, 352.0f, 9600.0f, 9600.0f);
        allocations += static_cast<double>(benchsupport::heapAllocations.load(std::memory_order_relaxed) - before);
        drawn += drawCalls;
        passes += effectPasses;
        systems += systemsDrawn;
        particles += particlesDrawn;
        // Comes after the tallies are read, so presenting adds nothing to the draw counts, though
        // its time is measured.
        benchsupport::presentScene();
    }
    // kAvgIterations divides by the iteration count: 24 draw calls over 3 iterations are shown as
    // 8.
    state.counters["drawCalls"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["effectPasses"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
    state.counters["systems"] = benchmark::Counter(systems, benchmark::Counter::kAvgIterations);
    state.counters["particles"] = benchmark::Counter(particles, benchmark::Counter::kAvgIterations);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    // The library may call this function several times while it settles on an iteration count.
    // Each call builds its own engine, so each one frees it again.
    freeParticleEngine();
    shadersEnabled = false;
}
BENCHMARK(BM_ParticleEngineDraw)->Arg(0)->Arg(1)->ArgName("shaders")->Unit(benchmark::kMicrosecond);

// 200 bullets with full trails, 50 beams and lightning bolts, 50 missiles
// with trails and 100 piles.
void fillShots(DrawWorld& world)
{
    world.bullets.clear();
    world.bolts.clear();
    world.missiles.clear();
    world.piles.clear();
    world.items.clear();
    // The heads must be reset along with the deques. Each new record takes the old head as its
    // next, which would otherwise lead to a destroyed record.
    bullets = nullptr;
    ::bolts = nullptr;
    missiles = nullptr;
    piles = nullptr;
    // Serves for both axes below, since drawWorld gives px and py the same value.
    const float px = ships[playerSlot].px;
    for (int index = 0; index < 200; ++index) {
        Bullet& bullet = world.bullets.emplace_back();
        bullet.kind = index % 2 == 0 ? 4 : 6;
        bullet.age = 2;
        // Eight points make seven segments, so 200 bullets give 1400.
        for (int point = 0; point < 8; ++point) {
            // Trail points are stored at four times world scale. The first point of bullet 0 is
            // (9600 - 400) * 4 = 36800 and the next, six units on, is 36824.
            bullet.trail_x[static_cast<std::size_t>(point)] = static_cast<std::int32_t>((px - 400 + 4 * index + 6 * point) * 4);
            bullet.trail_y[static_cast<std::size_t>(point)] = static_cast<std::int32_t>((px - 300 + 3 * index) * 4);
        }
        // Pushes at the front, so the list runs from the last bullet made to the first. The other
        // lists are linked the same way.
        bullet.next = bullets;
        bullets = &bullet;
    }
    // One weapon serves all 50 bolts. Its address stays valid while the piles' items are appended
    // to the same deque.
    ItemStructure& weapon = world.items.emplace_back();
    weapon.num2 = 5;
    for (int index = 0; index < 50; ++index) {
        Bolt& bolt = world.bolts.emplace_back();
        bolt.weaponClass = index % 2 == 0 ? 1 : 3;
        bolt.item = &weapon;
        bolt.start_x = static_cast<std::int32_t>(px) - 300 + 10 * index;
        bolt.start_y = static_cast<std::int32_t>(px) - 200;
        bolt.x = bolt.start_x + 200;
        bolt.y = bolt.start_y + 150;
        // Shifting by 5 divides by 32. Bolt 0 ends at x = 9500, y = 9550, which is tile 296, 298.
        bolt.tile_x = bolt.x >> 5;
        bolt.tile_y = bolt.y >> 5;
        bolt.next = ::bolts;
        ::bolts = &bolt;
    }
    for (int index = 0; index < 50; ++index) {
        Missile& missile = world.missiles.emplace_back();
        missile.kind = 1;
        missile.source = playerSlot;
        missile.x = static_cast<std::int32_t>(px) - 300 + 12 * index;
        missile.y = static_cast<std::int32_t>(px) + 100;
        for (int point = 0; point < 8; ++point) {
            // The trail starts at the missile itself and runs left in steps of 6, ending 42 units
            // behind. These are plain world units, without the bullets' factor of four.
            missile.trail_x[static_cast<std::size_t>(point)] = missile.x - 6 * point;
            missile.trail_y[static_cast<std::size_t>(point)] = missile.y;
        }
        missile.next = missiles;
        missiles = &missile;
    }
    for (int index = 0; index < 100; ++index) {
        ItemStructure& item = world.items.emplace_back();
        item.type = 3;
        // Cycles through 1 to 8, as many values as the object strip has frames.
        item.image_num = 1 + index % 8;
        item.name = "Item";
        Pile& pile = world.piles.emplace_back();
        // Rows of 30, so no two piles share a tile: pile 65 lies at 290, 292 and the last one at
        // 294, 293.
        pile.x = 285 + index % 30;
        pile.y = 290 + index / 30;
        pile.z = 1;
        pile.quantity = 1 + index;
        pile.visible = 1;
        pile.item = &item;
        pile.next = piles;
        piles = &pile;
    }
}

void BM_ShotsAndPilesFrame(benchmark::State& state)
{
    DrawWorld* world = drawWorld();
    if (world == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    fillShots(*world);
    // Later calls paint over earlier ones, so shadows lie beneath the piles and the shots on top
    // of both.
    benchsupport::runSceneFrames(state, "drawCalls", false, [] {
        show_pile_shadows();
        show_piles();
        show_bullets();
        show_bolts();
        show_missiles();
    });
    // The records live on in the static world. Emptying the heads keeps later code from walking
    // them until fillShots links them again.
    bullets = nullptr;
    ::bolts = nullptr;
    missiles = nullptr;
    piles = nullptr;
}
BENCHMARK(BM_ShotsAndPilesFrame)->Unit(benchmark::kMicrosecond);

// The floor of the shots: the same number of lines (about 1 400 bullet
// segments, 50 beams of jagged strokes, 25 double lightnings and 50 trails)
// in one array drawn once.
void BM_PlainLineBatch(benchmark::State& state)
{
    // The world itself is not used here. The call makes sure that a window is open.
    if (drawWorld() == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    // Built once, before timing. sf::Lines joins vertices in pairs, so 4000 vertices make 2000
    // separate lines.
    sf::VertexArray lines(sf::Lines);
    for (int index = 0; index < 2000; ++index) {
        lines.append(sf::Vertex({static_cast<float>(index % 1000), static_cast<float>(index % 700)}, sf::Color::White));
        lines.append(sf::Vertex({static_cast<float>(index % 1000 + 6), static_cast<float>(index % 700 + 3)},
                                sf::Color::White));
    }
    // Capturing by reference avoids copying the vertices and works because the array outlives the
    // call.
    benchsupport::runSceneFrames(state, "drawCalls", false, [&lines] { drawToCurrentTarget(lines); });
}
BENCHMARK(BM_PlainLineBatch)->Unit(benchmark::kMicrosecond);

} // namespace
