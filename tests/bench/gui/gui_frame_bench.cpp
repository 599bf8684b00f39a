// One interface frame over a generated tree of 2 000 widgets (50 windows of
// 40 buttons, labels and panels, nested up to six deep): beginFrame,
// prepare, 20 mouse moves through processEvents, execute and draw into a
// counting drawing sink. Beside it the floor of any retained tree walk: a
// plain loop making one virtual call per widget per phase and per event
// over a tree of the same shape.

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window.h"
#include "client/world/starnet.h"

#include <SFML/Window/Event.hpp>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

constexpr int windowCount = 50;
constexpr int widgetsPerWindow = 40;
constexpr int panelDepth = 4; // window, then four nested panels, then buttons: six levels below the layer
constexpr int eventsPerFrame = 20;
constexpr int phasesPerFrame = 3; // prepare, execute, draw; each event is one more walk

class BenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return mouse; }
    sf::Vector2i mouse{0, 0};
};

class CountingSink final : public GuiDrawSink {
public:
    void rect(int, int, int, int, const sf::Color&) override { ++calls; }
    void lineFloat(float, float, float, float, const sf::Color&) override { ++calls; }
    void point(int, int, const sf::Color&) override { ++calls; }
    void bitmapText(const std::string&, int, int, const sf::Color&) override { ++calls; }
    void trueTypeText(const sf::Text&) override { ++calls; }
    std::int64_t calls = 0;
};

// 50 windows in a grid (each also holds its two title buttons); each holds 12 labels and 12 buttons of its own and
// a chain of 4 panels whose innermost holds 12 more buttons.
void buildTree()
{
    for (int w = 0; w < windowCount; ++w) {
        auto* window = Gui::create<GuiWindow>("bench" + std::to_string(w), "");
        window->setTitle("");
        window->resize(180, 120, false);
        window->show();
        window->setPosition(10 + (w % 10) * 100, 10 + (w / 10) * 140);
        int made = 0;
        for (int i = 0; i < 12; ++i, ++made) {
            auto* label = window->create<GuiWidgetLabel>("lbl" + std::to_string(i));
            label->setText("Label " + std::to_string(i));
            label->setPosition(4, 4 + i * 9);
        }
        for (int i = 0; i < 12; ++i, ++made) {
            auto* button = window->create<GuiWidgetButton>("btn" + std::to_string(i));
            button->setText("OK");
            button->setPosition(60 + (i % 3) * 38, 4 + (i / 3) * 22);
            button->setSize(36, 18);
        }
        GuiWidget* panel = window;
        for (int d = 0; d < panelDepth; ++d, ++made) {
            GuiWidget* inner = Gui::create<GuiWidget>("pnl" + std::to_string(d), panel);
            inner->getCollectable()->setEnabled(true);
            inner->setPosition(2, 2);
            inner->setSize(170 - d * 4, 110 - d * 4);
            inner->show();
            panel = inner;
        }
        for (; made < widgetsPerWindow; ++made) {
            auto* button = Gui::create<GuiWidgetButton>("deep" + std::to_string(made), panel);
            button->setText("Go");
            button->setPosition(4 + (made % 4) * 40, 60 + (made / 4 % 3) * 16);
            button->setSize(36, 14);
        }
    }
    if (auto* first = Gui::cast<GuiWindow>(Gui::layer(1)->getCollectable()->getChildren().back()))
        first->setActive(true);
}

std::int64_t countWidgets(GuiWidget* widget)
{
    std::int64_t count = 1;
    if (widget->hasCollectable())
        for (GuiWidget* child : widget->getCollectable()->getChildren())
            count += countWidgets(child);
    return count;
}

// The interface with the generated tree, for the length of one benchmark.
class GuiBench {
public:
    GuiBench()
    {
        init_game_variables(); // the glyph widths
        GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
        Gui::initialize(host_);
        Gui::setGameHandler([] { return false; }, [](const float&, sf::Event&) {});
        buildTree();
        GuiDrawSink::install(&sink_);
        for (GuiWidget* window : Gui::layer(1)->getCollectable()->getChildren())
            if (window->getName().rfind("bench", 0) == 0)
                widgets_ += countWidgets(window);
    }
    ~GuiBench()
    {
        GuiDrawSink::install(nullptr);
        Gui::shutdown();
        GuiKeyboard::setSourceForTesting({});
    }

    void frame(int step)
    {
        const float seconds = 0.016f;
        Gui::beginFrame();
        Gui::prepare(seconds);
        for (int e = 0; e < eventsPerFrame; ++e) {
            sf::Event event{};
            event.type = sf::Event::MouseMoved;
            event.mouseMove.x = (step * 37 + e * 53) % 1024;
            event.mouseMove.y = (step * 29 + e * 41) % 768;
            host_.mouse = {event.mouseMove.x, event.mouseMove.y};
            Gui::events().emplace_back(event);
        }
        Gui::processEvents(seconds);
        Gui::execute(seconds);
        Gui::draw(seconds);
    }

    std::int64_t widgets() const { return widgets_; }
    std::int64_t sinkCalls() const { return sink_.calls; }

private:
    BenchHost host_;
    CountingSink sink_;
    std::int64_t widgets_ = 0;
};

void BM_GuiFrame(benchmark::State& state)
{
    GuiBench gui;
    int step = 0;
    for (auto _ : state)
        gui.frame(step++);
    state.counters["widgets"] = static_cast<double>(gui.widgets());
    // Shown as a time: the frame's time per widget.
    state.counters["time_per_widget"] = benchmark::Counter(static_cast<double>(gui.widgets()),
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
    state.counters["sink_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(gui.sinkCalls()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GuiFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same tree as plain nodes, one virtual call per node per
// phase and per event.
struct Node {
    virtual ~Node() = default;
    virtual void visit(int pass) { benchmark::DoNotOptimize(pass); }
    std::vector<std::unique_ptr<Node>> children;
};

std::unique_ptr<Node> mirror(GuiWidget* widget)
{
    auto node = std::make_unique<Node>();
    if (widget->hasCollectable())
        for (GuiWidget* child : widget->getCollectable()->getChildren())
            node->children.push_back(mirror(child));
    return node;
}

void walk(Node& node, int pass)
{
    node.visit(pass);
    for (auto& child : node.children)
        walk(*child, pass);
}

void BM_TreeWalkFloor(benchmark::State& state)
{
    std::int64_t widgets = 0;
    std::vector<std::unique_ptr<Node>> roots;
    {
        GuiBench gui;
        for (GuiWidget* window : Gui::layer(1)->getCollectable()->getChildren())
            if (window->getName().rfind("bench", 0) == 0)
                roots.push_back(mirror(window));
        widgets = gui.widgets();
    }
    for (auto _ : state) {
        for (int pass = 0; pass < phasesPerFrame + eventsPerFrame; ++pass)
            for (auto& root : roots)
                walk(*root, pass);
    }
    state.counters["widgets"] = static_cast<double>(widgets);
    state.counters["time_per_widget"] = benchmark::Counter(static_cast<double>(widgets),
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeWalkFloor)->Unit(benchmark::kMicrosecond);

} // namespace
