// The ships of one frame with labels, weapon arcs and status bars on, for 50
// and 500 ships: show_mobs with its shared line, quad and glyph batches and
// the ships' own draws kept in layers, against the same ships with every
// label drawn by its own draw_text, with the sprites joined in runs (as the
// frame driver draws the world), and drawn ship after ship; beside an empty
// frame.
// Counters per frame: draw calls and heap allocations (counted by the
// replaced operator new below). They need a display: run the program under
// xvfb-run -a; without one every row skips with a message.

#include "bench/counting_new.h"
#include "bench/bench_window.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/render_switches.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_map.h"
#include "client/world/world.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>
#include <string>
#include <vector>


namespace {

struct ShipWorld {
    CVAClient::AssetImageHulls hulls; // owns the hull sheet
    SpriteSheet font;
    SpriteSheet bar;
    std::deque<ItemStructure> items;
    bool ready = false;
};

ShipWorld* shipWorld()
{
    static ShipWorld world;
    if (world.ready)
        return &world;
    if (!benchsupport::openBenchWindow())
        return nullptr;
    init_distance_tables();
    init_game_variables();
    for (std::uint32_t key = 0; key < 5; ++key) {
        auto* hull = new SpriteSheet();
        hull->buildPages(testsupport::makeNumberedStrip(64, 4), 64);
        world.hulls.sheets[key] = hull;
    }
    graphic_hulls = &world.hulls;
    std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
    world.font.buildPages(testsupport::makeGlyphSheet(widths, 16), 16);
    setBitmapFontSheet(&world.font);
    world.bar.buildPages(testsupport::makeNumberedStrip(8, 8), 8);
    graphic_bar = &world.bar;
    world.ready = true;
    return &world;
}

// count ships spread over the screen, each labelled, arming two weapons
// and damaged so that its bars show.
void placeShips(ShipWorld& world, int count)
{
    reset_ship_table_for_testing();
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.x = player.y = 300;
    player.px = player.py = 300.0f * 32.0f;
    GameScreen::playerScreenX = 480;
    GameScreen::playerScreenY = 352;
    GameScreen::viewLeft = GameScreen::viewTop = 250;
    GameScreen::viewRight = GameScreen::viewBottom = 350;
    world.items.clear();
    for (int index = 0; index < count; ++index) {
        Ship& ship = ships[static_cast<std::size_t>(index + 2)];
        ship.gid = 100 + index;
        ship.detail_state = 1;
        ship.visibility = 1;
        ship.heading = 1 + index % 16;
        ship.angle = (index * 37) % 256;
        ItemStructure& hull = world.items.emplace_back();
        hull.num3 = 4;
        hull.num4 = 64;
        ship.hull_item = &hull;
        ship.x = player.x;
        ship.y = player.y;
        ship.px = player.px + static_cast<float>((index * 97) % 1000 - 450);
        ship.py = player.py + static_cast<float>((index * 61) % 700 - 320);
        ship.name = "Ship number " + std::to_string(index);
        ship.max_hull = 100;
        ship.hull = 60;
        ship.max_shields = 50;
        ship.shield = 20;
        ship.weapon_cooldown = {3.0f, 20.0f, 0.0f, 0.0f};
        ship.weap_status = {2, 1, 0, 0};
    }
    label_toggle = 2;
    drawShipWeaponDelay = true;
}

template <typename DrawShips>
void runFrames(benchmark::State& state, DrawShips drawShips)
{
    ShipWorld* world = shipWorld();
    if (world == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    placeShips(*world, static_cast<int>(state.range(0)));
    double calls = 0;
    double allocations = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        sceneTexture->clear();
        const long long before = benchsupport::heapAllocations.load(std::memory_order_relaxed);
        drawShips();
        allocations += static_cast<double>(benchsupport::heapAllocations.load(std::memory_order_relaxed) - before);
        calls += drawCalls;
        benchsupport::presentScene();
    }
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

void BM_ShowMobsBatched(benchmark::State& state)
{
    runFrames(state, [] { show_mobs(); });
}

// The same, with the sprites joined in runs as the frame driver draws the
// world.
void BM_ShowMobsJoined(benchmark::State& state)
{
    runFrames(state, [] {
        DrawBatch batch;
        show_mobs();
    });
}

// The same as BM_ShowMobsJoined with the ships' draws not kept in layers:
// ship after ship, as before the layers.
void BM_ShowMobsShipByShip(benchmark::State& state)
{
    drawInLayers = false;
    runFrames(state, [] {
        DrawBatch batch;
        show_mobs();
    });
    drawInLayers = true;
}

// The same ships, each drawn with batches of its own and its label by
// draw_text (one draw per glyph page and label).
void BM_ShowMobsPerLabel(benchmark::State& state)
{
    runFrames(state, [] {
        const Ship& player = ships[playerSlot];
        for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
            Ship& ship = ships[slot];
            if (ship.gid == 0)
                continue;
            const int x = static_cast<int>(ship.px - player.px) + GameScreen::playerScreenX;
            const int y = static_cast<int>(ship.py - player.py) + GameScreen::playerScreenY;
            sf::VertexArray lines(sf::Lines);
            sf::VertexArray quads(sf::Quads);
            CGraphicsBatcher unused(nullptr);
            const std::string name = ship.name;
            ship.name.clear();
            show_ship(x, y, static_cast<std::int32_t>(slot), lines, quads, unused);
            ship.name = name;
            drawToCurrentTarget(lines);
            drawToCurrentTarget(quads);
            draw_text(x + 32 - text_width(name) / 2, y - 10, sf::Color::White, false, name);
        }
    });
}

// The reference: the same frame with no ship drawn (the clear and the scene
// brought onto the window).
void BM_EmptyFrame(benchmark::State& state)
{
    runFrames(state, [] {});
}

BENCHMARK(BM_EmptyFrame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMobsBatched)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMobsJoined)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMobsShipByShip)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMobsPerLabel)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
