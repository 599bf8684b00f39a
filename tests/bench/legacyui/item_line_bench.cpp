// Reading the item editor's definition lines: 10 000 exported lines through
// the reader (the pattern match and the conversions), beside splitting the
// same lines at their tabs, the least any reader of the columns must do.

#include "client/legacyui/item_definition.h"
#include "trellum/text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> exportedLines()
{
    std::vector<std::string> lines;
    lines.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        ItemStructure item;
        item.id = 1 + i;
        item.type = 1 + i % 41;
        item.name = "Item number " + std::to_string(i);
        item.image_num = i % 400;
        item.num1 = i % 6;
        item.num4 = i % 5000;
        item.num9 = 20 + i % 100;
        item.cost = i * 1000;
        item.bioex = i % 2;
        lines.push_back(CVClient::formatItemLine(item));
    }
    return lines;
}

void BM_ParseItemLine(benchmark::State& state)
{
    const std::vector<std::string> lines = exportedLines();
    for (auto _ : state) {
        for (const std::string& line : lines) {
            std::unique_ptr<ItemStructure> item;
            benchmark::DoNotOptimize(CVClient::parseItemLine(line, item));
            benchmark::DoNotOptimize(item.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_ParseItemLine)->Unit(benchmark::kMillisecond);

void BM_ParseItemLineFloor_SplitAtTabs(benchmark::State& state)
{
    const std::vector<std::string> lines = exportedLines();
    for (auto _ : state) {
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(Trellum::split(line, "\t"));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_ParseItemLineFloor_SplitAtTabs)->Unit(benchmark::kMillisecond);

} // namespace
