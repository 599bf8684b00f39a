// The older interface's windows: twenty open 400 x 300 style-2 windows drawn
// through the window manager (one batcher each) beside the same tiles in one
// shared batcher (the floor: one draw per page), with draw calls per frame as
// a counter; and one manager update with 99 open windows and a press beside
// a plain loop over 99 rectangles. The drawing needs a display: run the
// program under xvfb-run -a; without one those figures are skipped.

#include "bench/bench_window.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_texture.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using CVClient::GuiMouseState;
using CVClient::GuiWindow;
using CVClient::GuiWindowManager;

// The window and the frame sheet, made once.
SpriteSheet* frameSheet()
{
    static std::unique_ptr<SpriteSheet> sheet;
    if (sheet)
        return sheet.get();
    if (!benchsupport::openBenchWindow())
        return nullptr;
    sheet = std::make_unique<SpriteSheet>();
    sheet->buildPages(testsupport::makeNumberedStrip(32, 25), 32);
    return sheet.get();
}

constexpr int windowCount = 20;

int windowX(int i) { return (i * 31) % 600; }
int windowY(int i) { return (i * 23) % 440; }

// Draws frames into the scene texture and counts the draw calls.
template <typename DrawFrame>
void runFrames(benchmark::State& state, DrawFrame drawFrame)
{
    if (!frameSheet()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    benchsupport::runSceneFrames(state, "draw_calls", false, drawFrame);
}

void BM_TwentyWindowsThroughTheManager(benchmark::State& state)
{
    SpriteSheet* sheet = frameSheet();
    GuiWindowManager manager(nullptr);
    for (int i = 0; i < windowCount && sheet; ++i) {
        auto* window = new GuiWindow(sheet, windowX(i), windowY(i), 400, 300, 2, false, &manager, nullptr);
        window->center = false;
        window->open();
    }
    runFrames(state, [&manager] { manager.draw(0.016f, 0, 0); });
}

void BM_TwentyWindowsInOneBatcher(benchmark::State& state)
{
    SpriteSheet* sheet = frameSheet();
    std::vector<CVClient::FrameTile> tiles;
    for (int i = 0; i < windowCount && sheet; ++i) {
        const auto one = CVClient::windowFrameTiles(2, windowX(i), windowY(i), 400, 300, 1024, 768);
        tiles.insert(tiles.end(), one.begin(), one.end());
    }
    runFrames(state, [sheet, &tiles] {
        CGraphicsBatcher batcher(sheet);
        for (const CVClient::FrameTile& tile : tiles)
            batcher.addTile(tile.x, tile.y, tile.frame);
        batcher.draw();
    });
}

constexpr int managedCount = 99;

int managedX(int i) { return (i * 53) % 900; }
int managedY(int i) { return (i * 37) % 650; }

void BM_ManagerUpdateWithAPress(benchmark::State& state)
{
    GuiWindowManager manager(nullptr);
    for (int i = 0; i < managedCount; ++i) {
        auto* window = new GuiWindow(nullptr, managedX(i), managedY(i), 120, 90, 1, true, &manager, nullptr);
        window->center = false;
        window->open();
    }
    for (auto _ : state) {
        GuiMouseState mouse;
        mouse.x = 500;
        mouse.y = 400;
        mouse.leftEvent = 1;
        mouse.leftHeld = 1;
        manager.update(0.016f, &mouse, 0, 0);
        benchmark::DoNotOptimize(mouse.leftEvent);
    }
    CVClient::windowDragFree = true;
}

void BM_PlainLoopOverTheRectangles(benchmark::State& state)
{
    struct Rect {
        int x;
        int y;
        int w;
        int h;
    };
    std::vector<Rect> rects;
    for (int i = 0; i < managedCount; ++i)
        rects.push_back({managedX(i), managedY(i), 120, 90});
    for (auto _ : state) {
        int inside = 0;
        for (const Rect& r : rects)
            inside += GuiWindowManager::isInside(500, 400, r.x, r.y, r.w, r.h) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
}

BENCHMARK(BM_TwentyWindowsThroughTheManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyWindowsInOneBatcher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManagerUpdateWithAPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopOverTheRectangles)->Unit(benchmark::kMicrosecond);

} // namespace
