// Time per call of the text helpers a tooltip and the data tables use, each
// beside its floor: wrapping against a plain sum of glyph widths, reading a
// table against reading the file alone.

#include "client/world/starnet.h"
#include "client/legacyui/text_helpers.h"
#include "support/temp_folder.h"
#include "trellum/file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string tooltipText()
{
    std::string text;
    const std::string words[] = {"shield ", "capacity ", "of ", "the ", "hull ", "plating ", "rises "};
    for (std::size_t i = 0; text.size() < 300; ++i)
        text += words[i % 7];
    text.resize(300);
    return text;
}

void BM_WrapTooltip(benchmark::State& state)
{
    init_game_variables();
    const std::string text = tooltipText();
    for (auto _ : state)
        benchmark::DoNotOptimize(wrapText(text, 180));
}
BENCHMARK(BM_WrapTooltip);

void BM_WrapTooltipFloor_SumGlyphWidths(benchmark::State& state)
{
    init_game_variables();
    const std::string text = tooltipText();
    for (auto _ : state) {
        int sum = 0;
        for (const char c : text)
            sum += glyphWidth(c);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WrapTooltipFloor_SumGlyphWidths);

// A 1 MB table of 10 000 rows in a scratch folder.
struct Table {
    Table()
    {
        std::string content;
        for (int row = 0; row < 10000; ++row) {
            std::string line = "item" + std::to_string(row) + "\t";
            line += std::string(104 - line.size() - 2, 'd');
            content += line + "\r\n";
        }
        Trellum::writeFile(path, content);
    }
    testsupport::TempFolder folder{"corvessa_bench"};
    std::string path = folder / "table.tsv";
};

void BM_ReadTsvFile(benchmark::State& state)
{
    const Table table;
    for (auto _ : state)
        benchmark::DoNotOptimize(readTsvFile(table.path));
}
BENCHMARK(BM_ReadTsvFile);

void BM_ReadTsvFileFloor_ReadFile(benchmark::State& state)
{
    const Table table;
    for (auto _ : state)
        benchmark::DoNotOptimize(Trellum::readFile(table.path));
}
BENCHMARK(BM_ReadTsvFileFloor_ReadFile);

} // namespace
