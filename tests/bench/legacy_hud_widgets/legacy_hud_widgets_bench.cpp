// The HUD's widgets per frame, each beside its floor, with the draw calls of
// a frame as a counter:
// - one update and two draws of a full locker (8 x 5) and a full cargo grid
//   (5 x 3), beside the same frames and pictures in one CGraphicsBatcher;
// - the galaxy map with every sector filled and 200 planets, beside the same
//   shapes in one vertex array;
// - one Captain's Log entry onto 1 000 and 10 000 lines (with the "captain"
//   window registered and showing the log, as in the game), beside a plain
//   std::string prepend;
// - the radar at zoom 4 inside a fully explored local map (16 384 wall dots),
//   with the scan beacon on, 200 locked contacts and 500 ships, beside the
//   same shapes as triangles in one reserved vertex array drawn once;
// - the sector map of a fully explored sector (three layers of 128 x 128
//   tiles, 49 152 quads), beside the same quads in one reserved vertex array
//   drawn once with the same texture and transform.
// The drawing rows count their draw calls as "drawCalls" (the older rows as
// "draw_calls").
// The drawing rows need a display: run the program under xvfb-run -a.

#include "bench/bench_window.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_sector_map.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_state.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/net/msgsin_ships.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world_objects.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// The same with the counter "drawCalls".
template <typename DrawFrame>
void runCountedFrames(benchmark::State& state, DrawFrame drawFrame)
{
    if (!sheets()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    benchsupport::runSceneFrames(state, "drawCalls", false, drawFrame);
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

// --- Radar ---------------------------------------------------------------------------------

constexpr int radarContacts = 200;
constexpr int radarShips = 500;
constexpr int radarX = 296;
constexpr int radarY = 613;
constexpr int radarPlayerX = 300;
constexpr int radarPlayerY = 300;

// Inside a local map whose every cell around the player is explored and a
// wall, the scan beacon on with both pulses, 200 contacts with a lock and
// 500 visible ships in reach; the radar at zoom 4 with the world's lists.
struct RadarScene {
    explicit RadarScene(Sheets& s)
    {
        reset_ship_table_for_testing();
        Ship& player = ships[playerSlot];
        player.gid = 1;
        player.x = radarPlayerX;
        player.y = radarPlayerY;
        player.z = 1;
        player.visibility = 1;
        loaded_quadrant_x = 1;
        loaded_quadrant_y = 1;
        for (int c = 0; c < localMapSize; ++c)
            for (int r = 0; r < localMapSize; ++r) {
                local_tiles[0][c][r] = 20;
                explored_map[static_cast<std::size_t>(c) * localMapSize + static_cast<std::size_t>(r)] = 1;
            }
        for (int i = 0; i < radarShips; ++i) {
            Ship& ship = ships[static_cast<std::size_t>(2 + i)];
            ship.gid = 1000 + i;
            ship.visibility = 1 + i % 4;
            ship.angle = (i * 13) % 256;
            ship.state = i % 3 == 0 ? 0x400 : 0;
            ship.x = radarPlayerX + (i * 37) % 230 - 115;
            ship.y = radarPlayerY + (i * 53) % 230 - 115;
        }
        contacts.resize(radarContacts);
        for (int i = 0; i < radarContacts; ++i) {
            ScanContact& contact = contacts[static_cast<std::size_t>(i)];
            contact.id = 50000 + i;
            contact.kind = i % 3;
            contact.fade = 31;
            contact.ping = 1 + i % 20;
            contact.shown_x = radarPlayerX + (i * 29) % 240 - 120;
            contact.shown_y = radarPlayerY + (i * 41) % 240 - 120;
            contact.next = i + 1 < radarContacts ? &contacts[static_cast<std::size_t>(i + 1)] : nullptr;
        }
        head = contacts.data();
        radar.markerSheet = &s.text;
        radar.layer0 = local_tiles[0];
        radar.layer1 = local_tiles[1];
        radar.explored = explored_map;
        radar.pulse1 = &pulse1;
        radar.pulse2 = &pulse2;
        radar.animationCounter = &phase;
        radar.contacts = &head;
        radar.beacon = true;
        radar.zoom = 4;
    }
    ~RadarScene()
    {
        reset_ship_table_for_testing();
        for (auto& layer : local_tiles)
            for (auto& column : layer)
                std::fill(std::begin(column), std::end(column), 0);
        std::fill(std::begin(explored_map), std::end(explored_map), std::uint8_t{0});
        loaded_quadrant_x = 0;
        loaded_quadrant_y = 0;
    }
    std::vector<ScanContact> contacts;
    ScanContact* head = nullptr;
    int pulse1 = 40;
    int pulse2 = 90;
    int phase = 12;
    CVClient::GuiWindowRadar radar;
};

void BM_RadarLocalMapContactsAndShips(benchmark::State& state)
{
    if (!sheets()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    RadarScene scene(*sheets());
    runCountedFrames(state, [&scene] { scene.radar.draw(0.016f, radarX, radarY); });
}

// Sets six vertices of a filled quad from index at.
void setQuad(sf::VertexArray& array, std::size_t& at, float x, float y, float w, float h, sf::Color colour)
{
    const sf::Vector2f corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
    for (const sf::Vector2f& corner : corners)
        array[at++] = sf::Vertex(corner, colour);
}

// A one-pixel line as a quad.
void setLine(sf::VertexArray& array, std::size_t& at, float x0, float y0, float x1, float y1, sf::Color colour)
{
    setQuad(array, at, std::min(x0, x1), std::min(y0, y1), std::max(std::abs(x1 - x0), 1.0f),
            std::max(std::abs(y1 - y0), 1.0f), colour);
}

void BM_RadarFloorOneVertexArray(benchmark::State& state)
{
    if (!sheets()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    RadarScene scene(*sheets());
    // The radar's shapes: two fills, the grid, 128 x 128 dots, two pulse
    // squares, per contact its marker and four bracket arms, per ship (and
    // the player) its heading triangle.
    const std::size_t dots = 128 * 128;
    const std::size_t count = 6 * (2 + 2 + dots + 2 * 4 + radarContacts * 5) + 3 * (radarShips + 1);
    sf::VertexArray shapes(sf::Triangles, count);
    const float x0 = radarX;
    const float y0 = radarY;
    const float px = x0 + 64.0f;
    const float py = y0 + 64.0f;
    runCountedFrames(state, [&] {
        std::size_t at = 0;
        setQuad(shapes, at, x0, y0, 128, 128, sf::Color(0, 0, 255, 10));
        setQuad(shapes, at, x0, y0, 128, 128, sf::Color(0, 0, 255, 100));
        setLine(shapes, at, x0, y0 + 42, x0 + 127, y0 + 42, sf::Color(170, 85, 255, 128));
        setLine(shapes, at, x0 + 86, y0, x0 + 86, y0 + 127, sf::Color(170, 85, 255, 128));
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                setQuad(shapes, at, px + static_cast<float>(i - 64), py + static_cast<float>(j - 64), 1, 1,
                        sf::Color(200, 0, 40));
        for (const float r : {23.0f, 48.0f}) {
            setLine(shapes, at, px - r, py - r, px + r, py - r, sf::Color(80, 225, 80));
            setLine(shapes, at, px - r, py + r, px + r, py + r, sf::Color(80, 225, 80));
            setLine(shapes, at, px - r, py - r, px - r, py + r, sf::Color(80, 225, 80));
            setLine(shapes, at, px + r, py - r, px + r, py + r, sf::Color(80, 225, 80));
        }
        for (const ScanContact& contact : scene.contacts) {
            const float cx = x0 + static_cast<float>(contact.shown_x - radarPlayerX + 64 * 2) / 2.0f;
            const float cy = y0 + static_cast<float>(contact.shown_y - radarPlayerY + 64 * 2) / 2.0f;
            const float d = static_cast<float>((22 - contact.ping) * 2);
            setQuad(shapes, at, cx - 2, cy - 2, 16, 16, sf::Color(250, 64, 64, 248));
            setLine(shapes, at, cx - d, cy, cx - 5, cy, sf::Color(110, 255, 110, 200));
            setLine(shapes, at, cx + 5, cy, cx + d, cy, sf::Color(110, 255, 110, 200));
            setLine(shapes, at, cx, cy - d, cx, cy - 5, sf::Color(110, 255, 110, 200));
            setLine(shapes, at, cx, cy + 5, cx, cy + d, sf::Color(110, 255, 110, 200));
        }
        for (int i = 0; i <= radarShips; ++i) {
            const Ship& ship = ships[static_cast<std::size_t>(1 + i)];
            const double radians = ship.angle * 1.4 * 3.14159265358979323846 / 180.0;
            const float c = static_cast<float>(std::cos(radians));
            const float s = static_cast<float>(std::sin(radians));
            const float qx = x0 + static_cast<float>(ship.x - radarPlayerX + 128) / 2.0f - 2.0f;
            const float qy = y0 + static_cast<float>(ship.y - radarPlayerY + 128) / 2.0f - 2.0f;
            for (const auto& [cx, cy] : {std::pair{0.0f, -2.0f}, {2.0f, 1.0f}, {-3.0f, 1.0f}})
                shapes[at++] = sf::Vertex({qx + 3.0f + cx * c - cy * s, qy + 2.0f + cx * s + cy * c},
                                          sf::Color(128, 128, 250, 128));
        }
        drawToCurrentTarget(shapes);
    });
}

// --- Sector map ----------------------------------------------------------------------------

constexpr int sectorTileFirst = 100;
constexpr int sectorTileCount = 96;

// One tile set of 96 64-pixel frames; every cell of the sector explored
// with a tile of the set in each of the three layers; the player inside.
struct SectorScene {
    SectorScene()
    {
        tiles.buildPages(testsupport::makeNumberedStrip(64, sectorTileCount), 64);
        reset_tileset_table();
        add_tile_range("tiles", sectorTileFirst, sectorTileCount, 1);
        reset_ship_table_for_testing();
        ships[playerSlot].gid = 1;
        ships[playerSlot].z = 1;
        ships[playerSlot].x = 1000;
        ships[playerSlot].y = 1000;
        for (int c = 128; c <= 255; ++c)
            for (int r = 128; r <= 255; ++r) {
                explored_map[static_cast<std::size_t>(c) * localMapSize + static_cast<std::size_t>(r)] = 1;
                for (int layer = 0; layer < 3; ++layer)
                    local_tiles[layer][c][r] = sectorTileFirst + (c * 7 + r * 3 + layer * 31) % sectorTileCount;
            }
    }
    ~SectorScene()
    {
        reset_tileset_table();
        reset_ship_table_for_testing();
        for (auto& layer : local_tiles)
            for (auto& column : layer)
                std::fill(std::begin(column), std::end(column), 0);
        std::fill(std::begin(explored_map), std::end(explored_map), std::uint8_t{0});
    }
    SpriteSheet tiles;
};

constexpr int sectorMapX = 147;
constexpr int sectorMapY = 19;

void BM_SectorMapFullSector(benchmark::State& state)
{
    if (!sheets()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    SectorScene scene;
    CVClient::GuiWindowMap map({{"tiles", &scene.tiles}});
    runCountedFrames(state, [&map] { map.draw(0.016f, sectorMapX, sectorMapY); });
    state.counters["quads"] = 3 * 128 * 128;
}

void BM_SectorMapFloorOneVertexArray(benchmark::State& state)
{
    if (!sheets()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    SectorScene scene;
    const std::size_t quads = 3 * 128 * 128;
    sf::VertexArray batch(sf::Quads, 4 * quads);
    const float s = static_cast<float>(scene.tiles.frameSize);
    const int perColumn = scene.tiles.framesPerColumn;
    sf::RenderStates states(scene.tiles.pages.front().get());
    states.transform.translate((sectorMapX + 1.0f) / 1.1f, (sectorMapY + 13.0f) / 1.1f).scale(0.0878f, 0.0844f);
    runCountedFrames(state, [&] {
        std::size_t at = 0;
        for (int c = 128; c <= 255; ++c)
            for (int r = 128; r <= 255; ++r)
                for (int layer = 0; layer < 3; ++layer) {
                    const int frame = local_tiles[layer][c][r] - sectorTileFirst + 1;
                    const int column = (frame - 1) / perColumn;
                    const float u = s * static_cast<float>(column);
                    const float v = s * static_cast<float>((column + 1) * perColumn - frame);
                    const float left = static_cast<float>(sectorMapX + 64 * (c - 127));
                    const float top = static_cast<float>(sectorMapY + 64 * (r - 127));
                    batch[at++] = sf::Vertex({left, top}, sf::Color::White, {u, v});
                    batch[at++] = sf::Vertex({left + s, top}, sf::Color::White, {u + s, v});
                    batch[at++] = sf::Vertex({left + s, top + s}, sf::Color::White, {u + s, v + s});
                    batch[at++] = sf::Vertex({left, top + s}, sf::Color::White, {u, v + s});
                }
        drawToCurrentTarget(batch, states);
    });
    state.counters["quads"] = static_cast<double>(quads);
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
BENCHMARK(BM_RadarLocalMapContactsAndShips);
BENCHMARK(BM_RadarFloorOneVertexArray);
BENCHMARK(BM_SectorMapFullSector);
BENCHMARK(BM_SectorMapFloorOneVertexArray);
BENCHMARK(BM_CaptainsLogEntry)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainPrependFloor)->Arg(1000)->Arg(10000);

} // namespace
