// The request tick on a full world (4998 ships, 10 000 items, 1 000 planets
// and 1 000 piles, every detail known) against a plain pass over the same
// records, beside the 0.1024746276 s game tick (the "tick" counter); and one
// line-of-sight test across 120 half-tiles against a plain step walk over
// the same cells.

#include "client/world/map.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_requests.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"

#include <benchmark/benchmark.h>

namespace {

// Reported in milliseconds as about 102.5, to set beside the measured time.
constexpr double tickSeconds = 0.1024746276;

// Builds the world once for all four benchmarks here. They share it, so a change made by one is
// still there when the next one runs.
void fill_world()
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    // An empty handler, so a fatal error raised by game code has no effect through it during the
    // run.
    CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    init_game_variables();
    // The clock stands still at 1000, the value given to move_tick and request_tick below. No time
    // passes for the ships, however many iterations run.
    set_ship_clock_for_testing([] { return std::uint64_t{1000}; });
    reset_ship_table_for_testing();
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        ship.gid = static_cast<std::int32_t>(slot) + 100;
        // Rows of 100 ships: slot 250 stands at 4050, 4002.
        ship.x = 4000 + static_cast<std::int32_t>(slot % 100);
        ship.y = 4000 + static_cast<std::int32_t>(slot / 100);
        ship.detail_state = 1;
        ship.crew = ship.hull = 1;
        ship.state_seen = 1;
        ship.move_tick = ship.request_tick = 1000;
    }
    // Placed after the loop so that the loop cannot overwrite it, and before update_quadrants so
    // that the quadrants are worked out with the new position.
    ships[playerSlot].x = ships[playerSlot].y = 4050;
    update_quadrants();
    // Relies on find_item giving a record for each id from 1 to 10 000, since the result is used
    // without a test.
    for (std::int32_t id = 1; id <= 10000; ++id)
        find_item(id)->detail = 0;
    for (std::int32_t n = 0; n < 1000; ++n) {
        Planet* planet = create_new_planet();
        planet->id = n + 1;
        planet->kind = 1;
        planet->x = 4000 + n % 100;
        planet->y = 4000 + n / 100;
        // Each pile lies on the planet with the same number: number 251 of both is at 4050, 4002.
        update_pile(n + 1, 4000 + n % 100, 4000 + n / 100, 0, 1);
    }
    connection_state = 9;
    game_entered = 1;
}

void BM_UpdateRequests(benchmark::State& state)
{
    fill_world();
    for (auto _ : state) {
        update_requests();
        // Resetting the pile ages and emptying the outgoing queue makes each tick start from the
        // same state. Otherwise ages and packages could pile up over the iterations. The pause
        // keeps this work out of the time.
        state.PauseTiming();
        for (Pile* pile = piles; pile != nullptr; pile = pile->next)
            pile->age = 0;
        take_outgoing_packages_for_testing();
        state.ResumeTiming();
    }
    state.counters["tick_ms"] = tickSeconds * 1000;
}
BENCHMARK(BM_UpdateRequests)->Unit(benchmark::kMicrosecond);

// The floor: one read and one write of every record the tick visits.
void BM_PlainPassOverTheSameRecords(benchmark::State& state)
{
    fill_world();
    for (auto _ : state) {
        // Uses gid so that both fields are read. The value really changes: ships with an odd gid
        // gain one per iteration, the others gain nothing.
        for (Ship& ship : ships)
            benchmark::DoNotOptimize(ship.visibility += ship.gid & 1);
        // Adding zero leaves the world as it was, while DoNotOptimize keeps the pass from being
        // dropped.
        for (ItemStructure* item = item_list; item != nullptr; item = item->next)
            benchmark::DoNotOptimize(item->detail += 0);
        for (Planet* planet = planets; planet != nullptr; planet = planet->next)
            benchmark::DoNotOptimize(planet->visible += 0);
        for (Pile* pile = piles; pile != nullptr; pile = pile->next)
            benchmark::DoNotOptimize(pile->visible += 0);
    }
    state.counters["tick_ms"] = tickSeconds * 1000;
}
BENCHMARK(BM_PlainPassOverTheSameRecords)->Unit(benchmark::kMicrosecond);

void BM_LineOfSight120(benchmark::State& state)
{
    fill_world();
    // The ends share y = 4000 and differ by 120 in x, so the line is horizontal.
    for (auto _ : state)
        benchmark::DoNotOptimize(line_of_sight(3990, 4000, 4110, 4000));
}
BENCHMARK(BM_LineOfSight120);

// The floor: the same 120 steps reading the same cells.
void BM_PlainStepWalk(benchmark::State& state)
{
    fill_world();
    for (auto _ : state) {
        // Positions are held in 32nds of a half-tile.
        std::int64_t px = 3990 * 32;
        std::int32_t sum = 0;
        for (int step = 0; step < 120; ++step) {
            px += 2 * dir_x[17][64];
            // Dividing by 32 gives the half-tile, and the shift turns the distance from the map's
            // origin into a cell: half-tiles 6 and 7 are both cell 3.
            const auto cell = static_cast<std::int32_t>((px / 32 - local_origin_x()) >> 1);
            // Adding the codes into sum gives the reads a result that is used after the walk.
            sum += layer_code(0, cell, 150) + layer_code(0, cell + 1, 150);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainStepWalk);

} // namespace
