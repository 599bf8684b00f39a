// Ships in motion, each figure beside its floor: the frame update of 4998
// moving ships against a plain pass over the same 5000 records (and the
// 16.7 ms of a 60 Hz frame, the "frame" counter), the slot lookup of a full
// table against a hash map, and one rebuild of the area window from 10 000
// placements against the same frame.

#include "client/world/map.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"

#include <benchmark/benchmark.h>

#include <array>
#include <unordered_map>

namespace {

constexpr double frameSeconds = 1.0 / 60;

void start_world()
{
    static bool started = false;
    if (!started) {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        init_game_variables();
        started = true;
    }
    reset_ship_table_for_testing();
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.x = player.y = 4096;
}

// Every slot from 2 on flies toward a target 200 pixels away.
void fill_moving_ships()
{
    start_world();
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        ship.gid = static_cast<std::int32_t>(slot) + 100;
        ship.x = 4000 + static_cast<std::int32_t>(slot % 100);
        ship.y = 4000 + static_cast<std::int32_t>(slot / 100);
        ship.px = static_cast<float>(ship.x * 32);
        ship.py = static_cast<float>(ship.y * 32);
        ship.target_px = ship.px + 200;
        ship.target_py = ship.py + 50;
        ship.max_speed = ship.speed = 10;
        ship.heading = 1;
        ship.angle = 64;
        ship.drift_x = 300;
    }
}

void reset_targets()
{
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        if (ship.target_px - ship.px < 64)
            ship.px = ship.target_px - 200;
    }
}

void BM_UpdateShips(benchmark::State& state)
{
    fill_moving_ships();
    for (auto _ : state) {
        update_ships(1.0f / 33);
        state.PauseTiming();
        reset_targets();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = frameSeconds * 1000;
}
BENCHMARK(BM_UpdateShips)->Unit(benchmark::kMicrosecond);

// The floor: one read and one write of every record.
void BM_PlainPassOverTheTable(benchmark::State& state)
{
    fill_moving_ships();
    for (auto _ : state) {
        for (Ship& ship : ships)
            if (ship.gid != 0)
                ship.px += 1.0f;
        benchmark::ClobberMemory();
    }
    state.counters["frame_ms"] = frameSeconds * 1000;
}
BENCHMARK(BM_PlainPassOverTheTable)->Unit(benchmark::kMicrosecond);

void BM_FindGidFullTable(benchmark::State& state)
{
    fill_moving_ships();
    std::int32_t id = 102;
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_gid(id));
        id = id >= 5099 ? 102 : id + 1;
    }
}
BENCHMARK(BM_FindGidFullTable);

void BM_HashMapLookup(benchmark::State& state)
{
    std::unordered_map<std::int32_t, std::int32_t> slots;
    for (std::int32_t slot = 2; slot < static_cast<std::int32_t>(shipTableSize); ++slot)
        slots[slot + 100] = slot;
    std::int32_t id = 102;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slots.find(id));
        id = id >= 5099 ? 102 : id + 1;
    }
}
BENCHMARK(BM_HashMapLookup);

void BM_UpdateQuadrantsTenThousandPlacements(benchmark::State& state)
{
    start_world();
    clear_text_log();
    free_map_records();
    std::array<std::int32_t, 36> codes{};
    codes.fill(5);
    for (std::int32_t id = 1; id <= 50; ++id)
        receive_tile_definition(id, codes);
    for (std::int32_t n = 0; n < 10000; ++n)
        add_tile_placement(3840 + (n % 100) * 6, 3840 + (n / 100) * 6, 0, n % 50 + 1, n % 3);
    for (auto _ : state) {
        loaded_z = -1;
        update_quadrants();
    }
    state.counters["frame_ms"] = frameSeconds * 1000;
    free_map_records();
}
BENCHMARK(BM_UpdateQuadrantsTenThousandPlacements)->Unit(benchmark::kMillisecond);

} // namespace
