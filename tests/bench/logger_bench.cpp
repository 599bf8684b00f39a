#include "trellum/logger.h"
#include "trellum/random.h"

#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One logger with a file handler on a fixed file in a temporary folder,
// shared by every thread of the run, removed when the process ends.
struct SharedLog {
    SharedLog()
    {
        handler = new Trellum::Logger::FileHandler(folder.path(), "bench.log");
        logger = Trellum::Logger::get("bench.file");
        logger->setMaxLevel(Trellum::Logger::Info).addHandler("file", handler);
    }
    ~SharedLog()
    {
        delete logger;
        delete handler;
    }
    testsupport::TempFolder folder{"trellum_log_bench"};
    Trellum::Logger::FileHandler* handler;
    Trellum::Logger* logger;
};

SharedLog& sharedLog()
{
    static SharedLog log;
    return log;
}

// Lines per second through Logger::log and a FileHandler (one open, write
// and close per line); with 8 threads all lines go to the one file.
void LoggerLogToFile(benchmark::State& state)
{
    Trellum::Logger* logger = sharedLog().logger;
    const std::string message = "in_ship_state() id=4211 state=3 name=Kestrel";
    for (auto _ : state)
        logger->info(message);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LoggerLogToFile)->Threads(1)->Threads(8)->UseRealTime();

// One draw with the engine's lock taken and released.
void RandomIntWithLock(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Trellum::randomInt(0, 1000));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RandomIntWithLock)->Threads(1)->Threads(8)->UseRealTime();

} // namespace
