// Loading and saving the whole configuration, and the cost of a log line
// that the maximum level suppresses.

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "support/temp_folder.h"
#include "trellum/format.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace CVAClient;

// A data folder holding the full schema plus 10 characters, 50 bookmarks and
// 20 windows, saved once. Made once per process, removed at exit.
class Fixture {
public:
    Fixture()
    {
        setWorkingDirectories(folder_.path(), folder_.path());
        Settings::logging::logToLogger.set(false);
        Log::configure();
        Configurator::load();
        for (int i = 0; i < 10; ++i) {
            const std::string name = Trellum::format("Pilot%d", i);
            Configurator::addCharacter(name, "secret");
            for (std::uint32_t slot = 0; slot < 30; slot += 3)
                Configurator::characterActionProperty(name, slot)->set("Heal");
        }
        for (int i = 0; i < 50; ++i)
            Configurator::addBookmark(Trellum::format("Mark%d", i), 100 + static_cast<std::uint32_t>(i), 200);
        for (int i = 0; i < 20; ++i)
            Configurator::setWindowPosition(Trellum::format("window%d", i), {10.0f + static_cast<float>(i), 20.5f});
        Configurator::save();
    }

private:
    testsupport::TempFolder folder_{"configuration_bench"};
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_ConfiguratorLoad(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Configurator::load());
    state.counters["properties"] = static_cast<double>(Configurator::properties().size());
}
BENCHMARK(BM_ConfiguratorLoad)->Unit(benchmark::kMillisecond);

// Every save writes all 17 files and a backup: one volume changes each time.
void BM_ConfiguratorSaveChanged(benchmark::State& state)
{
    fixture();
    float volume = 0;
    for (auto _ : state) {
        Settings::audio::musicVolume.set(volume);
        volume = volume > 50 ? 0 : volume + 1;
        for (auto& entry : Configurator::groups())
            entry.second = 0;
        benchmark::DoNotOptimize(Configurator::save());
    }
}
BENCHMARK(BM_ConfiguratorSaveChanged)->Unit(benchmark::kMillisecond);

void BM_ConfiguratorSaveUnchanged(benchmark::State& state)
{
    fixture();
    Configurator::save();
    for (auto _ : state)
        benchmark::DoNotOptimize(Configurator::save());
}
BENCHMARK(BM_ConfiguratorSaveUnchanged)->Unit(benchmark::kMillisecond);

void BM_LogWriteSuppressed(benchmark::State& state)
{
    Log::configure(); // maximum level Warning: Debug lines stop at once
    for (auto _ : state)
        logNetworkDebug("in_ship_state() id=%d state=%d", 42, 7);
}
BENCHMARK(BM_LogWriteSuppressed);

// The line handed over ready-made: only the filters of Log::write run.
void BM_LogWriteDirectSuppressed(benchmark::State& state)
{
    Log::configure();
    const std::string text = "in_ship_state() id=42 state=7";
    for (auto _ : state)
        Log::write(text, Log::ChannelNetwork, Log::LevelDebug);
}
BENCHMARK(BM_LogWriteDirectSuppressed);

} // namespace
