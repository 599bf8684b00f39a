// What a report costs: the configuration exported as prettified JSON beside
// a plain text listing of the same settings (the floor), and the processor
// speed measurement beside its bare busy loop.

#include "client/config/configurator.h"
#include "client/config/configuration_property.h"
#include "client/config/dynamic_groups.h"
#include "client/config/property_registry.h"
#include "client/hardware_info.h"
#include "trellum/json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace CVAClient;

// The schema plus 10 characters and 20 bookmarks, made once per process.
void fillTables()
{
    // A static initialiser runs once, however often the benchmarks are called. Without it, each
    // further call would add the characters and bookmarks again and the measured configuration
    // could grow.
    static const bool filled = [] {
        for (int index = 0; index < 10; ++index)
            Configurator::addCharacter("Pilot" + std::to_string(index), "secret" + std::to_string(index));
        for (int index = 0; index < 20; ++index)
            Configurator::addBookmark("Mark" + std::to_string(index), 100u + static_cast<std::uint32_t>(index),
                                      200u + static_cast<std::uint32_t>(index));
        return true;
    }();
    (void)filled;
}

// Times the whole path: building the JSON value, turning it into text, then indenting that text
// with tabs and CRLF line ends.
void BM_ConfigurationToJson(benchmark::State& state)
{
    fillTables();
    for (auto _ : state) {
        std::string text = Trellum::jsonPrettify(
            Trellum::jsonStringify(Configurator::toJSON(true, false).value), "\t", "\r\n");
        benchmark::DoNotOptimize(text);
    }
    // A plain number rather than an average: the size of the list that the plain text benchmark
    // walks.
    state.counters["settings"] = static_cast<double>(Configurator::properties().size());
}
BENCHMARK(BM_ConfigurationToJson);

void BM_ConfigurationPlainText(benchmark::State& state)
{
    fillTables();
    for (auto _ : state) {
        // Starts empty in each iteration, so the string's growth is part of the cost, as it is for
        // the JSON text.
        std::string text;
        for (const ConfigurationProperty* property : Configurator::properties()) {
            text += property->getGroup();
            text += property->getName();
            text += property->toString();
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ConfigurationPlainText);

void BM_MeasureProcessorSpeed(benchmark::State& state)
{
    // Passing the result on keeps the call from being dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(measureProcessorSpeed());
}
BENCHMARK(BM_MeasureProcessorSpeed)->Unit(benchmark::kMillisecond);

void BM_PlainMillionLoop(benchmark::State& state)
{
    for (auto _ : state) {
        // volatile forces a real read and write of the counter at each step. Without it the
        // compiler could remove the loop, which has no other effect.
        volatile std::uint32_t step = 0;
        while (step < 1000000u) {
            // Each pass reads step twice, once for the test and once here, and writes it once.
            const std::uint32_t next = step + 1;
            step = next;
        }
    }
}
BENCHMARK(BM_PlainMillionLoop)->Unit(benchmark::kMillisecond);

} // namespace
