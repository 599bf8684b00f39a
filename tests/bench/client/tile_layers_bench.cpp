// The four tile layer passes of one frame of a 1024 x 768 view: through the
// tile renderer (one draw call per tile set page and pass), against the same
// tiles drawn one sheet draw each. Counters: draw calls and tiles per frame.
// Beside them the star tiles of open space: a screen full of them through
// the star pass's four batches, against the same tiles drawn one sprite each.
// They need a display: run the program under xvfb-run -a; without one the
// rows skip with a message.

#include "bench/bench_window.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/game_core.h"
#include "client/world/local_map.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/world_draws.h"
#include "support/canvas_recorder.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr int passes[] = {0, 1, 3, 2};
constexpr int wallTile = 107;

// One tile as a single sheet draw.
struct SpriteDraw {
    SpriteSheet* sheet;
    int x, y, frame;
};

struct TileWorld {
    CVAClient::AssetImageTileset tileset; // owns the two sheets
    std::vector<SpriteDraw> sprites; // every tile the four passes add, in their order
    bool ready = false;
};

// The tiles waiting in the renderer as single draws: each quad's page and
// texture corner name its frame.
void collectWaitingTiles(TileWorld& world)
{
    for (auto& [name, sheet] : tileRenderer->tilesets) {
        std::map<std::tuple<int, int, int>, int> frames;
        for (int frame = 1; frame <= sheet->frameCount; ++frame) {
            const FrameLocation at = sheet->locate(frame);
            frames[{at.page, at.rect.left, at.rect.top}] = frame;
        }
        int page = 0;
        const auto range = tileRenderer->arrays.equal_range(name);
        for (auto entry = range.first; entry != range.second; ++entry, ++page) {
            const sf::VertexArray& quads = *entry->second;
            for (std::size_t i = 0; i + 3 < quads.getVertexCount(); i += 4) {
                const sf::Vertex& corner = quads[i];
                const auto found = frames.find({page, static_cast<int>(corner.texCoords.x),
                                                static_cast<int>(corner.texCoords.y)});
                if (found != frames.end())
                    world.sprites.push_back({sheet, static_cast<int>(corner.position.x),
                                             static_cast<int>(corner.position.y), found->second});
            }
        }
    }
}

// The window, two one-page tile sets and a local map around the player at
// local cell (150, 150): ground everywhere, middle tiles on every other
// cell, a wall on every seventh; made once.
TileWorld* tileWorld()
{
    static TileWorld world;
    if (world.ready)
        return &world;
    if (!benchsupport::openBenchWindow())
        return nullptr;
    for (const char* name : {"ground", "middle"}) {
        auto* sheet = new SpriteSheet();
        sheet->buildPages(testsupport::makeNumberedStrip(64, 8), 64);
        world.tileset.sheets[name] = sheet;
    }
    graphic_tileset = &world.tileset;
    reset_tileset_table();
    add_tile_range("ground", 100, 8, 64);
    add_tile_range("middle", 200, 8, 64);
    set_tile_collision_flag(wallTile, 1);
    for (int x = 0; x < localMapSize; ++x)
        for (int y = 0; y < localMapSize; ++y) {
            local_tiles[0][x][y] = (x * 3 + y) % 7 == 0 ? wallTile : 100 + (x + y) % 6;
            local_tiles[1][x][y] = (x + y) % 2 == 0 ? 200 + x % 8 : 0;
        }
    ships[playerSlot] = Ship();
    GameScreen::localX = 300;
    GameScreen::localY = 300;
    create_tile_renderer();
    if (tileRenderer == nullptr)
        return nullptr;
    for (int pass : passes) {
        fill_tile_layer(pass);
        collectWaitingTiles(world);
        tileRenderer->draw();
    }
    world.ready = true;
    return &world;
}

template <typename DrawTiles>
void runFrames(benchmark::State& state, DrawTiles drawTiles)
{
    TileWorld* world = tileWorld();
    if (world == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        sceneTexture->clear();
        drawTiles(*world);
        benchsupport::presentScene();
        calls += drawCalls;
    }
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = static_cast<double>(world->sprites.size());
}

void BM_TileLayersRenderer(benchmark::State& state)
{
    runFrames(state, [](TileWorld&) {
        for (int pass : passes)
            draw_tile_layer(pass);
    });
}

void BM_TileLayersPerSprite(benchmark::State& state)
{
    runFrames(state, [](TileWorld& world) {
        for (const SpriteDraw& sprite : world.sprites)
            sprite.sheet->draw(sprite.x, sprite.y, sprite.frame);
    });
}

BENCHMARK(BM_TileLayersRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TileLayersPerSprite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four star sheets and a 1024 x 768 view in open space with a star kind in
// every cell; made once. The star tiles of one frame, recorded once.
struct StarWorld {
    std::array<SpriteSheet, 4> sheets;
    std::vector<SpriteDraw> sprites;
    bool ready = false;
};

StarWorld* starWorld()
{
    static StarWorld world;
    if (world.ready)
        return &world;
    if (!benchsupport::openBenchWindow())
        return nullptr;
    SpriteSheet** slots[] = {&graphic_trash1, &graphic_trash2, &graphic_trash3, &graphic_trash4};
    for (std::size_t kind = 0; kind < world.sheets.size(); ++kind) {
        world.sheets[kind].buildPages(testsupport::makeNumberedStrip(32, 8), 32);
        *slots[kind] = &world.sheets[kind];
    }
    world.ready = true;
    return &world;
}

// Layer 0 full of star kinds while the star rows run; the tile rows' map is
// put back afterwards.
void placeStarView(StarWorld& world)
{
    for (int x = 0; x < localMapSize; ++x)
        for (int y = 0; y < localMapSize; ++y)
            local_tiles[0][x][y] = 100 + (x + y) % 4;
    Ship& player = ships[playerSlot];
    player = Ship();
    player.x = 1001;
    player.y = 1001;
    player.px = 1001.0f * 32;
    player.py = 1001.0f * 32;
    playerTileX = player.x;
    playerTileY = player.y;
    GameScreen::screenWidth = 1024;
    GameScreen::screenHeight = 768;
    update_view_window();
    animation_counter = 1;
    slow_animation_counter = 1;
    if (world.sprites.empty()) {
        testsupport::CanvasRecorder recorder;
        drawToWindow = false;
        show_surrounding_stars();
        for (const CanvasCall& call : recorder.calls)
            world.sprites.push_back({const_cast<SpriteSheet*>(call.sheet), call.x, call.y, call.frame});
    }
}

template <typename DrawStars>
void runStarFrames(benchmark::State& state, DrawStars drawStars)
{
    StarWorld* world = starWorld();
    if (world == nullptr) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    static std::int32_t savedGround[localMapSize][localMapSize];
    std::memcpy(savedGround, local_tiles[0], sizeof savedGround);
    placeStarView(*world);
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        sceneTexture->clear();
        drawStars(*world);
        benchsupport::presentScene();
        calls += drawCalls;
    }
    std::memcpy(local_tiles[0], savedGround, sizeof savedGround);
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = static_cast<double>(world->sprites.size());
}

void BM_SurroundingStars(benchmark::State& state)
{
    runStarFrames(state, [](StarWorld&) { show_surrounding_stars(); });
}

void BM_SurroundingStarsPerSprite(benchmark::State& state)
{
    runStarFrames(state, [](StarWorld& world) {
        for (const SpriteDraw& sprite : world.sprites)
            sprite.sheet->draw(sprite.x, sprite.y, sprite.frame);
    });
}

BENCHMARK(BM_SurroundingStars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurroundingStarsPerSprite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
