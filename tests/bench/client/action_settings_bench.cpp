// The action bar settings window's rebuild of its five action lists from the
// player's action list (split into three groups, stable-sorted by name, one
// label per action and list), beside the same split and sort on a plain
// vector: the difference is the cost of the list labels.
#include "client/config/action_slots.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "bench/heap_allocations.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

class ActionBenchHost final : public CVAClient::GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

// count actions of the five listed types, names in no particular order.
std::vector<std::unique_ptr<PlayerAction>> makeActionCatalogue(const int count)
{
    std::vector<std::unique_ptr<PlayerAction>> actions;
    for (int index = 0; index < count; ++index) {
        auto action = std::make_unique<PlayerAction>();
        action->name = "Action " + std::to_string((index * 7919) % count);
        action->id = index + 1;
        action->type = 1 + index % 5;
        if (!actions.empty())
            actions.back()->next = action.get();
        actions.push_back(std::move(action));
    }
    return actions;
}

void BM_ActionSettingsUpdateActionAll(benchmark::State& state)
{
    ActionBenchHost host;
    CVAClient::Gui::initialize(host);
    const std::vector<std::unique_ptr<PlayerAction>> actions = makeActionCatalogue(static_cast<int>(state.range(0)));
    playerActions = actions.empty() ? nullptr : actions.front().get();
    CVAClient::GuiWindowActionSettings* settings = CVAClient::Gui::ActionSettings;
    if (settings != nullptr)
        settings->build();
    double allocations = 0;
    for (auto _ : state) {
        const long long before = benchsupport::heapAllocations.load(std::memory_order_relaxed);
        if (settings != nullptr)
            settings->updateActionAll();
        benchmark::ClobberMemory();
        allocations += static_cast<double>(benchsupport::heapAllocations.load(std::memory_order_relaxed) - before);
    }
    state.counters["allocs_per_update"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    playerActions = nullptr;
    CVAClient::Gui::shutdown();
}
BENCHMARK(BM_ActionSettingsUpdateActionAll)->Arg(500)->Unit(benchmark::kMicrosecond);

// The reference: the same split into three groups and stable sort by name.
void BM_ActionCatalogueSplitSort(benchmark::State& state)
{
    const std::vector<std::unique_ptr<PlayerAction>> actions = makeActionCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::array<std::vector<const PlayerAction*>, 3> groups;
        for (const std::unique_ptr<PlayerAction>& action : actions) {
            const int type = action->type;
            groups[type == 3 ? 0 : (type == 2 || type == 5) ? 1 : 2].push_back(action.get());
        }
        for (std::vector<const PlayerAction*>& group : groups)
            std::stable_sort(group.begin(), group.end(),
                             [](const PlayerAction* a, const PlayerAction* b) { return a->name < b->name; });
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_ActionCatalogueSplitSort)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
