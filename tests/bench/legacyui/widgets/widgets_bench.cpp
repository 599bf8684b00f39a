// One update and two draws of a panel of 200 int labels per frame, headless
// (no window, so the draws draw nothing), with the heap allocations they
// make, beside a plain loop that formats 200 ints into one buffer.

#include "client/legacyui/gui_widget_label_var.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
}

// Kept out of line: inlined into a container, the replaced pair would look
// mismatched to the compiler.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int labelCount = 200;

void runPanel(benchmark::State& state, bool changing)
{
    std::vector<int> values(labelCount, 1);
    std::vector<std::unique_ptr<CVClient::GuiWidgetLabelVar>> labels;
    for (int i = 0; i < labelCount; ++i)
        labels.push_back(std::make_unique<CVClient::GuiWidgetLabelVar>("Hull:", 0, 12 * i, &values[i], 40,
                                                                       sf::Color::White, sf::Color::Green, nullptr));
    CVClient::GuiMouseState mouse;
    int frame = 0;
    long long before = allocations.load();
    for (auto _ : state) {
        if (changing) {
            ++frame;
            for (int& v : values)
                v = frame;
        }
        for (auto& label : labels)
            label->update(1.0f, &mouse, 0, 0);
        for (int pass = 0; pass < 2; ++pass)
            for (auto& label : labels)
                label->draw(1.0f, 0, 0);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_LabelsUnchanged(benchmark::State& state) { runPanel(state, false); }
void BM_LabelsChangingEveryFrame(benchmark::State& state) { runPanel(state, true); }

void BM_FormatIntsFloor(benchmark::State& state)
{
    char buffer[32];
    int frame = 0;
    long long before = allocations.load();
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < labelCount; ++i) {
            std::snprintf(buffer, sizeof buffer, " %d", frame + i);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LabelsUnchanged);
BENCHMARK(BM_LabelsChangingEveryFrame);
BENCHMARK(BM_FormatIntsFloor);

} // namespace
