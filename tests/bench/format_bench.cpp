/*
 * Times building one log-style line with Trellum::format, which yields a std::string, against
 * std::snprintf writing the same format and arguments to the stack.
 */
#include "trellum/format.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A line of 60 characters from three arguments, as the log channels build them.
constexpr const char* lineFormat = "CVA.network.Info> in_ship_state() id=%d state=%d ship=%s";

void FormatLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        std::string text = Trellum::format(lineFormat, 4211, 3, "Heron");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatLibrary);

void FormatSnprintfStackBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        // The finished line is 60 characters, 61 bytes with its terminator, so nothing is cut off.
        char buffer[128];
        const int n = std::snprintf(buffer, sizeof buffer, lineFormat, 4211, 3, "Heron");
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(FormatSnprintfStackBuffer);

} // namespace
