// The sector map: which tiles of the explored sector become quads, where on
// their sheet each frame lies, one draw per texture page plus the cross, and
// the window closing when the player leaves the local map->

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_sector_map.h"
#include "client/world/local_map.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/tileset_table.h"
#include "hud_fixture.h"

#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using CVClient::GuiWindowMap;

// Two tile sets: "walls" (codes 100..149, 64-pixel frames, 16 per page in
// columns of 4, two pages) and "floors" (codes 225..244, counted backwards,
// one page).
class SectorMap : public legacytest::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        reset_tileset_table();
        add_tile_range("walls", 100, 50, 4);
        add_tile_range("floors", 225, 20, 4);
        for (SpriteSheet* sheet : {&walls, &floors}) {
            sheet->frameSize = 64;
            sheet->framesPerPage = 16;
            sheet->framesPerColumn = 4;
        }
        // A texture needs a display: the pages are distinct addresses the
        // draws only pass on, never textures.
        walls.pages = {page(0), page(1)};
        floors.pages = {page(2)};
        clearMap();
        ships[playerSlot].x = 1000;
        ships[playerSlot].y = 1000;
        ships[playerSlot].z = 1;
        map = std::make_unique<GuiWindowMap>(
            std::unordered_map<std::string, SpriteSheet*>{{"walls", &walls}, {"floors", &floors}});
    }
    void TearDown() override
    {
        clearMap();
        ships[playerSlot] = Ship{};
        reset_tileset_table();
        RegistryTest::TearDown();
    }
    static std::shared_ptr<sf::Texture> page(int index)
    {
        alignas(sf::Texture) static unsigned char places[3][sizeof(sf::Texture)];
        return std::shared_ptr<sf::Texture>(std::shared_ptr<void>(), reinterpret_cast<sf::Texture*>(places[index]));
    }
    static void clearMap()
    {
        std::memset(local_tiles, 0, sizeof local_tiles);
        std::memset(explored_map, 0, sizeof explored_map);
    }
    static void explore(int column, int row, int layer0, int layer1, int layer2)
    {
        explored_map[column * localMapSize + row] = 1;
        local_tiles[0][column][row] = layer0;
        local_tiles[1][column][row] = layer1;
        local_tiles[2][column][row] = layer2;
    }

    SpriteSheet walls;
    SpriteSheet floors;
    std::unique_ptr<GuiWindowMap> map;
};

TEST_F(SectorMap, EachFrameLandsOnItsPageColumnAndRow)
{
    struct Case {
        int code;
        const char* set;
        std::size_t page;
        float u;
        float v;
    };
    const Case cases[] = {
        {100, "walls", 0, 0, 3 * 64},   // frame 1: column 0, row 3
        {103, "walls", 0, 0, 1 * 64},   // frame 4 ends its column: row 0 raised to 1
        {104, "walls", 0, 64, 3 * 64},  // frame 5: column 1
        {116, "walls", 1, 0, 1 * 64},   // frame 17: the second page
        {244, "floors", 0, 0, 3 * 64},  // the set's last code is its frame 1
        {225, "floors", 0, 0, 4 * 64},  // frame 20 beyond a single page: column 0, row 4
    };
    for (const Case& row : cases) {
        map->addTile(10, 20, row.code);
        const sf::VertexArray& quads = (*map->batchesOfForTesting(row.set))[row.page];
        ASSERT_EQ(quads.getVertexCount(), 4u) << row.code;
        EXPECT_EQ(quads[0].position, sf::Vector2f(10, 20)) << row.code;
        EXPECT_EQ(quads[2].position, sf::Vector2f(74, 84)) << row.code;
        EXPECT_EQ(quads[0].texCoords, sf::Vector2f(row.u, row.v)) << row.code;
        EXPECT_EQ(quads[2].texCoords, sf::Vector2f(row.u + 64, row.v + 64)) << row.code;
        EXPECT_EQ(quads[0].color, sf::Color::White) << row.code;
        map->draw(0.0f, 0, 0); // empties every batch
    }
    // Code 0, a code of no set and a frame beyond the sheet's pages add nothing.
    for (int code : {0, 50, 131}) {
        map->addTile(0, 0, code);
        for (const char* set : {"walls", "floors"})
            for (const sf::VertexArray& quads : *map->batchesOfForTesting(set))
                EXPECT_EQ(quads.getVertexCount(), 0u) << code;
    }
}

TEST_F(SectorMap, OnlyExploredTilesOfTheSectorAreDrawnOneCallPerPage)
{
    explore(130, 140, 100, 48, 116);
    local_tiles[0][131][140] = 104; // not explored
    explore(127, 140, 104, 104, 104); // outside the sector
    canvas.calls.clear();
    map->draw(0.0f, 147, 19);

    const std::vector<CanvasCall> batches = calls("vertices");
    // Two pages of walls, one of floors, then the cross.
    ASSERT_EQ(batches.size(), 4u);
    std::size_t quads = 0;
    std::vector<const sf::Texture*> textures;
    for (std::size_t i = 0; i < 3; ++i) {
        textures.push_back(batches[i].texture);
        EXPECT_EQ(batches[i].vertices.getPrimitiveType(), sf::Quads);
        quads += batches[i].vertices.getVertexCount() / 4;
        for (std::size_t v = 0; v < batches[i].vertices.getVertexCount(); v += 4)
            EXPECT_EQ(batches[i].vertices[v].position, sf::Vector2f(147 + 64 * 3, 19 + 64 * 13));
        // Each 64-pixel tile shrinks to about 5.6 x 5.4 pixels at the window's place.
        const sf::Vector2f origin = batches[i].transform.transformPoint(0, 0);
        EXPECT_NEAR(origin.x, 148 / 1.1, 1e-3);
        EXPECT_NEAR(origin.y, 32 / 1.1, 1e-3);
        const sf::Vector2f tile = batches[i].transform.transformPoint(64, 64) - origin;
        EXPECT_NEAR(tile.x, 5.6192, 1e-3);
        EXPECT_NEAR(tile.y, 5.4016, 1e-3);
    }
    EXPECT_EQ(quads, 2u);
    std::sort(textures.begin(), textures.end());
    std::vector<const sf::Texture*> pages = {walls.pages[0].get(), walls.pages[1].get(), floors.pages[0].get()};
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(textures, pages);

    // The batches are emptied after the draw, their storage kept.
    EXPECT_EQ((*map->batchesOfForTesting("walls"))[0].getVertexCount(), 0u);
}

TEST_F(SectorMap, TheCrossMarksThePlayersPlaceInTheSector)
{
    map->draw(0.0f, 147, 19);
    const CanvasCall cross = calls("vertices").back();
    EXPECT_EQ(cross.texture, nullptr);
    EXPECT_EQ(cross.vertices.getPrimitiveType(), sf::Lines);
    ASSERT_EQ(cross.vertices.getVertexCount(), 4u);
    EXPECT_EQ(cross.vertices[0].color, sf::Color(0, 255, 0));
    EXPECT_EQ(cross.vertices[1].position, sf::Vector2f(5, 10));
    // (1000 - 768) x 2.8 = 649.6 right of the window, 3 higher.
    const sf::Vector2f at = cross.transform.transformPoint(0, 0);
    EXPECT_NEAR(at.x, 147 + 649.6, 1e-2);
    EXPECT_NEAR(at.y, 19 + 649.6 - 3, 1e-2);
}

TEST_F(SectorMap, LeavingTheLocalMapClosesTheWindowAfterThatFrame)
{
    auto* window = new CVClient::GuiWindow(nullptr, 730, 730, 3, true, manager, registry->root);
    registry->add(window, "WindowMap");
    manager->open(window->getWindowId());
    explore(130, 140, 100, 48, 48);

    map->draw(0.0f, 0, 0);
    settle();
    EXPECT_TRUE(isOpen(window));

    ships[playerSlot].z = 0;
    canvas.calls.clear();
    map->draw(0.0f, 0, 0);
    // The frame is still drawn: the tile and the cross.
    EXPECT_EQ(calls("vertices").size(), 4u);
    EXPECT_EQ(calls("vertices")[0].vertices.getVertexCount() + calls("vertices")[1].vertices.getVertexCount() +
                  calls("vertices")[2].vertices.getVertexCount(),
              4u);
    EXPECT_FALSE(window->visible);
    settle();
    EXPECT_FALSE(isOpen(window));
}

} // namespace
