// One pass of the connection loop without the game tick: the window's events
// (none) routed through the newer interface on a headless host, then the
// frame timing; beside the floor, the same pass's clock work alone.
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"

#include <benchmark/benchmark.h>

#include <SFML/System/Clock.hpp>

#include <memory>

namespace {

class HeadlessHost final : public CVAClient::GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

// An open scripted window without events and the newer interface's root.
struct LoopStandIns {
    LoopStandIns()
    {
        auto backend = std::make_unique<FakeWindowBackend>();
        backend->open = true;
        setWindowBackend(std::move(backend));
        CVAClient::Gui::initialize(host);
        CVAClient::Gui::setGameHandler([] { return windowBackend().isOpen(); }, [](const float&, sf::Event&) {});
    }
    ~LoopStandIns()
    {
        CVAClient::Gui::setGameHandler({}, {});
        CVAClient::Gui::shutdown();
        setWindowBackend(nullptr);
    }
    HeadlessHost host;
};

void BM_ConnectionLoopPassWithoutTick(benchmark::State& state)
{
    LoopStandIns standIns;
    sf::Clock passClock;
    for (auto _ : state) {
        passClock.restart();
        routeWindowEvents(0.016f);
        update_frame_rate(passClock);
    }
    benchmark::DoNotOptimize(framesPerSecond);
}
BENCHMARK(BM_ConnectionLoopPassWithoutTick);

void BM_PassClocksOnly(benchmark::State& state)
{
    sf::Clock passClock;
    sf::Clock global;
    double previous = 0.0;
    float rate = 0.0f;
    for (auto _ : state) {
        passClock.restart();
        const double now = global.getElapsedTime().asSeconds();
        if (now > previous)
            rate = static_cast<float>(1.0 / (now - previous));
        previous = now;
        benchmark::DoNotOptimize(passClock.getElapsedTime());
    }
    benchmark::DoNotOptimize(rate);
}
BENCHMARK(BM_PassClocksOnly);

} // namespace
