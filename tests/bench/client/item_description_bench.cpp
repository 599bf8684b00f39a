// What reading the item descriptions costs: the ten template files parsed
// into the table beside readTsvFile of the same ten files alone (the floor).

#include "client/folders/working_directories.h"
#include "client/world/item_description.h"
#include "client/legacyui/text_helpers.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// A program folder whose Data holds the ten templates, made once per process.
const testsupport::TempFolder& templateFolder()
{
    static const testsupport::TempFolder folder("corvessa_item_description_bench");
    static const bool generated = [] {
        ::mkdir((folder / "Data").c_str(), 0755);
        setWorkingDirectories(folder.path(), folder.path());
        ItemDescription::Reset();
        ItemDescription::Load(); // writes the templates
        return true;
    }();
    (void)generated;
    return folder;
}

void BM_ItemDescriptionLoad(benchmark::State& state)
{
    const testsupport::TempFolder& folder = templateFolder();
    setWorkingDirectories(folder.path(), folder.path());
    for (auto _ : state) {
        ItemDescription::Reset();
        ItemDescription::Load();
        benchmark::DoNotOptimize(ItemDescription::Has(9999));
    }
}
BENCHMARK(BM_ItemDescriptionLoad)->Unit(benchmark::kMillisecond);

void BM_ReadTsvFloor(benchmark::State& state)
{
    const testsupport::TempFolder& folder = templateFolder();
    std::vector<std::string> paths;
    for (int n = 0; n < 10; ++n)
        paths.push_back(folder / ("Data/ItemDesc." + std::to_string(n) + ".tsv"));
    for (auto _ : state)
        for (const std::string& path : paths) {
            auto rows = readTsvFile(path);
            benchmark::DoNotOptimize(rows);
        }
}
BENCHMARK(BM_ReadTsvFloor)->Unit(benchmark::kMillisecond);

} // namespace
