// The frame's tile layers under a display: the tile sets' sheets behind the
// tile renderer, one draw call per page and tile set for each layer.

#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/db.h"
#include "client/local_map.h"
#include "client/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class TileLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::holdDisplay())
            return;
        CVAClient::Settings::video::resolutionWidth.set(1024);
        CVAClient::Settings::video::resolutionHeight.set(768);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
    }
    static void TearDownTestSuite()
    {
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
    }
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        for (auto* sheet : {&first, &second}) {
            *sheet = std::make_unique<SpriteSheet>();
            (*sheet)->buildPages(testsupport::makeNumberedStrip(32, 8), 32);
        }
        // The tile set asset holds the two sheets; the test keeps owning them.
        tileset.sheets = {{"first", first.get()}, {"second", second.get()}};
        graphic_tileset = &tileset;
        reset_tileset_table();
        add_tile_range("first", 100, 8, 32);
        add_tile_range("second", 200, 8, 32);
        std::memset(local_tiles, 0, sizeof local_tiles);
        drawToWindow = false;
        drawCalls = 0;
    }
    void TearDown() override
    {
        free_tile_renderer();
        tileset.sheets.clear();
        graphic_tileset = nullptr;
        reset_tileset_table();
        std::memset(local_tiles, 0, sizeof local_tiles);
        drawToWindow = true;
    }

    std::unique_ptr<SpriteSheet> first;
    std::unique_ptr<SpriteSheet> second;
    CVAClient::AssetImageTileset tileset;
    static inline bool opened = false;
};

TEST_F(TileLayers, EachLayerIsOneDrawPerTilesetAndLeavesTheRendererEmpty)
{
    create_tile_renderer();
    ASSERT_NE(tileRenderer, nullptr);
    GameScreen::localX = 300;
    GameScreen::localY = 300;
    for (int row = 290; row < 310; ++row) {
        for (int column = 290; column < 310; ++column) {
            local_tiles[0][row][column] = 101;
            local_tiles[1][row][column] = 203;
            local_tiles[2][row][column] = (row + column) % 2 == 0 ? 102 : 0;
        }
    }
    sceneTexture->clear(sf::Color::Black);
    draw_tile_layer(0);
    sceneTexture->display();
    const sf::Image shot = sceneTexture->getTexture().copyToImage();
    // Tile 101 is the second frame of "first", drawn in the player's cell.
    EXPECT_EQ(testsupport::frameNumberOf(
                  shot.getPixel(static_cast<unsigned>(GameScreen::playerScreenX + 16),
                                static_cast<unsigned>(GameScreen::playerScreenY + 16))),
              2);
    for (const int layer : {0, 1, 3, 2}) {
        const int before = drawCalls;
        draw_tile_layer(layer);
        EXPECT_EQ(drawCalls - before, 2) << layer;
        for (const auto& [name, array] : tileRenderer->arrays)
            EXPECT_EQ(array->getVertexCount(), 0u) << name << " layer " << layer;
    }
}

} // namespace
