// The area map: rebuilding the window around the player's quadrant, tile
// definitions and placements, area records and the block edge shapes.

#include "client/asset/post_effects.h"
#include "client/folders/working_directories.h"
#include "client/world/local_map.h"
#include "client/world/starnet.h"
#include "client/world/textlog.h"
#include "ship_world.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

namespace {

// Each test starts with the player's ship in slot 1 at (300, 300), z 0, and with the outgoing
// packages emptied, so that what sent() returns comes from the test itself. The window is not
// built here: a test calls update_quadrants() when it wants it, which lets
// DoorsFollowTheWindowAcrossRebuilds add a placement before the first build.
class AreaMap : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        Ship& player = place(1, 1, 300, 300);
        player.z = 0;
        take_outgoing_packages_for_testing();
    }

    static void moveTo(std::int32_t x, std::int32_t y, std::int32_t z)
    {
        ships[1].x = x;
        ships[1].y = y;
        ships[1].z = z;
        update_quadrants();
    }

    static bool exploredAll(std::uint8_t value)
    {
        return std::all_of(std::begin(explored_map), std::end(explored_map),
                           [value](std::uint8_t cell) { return cell == value; });
    }

    // A received definition whose codes are all `code`.
    static TileDefinition* definition(std::int32_t id, std::int32_t code)
    {
        // The 36 codes form a block of 6 by 6 cells, so a placement of this definition covers six
        // cells each way.
        std::array<std::int32_t, 36> codes{};
        codes.fill(code);
        receive_tile_definition(id, codes);
        // Packages sent so far are dropped, so that a later check of sent() does not see them.
        take_outgoing_packages_for_testing();
        return find_tile_definition(id);
    }
};

TEST_F(AreaMap, EnteringAQuadrantRebuildsTheWindowOnce)
{
    // Values that differ from the ones expected after the rebuild, so that the reset shows: three
    // go to 0, GrayscaleColorize goes to 1.
    PostProcessing::BlurOffset = 3;
    PostProcessing::GrainStrength = 3;
    PostProcessing::GrayscaleColorize = 3;
    PostProcessing::PixelateThreshold = 3;
    update_quadrants();
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"Now in quadrant [1,1]."}));
    EXPECT_TRUE(exploredAll(1));
    EXPECT_EQ(PostProcessing::BlurOffset, 0.0f);
    EXPECT_EQ(PostProcessing::GrainStrength, 0.0f);
    EXPECT_EQ(PostProcessing::GrayscaleColorize, 1.0f);
    EXPECT_EQ(PostProcessing::PixelateThreshold, 0.0f);
    ASSERT_NE(solid_map, nullptr);

    // The code 5 is a marker for rebuilds: it survives the move to x 310, still in quadrant 1 (256
    // to 511), and is gone after the move to x 520, which lies in quadrant 2.
    set_layer_code(0, 10, 10, 5);
    moveTo(310, 300, 0);
    EXPECT_EQ(gametest::logLines().size(), 1u);
    EXPECT_EQ(layer_code(0, 10, 10), 5);

    moveTo(520, 300, 0);
    EXPECT_EQ(gametest::logLine(), "Now in quadrant [2,1].");
    EXPECT_EQ(layer_code(0, 10, 10), 0);

    clear_text_log();
    // A change of z alone rebuilds without a new quadrant line; explored_map tells it, all 1 on z
    // 0 and all 0 here.
    moveTo(520, 300, 3);
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_TRUE(exploredAll(0));
}

TEST_F(AreaMap, APlacementAtTheWindowsEdgeWritesOnlyInside)
{
    update_quadrants();
    TileDefinition* block = definition(7, 9);
    // A cell is two units wide and the window starts at quadrant 0, so x 762 falls in cell 381. Of
    // the six columns 381 to 386 only 381 to 383 lie inside the window of 384.
    add_tile_placement(762, 300, 0, 7, 0); // tile 125 of quadrant 2
    EXPECT_EQ(block->state, 0);
    for (std::int32_t lx = 378; lx < 384; ++lx)
        EXPECT_EQ(layer_code(0, lx, 150), lx >= 381 ? 9 : 0) << lx;
    EXPECT_EQ(map_changed_countdown, 2);
}

TEST_F(AreaMap, AnUnknownDefinitionIsAskedForAndWrittenOnArrival)
{
    update_quadrants();
    // The first lookup of an unknown id makes a record in state 2 and sends one request. The
    // second lookup returns the same record and sends nothing, and id 0 gives null without a
    // request.
    TileDefinition* asked = find_tile_definition(7);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->state, 2);
    EXPECT_EQ(gametest::ShipWorldFixture::sent(), (std::vector<std::string>{"76 08 00 02 00 07 00 00 00 00"}));
    EXPECT_EQ(find_tile_definition(7), asked);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(find_tile_definition(0), nullptr);

    map_changed_countdown = 0;
    // The placement is kept although its codes are still unknown: the cell stays 0 until the
    // definition arrives, and only then are the codes written.
    add_tile_placement(300, 300, 0, 7, 0);
    EXPECT_EQ(layer_code(0, 150, 150), 0);
    EXPECT_EQ(map_changed_countdown, 2);

    std::array<std::int32_t, 36> codes{};
    // Codes run row by row, index = dy * 6 + dx, so index 7 is dx 1, dy 1. With the placement at
    // cell (150, 150) it ends up in (151, 151).
    codes[1] = 3; // dx 1, dy 0
    codes[6] = 4; // dx 0, dy 1
    codes[7] = 86;
    draws = {3, 1};
    receive_tile_definition(7, codes);
    EXPECT_EQ(layer_code(0, 151, 150), 3);
    EXPECT_EQ(layer_code(0, 150, 151), 4);
    EXPECT_EQ(layer_code(0, 151, 151), 86);
    EXPECT_EQ(asked->state, 0);

    // Receiving the definition again writes its placement again. What code 86 becomes depends on
    // the draws: it stayed 86 with {3, 1} and turns into 94 here.
    draws = {1};
    receive_tile_definition(7, codes);
    EXPECT_EQ(layer_code(0, 151, 151), 94);
}

TEST_F(AreaMap, ASecondPlacementReplacesTheFirst)
{
    update_quadrants();
    definition(7, 9);
    definition(8, 0);
    add_tile_placement(300, 300, 0, 7, 1);
    // Same position and same layer as the placement before, so the list still has one entry, now
    // with definition 8. The 9 written by the first one stays in the cells, since nothing clears
    // them.
    add_tile_placement(300, 300, 0, 8, 1);
    ASSERT_NE(tile_placements, nullptr);
    EXPECT_EQ(tile_placements->next, nullptr);
    EXPECT_EQ(tile_placements->definition->id, 8);
    EXPECT_EQ(layer_code(1, 150, 150), 9); // code 0 writes nothing
}

TEST_F(AreaMap, LayerOnePlacementsOverDoorsAddDoorsOnce)
{
    update_quadrants();
    doorTiles(9, 1);
    // The door comes from the layer 0 code below the placement. Only cell (150, 150) holds the
    // door code, so its neighbour (151, 150) gets no door although the same block covers it.
    set_layer_code(0, 150, 150, 9);
    definition(7, 4);
    add_tile_placement(300, 300, 0, 7, 1);
    EXPECT_TRUE(has_door_at(150, 150));
    EXPECT_FALSE(has_door_at(151, 150));
    // The same spot covered again on another layer must not add a second door to the list.
    add_tile_placement(300, 300, 0, 7, 2);
    std::int32_t count = 0;
    for (const Door* door = doors; door != nullptr; door = door->next)
        ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(AreaMap, DoorsFollowTheWindowAcrossRebuilds)
{
    doorTiles(9, 1);
    definition(7, 9);
    // Added before any window exists, so it is the first update_quadrants() that writes it and
    // creates the door.
    add_tile_placement(300, 300, 0, 7, 0);
    update_quadrants();
    EXPECT_TRUE(has_door_at(150, 150));
    // The window now starts at x 256 instead of 0, so the tile at x 300 moves from cell 150 to
    // (300 - 256) / 2 = 22.
    moveTo(520, 300, 0);
    EXPECT_FALSE(has_door_at(150, 150));
    EXPECT_TRUE(has_door_at(22, 150));
}

TEST_F(AreaMap, PlacementsFarAwayOrElsewhereAreNotWritten)
{
    update_quadrants();
    definition(7, 9);
    map_changed_countdown = 0;
    // Far below the window, far to its right, and on z 2 while the player is on z 0. The countdown
    // staying 0 shows that none of them touched the map.
    for (const auto& [x, y, z] : {std::tuple{300, 65535, 0}, std::tuple{65535, 300, 0}, std::tuple{300, 300, 2}})
        add_tile_placement(x, y, z, 7, 0);
    EXPECT_EQ(map_changed_countdown, 0);
    add_tile_placement(300, 300, 0, 0, 0);
    EXPECT_EQ(map_changed_countdown, 0);
    EXPECT_EQ(layer_code(0, 150, 150), 0);
}

// Area files are looked up in a program folder of the test's own.
class AreaMapFiles : public AreaMap {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the current folders are read before they are replaced,
        // because TearDown has to put them back.
        AreaMap::SetUp();
        programFolder = getProgramWorkingDirectory();
        dataFolder = getDataWorkingDirectory();
        setWorkingDirectories(folder.path(), folder.path());
    }
    void TearDown() override
    {
        setWorkingDirectories(programFolder, dataFolder);
        AreaMap::TearDown();
    }

    testsupport::TempFolder folder;
    std::string programFolder;
    std::string dataFolder;
};

// The parameter is the file name given to the area record of quadrant (2, 1).
class AreaFiles : public AreaMapFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(AreaFiles, ThatDoNotOpenAreReportedAndLeaveTheBlock)
{
    std::ofstream(folder / "present.are") << "x";
    auto* record = new AreaRecord();
    record->quadrant_x = 2;
    record->quadrant_y = 1;
    record->file_name = GetParam();
    area_records = record;
    update_quadrants();
    set_layer_code(0, 300, 150, 5); // the block of quadrant (2, 1)
    // A loaded_z that differs from the player's z makes the next update load again, quadrant line
    // included, without moving the ship.
    loaded_z = -1;
    clear_text_log();
    update_quadrants();
    // The marker is still there after the second load: a block whose area file does not open keeps
    // its codes.
    EXPECT_EQ(layer_code(0, 300, 150), 5);
    std::string printed; // a long name wraps over several lines
    for (const std::string& line : gametest::logLines())
        printed += line;
    EXPECT_EQ(printed, "Now in quadrant [1,1].Failed area load 2,1 : " + GetParam());
}

// A plain name with no file behind it, an empty one, names that point outside the folder or use
// other separators, and one long enough to wrap. All must end in the same report.
INSTANTIATE_TEST_SUITE_P(Names, AreaFiles,
                         ::testing::Values("q21.are", "", "..", "/etc/passwd", "a/b", "C:\\x", "..\\present.are",
                                           std::string(300, 'a')));

TEST_F(AreaMapFiles, AnAreaFileThatOpensIsOnlyTested)
{
    std::ofstream(folder / "q21.are") << "x";
    auto* record = new AreaRecord();
    record->quadrant_x = 2;
    record->quadrant_y = 1;
    record->file_name = "q21.are";
    area_records = record;
    // The only sign that the file opened is the absence of a "Failed area load" line after the
    // quadrant line.
    update_quadrants();
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"Now in quadrant [1,1]."}));
}

TEST_F(AreaMapFiles, TheFirstFileNameAQuadrantGotIsTheOneLoaded)
{
    // The server names the area file of quadrant (2, 1) twice: the load
    // tests the first name, which does not open, and reports it.
    std::ofstream(folder / "second.are") << "x";
    dispatch(24, wire::u16(2) + wire::u16(1) + "first.are");
    dispatch(24, wire::u16(2) + wire::u16(1) + "second.are");
    clear_text_log();
    update_quadrants();
    EXPECT_EQ(gametest::logLines(),
              (std::vector<std::string>{"Now in quadrant [1,1].", "Failed area load 2,1 : first.are"}));
}

TEST_F(AreaMap, APlacementAtTheWorldsEdgeFillsTheWindowsFirstColumn)
{
    update_quadrants();
    definition(7, 9);
    // The window starts at quadrant 0, so x 0 is cell 0, and the far corner of the block lies at
    // (0 + 5, 150 + 5).
    add_tile_placement(0, 300, 0, 7, 0);
    EXPECT_EQ(layer_code(0, 0, 150), 9);
    EXPECT_EQ(layer_code(0, 5, 155), 9);
}

TEST_F(AreaMap, BlockEdgesTakeTheirShapes)
{
    paint(0, 10, 10, {"###", "###", "###"});
    shape_block_edges(0, 0);
    // Indexed [y][x]: each corner and each side of the painted square has its own code, and 59 is
    // the cell with neighbours all round.
    const std::int32_t expected[3][3] = {{51, 58, 52}, {55, 59, 57}, {53, 56, 54}};
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(layer_code(0, 10 + x, 10 + y), expected[y][x]) << x << "," << y;
}

} // namespace
