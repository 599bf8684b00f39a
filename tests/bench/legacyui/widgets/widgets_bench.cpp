// One update and two draws of a panel of 200 int labels per frame, headless
// (no window, so the draws draw nothing), with the heap allocations they
// make, beside a plain loop that formats 200 ints into one buffer.

#include "tests/bench/counting_new.h"
#include "client/legacyui/gui_widget_label_var.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>


namespace {

constexpr int labelCount = 200;

// With changing set, one new number goes into all the values before each update; without it they
// stay at 1, so the two runs differ only in the cost of changed values.
void runPanel(benchmark::State& state, bool changing)
{
    // Sized in full before the labels take pointers to its elements: growing it later would leave
    // those pointers dangling. Declared first, it also outlives the labels.
    std::vector<int> values(labelCount, 1);
    std::vector<std::unique_ptr<CVClient::GuiWidgetLabelVar>> labels;
    for (int i = 0; i < labelCount; ++i)
        labels.push_back(std::make_unique<CVClient::GuiWidgetLabelVar>("Hull:", 0, 12 * i, &values[i], 40,
                                                                       sf::Color::White, sf::Color::Green, nullptr));
    CVClient::GuiMouseState mouse;
    int frame = 0;
    // Read after the panel is built, so the labels' construction stays out of the count.
    long long before = benchsupport::heapAllocations.load();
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
    // kAvgIterations divides the difference by the iterations: 600 allocations over 3 frames show
    // as 200.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(benchsupport::heapAllocations.load() - before),
                           benchmark::Counter::kAvgIterations);
}

void BM_LabelsUnchanged(benchmark::State& state) { runPanel(state, false); }
void BM_LabelsChangingEveryFrame(benchmark::State& state) { runPanel(state, true); }

void BM_FormatIntsFloor(benchmark::State& state)
{
    // Reused for each number; the longest int text, a space, a sign and ten digits, needs 13 bytes
    // with its terminator.
    char buffer[32];
    int frame = 0;
    long long before = benchsupport::heapAllocations.load();
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < labelCount; ++i) {
            // Adding i varies the numbers within a frame: the first formats 1 to 200, the second 2
            // to 201.
            std::snprintf(buffer, sizeof buffer, " %d", frame + i);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(benchsupport::heapAllocations.load() - before),
                           benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LabelsUnchanged);
BENCHMARK(BM_LabelsChangingEveryFrame);
BENCHMARK(BM_FormatIntsFloor);

} // namespace
