// Filling a list box entry by entry (each addItem lays every entry out to the
// list's width again and scrolls to the top) and rebuilding the rows of a
// tree of expanded nodes, beside the floor: the same labels created into a
// plain panel. It tells whether the per-add width pass matters.

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/world/starnet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

class ListBenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

// A root on a headless host for the length of one benchmark.
class ListBenchRoot {
public:
    ListBenchRoot()
    {
        init_game_variables(); // the glyph widths
        GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
        Gui::initialize(host_);
    }
    ~ListBenchRoot()
    {
        Gui::shutdown();
        GuiKeyboard::setSourceForTesting({});
    }

private:
    ListBenchHost host_;
};

std::vector<std::string> entryNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("item" + std::to_string(i));
    return names;
}

void setRates(benchmark::State& state, int items)
{
    state.counters["items_per_second"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ListBoxAddItems(benchmark::State& state)
{
    ListBenchRoot root;
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> names = entryNames(count);
    for (auto _ : state) {
        auto* list = Gui::create<GuiWidgetListBox>("lst", Gui::layer(0));
        list->setSize(150, 120);
        for (const std::string& name : names)
            list->addItem(name, name);
        benchmark::DoNotOptimize(list->getItemCount());
        state.PauseTiming();
        Gui::layer(0)->getCollectable()->remove("lst");
        state.ResumeTiming();
    }
    setRates(state, count);
}
BENCHMARK(BM_ListBoxAddItems)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor: the same labels, captioned and as wide, into a plain panel.
void BM_LabelsFloor(benchmark::State& state)
{
    ListBenchRoot root;
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> names = entryNames(count);
    for (auto _ : state) {
        auto* panel = Gui::create<GuiWidgetPanel>("pnl", Gui::layer(0));
        for (const std::string& name : names) {
            auto* label = Gui::create<GuiWidgetLabel>(name, panel);
            label->setText(name);
            label->setWidth(144);
        }
        benchmark::DoNotOptimize(panel->getCollectable()->getChildren().size());
        state.PauseTiming();
        Gui::layer(0)->getCollectable()->remove("pnl");
        state.ResumeTiming();
    }
    setRates(state, count);
}
BENCHMARK(BM_LabelsFloor)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The rows of 1000 expanded nodes (ten roots of 99 children each), made
// again in one Execute.
void BM_TreeRebuild(benchmark::State& state)
{
    ListBenchRoot root;
    const int count = static_cast<int>(state.range(0));
    auto* tree = Gui::create<GuiWidgetTreeBox>("tre", Gui::layer(0));
    tree->setSize(150, 120);
    tree->setDefaultExpanded(true);
    const int roots = 10;
    for (int r = 0; r < roots; ++r) {
        GuiWidgetTreeBox::Node* node = tree->addNode("Root " + std::to_string(r), "", "");
        for (int c = 0; c < count / roots - 1; ++c)
            node->addNode("Child " + std::to_string(c), "", "");
    }
    for (auto _ : state) {
        tree->setNeedsRebuild(true);
        tree->execute(0.016f);
        benchmark::DoNotOptimize(tree->getItemCount());
    }
    setRates(state, count);
}
BENCHMARK(BM_TreeRebuild)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
