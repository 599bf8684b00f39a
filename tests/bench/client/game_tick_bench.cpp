// One game tick without a frame over a full world, beside the floor of one
// walk over the ship table.
#include "client/net/msgsin_ships.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/world/world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Every slot taken, two buffs a ship, 200 radar contacts and 500 debris pieces.
struct FullWorld {
    FullWorld()
    {
        for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
            Ship& ship = ships[slot];
            ship.gid = static_cast<std::int32_t>(slot);
            ship.resync_a = ship.resync_b = ship.sync_c = 1 << 30;
            for (int buff = 0; buff < 2; ++buff) {
                auto* record = new ShipBuf;
                record->time = 1 << 30;
                record->next = ship.buffs;
                ship.buffs = record;
            }
        }
        for (int number = 0; number < 200; ++number) {
            auto* contact = new ScanContact;
            contact->x = contact->y = number;
            contact->fade = contact->fresh = 1 << 30;
            contact->next = scan_contacts;
            scan_contacts = contact;
        }
        for (int number = 0; number < 500; ++number) {
            auto* piece = new Spark;
            piece->life = 1 << 30;
            piece->next = sparks;
            sparks = piece;
        }
        GameScreen::systemSpeed = 4;
        GameTickHooks::clientMisc = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
        GameTickHooks::input = [](const char*) {};
        GameTickHooks::rateSpeed = [] {};
    }
};

void BM_GameTickNoFrame(benchmark::State& state)
{
    static FullWorld world;
    for (auto _ : state)
        updateGame(0.016f);
    benchmark::DoNotOptimize(ships[1].resync_a);
}
BENCHMARK(BM_GameTickNoFrame);

// The floor: the ship table walked once, one counter of each slot read and
// written back, which is the memory any pass over every slot must cross.
void BM_ShipTableWalk(benchmark::State& state)
{
    static FullWorld world;
    for (auto _ : state) {
        for (std::size_t slot = 1; slot < shipTableSize; ++slot)
            benchmark::DoNotOptimize(ships[slot].resync_a);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShipTableWalk);

} // namespace
