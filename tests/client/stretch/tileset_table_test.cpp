#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/stretch/tileset_table.h"
#include "support/client_log_capture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class TilesetTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_tileset_table();
        graphic_tileset = &tileset;
    }
    void TearDown() override
    {
        reset_tileset_table();
        graphic_tileset = nullptr;
    }

    // The tile set asset holds these settings under their name.
    void setTileset(const CVAClient::AssetImageTilesetMeta& meta)
    {
        tileset.metas[meta.getName()] = std::make_unique<CVAClient::AssetImageTilesetMeta>(meta);
    }

    CVAClient::AssetImageTileset tileset;
};

struct LookupRow {
    int tile;
    const char* range; // "" for none
    std::int64_t position;
};

TEST_F(TilesetTable, LookupsFindTheFirstRangeInListOrder)
{
    add_tile_range("rocks", 100, 50, 32);
    add_tile_range("metal", 200, 50, 32);
    add_tile_range("shadow", 120, 10, 32); // overlaps "rocks": never answers
    add_tile_range("empty", 300, 0, 32);
    add_tile_range("negative", 400, -3, 32);
    add_tile_range("top", INT_MAX - 1, 5, 32);

    const LookupRow rows[] = {
        {100, "rocks", 1},  {149, "rocks", 50}, {120, "rocks", 21}, {150, "", 0}, {99, "", 0},
        {230, "metal", 20}, {220, "metal", 21}, {249, "metal", 1},  {250, "", 0}, {300, "", 0},
        {400, "", 0},       {-1, "", 0},        {0, "", 0},         {4096, "", 0}, {INT_MAX, "top", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tile);
        const TileRange range = find_tile_range(row.tile);
        EXPECT_EQ(range.name, row.range);
        if (!range.name.empty() && row.tile != INT_MAX) {
            EXPECT_EQ(tile_position(range, row.tile), row.position);
        }
        EXPECT_FALSE(is_door_tile(row.tile));
        EXPECT_FALSE(is_animated_tile(row.tile));
    }
    EXPECT_EQ(tile_ranges().size(), 6u);
}

TEST_F(TilesetTable, DoorTilesComeFromTheMetaRecordAtTheirPosition)
{
    CVAClient::AssetImageTilesetMeta meta("rocks");
    meta.tiles.resize(30);
    meta.tiles[21].doorType = 1;
    meta.tiles[22].doorType = 3;
    setTileset(meta);
    add_tile_range("rocks", 100, 50, 32);
    add_tile_range("nobody", 500, 10, 32); // a name no asset knows

    EXPECT_TRUE(is_door_tile(120));
    EXPECT_EQ(tile_door_type(121), 3);
    EXPECT_FALSE(is_door_tile(119));
    EXPECT_FALSE(is_door_tile(140)); // past the record list: the default record
    EXPECT_FALSE(is_door_tile(505));
    EXPECT_FALSE(is_door_tile(600));
}

TEST_F(TilesetTable, ShortRangePastTile224ReadsTheDefaultRecord)
{
    CVAClient::AssetImageTilesetMeta meta("high");
    meta.tiles.assign(4, {});
    meta.tiles[0].doorType = 1; // would be read by a position of 0
    setTileset(meta);
    add_tile_range("high", 220, 10, 32);
    // Tile 229 sits at 10 - 9 = 1, tile 230 is past the range; a count that
    // runs out before the tile gives a position below 1.
    EXPECT_EQ(tile_position(find_tile_range(229), 229), 1);
    EXPECT_EQ(tile_position(TileRange{"high", 220, 3, 32}, 229), -6);
    add_tile_range("short", 226, 1, 32);
    EXPECT_FALSE(is_door_tile(226)); // position 1 - 0 = 1, record 1 has no door
}

TEST_F(TilesetTable, AnimationsStepThroughTheirFrames)
{
    add_tile_animation(77, 4);
    add_tile_animation(78, 0);
    add_tile_animation(79, -3);
    EXPECT_TRUE(is_animated_tile(77));
    EXPECT_FALSE(is_animated_tile(76));
    EXPECT_EQ(tile_animation_frame(77), 0);
    const int expected[] = {1, 2, 3, 0};
    for (int frame : expected) {
        advance_tile_animations();
        EXPECT_EQ(tile_animation_frame(77), frame);
        EXPECT_EQ(tile_animation_frame(78), 0);
        EXPECT_EQ(tile_animation_frame(79), 0);
    }
}

TEST_F(TilesetTable, FlagsOutsideTheTableAreNeverSet)
{
    set_tile_collision_flag(5, 1);
    set_tile_second_flag_for_testing(4095, 2);
    set_tile_collision_flag(6, 200); // not a positive byte
    for (int tile : {-1, 4096, INT_MAX}) {
        set_tile_collision_flag(tile, 1);
        set_tile_second_flag_for_testing(tile, 1);
        EXPECT_FALSE(tile_collision_flag(tile));
        EXPECT_FALSE(tile_second_flag_for_testing(tile));
    }
    EXPECT_TRUE(tile_collision_flag(5));
    EXPECT_TRUE(tile_second_flag_for_testing(4095));
    EXPECT_FALSE(tile_collision_flag(6));
}

TEST_F(TilesetTable, AHeldRangeIsNotAppendedAgainAndTheTableHasACap)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::messageLogger);
    EXPECT_TRUE(add_tile_range("rocks", 100, 50, 32));
    EXPECT_TRUE(add_tile_range("metal", 200, 50, 32));
    // The same range again, as often as a server likes: one range.
    for (int i = 0; i < 10000; ++i)
        EXPECT_TRUE(add_tile_range("rocks", 100, 50, 32));
    ASSERT_EQ(tile_ranges().size(), 2u);
    // Another count or width for the name and first tile is appended: the
    // first range still answers for its own tiles.
    EXPECT_TRUE(add_tile_range("rocks", 100, 10, 16));
    ASSERT_EQ(tile_ranges().size(), 3u);
    EXPECT_EQ(find_tile_range(105).count, 50);
    EXPECT_EQ(find_tile_range(105).width, 32);
    // One tile set may serve two ranges.
    EXPECT_TRUE(add_tile_range("rocks", 300, 10, 16));
    EXPECT_EQ(find_tile_range(305).name, "rocks");
    EXPECT_EQ(find_tile_range(105).name, "rocks");

    // Fresh ranges fill the table up to its cap; further ones are refused
    // with one warning, while held ones are still taken as held.
    for (std::size_t i = 0; i < 2 * maxTileRanges; ++i)
        add_tile_range("set" + std::to_string(i), 1000, 1, 32);
    EXPECT_EQ(tile_ranges().size(), maxTileRanges);
    EXPECT_FALSE(add_tile_range("one more", 5, 1, 32));
    EXPECT_FALSE(add_tile_range("metal", 200, 5, 32));
    EXPECT_TRUE(add_tile_range("metal", 200, 50, 32));
    EXPECT_EQ(find_tile_range(202).name, "metal");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().at(0).text, "Tile set table full (1024 tile sets), tile set 'set1020' refused!");

    reset_tileset_table();
    EXPECT_TRUE(add_tile_range("rocks", 100, 50, 32));
    EXPECT_EQ(tile_ranges().size(), 1u);
}

TEST_F(TilesetTable, ResetEmptiesEverything)
{
    add_tile_range("rocks", 100, 50, 32);
    add_tile_animation(120, 4);
    set_tile_collision_flag(120, 1);
    set_tile_second_flag_for_testing(120, 1);
    reset_tileset_table();
    EXPECT_TRUE(tile_ranges().empty());
    EXPECT_TRUE(find_tile_range(120).name.empty());
    EXPECT_FALSE(is_animated_tile(120));
    for (int tile = 0; tile < tileFlagCount; ++tile) {
        ASSERT_FALSE(tile_collision_flag(tile));
        ASSERT_FALSE(tile_second_flag_for_testing(tile));
    }
}

} // namespace
