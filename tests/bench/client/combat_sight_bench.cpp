// Shots in flight and the field of view, each beside its floor: one frame of
// 1 000 bolts and missiles against a plain loop over the same records doing
// only the position step, and the field of view over a generated maze
// against one plain pass over the 147 456 cells reading the solid map and
// writing the visibility map. Heap allocations per frame are a counter:
// shots allocate only when they are made, the field of view never. The
// frame goal is 8 ms of CPU ("frame_ms").

#include "bench/heap_allocations.h"
#include "client/world/bolts.h"
#include "client/world/local_map.h"
#include "client/runtime/fatal_error.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr double frameGoalMs = 8.0;

void startShotScene()
{
    static bool started = false;
    if (!started) {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        init_game_variables();
        find_item(9101)->num1 = 2;   // a bolt weapon
        find_item(9102)->num1 = 4;   // a launcher
        started = true;
    }
    reset_ship_table();
    for (std::int32_t slot = 1; slot <= 20; ++slot) {
        Ship& ship = ships[static_cast<std::size_t>(slot)];
        ship.gid = 100 + slot;
        ship.x = 1000 + (slot % 5) * 4;
        ship.y = 1000 + (slot / 5) * 4;
        ship.px = static_cast<float>(ship.x * 32);
        ship.py = static_cast<float>(ship.y * 32);
        ship.shield = 10;
    }
}

// count shots, half bolts and half missiles, between the scene's ships, all
// still far from done; delays keep them from ever arriving in the run.
void fireShots(std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t source = 101 + i % 20;
        const std::int32_t target = 101 + (i + 7) % 20;
        create_bolt(i % 2 == 0 ? 9101 : 9102, source, target, 0, 0, 0);
    }
}

// Puts every shot back to its start, so the frames measure flight only.
void rewindShots()
{
    for (Bolt* bolt = bolts; bolt != nullptr; bolt = bolt->next) {
        bolt->step = 0;
        bolt->x = bolt->start_x;
        bolt->y = bolt->start_y;
        bolt->tile_x = bolt->start_x >> 5;
        bolt->tile_y = bolt->start_y >> 5;
    }
    for (Missile* missile = missiles; missile != nullptr; missile = missile->next) {
        missile->steps = 0;
        missile->x = missile->trail_x[7];
        missile->y = missile->trail_y[7];
    }
}

void BM_UpdateBoltsAndMissiles(benchmark::State& state)
{
    startShotScene();
    fireShots(static_cast<std::int32_t>(state.range(0)));
    double allocations = 0;
    for (auto _ : state) {
        const long long before = benchsupport::heapAllocations.load(std::memory_order_relaxed);
        update_bolts(1.0f / 33);
        update_missiles(1.0f / 33);
        allocations += static_cast<double>(benchsupport::heapAllocations.load(std::memory_order_relaxed) - before);
        state.PauseTiming();
        rewindShots();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["frame_ms"] = frameGoalMs;
    free_projectiles();
}
BENCHMARK(BM_UpdateBoltsAndMissiles)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor: the same number of records, each moved one step.
void BM_ShotListFloor(benchmark::State& state)
{
    struct Shot {
        std::int32_t x, y, vx, vy;
    };
    std::vector<Shot> shots(1000);
    for (std::size_t i = 0; i < shots.size(); ++i)
        shots[i] = {static_cast<std::int32_t>(i), 0, 3, static_cast<std::int32_t>(i % 7)};
    for (auto _ : state) {
        for (Shot& shot : shots) {
            shot.x += shot.vx;
            shot.y += shot.vy;
        }
        benchmark::DoNotOptimize(shots.data());
        benchmark::ClobberMemory();
    }
    state.counters["frame_ms"] = frameGoalMs;
}
BENCHMARK(BM_ShotListFloor)->Unit(benchmark::kMicrosecond);

// A maze: walls every 6 cells on both axes, each with a gap of 2.
void buildMaze()
{
    for (std::int32_t lx = 0; lx < SolidMap::width; ++lx)
        for (std::int32_t ly = 0; ly < SolidMap::height; ++ly) {
            const bool wall = (lx % 6 == 0 && ly % 6 > 1) || (ly % 6 == 0 && lx % 6 > 1);
            solid_cells[lx * SolidMap::height + ly] = wall ? 1 : 0;
        }
}

void BM_ComputeFovMaze(benchmark::State& state)
{
    SolidMap map;
    buildMaze();
    double allocations = 0;
    for (auto _ : state) {
        const long long before = benchsupport::heapAllocations.load(std::memory_order_relaxed);
        map.computeFov(190, 190, 1);
        allocations += static_cast<double>(benchsupport::heapAllocations.load(std::memory_order_relaxed) - before);
        benchmark::DoNotOptimize(visibility_map);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["frame_ms"] = frameGoalMs;
}
BENCHMARK(BM_ComputeFovMaze)->Unit(benchmark::kMicrosecond);

// The floor: every cell read once from the solid map and written once.
void BM_VisibilityFloor(benchmark::State& state)
{
    buildMaze();
    for (auto _ : state) {
        for (std::int32_t cell = 0; cell < SolidMap::cellCount; ++cell)
            visibility_map[cell] = solid_cells[cell] != 0 ? 1 : 0;
        benchmark::DoNotOptimize(visibility_map);
        benchmark::ClobberMemory();
    }
    state.counters["frame_ms"] = frameGoalMs;
}
BENCHMARK(BM_VisibilityFloor)->Unit(benchmark::kMicrosecond);

} // namespace
