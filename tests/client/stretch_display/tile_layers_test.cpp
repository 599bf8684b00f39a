// The frame's tile layers under a display: the tile sets' sheets behind the
// tile renderer, one draw call per page and tile set for each layer.

#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/world_draws.h"
#include "support/star_view.h"
#include "support/graphics/generated_images.h"
#include "game_window_suite.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>

namespace {

// Stages tile worlds around one fixed player cell and checks which quads the layer passes add and
// what reaches the scene texture. The tests write tile numbers into the global local_tiles, then
// call fill_tile_layer, which leaves quads waiting in tileRenderer->arrays, or draw_tile_layer,
// which also submits them. The tile set, the range table, the maps and the player's ship are
// globals, so SetUp installs them before a test creates its renderer and TearDown puts them back.
class TileLayers : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        // Returning from the base SetUp does not end this one, so it has to ask again before
        // touching the globals.
        if (!ready())
            return;
        for (auto* sheet : {&first, &second}) {
            *sheet = std::make_unique<SpriteSheet>();
            (*sheet)->buildPages(testsupport::makeNumberedStrip(32, 8), 32);
        }
        // The tile set asset holds the two sheets; the test keeps owning them.
        tileset.sheets = {{"first", first.get()}, {"second", second.get()}};
        graphic_tileset = &tileset;
        reset_tileset_table();
        // With the range starting at 100, tile 101 is the second frame of "first" and wallTile 102
        // the third; in the same way 203 is the fourth of "second".
        add_tile_range("first", 100, 8, 32);
        add_tile_range("second", 200, 8, 32);
        std::memset(local_tiles, 0, sizeof local_tiles);
        std::memset(solid_cells, 0, sizeof solid_cells);
        ships[playerSlot] = Ship();
        // The player at local cell (150, 150), on a whole cell.
        GameScreen::localX = 300;
        GameScreen::localY = 300;
        // No player cell is -1, so the next fill works out the view anew. Without this, a view
        // kept from an earlier test at the same cell would be used again.
        fov_last_x = -1;
        drawToWindow = false;
        drawCalls = 0;
    }
    void TearDown() override
    {
        // The renderer was built over these sheets, so it goes while they still exist.
        free_tile_renderer();
        tileset.sheets.clear();
        graphic_tileset = nullptr;
        reset_tileset_table();
        std::memset(local_tiles, 0, sizeof local_tiles);
        std::memset(solid_cells, 0, sizeof solid_cells);
        std::memset(visibility_map, 0, sizeof visibility_map);
        ships[playerSlot] = Ship();
        // The flag belongs to the tile number and outlives the test. Left at 1, tile 102 would
        // count as a wall in the layer test, which uses it as a plain tile.
        set_tile_collision_flag(wallTile, 0);
        drawToWindow = true;
    }

    static constexpr int wallTile = 102;

    // The top-left corners of the quads of the "first" tile set waiting to be drawn.
    static std::set<std::pair<float, float>> waitingTiles()
    {
        // A set makes the comparison independent of the order in which a pass adds its tiles.
        std::set<std::pair<float, float>> corners;
        const auto found = tileRenderer->arrays.find("first");
        if (found == tileRenderer->arrays.end())
            return corners;
        const sf::VertexArray& array = *found->second;
        // Each quad is four vertices with the top-left one first. Writing i + 3 < count keeps an
        // empty array out of the loop, where an unsigned count - 3 would wrap around.
        for (std::size_t i = 0; i + 3 < array.getVertexCount(); i += 4)
            corners.emplace(array[i].position.x, array[i].position.y);
        return corners;
    }

    // The screen corner of a local cell's tile: the player's own cell is drawn
    // one tile right of and below the corner of the view's first half.
    static std::pair<float, float> screenOf(int cellX, int cellY)
    {
        // For example, a playerScreenX of 512 gives (16 + 3) / 2 = 9.5 tiles, so cell 150 starts
        // at (-1 + 9.5) * 64 = 544 and cell 152 at 672.
        const float halfX = (2.0f * static_cast<float>(GameScreen::playerScreenX) / 64 + 3) / 2;
        const float halfY = (2.0f * static_cast<float>(GameScreen::playerScreenY) / 64 + 3) / 2;
        // Cutting to whole pixels makes the floats exact, which the lookups in the set of corners
        // depend on.
        return {static_cast<float>(static_cast<int>((static_cast<float>(cellX - 151) + halfX) * 64)),
                static_cast<float>(static_cast<int>((static_cast<float>(cellY - 151) + halfY) * 64))};
    }

    // Floor everywhere around the player, walls at the given cells.
    static void floorWithWalls(std::initializer_list<std::pair<int, int>> walls)
    {
        // Cells 120 to 179 leave about thirty on each side of the player, and the walls written
        // afterwards replace floor.
        for (int x = 120; x < 180; ++x)
            for (int y = 120; y < 180; ++y)
                local_tiles[0][x][y] = 101;
        for (const auto& [x, y] : walls)
            local_tiles[0][x][y] = wallTile;
        // Set even when the list is empty: the middle layer test passes no walls and still needs
        // tile 102 to block sight.
        set_tile_collision_flag(wallTile, 1);
    }

    std::unique_ptr<SpriteSheet> first;
    std::unique_ptr<SpriteSheet> second;
    CVAClient::AssetImageTileset tileset;
};

TEST_F(TileLayers, EachLayerIsOneDrawPerTilesetAndLeavesTheRendererEmpty)
{
    // Has to follow SetUp's tile set, from which the renderer gets one array per sheet.
    create_tile_renderer();
    ASSERT_NE(tileRenderer, nullptr);
    for (int row = 140; row < 160; ++row) {
        for (int column = 140; column < 160; ++column) {
            local_tiles[0][row][column] = 101;
            local_tiles[1][row][column] = 203;
            local_tiles[2][row][column] = (row + column) % 2 == 0 ? 102 : 0;
        }
    }
    sceneTexture->clear(sf::Color::Black);
    draw_tile_layer(0);
    const sf::Image shot = scenePicture();
    // Tile 101 is the second frame of "first", drawn in the player's cell.
    const auto [cellLeft, cellTop] = screenOf(150, 150);
    EXPECT_EQ(testsupport::frameNumberOf(
                  shot.getPixel(static_cast<unsigned>(cellLeft + 16), static_cast<unsigned>(cellTop + 16))),
              2);
    // Layer 3 is the wall pass over the ground tiles, not a fourth array of tiles.
    for (const int layer : {0, 1, 3, 2}) {
        const int before = drawCalls;
        draw_tile_layer(layer);
        // Both tile sets count even when one has no quads: layer 2 holds only tiles of "first",
        // and still two calls are expected.
        EXPECT_EQ(drawCalls - before, 2) << layer;
        for (const auto& [name, array] : tileRenderer->arrays)
            EXPECT_EQ(array->getVertexCount(), 0u) << name << " layer " << layer;
    }
}

TEST_F(TileLayers, TheWallPassDrawsOnlyTheWallsInLineOfSight)
{
    create_tile_renderer();
    floorWithWalls({{152, 150}, {154, 150}, {150, 147}});
    // Filling without drawing keeps the quads in the arrays, where they can be inspected.
    fill_tile_layer(3);
    EXPECT_EQ(waitingTiles(), (std::set<std::pair<float, float>>{screenOf(152, 150), screenOf(150, 147)}))
        << "the wall behind (152, 150) is out of sight";
    // Drawing empties the arrays; otherwise the wall quads would mix with the floor of the next
    // fill.
    tileRenderer->draw();

    fill_tile_layer(0);
    const auto floor = waitingTiles();
    EXPECT_TRUE(floor.count(screenOf(151, 150)));
    EXPECT_FALSE(floor.count(screenOf(152, 150))) << "walls wait for the wall pass";
    tileRenderer->draw();
}

TEST_F(TileLayers, InsideAnAreaCellsOutOfSightAreNotDrawn)
{
    create_tile_renderer();
    floorWithWalls({{152, 149}, {152, 150}, {152, 151}});
    ships[playerSlot].z = 1;
    solid_map = solid_map ? solid_map : new SolidMap();
    // Runs once the walls, their flag and the ship's z are in place, so the fill works from a
    // finished map.
    solid_map->populate();
    fill_tile_layer(0);
    const auto floor = waitingTiles();
    EXPECT_TRUE(floor.count(screenOf(151, 150)));
    EXPECT_TRUE(floor.count(screenOf(145, 145)));
    // The straight line from cell 150 to 155 crosses the wall at 152, while (151, 150) lies in
    // front of it and (145, 145) on the open side.
    EXPECT_FALSE(floor.count(screenOf(155, 150))) << "behind the wall";
    tileRenderer->draw();

    // A second call with the player on the same cell keeps the computed view.
    std::memset(solid_cells, 0, sizeof solid_cells);
    fill_tile_layer(0);
    // Worked out anew, the view would no longer be blocked by the cleared cells and this tile
    // would show.
    EXPECT_FALSE(waitingTiles().count(screenOf(155, 150)));
    tileRenderer->draw();
}

TEST_F(TileLayers, ASightBlockingTileOnlyInTheMiddleLayerIsAddedByNoPass)
{
    create_tile_renderer();
    floorWithWalls({});
    // Nothing on the ground there: whatever shows comes from the middle layer.
    local_tiles[0][152][150] = 0;
    // Two cells from the player with open floor between, so being out of sight is not what keeps
    // it undrawn.
    local_tiles[1][152][150] = wallTile;
    for (const int layer : {0, 1, 2, 3}) {
        fill_tile_layer(layer);
        EXPECT_FALSE(waitingTiles().count(screenOf(152, 150))) << "layer " << layer;
        tileRenderer->draw();
    }
}

TEST_F(TileLayers, TheStarPassDrawsFourBatchesAndShowsItsStar)
{
    // The sheets below are locals, so the old pointers must return before the test ends. The
    // checks in between are EXPECTs, which do not leave the function early.
    const std::array<SpriteSheet*, 4> saved{graphic_trash1, graphic_trash2, graphic_trash3, graphic_trash4};
    const std::array<sf::Color, 4> colours{sf::Color(200, 40, 40), sf::Color(40, 200, 40), sf::Color(40, 40, 200),
                                           sf::Color(200, 200, 40)};
    std::array<SpriteSheet, 4> stars;
    // All eight frames of a sheet share one colour, so a pixel tells the kind of star whatever
    // animation frame is showing.
    for (std::size_t kind = 0; kind < stars.size(); ++kind)
        stars[kind].buildPages(testsupport::makePlainImage(32 * 8, 32, colours[kind]), 32);
    graphic_trash1 = &stars[0];
    graphic_trash2 = &stars[1];
    graphic_trash3 = &stars[2];
    graphic_trash4 = &stars[3];
    testsupport::placeStarView();

    sceneTexture->clear(sf::Color::Black);
    const int before = drawCalls;
    show_surrounding_stars();
    EXPECT_EQ(drawCalls - before, 4);
    // Eight pixels inside the star's corner at (484, 340); index 2 is the colour of
    // graphic_trash3.
    EXPECT_EQ(scenePicture().getPixel(484 + 8, 340 + 8), colours[2]);

    graphic_trash1 = saved[0];
    graphic_trash2 = saved[1];
    graphic_trash3 = saved[2];
    graphic_trash4 = saved[3];
    animation_counter = 1;
    slow_animation_counter = 1;
}

} // namespace
