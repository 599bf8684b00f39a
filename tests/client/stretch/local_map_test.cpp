/*
 * Exercises the marking of explored cells around the player and the two tile tests that depend on
 * the shared tile tables. The fixture clears the map, the player's ship and the tileset table,
 * then swaps in a fatal error handler that records messages, so a refused position can be examined
 * instead of ending the run. The last step of TearDown clears the map again for later tests.
 */
#include "client/world/local_map.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/game_window.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

class LocalMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(explored_map, 0, sizeof explored_map);
        reset_tileset_table();
        ships[playerSlot] = Ship();
        // The handler captures this, so TearDown has to replace it before the fixture object is
        // gone.
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool) {
            fatal.push_back(message + "|" + source);
        });
    }
    void TearDown() override
    {
        CVAClient::setFatalErrorHandler({});
        ships[playerSlot] = Ship();
        std::memset(explored_map, 0, sizeof explored_map);
    }

    // The sum equals the number of marked cells because a marked cell holds 1.
    static int marked()
    {
        int count = 0;
        for (std::uint8_t cell : explored_map)
            count += cell;
        return count;
    }

    std::vector<std::string> fatal;
};

TEST_F(LocalMap, FillRefusesPositionsOutsideTheArea)
{
    struct Row {
        std::int32_t x, y;
        bool fails;
    };
    // Both axes accept 18 to 785 inclusive, so the rows pair 17 with 18 and 785 with 786.
    const Row rows[] = {{17, 100, true},  {786, 100, true}, {-1, 100, true}, {INT_MAX, 100, true},
                        {100, 17, true},  {100, 786, true}, {18, 18, false}, {785, 785, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        fatal.clear();
        std::memset(explored_map, 0, sizeof explored_map);
        GameScreen::localX = row.x;
        GameScreen::localY = row.y;
        ships[playerSlot].z = 2;
        fill_local_map();
        if (row.fails) {
            EXPECT_EQ(fatal, (std::vector<std::string>{"Failed to fill local maps, out of bounds error!|stretch/stretch_map"}));
            EXPECT_EQ(marked(), 0);
        } else {
            EXPECT_TRUE(fatal.empty());
            EXPECT_GT(marked(), 0);
        }
    }
}

TEST_F(LocalMap, FillMarksTheCellsAroundThePlayerIndoors)
{
    GameScreen::localX = 100;
    GameScreen::localY = 200;
    ships[playerSlot].z = 1;
    fill_local_map();
    // 24 rows (44 to 67) by 24 columns (92 to 115) make 576 cells.
    EXPECT_EQ(marked(), 576);
    for (int row = 0; row < localMapSize; ++row) {
        for (int column = 0; column < localMapSize; ++column) {
            const bool inside = row >= 44 && row <= 67 && column >= 92 && column <= 115;
            ASSERT_EQ(explored_map[row * localMapSize + column], inside ? 1 : 0) << row << "," << column;
        }
    }
}

TEST_F(LocalMap, FillMarksNothingInSpaceOrBelow)
{
    GameScreen::localX = 100;
    GameScreen::localY = 200;
    for (std::int32_t level : {0, -1}) {
        ships[playerSlot].z = level;
        fill_local_map();
        EXPECT_EQ(marked(), 0);
    }
}

// A plain TEST without the recording handler: EXPECT_DEATH runs the call in a child process, so
// the test program itself goes on.
TEST(LocalMapDeathTest, OutOfAreaEndsTheProgram)
{
    CVAClient::setFatalErrorHandler({});
    GameScreen::localX = 17;
    GameScreen::localY = 100;
    EXPECT_DEATH(fill_local_map(), "Failed to fill local maps, out of bounds error!");
    ships[playerSlot] = Ship();
}

TEST_F(LocalMap, WallTiles)
{
    EXPECT_TRUE(is_wall_tile(48));
    EXPECT_TRUE(is_wall_tile(75));
    EXPECT_TRUE(is_wall_tile(112));
    EXPECT_TRUE(is_wall_tile(143));
    EXPECT_FALSE(is_wall_tile(76));
    EXPECT_FALSE(is_wall_tile(-1));
    EXPECT_FALSE(is_wall_tile(INT_MAX));
    // Tile 76 lies just past the built-in range, so the flag alone makes it a wall; the next SetUp
    // resets the table.
    set_tile_collision_flag(76, 1);
    EXPECT_TRUE(is_wall_tile(76));
}

TEST_F(LocalMap, BlockedTilesReadTheFirstAndThirdLayers)
{
    local_tiles[0][5][6] = 60;
    local_tiles[1][5][7] = 60;
    local_tiles[2][5][8] = 120;
    EXPECT_TRUE(is_blocked_tile(5, 6));
    EXPECT_FALSE(is_blocked_tile(5, 7));
    EXPECT_TRUE(is_blocked_tile(5, 8));
    EXPECT_FALSE(is_blocked_tile(-1, 0));
    EXPECT_FALSE(is_blocked_tile(0, 384));
    // The fixture does not clear local_tiles, so the test puts its three cells back itself.
    local_tiles[0][5][6] = 0;
    local_tiles[1][5][7] = 0;
    local_tiles[2][5][8] = 0;
}

} // namespace
