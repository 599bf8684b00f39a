// Shots in flight and the field of view, each beside its floor: one frame of
// 1 000 bolts and missiles against a plain loop over the same records doing
// only the position step, and the field of view over a generated maze
// against one plain pass over the 147 456 cells reading the solid map and
// writing the visibility map. Heap allocations per frame are a counter:
// shots allocate only when they are made, the field of view never. The
// frame goal is 8 ms of CPU ("frame_ms").
//
// The solid map's rebuild under a tile table that makes every id a door (as
// a hostile server's table can), beside the same rebuild with one door tile
// and beside the linear door search over that table that the rebuild once
// made for every cell.

#include "bench/heap_allocations.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/world/bolts.h"
#include "client/world/local_map.h"
#include "client/runtime/fatal_error.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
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
    reset_ship_table_for_testing();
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

// A tile table whose single range makes doorCount ids from 0 doors, and a
// local window of varied tiles on both layers.
void startDoorScene(SolidMap& map, std::int32_t doorCount)
{
    static CVAClient::AssetImageTileset tileset;
    auto meta = std::make_unique<CVAClient::AssetImageTilesetMeta>("doors");
    meta->tiles.resize(static_cast<std::size_t>(doorCount) + 2);
    for (auto& tile : meta->tiles)
        tile.doorType = 1;
    tileset.metas["doors"] = std::move(meta);
    graphic_tileset = &tileset;
    reset_tileset_table();
    add_tile_range("doors", 0, doorCount, 32);
    map.rebuildDoorTiles();
    for (std::int32_t lx = 0; lx < SolidMap::width; ++lx)
        for (std::int32_t ly = 0; ly < SolidMap::height; ++ly) {
            local_tiles[0][lx][ly] = (lx * 7 + ly * 13) % tileFlagCount;
            local_tiles[1][lx][ly] = (lx + ly) % 5 == 0 ? (lx * 3 + ly) % tileFlagCount : 0;
        }
}

void BM_PopulateOneDoorTile(benchmark::State& state)
{
    SolidMap map;
    startDoorScene(map, 1);
    for (auto _ : state) {
        map.populate();
        benchmark::DoNotOptimize(solid_cells);
    }
    state.counters["door_tiles"] = static_cast<double>(map.doorTileIds().size());
    state.counters["frame_ms"] = frameGoalMs;
}
BENCHMARK(BM_PopulateOneDoorTile)->Unit(benchmark::kMillisecond);

void BM_PopulateEveryTileADoor(benchmark::State& state)
{
    SolidMap map;
    startDoorScene(map, tileFlagCount);
    for (auto _ : state) {
        map.populate();
        benchmark::DoNotOptimize(solid_cells);
    }
    state.counters["door_tiles"] = static_cast<double>(map.doorTileIds().size());
    state.counters["frame_ms"] = frameGoalMs;
}
BENCHMARK(BM_PopulateEveryTileADoor)->Unit(benchmark::kMillisecond);

// The reference: the door search alone as it was, a walk of the door tile
// list for the codes of both layers of every cell.
void BM_LinearDoorSearchEveryTileADoor(benchmark::State& state)
{
    SolidMap map;
    startDoorScene(map, tileFlagCount);
    const std::vector<std::int32_t>& doors = map.doorTileIds();
    for (auto _ : state) {
        std::int64_t found = 0;
        for (std::int32_t lx = 0; lx < SolidMap::width; ++lx)
            for (std::int32_t ly = 0; ly < SolidMap::height; ++ly)
                for (std::int32_t layer = 0; layer < 2; ++layer)
                    found += std::find(doors.begin(), doors.end(), local_tiles[layer][lx][ly]) != doors.end();
        benchmark::DoNotOptimize(found);
    }
    state.counters["door_tiles"] = static_cast<double>(doors.size());
    state.counters["frame_ms"] = frameGoalMs;
}
BENCHMARK(BM_LinearDoorSearchEveryTileADoor)->Unit(benchmark::kMillisecond);

} // namespace
