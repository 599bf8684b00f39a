#include "trellum/text.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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

// Replacing every "a" of a 1 MB text by "bb" (a server text of the chat),
// beside a plain loop over the same text that builds the same result: the
// two should stay within a small factor of each other.
std::string megabyteText()
{
    std::string text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20))
        text += "a chat line, say ";
    return text;
}

void ReplaceAllMegabyte(benchmark::State& state)
{
    const std::string text = megabyteText();
    for (auto _ : state) {
        std::string result = Trellum::replaceAll("a", "bb", text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReplaceAllMegabyte);

void HandLoopMegabyte(benchmark::State& state)
{
    const std::string text = megabyteText();
    for (auto _ : state) {
        std::string result;
        result.reserve(text.size());
        for (const char c : text) {
            if (c == 'a')
                result += "bb";
            else
                result += c;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(HandLoopMegabyte);

} // namespace
