// What an item tooltip costs: the information list and the tooltip text of a
// weapon beside the number formatting alone (the floor). One getInfo plus one
// toText of a weapon format 24 numbers (12 per list: id, type, the weapon's
// values with their help texts, damage per second in three calls, level).

#include "client/world/item_view.h"
#include "client/world/starnet_items.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int itemViewNumbersPerTooltip = 24;

void BM_ItemInfoWeapon(benchmark::State& state)
{
    ItemStructure weapon;
    weapon.id = 4711;
    weapon.type = 1;
    weapon.name = "Pulse Laser Mk II";
    weapon.num1 = 2;
    weapon.num4 = 137;
    weapon.num9 = 250;
    weapon.detail = 0;
    const CVAClient::Item view(weapon);
    for (auto _ : state) {
        auto info = view.getInfo();
        benchmark::DoNotOptimize(info);
        auto text = view.toText(3);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ItemInfoWeapon);

void BM_FormatFloor(benchmark::State& state)
{
    char buffer[32];
    int value = 4711;
    for (auto _ : state) {
        for (int i = 0; i < itemViewNumbersPerTooltip; ++i) {
            benchmark::DoNotOptimize(value);
            std::snprintf(buffer, sizeof buffer, "%d", value + i);
            benchmark::DoNotOptimize(buffer);
        }
    }
}
BENCHMARK(BM_FormatFloor);

} // namespace
