// The HUD's widgets per frame, each beside its floor, with the draw calls of
// a frame as a counter:
// - one update and two draws of a full locker (8 x 5) and a full cargo grid
//   (5 x 3), beside the same frames and pictures in one CGraphicsBatcher;
// - the galaxy map with every sector filled and 200 planets, beside the same
//   shapes in one vertex array;
// - one Captain's Log entry onto 1 000 and 10 000 lines (with the "captain"
//   window registered and showing the log, as in the game), beside a plain
//   std::string prepend.
// The drawing rows need a display: run the program under xvfb-run -a.

#include "bench/bench_window.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/blink_phase.h"
#include "client/ingamewindows.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_state.h"
#include "client/starnet.h"
#include "client/starnet_items.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/world_objects.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- Window and sheets ------------------------------------------------------------------

// 32-pixel frames for the slots, the window frames and the item pictures;
// 16-pixel frames for the font and the map's planet marks.
struct Sheets {
    SpriteSheet frames;
    SpriteSheet text;
};

// Opens the window and makes the sheets once; null without a display.
Sheets* sheets()
{
    static std::unique_ptr<Sheets> made;
    static bool tried = false;
    if (tried)
        return made.get();
    tried = true;
    if (!benchsupport::openBenchWindow())
        return nullptr;
    made = std::make_unique<Sheets>();
    made->frames.buildPages(testsupport::makeNumberedStrip(32, 40), 32);
    made->text.buildPages(testsupport::makeNumberedStrip(16, glyphWidthCount - 1), 16);
    std::fill(glyphWidths, glyphWidths + glyphWidthCount, 8);
    setBitmapFontSheet(&made->text);
    graphic_text = &made->text;
    graphic_frame_big = &made->frames;
    graphic_frame_small = &made->text;
    return made.get();
}

// Frames into the scene texture with the draw calls of a frame as a
// counter; skipped without a display.
template <typename DrawFrame>
void runFrames(benchmark::State& state, DrawFrame drawFrame)
{
    if (!sheets()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    benchsupport::runSceneFrames(state, "draw_calls", false, drawFrame);
}

// --- Item grids ---------------------------------------------------------------------------

constexpr int lockerX = 19;
constexpr int lockerY = 30;
constexpr int cargoX = 400;
constexpr int cargoY = 30;

// A locker and a cargo grid with an item and a quantity in every slot.
struct Grids {
    explicit Grids(Sheets& s)
        : locker(&s.frames, &s.frames, lockerX, lockerY, 8, 5, CVClient::SLOTS_LOCKER, 3, 0),
          cargo(&s.frames, &s.frames, cargoX, cargoY, 5, 3, CVClient::SLOTS_CARGO, 3, 0)
    {
        item.id = 7;
        item.type = 3;
        item.name = "Ore";
        item.image_num = 21;
        item.image_color = 4;
        fill(locker);
        fill(cargo);
    }
    void fill(CVClient::GuiWidgetItemSlotCollection& grid)
    {
        for (CVClient::GuiWidgetItemSlot* slot : grid.slots) {
            slot->setItem(&item);
            slot->set_qty(slot->slotKey * 5);
        }
    }
    ItemStructure item;
    CVClient::GuiWidgetItemSlotCollection locker;
    CVClient::GuiWidgetItemSlotCollection cargo;
};

// The grids, made once; null without a display.
Grids* grids()
{
    static std::unique_ptr<Grids> made;
    if (!made && sheets())
        made = std::make_unique<Grids>(*sheets());
    return made.get();
}

void BM_SlotGridsUpdateAndTwoDraws(benchmark::State& state)
{
    Grids* g = grids();
    CVClient::GuiMouseState mouse;
    mouse.x = cargoX + 40;
    mouse.y = cargoY + 40;
    runFrames(state, [g, &mouse] {
        g->locker.update(0.016f, &mouse, 0, 0);
        g->cargo.update(0.016f, &mouse, 0, 0);
        for (int pass = 0; pass < 2; ++pass) {
            g->locker.draw(0.016f, 0, 0);
            g->cargo.draw(0.016f, 0, 0);
        }
    });
}

void BM_SlotGridsFloorOneBatcher(benchmark::State& state)
{
    Grids* g = grids();
    runFrames(state, [g] {
        CGraphicsBatcher batcher(&sheets()->frames);
        for (int pass = 0; pass < 2; ++pass)
            for (const auto* grid : {&g->locker, &g->cargo})
                for (const CVClient::GuiWidgetItemSlot* slot : grid->slots) {
                    batcher.addTile(grid->x + slot->x, grid->y + slot->y, slot->baseFrame);
                    batcher.addTile(grid->x + slot->x, grid->y + slot->y, g->item.image_num, sf::Color(85, 170, 255));
                }
        batcher.draw();
    });
}

// --- Galaxy map ---------------------------------------------------------------------------

constexpr int planetCount = 200;

// Every sector filled, 200 planets of every kind, the pointer over a sector.
struct GalaxyScene {
    GalaxyScene()
    {
        for (std::size_t c = 0; c < quadrantCount; ++c)
            for (std::size_t r = 0; r < quadrantCount; ++r)
                quadrant_category[c][r] = static_cast<std::int32_t>((c + r) % 4 + 1);
        list.resize(planetCount);
        for (int i = 0; i < planetCount; ++i) {
            Planet& planet = list[static_cast<std::size_t>(i)];
            planet.id = i + 1;
            planet.kind = i % 10;
            planet.colour = i % 33;
            planet.name = "Planet " + std::to_string(i);
            planet.x = (i * 397) % 8000;
            planet.y = (i * 211) % 8000;
            planet.next = i + 1 < planetCount ? &list[static_cast<std::size_t>(i + 1)] : nullptr;
        }
        planets = list.data();
        GameScreen::screenWidth = 1024;
        GameScreen::playerAreaHeight = 608;
        HudPointer::parkedX = 418;
        HudPointer::parkedY = 270;
        HudPointer::parkedLeftClick = 0;
    }
    ~GalaxyScene()
    {
        planets = nullptr;
        for (auto& column : quadrant_category)
            for (auto& cell : column)
                cell = 0;
        dialogMode = 0;
    }
    std::vector<Planet> list;
};

void BM_GalaxyMap(benchmark::State& state)
{
    GalaxyScene scene;
    runFrames(state, [] {
        dialogMode = 24;
        blinkPhase = 2;
        drawGalaxyMap();
    });
}

// Appends a filled quad of two triangles.
void addQuad(sf::VertexArray& array, float x, float y, float w, float h, sf::Color colour)
{
    const sf::Vector2f corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
    for (const sf::Vector2f& corner : corners)
        array.append(sf::Vertex(corner, colour));
}

void BM_GalaxyMapFloorOneVertexArray(benchmark::State& state)
{
    GalaxyScene scene;
    const int left = 378;
    const int top = 240;
    const int right = 678;
    const int bottom = 408;
    runFrames(state, [&scene] {
        sf::VertexArray shapes(sf::Triangles);
        for (const CVClient::FrameTile& tile : CVClient::windowFrameTiles(3, left, top, 332, 200))
            addQuad(shapes, tile.x, tile.y, 32, 32, sf::Color::White);
        for (int k = 0; k <= 32; ++k) {
            addQuad(shapes, left + 6, top + 18 + 5 * k, right + 19 - left, 1, sf::Color(60, 60, 60, 100));
            addQuad(shapes, left + 6 + 10 * k, top + 18, 1, bottom - top - 9, sf::Color(60, 60, 60, 100));
        }
        for (int c = 0; c < 32; ++c)
            for (int r = 0; r < 32; ++r)
                addQuad(shapes, left + 6 + 10 * c, top + 18 + 5 * r, 10, 5, sf::Color(239, 69, 69, 100));
        for (const Planet& planet : scene.list)
            addQuad(shapes, left + 6 + planet.x / 25.5f, top + 18 + planet.y / 51, 16, 16, sf::Color::White);
        drawToCurrentTarget(shapes);
    });
}

// --- Captain's Log ------------------------------------------------------------------------

std::string logOfLines(int lines)
{
    std::string log;
    for (int i = 0; i < lines; ++i)
        log += "2026-03-05 14:07:09 Docked at the station of sector " + std::to_string(i) + ".\n";
    return log;
}

void BM_CaptainsLogEntry(benchmark::State& state)
{
    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    GuiWidgetRegistry registry(root);
    widgetRegistry = &registry;
    auto* manager = new CVClient::GuiWindowManager(root);
    root->addChild(manager);
    registry.windowManager = manager;
    auto* captain = new CVClient::GuiWindowTextLong(nullptr, 250, 200, &captainsLog, 400, 25, manager, root,
                                                    "Captain's Log");
    registry.add(captain, "captain");
    captainsLogClock = [] { return std::int64_t{17727196290000000}; };

    const std::string base = logOfLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        captainsLog = base;
        captain->setText(captainsLog); // the log as shown before the entry
        state.ResumeTiming();
        add_captain_log("Jumped to the next sector.");
        benchmark::DoNotOptimize(captainsLog.data());
    }
    captainsLogClock = nullptr;
    captainsLog.clear();
    widgetRegistry = nullptr;
}

void BM_PlainPrependFloor(benchmark::State& state)
{
    const std::string base = logOfLines(static_cast<int>(state.range(0)));
    std::string log;
    for (auto _ : state) {
        state.PauseTiming();
        log = base;
        state.ResumeTiming();
        log = std::string("2026-03-05 14:07:09 Jumped to the next sector.\n") + log;
        benchmark::DoNotOptimize(log.data());
    }
}

BENCHMARK(BM_SlotGridsUpdateAndTwoDraws);
BENCHMARK(BM_SlotGridsFloorOneBatcher);
BENCHMARK(BM_GalaxyMap);
BENCHMARK(BM_GalaxyMapFloorOneVertexArray);
BENCHMARK(BM_CaptainsLogEntry)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainPrependFloor)->Arg(1000)->Arg(10000);

} // namespace
