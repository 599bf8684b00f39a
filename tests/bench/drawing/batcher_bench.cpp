// Sprites per frame: one batcher (one draw per texture page) against one
// sheet draw per sprite, each frame drawn into the scene texture, copied to
// the window and displayed. Counters: draw calls per frame.

#include "bench/bench_window.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The window and a four-page sheet (200 frames of 64 px at 512), made once.
SpriteSheet* fourPageSheet()
{
    static std::unique_ptr<SpriteSheet> sheet;
    if (sheet)
        return sheet.get();
    if (!benchsupport::openBenchWindow())
        return nullptr;
    resetMaxTextureSizeForTesting();
    setupMaxTextureSize(512);
    sheet = std::make_unique<SpriteSheet>();
    sheet->buildPages(testsupport::makeNumberedStrip(64, 200), 64);
    return sheet->pages.size() == 4 ? sheet.get() : nullptr;
}

// Where sprite i of a frame goes, and which frame it shows.
int spriteX(int i) { return (i * 37) % 960; }
int spriteY(int i) { return (i * 53) % 704; }
int spriteFrame(int i) { return i % 200 + 1; }

template <typename DrawSprites>
void runFrames(benchmark::State& state, DrawSprites drawSprites)
{
    SpriteSheet* sheet = fourPageSheet();
    if (!sheet) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    const int sprites = static_cast<int>(state.range(0));
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        sceneTexture->clear();
        drawSprites(*sheet, sprites);
        benchsupport::presentScene();
        calls += drawCalls;
    }
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}

void BM_BatcherPerPage(benchmark::State& state)
{
    runFrames(state, [](SpriteSheet& sheet, int sprites) {
        CGraphicsBatcher batcher(&sheet);
        for (int i = 0; i < sprites; ++i)
            batcher.addTile(spriteX(i), spriteY(i), spriteFrame(i));
        batcher.draw();
    });
}

void BM_SheetDrawPerSprite(benchmark::State& state)
{
    runFrames(state, [](SpriteSheet& sheet, int sprites) {
        for (int i = 0; i < sprites; ++i)
            sheet.draw(spriteX(i), spriteY(i), spriteFrame(i));
    });
}

BENCHMARK(BM_BatcherPerPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetDrawPerSprite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
