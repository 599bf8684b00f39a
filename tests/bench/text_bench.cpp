#include "trellum/text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The integer test runs on every value a settings or data file hands to a
// typed read, so its cost per call matters more than its build cost.
void IsInt32Match(benchmark::State& state)
{
    const std::string text = "-2147483648";
    for (auto _ : state) {
        bool ok = Trellum::isInt32(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(IsInt32Match);

void IsInt32Reject(benchmark::State& state)
{
    const std::string text = "12.5";
    for (auto _ : state) {
        bool ok = Trellum::isInt32(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(IsInt32Reject);

void SplitSettingsLine(benchmark::State& state)
{
    const std::string text = "alpha, beta;gamma delta,epsilon;zeta eta,theta";
    for (auto _ : state) {
        auto pieces = Trellum::split(text, ",; ");
        benchmark::DoNotOptimize(pieces);
    }
}
BENCHMARK(SplitSettingsLine);

} // namespace
