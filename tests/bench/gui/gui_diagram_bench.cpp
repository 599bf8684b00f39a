// The performance window's load: 8 diagrams of 300 x 60 pixels with lines
// and fill, each sampling its own counter and drawn into a counting drawing
// sink once per frame, with full histories. Beside it the batching floor:
// the same fill lines, points and lines appended into one sf::VertexArray
// (no GL), as a renderer that batched every primitive would at best do.

#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/world/starnet.h"

#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

constexpr int diagramCount = 8;
constexpr int diagramWidth = 300;
constexpr int diagramHeight = 60;

// The pointer sits at (-100, -100), outside the 1024 x 768 area, so it is over no diagram while
// frames are timed.
class DiagramBenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {-100, -100}; }
};

// Each primitive costs one increment and nothing is rendered, so the timing covers the diagrams'
// own work and not a graphics backend.
class CountingDiagramSink final : public GuiDrawSink {
public:
    void rect(int, int, int, int, const sf::Color&) override { ++calls; }
    void lineFloat(float, float, float, float, const sf::Color&) override { ++calls; }
    void point(int, int, const sf::Color&) override { ++calls; }
    void bitmapText(const std::string&, int, int, const sf::Color&) override { ++calls; }
    void trueTypeText(const sf::Text&) override { ++calls; }
    std::int64_t calls = 0;
};

// A counter that moves every frame, like a frame time.
float counterValue(int diagram, int step)
{
    // Swings between about 5 and 55, below the limit of 60 given to watch. One wave takes about
    // 126 steps (2 pi / 0.05), so a history of 300 holds over two; adding the diagram number
    // shifts the phase so that the eight curves differ.
    return 30.0f + 25.0f * std::sin(static_cast<float>(step) * 0.05f + static_cast<float>(diagram));
}

void BM_DiagramFrame(benchmark::State& state)
{
    init_game_variables(); // the glyph widths
    GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
    DiagramBenchHost host;
    Gui::initialize(host);
    Gui::trueTypeFont = false;
    CountingDiagramSink sink;
    GuiDrawSink::install(&sink);
    // The diagrams read these floats through the addresses given to watch, so the array must stay
    // in place while they are sampled.
    std::array<float, diagramCount> counters{};
    std::vector<GuiWidgetDiagram*> diagrams;
    for (int d = 0; d < diagramCount; ++d) {
        auto* diagram = Gui::create<GuiWidgetDiagram>("dgmBench" + std::to_string(d), Gui::layer(0));
        // The pitch is 80 pixels: diagram 7 starts at y = 570 and ends at 630, still inside the
        // host's 768.
        diagram->setPosition(10, 10 + d * (diagramHeight + 20));
        diagram->setLines(true);
        diagram->setFillAlpha(91);
        diagram->setAverageTime(1000);
        diagram->watch<float>(0.0f, &counters[static_cast<std::size_t>(d)], 60.0f, "%.1f");
        // The loops below call sample themselves, once per diagram and step.
        diagram->setAutoUpdate(false);
        diagram->setSampleUnchanged(true);
        diagram->setSize(diagramWidth, diagramHeight);
        diagrams.push_back(diagram);
    }
    int step = 0;
    // Full histories before timing.
    for (; step < diagramWidth; ++step) {
        for (int d = 0; d < diagramCount; ++d) {
            counters[static_cast<std::size_t>(d)] = counterValue(d, step);
            diagrams[static_cast<std::size_t>(d)]->sample(false);
        }
    }
    // The count starts here because kAvgIterations divides it by the timed iterations alone; step
    // is not reset, so the curve runs on from the warm-up.
    sink.calls = 0;
    for (auto _ : state) {
        for (int d = 0; d < diagramCount; ++d) {
            counters[static_cast<std::size_t>(d)] = counterValue(d, step);
            diagrams[static_cast<std::size_t>(d)]->sample(false);
            diagrams[static_cast<std::size_t>(d)]->draw(0.016f);
        }
        ++step;
    }
    state.counters["sink_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(sink.calls), benchmark::Counter::kAvgIterations);
    // The sink is a local of this function, so it is uninstalled before it goes out of scope.
    GuiDrawSink::install(nullptr);
    Gui::shutdown();
    GuiKeyboard::setSourceForTesting({});
}
BENCHMARK(BM_DiagramFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same 8 x 300 fill lines, points and lines as vertices of
// one array, rebuilt every frame.
void BM_DiagramVertexArrayFloor(benchmark::State& state)
{
    std::vector<std::vector<int>> heights(diagramCount, std::vector<int>(diagramWidth));
    sf::VertexArray vertices(sf::Lines);
    int step = 0;
    const sf::Color ink(200, 100, 50);
    const sf::Color fill(200, 100, 50, 91);
    for (auto _ : state) {
        // Clearing an sf::VertexArray keeps its memory, so after the first frame the appends need
        // no new allocation.
        vertices.clear();
        for (int d = 0; d < diagramCount; ++d) {
            std::vector<int>& ring = heights[static_cast<std::size_t>(d)];
            // One new height per frame overwrites the oldest entry of the ring; a value of 55
            // becomes 55 pixels of the 60.
            ring[static_cast<std::size_t>(step % diagramWidth)] =
                static_cast<int>(counterValue(d, step) * diagramHeight / 60.0f);
            const float top = static_cast<float>(10 + d * (diagramHeight + 20));
            const float bottom = top + diagramHeight;
            // Negative means no column has been drawn yet. Real y values stay positive, since the
            // topmost diagram begins at y = 10.
            float previous = -1.0f;
            for (int i = 0; i < diagramWidth; ++i) {
                const float x = 10.0f + static_cast<float>(i);
                // Reads from oldest to newest: at step 0 the first column takes index 1 and the
                // last, i = 299, wraps to index 0, the entry just written.
                const float y = bottom - static_cast<float>(ring[static_cast<std::size_t>((step + 1 + i) % diagramWidth)]);
                vertices.append(sf::Vertex({x + 0.5f, bottom + 0.5f}, fill));
                vertices.append(sf::Vertex({x + 0.5f, y + 0.5f}, fill));
                if (previous >= 0.0f) {
                    vertices.append(sf::Vertex({x, previous + 1.0f}, ink));
                    vertices.append(sf::Vertex({x + 1.0f, y + 1.0f}, ink));
                } else {
                    // The first column has no left neighbour to join, so it gets a flat one-pixel
                    // segment. Every column thus adds four vertices, 9600 per frame.
                    vertices.append(sf::Vertex({x + 0.5f, y + 0.5f}, ink));
                    vertices.append(sf::Vertex({x + 1.5f, y + 0.5f}, ink));
                }
                previous = y;
            }
        }
        benchmark::DoNotOptimize(vertices.getVertexCount());
        ++step;
    }
}
BENCHMARK(BM_DiagramVertexArrayFloor)->Unit(benchmark::kMicrosecond);

} // namespace
