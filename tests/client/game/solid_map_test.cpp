// The solid map of the local window and the field of view computed from it:
// the tile classification, the full and the door-local rebuild, the door
// tile list, and the shadowcasting in open space and inside an area.

#include "client/asset/asset_image_tileset.h"
#include "client/folders/working_directories.h"
#include "client/asset/graphic_slots.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/tileset_table.h"
#include "ship_world.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0 in visibility_map means seen. Cells are stored column by column: (lx, ly) is at lx *
// localMapSize + ly.
bool inSight(std::int32_t lx, std::int32_t ly) { return visibility_map[lx * localMapSize + ly] == 0; }

// The solid and visibility maps are globals, so they are zeroed before a test; the SolidMap member
// is new for each test and works on them.
class SolidMapTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        std::memset(solid_cells, 0, sizeof solid_cells);
        std::memset(visibility_map, 0, sizeof visibility_map);
        fov_refresh_counter = 0;
    }
    void TearDown() override
    {
        // Collision flags sit in a table that outlives the test. The list names the codes the
        // tests here flag; a test that flags another code has to add it.
        for (int tile : {0, 85, 200, 226, 300})
            set_tile_collision_flag(tile, 0);
        ShipWorldFixture::TearDown();
    }

    // Marks solid cells from a picture whose top-left cell is (x0, y0).
    static void solid(std::int32_t x0, std::int32_t y0, std::initializer_list<const char*> rows)
    {
        std::int32_t y = y0;
        for (const char* row : rows) {
            // row is a copy of the list's pointer, so it can be walked to the closing zero.
            // Characters other than # leave the cell as it was.
            for (std::int32_t x = x0; *row != 0; ++row, ++x)
                if (*row == '#')
                    solid_cells[x * localMapSize + y] = 1;
            ++y;
        }
    }

    SolidMap map;
};

// One case for passability: a code, the state around it and the expected answer, 2 for open and 0
// for blocking.
struct PassRow {
    const char* label;
    std::int32_t code;
    bool emptyIsOpen;
    bool colliding;    // the collision flag of the code is set
    std::int32_t door; // -1 no door record at the cell, else its frame
    std::int32_t expected;
};

class SolidMapPassability : public SolidMapTest, public ::testing::WithParamInterface<PassRow> {};

TEST_P(SolidMapPassability, ClassifiesTheCode)
{
    const PassRow& row = GetParam();
    // The map keeps its own list of door codes, so rebuildDoorTiles has to follow the change to
    // the tile ranges.
    doorTiles(7, 1);
    map.rebuildDoorTiles();
    if (row.colliding)
        set_tile_collision_flag(row.code, 1);
    if (row.door >= 0) {
        add_door(20, 30);
        doors->frame = row.door;
    }
    EXPECT_EQ(map.passability(row.code, 20, 30, row.emptyIsOpen), row.expected);
}

// The rows show which rule wins. Code 0 is open when asked, even with its flag set; 48 blocks
// without a flag; 85 and 200 stay open despite one, while 226 follows it. A door code needs a
// record whose frame has moved on: no record or frame 0 blocks, frame 3 is open.
INSTANTIATE_TEST_SUITE_P(
    Rows, SolidMapPassability,
    ::testing::Values(PassRow{"EmptyOpenWhenAsked", 0, true, true, -1, 2},
                      PassRow{"EmptyFollowsTheTablesOtherwise", 0, false, true, -1, 0},
                      PassRow{"EmptyWithoutFlagIsOpen", 0, false, false, -1, 2},
                      PassRow{"Code48AlwaysBlocks", 48, true, false, -1, 0},
                      PassRow{"FloorRangeNeverBlocks", 85, false, true, -1, 2},
                      PassRow{"UpperFloorRangeNeverBlocks", 200, false, true, -1, 2},
                      PassRow{"Code226FollowsTheFlag", 226, false, true, -1, 0},
                      PassRow{"CollidingCodeBlocks", 300, false, true, -1, 0},
                      PassRow{"OtherCodeIsOpen", 301, false, false, -1, 2},
                      PassRow{"DoorWithoutRecordBlocks", 7, false, false, -1, 0},
                      PassRow{"ClosedDoorBlocks", 7, false, false, 0, 0},
                      PassRow{"OpeningDoorIsOpen", 7, false, false, 3, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SolidMapTest, PopulateReadsLayersZeroAndOne)
{
    paint(0, 10, 20, {"#."});
    paint(1, 12, 20, {"#"});
    paint(2, 13, 20, {"#"});
    map.populate();
    // One argument is the index into the map: 10 * localMapSize + 20 is cell (10, 20). With two, y
    // comes first, so (20, 10) is the same cell.
    EXPECT_FALSE(map.isClear(10 * localMapSize + 20));
    EXPECT_FALSE(map.isClear(20, 10)) << "minor coordinate first";
    EXPECT_TRUE(map.isClear(20, 11));
    EXPECT_FALSE(map.isClear(20, 12));
    EXPECT_TRUE(map.isClear(20, 13)) << "layer 2 never blocks";
    // Places outside the window count as blocked: -1 lies before it and 384 is one past its last
    // coordinate.
    EXPECT_FALSE(map.isClear(-1));
    EXPECT_FALSE(map.isClear(0, 384));
}

// Empty cells (code 0 on both layers) are classified as code 0 on layer 0:
// open, blocking everywhere when code 0 collides, and per cell when code 0 is
// a door tile.
struct EmptyCellRow {
    const char* label;
    bool zeroCollides;
    bool zeroIsDoor;
    bool openAtTheDoor;  // (5, 5), which holds an opening door record
    bool openElsewhere;  // (40, 60), an empty cell without a door record
};

class SolidMapEmptyCells : public SolidMapTest, public ::testing::WithParamInterface<EmptyCellRow> {};

TEST_P(SolidMapEmptyCells, FollowTheClassificationOfCodeZero)
{
    const EmptyCellRow& row = GetParam();
    if (row.zeroCollides)
        set_tile_collision_flag(0, 1);
    // Either code 0 itself becomes a door tile, or code 7, which no cell here uses.
    doorTiles(row.zeroIsDoor ? 0 : 7, 1);
    map.rebuildDoorTiles();
    add_door(5, 5);
    doors->frame = 3;
    paint(0, 8, 8, {"#"});
    map.populate();
    EXPECT_EQ(map.isClear(5, 5), row.openAtTheDoor);
    EXPECT_EQ(map.isClear(60, 40), row.openElsewhere);
    EXPECT_FALSE(map.isClear(8, 8)) << "a painted cell is classified as before";
}

// With code 0 as a door, (5, 5) is open through its record at frame 3 and (40, 60) blocks for lack
// of one. In the last row the collision flag wins, so even the opening door blocks.
INSTANTIATE_TEST_SUITE_P(Rows, SolidMapEmptyCells,
                         ::testing::Values(EmptyCellRow{"Open", false, false, true, true},
                                           EmptyCellRow{"BlockingWhenZeroCollides", true, false, false, false},
                                           EmptyCellRow{"PerCellWhenZeroIsADoor", false, true, true, false},
                                           EmptyCellRow{"CollisionBeforeTheDoor", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SolidMapTest, ADoorStopsBlockingOnceUpdatedOpen)
{
    doorTiles(7, 1);
    map.rebuildDoorTiles();
    paint(0, 5, 5, {"7"});
    add_door(5, 5);
    map.populate();
    // A new record blocks until its frame moves on, so the cell starts solid.
    EXPECT_FALSE(map.isClear(5, 5));

    doors->frame = 2;
    map.updateAround(5, 5);
    EXPECT_TRUE(map.isClear(5, 5));
    EXPECT_EQ(fov_refresh_counter, 29);

    // Cells beyond the edge have to be skipped, while the one inside is still handled.
    map.updateAround(0, 0); // three of its four cells lie outside the window
    EXPECT_TRUE(map.isClear(0, 0));
}

TEST_F(SolidMapTest, DoorTilesAreTheSingleDoorsOfEveryRange)
{
    doorTiles(7, 2);
    auto meta = std::make_unique<CVAClient::AssetImageTilesetMeta>("double");
    meta->tiles.resize(4);
    for (auto& tile : meta->tiles)
        tile.doorType = 2;
    graphic_tileset->metas["double"] = std::move(meta);
    add_tile_range("double", 20, 2, 32);
    // 4000 + 2147483647 does not fit a signed 32-bit integer, so the end of this range cannot be
    // taken from a plain sum.
    add_tile_range("doors", 4000, 2147483647, 32); // a count from the server: the walk ends with the tables
    map.rebuildDoorTiles();
    EXPECT_EQ(map.doorTileIds(), (std::vector<std::int32_t>{7, 8}));
    EXPECT_TRUE(map.isDoorTile(8));
    EXPECT_FALSE(map.isDoorTile(9));
    EXPECT_FALSE(map.isDoorTile(-1));
    EXPECT_FALSE(map.isDoorTile(1 << 30));
}

TEST_F(SolidMapTest, OpenSpaceShowsEverything)
{
    solid(99, 99, {"###", "#.#", "###"});
    // With 0 as the last argument the viewer is in open space: the walls around it are ignored and
    // the map sums to 0, meaning no cell is hidden.
    map.computeFov(100, 100, 0);
    EXPECT_EQ(std::accumulate(std::begin(visibility_map), std::end(visibility_map), 0), 0);
}

TEST_F(SolidMapTest, AnEnclosedViewerSeesItsCellAndTheWalls)
{
    solid(99, 99, {"###", "#.#", "###"});
    map.computeFov(100, 100, 1);
    int seen = 0;
    for (std::int32_t lx = 0; lx < localMapSize; ++lx)
        for (std::int32_t ly = 0; ly < localMapSize; ++ly)
            if (inSight(lx, ly)) {
                ++seen;
                EXPECT_TRUE(lx >= 99 && lx <= 101 && ly >= 99 && ly <= 101) << lx << "," << ly;
            }
    // The viewer's cell and the eight walls around it; the walls count as seen.
    EXPECT_EQ(seen, 9);
}

TEST_F(SolidMapTest, ASolidCellHidesWhatLiesBehindIt)
{
    // Seen from (100, 100) this wall is offset by (2, 1), so (104, 102) and (106, 103), at twice
    // and three times that offset, lie behind it.
    solid(102, 101, {"#"});
    solid(100, 97, {"#"});
    map.computeFov(100, 100, 1);
    EXPECT_TRUE(inSight(102, 101)) << "a wall that is seen is shown";
    EXPECT_FALSE(inSight(104, 102));
    EXPECT_FALSE(inSight(106, 103));
    EXPECT_TRUE(inSight(104, 100));
    EXPECT_TRUE(inSight(104, 104));
    EXPECT_TRUE(inSight(100, 97));
    EXPECT_FALSE(inSight(100, 90)) << "straight behind the wall above";
    EXPECT_TRUE(inSight(383, 383)) << "no radius limit";
}

TEST_F(SolidMapTest, AViewerOutsideTheWindowSeesNothingInside)
{
    map.computeFov(-1, 400, 1);
    // A hidden cell is 1, so the sum equals the number of cells: 384 * 384 = 147456.
    EXPECT_EQ(std::accumulate(std::begin(visibility_map), std::end(visibility_map), 0), localMapSize * localMapSize);
}

TEST_F(SolidMapTest, WithoutADisplayNoRenderTextureIsMade)
{
    const char* display = std::getenv("DISPLAY");
    // The value is copied because the pointer from getenv may no longer hold once the environment
    // changes.
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    const std::size_t before = liveRenderTexturesForTesting().size();
    auto headless = std::make_unique<SolidMap>();
    if (display != nullptr)
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(headless->renderTexture, nullptr);
    EXPECT_EQ(liveRenderTexturesForTesting().size(), before);
    headless.reset();
    EXPECT_EQ(liveRenderTexturesForTesting().size(), before);
}

// Sends the dump into a temporary folder. The working directories are shared by the whole process,
// so the old ones are saved and put back.
class SolidMapDumpTest : public SolidMapTest {
protected:
    void SetUp() override
    {
        SolidMapTest::SetUp();
        savedProgram = getProgramWorkingDirectory();
        savedData = getDataWorkingDirectory();
        setWorkingDirectories(folder.path(), folder.path());
    }
    void TearDown() override
    {
        setWorkingDirectories(savedProgram, savedData);
        SolidMapTest::TearDown();
    }

    testsupport::TempFolder folder;
    std::string savedProgram;
    std::string savedData;
};

TEST_F(SolidMapDumpTest, WritesOneLinePerRowWithSolidCellsMarked)
{
    ASSERT_EQ(::mkdir((folder / "Log").c_str(), 0755), 0);
    solid_cells[0 * localMapSize + 0] = 1;
    solid_cells[383 * localMapSize + 1] = 1;
    map.dump();

    std::string expected;
    for (int ly = 0; ly < localMapSize; ++ly) {
        std::string line(localMapSize, '|');
        if (ly == 0)
            line[0] = 'o';
        if (ly == 1)
            line[383] = 'o';
        expected += line + "\r\n";
    }
    const std::string written = testsupport::readBytes(folder / "Log/SolidMap.txt");
    // 384 lines of 384 marks plus the two bytes of the line end.
    EXPECT_EQ(written.size(), 384u * 386u);
    EXPECT_EQ(written, expected);
}

TEST_F(SolidMapDumpTest, IntoAMissingFolderWritesNothing)
{
    solid_cells[0] = 1;
    map.dump();
    EXPECT_TRUE(folder.entries().empty());
}

} // namespace

namespace {

// A FIFO or a link in the dump's place is left as it is: the dump neither
// waits on it nor writes through it.
TEST_F(SolidMapDumpTest, NeverWaitsOnAFifoNorWritesThroughALink)
{
    ASSERT_EQ(::mkdir((folder / "Log").c_str(), 0755), 0);
    testsupport::TempFolder user("solid_map_user");
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "precious");
    const std::string path = folder / "Log/SolidMap.txt";
    // Opening a FIFO for writing normally waits for a reader, and there is none here; a dump that
    // did so would hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    map.dump();
    // symlink fails when the name exists, so the FIFO has to go first.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink(precious.c_str(), path.c_str()), 0);
    map.dump();
    EXPECT_EQ(testsupport::readBytes(precious), "precious");
}

} // namespace
