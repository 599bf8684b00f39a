// The diagnostic windows' per-frame cost. A falling-block game frame with
// nothing due (the tick not yet reached) beside the floor of the same number
// of clock reads; the watcher's Prepare over 1 000 entries beside the floor
// of a plain loop comparing two stored widths per entry. Figures are per
// frame.

#include "client/gui/gui.h"
#include "client/gui/gui_clock.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/gui/window/gui_window_watcher.h"
#include "client/world/starnet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

class DiagBenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {-100, -100}; }
};

void setUpRoot(DiagBenchHost& host)
{
    init_game_variables();
    GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
    GuiKeyboard::setHeldSourceForTesting([](int) { return false; });
    Gui::initialize(host);
    Gui::trueTypeFont = false;
}

void tearDownRoot()
{
    Gui::shutdown();
    GuiKeyboard::setSourceForTesting({});
    GuiKeyboard::setHeldSourceForTesting({});
    GuiProfiler::setClockForTesting({});
}

// A running game whose clock stands still: every frame finds nothing due.
void BM_GameFrameIdle(benchmark::State& state)
{
    DiagBenchHost host;
    setUpRoot(host);
    GuiProfiler::setClockForTesting([] { return std::int64_t{1'000'000}; });
    GuiWindowGameTetris* game = GuiWindowGameTetris::open(0, GuiWindowGameTetris::GrabBag);
    game->setActive(true);
    game->requestRestart();
    game->gameFrame();
    for (auto _ : state)
        game->gameFrame();
    state.SetItemsProcessed(state.iterations());
    tearDownRoot();
}
BENCHMARK(BM_GameFrameIdle);

// The floor: one read of the same clock per frame, as an idle frame needs.
void BM_ClockReadFloor(benchmark::State& state)
{
    GuiProfiler::setClockForTesting([] { return std::int64_t{1'000'000}; });
    GuiClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.elapsedSeconds() < 0.05f);
    state.SetItemsProcessed(state.iterations());
    GuiProfiler::setClockForTesting({});
}
BENCHMARK(BM_ClockReadFloor);

void BM_WatcherPrepare(benchmark::State& state)
{
    DiagBenchHost host;
    setUpRoot(host);
    GuiWindowWatcher* watcher = Gui::Watcher;
    watcher->build();
    for (int i = 0; i < 1000; ++i)
        watcher->addEntry("entry" + std::to_string(i), "Bench");
    watcher->show();
    for (auto _ : state)
        watcher->prepare(0.016f);
    state.SetItemsProcessed(state.iterations());
    tearDownRoot();
}
BENCHMARK(BM_WatcherPrepare);

// The floor: two stored widths per entry compared with the room.
void BM_WidthCompareFloor(benchmark::State& state)
{
    struct Widths {
        std::int32_t caption;
        std::int32_t value;
    };
    std::vector<Widths> entries(1000, Widths{150, 150});
    const std::int32_t room = 320;
    for (auto _ : state) {
        bool wider = false;
        for (const Widths& entry : entries)
            wider = wider || entry.caption + entry.value > room;
        benchmark::DoNotOptimize(wider);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WidthCompareFloor);

} // namespace
