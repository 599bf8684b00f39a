#include "trellum/format.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A 60-character line with three arguments, as the log channels build them.
constexpr const char* lineFormat = "CVA.network.Info> in_ship_state() id=%d state=%d name=%s ok";

void FormatLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        std::string text = Trellum::format(lineFormat, 4211, 3, "Kestrel");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatLibrary);

void FormatSnprintfStackBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        char buffer[128];
        const int n = std::snprintf(buffer, sizeof buffer, lineFormat, 4211, 3, "Kestrel");
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(FormatSnprintfStackBuffer);

} // namespace
