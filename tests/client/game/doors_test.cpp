// Indoor doors: the opening spread with its sounds, locked doors, the
// request-tick animation with its closing sound, and the solid map refreshed
// as a door opens and closes.

#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/stretch/tileset_table.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using gametest::SoundCall;

class DoorsTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        clear_doors();
        // The tests put a solid map of their own in place: one an earlier
        // test left is freed first.
        delete solid_map;
        solid_map = nullptr;
        loaded_quadrant_x = 3; // origin 512
        loaded_quadrant_y = 2; // origin 256
        std::memset(solid_cells, 0, sizeof solid_cells);
        std::memset(visibility_map, 0, sizeof visibility_map);
        fov_refresh_counter = 0;
    }
    void TearDown() override
    {
        clear_doors();
        ShipWorldFixture::TearDown();
    }

    static SoundCall at(std::int32_t sound, std::int32_t x, std::int32_t y) { return {sound, 512 + 2 * x, 256 + 2 * y}; }
};

TEST_F(DoorsTest, APlusOpensCentreThenRightDownLeftUp)
{
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {11, 10}, {10, 11}, {9, 10}, {10, 9}})
        add_door(x, y);
    open_door(10, 10);
    EXPECT_EQ(sounds, (std::vector<SoundCall>{at(14, 10, 10), at(14, 11, 10), at(14, 10, 11), at(14, 9, 10),
                                              at(14, 10, 9)}));
    EXPECT_EQ(openedDoors, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 10}}));
    sounds.clear();
    open_door(11, 10); // already opening
    EXPECT_TRUE(sounds.empty());
}

TEST_F(DoorsTest, ALockedDoorStopsTheSpread)
{
    add_door(10, 5);
    add_door(11, 5);
    add_door(12, 5);
    find_door(11, 5)->locked = true;
    open_door(10, 5);
    EXPECT_EQ(sounds, (std::vector<SoundCall>{at(14, 10, 5)}));
    EXPECT_EQ(door_state_at(12, 5), 0);
    EXPECT_EQ(find_door(12, 5)->state, 0);
    open_door(11, 5);
    open_door(3, 3); // no door there
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(DoorsTest, TheFirstRecordOfACellAnswers)
{
    add_door(4, 4);
    add_door(4, 4);
    doors->frame = 3; // the newest
    EXPECT_EQ(door_state_at(4, 4), 3);
    add_door(-1, 0);
    add_door(384, 0);
    EXPECT_TRUE(has_door_at(-1, 0));
    update_doors();
    open_door(-1, 0);
    EXPECT_EQ(sounds.size(), 1u);
}

// The order a recursive walk over right, down, left and up gives.
void referenceWalk(std::set<std::pair<int, int>>& opened, std::vector<std::pair<int, int>>& order, int x, int y,
                   int size)
{
    if (x < 0 || y < 0 || x >= size || y >= size || !opened.insert({x, y}).second)
        return;
    order.emplace_back(x, y);
    referenceWalk(opened, order, x + 1, y, size);
    referenceWalk(opened, order, x, y + 1, size);
    referenceWalk(opened, order, x - 1, y, size);
    referenceWalk(opened, order, x, y - 1, size);
}

TEST_F(DoorsTest, ABlockOpensInTheDepthFirstOrder)
{
    constexpr int size = 20;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            add_door(x, y);
    open_door(0, 0);
    std::set<std::pair<int, int>> opened;
    std::vector<std::pair<int, int>> order;
    referenceWalk(opened, order, 0, 0, size);
    ASSERT_EQ(sounds.size(), order.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        EXPECT_EQ(sounds[index], at(14, order[index].first, order[index].second)) << index;
}

TEST_F(DoorsTest, AHugeDoorOpensWithoutOverflowingTheStack)
{
    constexpr int size = 224;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            add_door(x, y);
    open_door(size - 1, size - 1);
    EXPECT_EQ(sounds.size(), static_cast<std::size_t>(size * size));
}

TEST_F(DoorsTest, TheTickOpensHoldsAndClosesAndRefreshesTheSolidMapTwice)
{
    doorTiles(7, 1);
    SolidMap map;
    solid_map = &map;
    map.rebuildDoorTiles();
    paint(0, 20, 20, {"7"});
    add_door(20, 20);
    map.populate();
    ASSERT_FALSE(map.isClear(20, 20));

    open_door(20, 20);
    sounds.clear();
    for (int tick = 1; tick <= 31; ++tick) {
        fov_refresh_counter = 0;
        update_doors();
        const Door& door = *find_door(20, 20);
        const int frame = tick <= 5 ? tick : tick <= 25 ? 5 : std::max(0, 30 - tick);
        EXPECT_EQ(door.frame, frame) << tick;
        EXPECT_EQ(door.state, tick < 25 ? 1 : tick < 31 ? 2 : 0) << tick;
        // The solid map is refreshed on the 2nd and 31st ticks only.
        EXPECT_EQ(fov_refresh_counter, tick == 2 || tick == 31 ? 29 : 0) << tick;
        if (tick == 2) {
            EXPECT_TRUE(map.isClear(20, 20));
        }
        if (tick == 25) {
            EXPECT_EQ(sounds, (std::vector<SoundCall>{at(15, 20, 20)}));
        }
    }
    EXPECT_FALSE(map.isClear(20, 20));
    solid_map = nullptr;

    // Without a solid map the door still animates.
    open_door(20, 20);
    update_doors();
    EXPECT_EQ(door_state_at(20, 20), 1);
}

TEST_F(DoorsTest, AnOpeningDoorBringsTheRoomBehindIntoSight)
{
    // A closed room around (50, 50) with a door at (52, 50) in its east wall;
    // the viewer stands inside, (54, 50) lies beyond the door.
    doorTiles(7, 1);
    SolidMap map;
    solid_map = &map;
    map.rebuildDoorTiles();
    paint(0, 48, 48, {"#####", "#...#", "#...7", "#...#", "#####"});
    add_door(52, 50);
    map.populate();
    map.computeFov(50, 50, 1);
    const auto inSight = [](int x, int y) { return visibility_map[x * localMapSize + y] == 0; };
    EXPECT_FALSE(inSight(54, 50));
    open_door(52, 50);
    update_doors();
    update_doors();
    EXPECT_EQ(fov_refresh_counter, 29);
    map.computeFov(50, 50, 1);
    EXPECT_TRUE(inSight(54, 50));
    for (int tick = 3; tick <= 31; ++tick)
        update_doors();
    map.computeFov(50, 50, 1);
    EXPECT_FALSE(inSight(54, 50));
    solid_map = nullptr;
}

// The server's tile sets and the tile renderer's rebuild (misc 33) come
// through the dispatcher; the solid map is made by the view set-up when the
// player's ship first moves, before or after them. Either way a closed door
// blocks sight and an open one does not.
TEST_F(DoorsTest, DoorsBlockSightWhetherTheRebuildComesBeforeOrAfterTheSolidMap)
{
    using testsupport::wire::u16;
    const auto tileSets = [] {
        dispatch(70, u16(7) + u16(1) + u16(32) + "doors_strip.png" + std::string(1, '\0'));
        dispatch(36, std::string(1, '\x21') + u16(0) + u16(0) + u16(0) + u16(0) + u16(0));
    };
    for (const bool rebuildFirst : {true, false}) {
        SCOPED_TRACE(rebuildFirst ? "misc 33 before the solid map" : "misc 33 after the solid map");
        delete solid_map;
        solid_map = nullptr;
        clear_doors();
        doorTiles(7, 1); // the tile set's per-tile settings: tile 7 is a door
        reset_tileset_table();
        if (rebuildFirst)
            tileSets();
        buildWindowAt(512 + 100, 256 + 100, 1);
        ASSERT_NE(solid_map, nullptr);
        if (!rebuildFirst)
            tileSets();
        EXPECT_TRUE(solid_map->isDoorTile(7));

        paint(0, 48, 48, {"#####", "#...#", "#...7", "#...#", "#####"});
        add_door(52, 50);
        solid_map->populate();
        EXPECT_FALSE(solid_map->isClear(50, 52));
        solid_map->computeFov(50, 50, 1);
        const auto inSight = [](int x, int y) { return visibility_map[x * localMapSize + y] == 0; };
        EXPECT_FALSE(inSight(54, 50));
        open_door(52, 50);
        update_doors();
        update_doors();
        solid_map->computeFov(50, 50, 1);
        EXPECT_TRUE(inSight(54, 50));
        std::memset(local_tiles, 0, sizeof local_tiles);
    }
    delete solid_map;
    solid_map = nullptr;
    reset_tileset_table();
}

TEST_F(DoorsTest, AnEmptyListTicksWithoutHarm)
{
    update_doors();
    open_door(1, 1);
    EXPECT_TRUE(sounds.empty());
}

} // namespace
