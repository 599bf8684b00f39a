// The radar at its closest zoom with everything it can show: a full local
// tile window, 200 contacts with cross-hairs and 500 ships, into the canvas
// recorder (emptied after every frame). Beside it the floor: the same
// 131 072 line vertices appended to a reserved vector. A 60 Hz frame has
// 16.7 ms for everything.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/hud_state.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/net/msgsin_ships.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_radar.h"
#include "client/world/starnet_ships.h"
#include "support/canvas_recorder.h"

#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 16 384 tiles with eight vertices each, which as line ends makes four lines a tile.
constexpr std::size_t tileVertices = 128 * 128 * 8;

// Draws from global state, so the function sets up all it needs, times draw_radar and then puts
// the globals back for whatever runs next in the process.
void BM_DrawRadar(benchmark::State& state)
{
    // Clears ships left by earlier code, which would otherwise add to the 500 placed below.
    reset_ship_table_for_testing();
    // Empty sheets: every symbol is recorded, none is drawn.
    SpriteSheet symbols;
    SpriteSheet blips;
    graphic_text = &symbols;
    graphic_radar = &blips;
    // One hull on the stack is shared by the player and all 500 ships, so the ship table must be
    // reset before this function returns.
    ItemStructure hull;
    Ship& player = ships[playerSlot];
    player.hull_item = &hull;
    player.gid = 7;
    player.x = 1000;
    player.y = 1000;
    Hud::radarZoom = 4;
    loaded_quadrant_x = loaded_quadrant_y = 3;
    for (auto& column : local_tiles[0])
        for (std::int32_t& code : column)
            code = 20;
    // Sized once and not grown afterwards, because the next pointers refer to elements inside the
    // vector.
    std::vector<ScanContact> contacts(200);
    for (std::size_t index = 0; index < contacts.size(); ++index) {
        contacts[index].shown_x = 900 + static_cast<std::int32_t>(index);
        contacts[index].shown_y = 1000;
        contacts[index].ping = 10;
        // The last contact gets null, which ends the list.
        contacts[index].next = index + 1 < contacts.size() ? &contacts[index + 1] : nullptr;
    }
    scan_contacts = contacts.data();
    // Slots 2 to 501 make the 500 ships.
    for (std::size_t slot = 2; slot < 502; ++slot) {
        ships[slot].gid = static_cast<std::int32_t>(slot);
        ships[slot].visibility = 1;
        ships[slot].hull_item = &hull;
        // Ships fill a block around the player: slot 350 stands at 1050, 1000. Positions repeat
        // every 200 slots, so slots 2 and 202 share one.
        ships[slot].x = 900 + static_cast<std::int32_t>(slot % 200);
        ships[slot].y = 950 + static_cast<std::int32_t>(slot % 100);
    }

    // Not passed to draw_radar, so it has to be alive throughout the loop to collect the calls.
    testsupport::CanvasRecorder recorder;
    std::size_t calls = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        draw_radar(100, 100);
        // Summed before the recorder is cleared, so each frame counts once. The counters then
        // divide the sums by the iterations.
        calls += recorder.calls.size();
        for (const CanvasCall& call : recorder.calls)
            vertices += call.vertices.getVertexCount();
        recorder.calls.clear();
    }
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
    state.SetLabel("60 Hz frame: 16.7 ms");

    // The contacts, hull and sheets are locals, so the globals that point to them are cleared
    // before they go out of scope.
    scan_contacts = nullptr;
    reset_ship_table_for_testing();
    graphic_text = nullptr;
    graphic_radar = nullptr;
    for (auto& column : local_tiles[0])
        for (std::int32_t& code : column)
            code = 0;
    loaded_quadrant_x = loaded_quadrant_y = 0;
}
BENCHMARK(BM_DrawRadar)->Unit(benchmark::kMicrosecond);

void BM_RadarVertexFloor(benchmark::State& state)
{
    std::vector<sf::Vertex> vertices;
    // clear keeps the capacity, so this one allocation serves all iterations and the loop measures
    // writing alone.
    vertices.reserve(tileVertices);
    const sf::Color red(200, 0, 40);
    for (auto _ : state) {
        vertices.clear();
        // The low seven bits give the column and the rest the row: index 300 becomes 44, 2.
        for (std::size_t index = 0; index < tileVertices; ++index)
            vertices.emplace_back(sf::Vector2f(static_cast<float>(index & 127), static_cast<float>(index >> 7)), red);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetLabel("60 Hz frame: 16.7 ms");
}
BENCHMARK(BM_RadarVertexFloor)->Unit(benchmark::kMicrosecond);

} // namespace
