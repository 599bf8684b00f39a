// The space background's tile matrix: its size from the window and the
// tiles, its watches, its failures, its parallax and what it draws. Also
// the post-processing watches, which register the same way. No window.

#include "game_test_support.h"

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_watcher.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/post_processing.h"
#include "client/stretch/space_background.h"
#include "support/canvas_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace B = SpaceBackground;
using CVAClient::Settings::video::bspEnabled;
using CVAClient::Settings::video::bspExtraX;
using CVAClient::Settings::video::bspExtraY;

// What the newer interface's helpers drew.
class SpaceBackgroundSink : public CVAClient::GuiDrawSink {
public:
    // The sink stores what the tile debug view draws so a test can read it back. Points and
    // TrueType text are dropped, and of a line only its colour is kept.
    void rect(int x, int y, int width, int height, const sf::Color& colour) override
    {
        frames.push_back({x, y, width, height, colour});
    }
    void lineFloat(float, float, float, float, const sf::Color& colour) override { lineColours.push_back(colour); }
    void point(int, int, const sf::Color&) override {}
    void bitmapText(const std::string& text, int x, int y, const sf::Color&) override
    {
        texts.push_back({text, {x, y}});
    }
    void trueTypeText(const sf::Text&) override {}

    struct Rect {
        int x, y, w, h;
        sf::Color colour;
    };
    std::vector<Rect> frames;
    std::vector<sf::Color> lineColours;
    std::vector<std::pair<std::string, std::pair<int, int>>> texts;
};

// The background lives in namespace globals, the video settings and the graphic_space pointer, so
// the fixture sets all of them before each test and puts them back after it. Otherwise one test's
// matrix or extras would leak into the next.
class SpaceBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedWidth = GameScreen::screenWidth;
        savedHeight = GameScreen::screenHeight;
        // The expected numbers below follow from this window: with 256 pixel tiles, 1024 x 768 is
        // exactly 4 x 3 tiles.
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        bspEnabled.set(true);
        bspExtraX.set(0);
        bspExtraY.set(0);
        reset_ship_table_for_testing();
        B::bspReady = false;
        B::bspDebug = false;
        B::bspMatrix.clear();
        CVAClient::GuiWatcher::clearPendingForTesting();
        savedSpace = graphic_space;
        // The global now points at a member of this fixture, so TearDown has to put the saved
        // pointer back before the member is destroyed.
        graphic_space = &tiles;
    }
    void TearDown() override
    {
        graphic_space = savedSpace;
        GameScreen::screenWidth = savedWidth;
        GameScreen::screenHeight = savedHeight;
        bspEnabled.set(bspEnabled.getDefault());
        bspExtraX.set(bspExtraX.getDefault());
        bspExtraY.set(bspExtraY.getDefault());
        B::bspReady = false;
        B::bspDebug = false;
        B::bspMatrix.clear();
        // A test's hook captures a local counter by reference, so it must not outlive that test.
        SpaceBackgroundHooks::tileDraw = {};
        CVAClient::GuiWatcher::clearPendingForTesting();
        reset_ship_table_for_testing();
    }

    // A collection of count tiles of size x size.
    void giveTiles(int count, int size)
    {
        // The collection holds raw pointers. Clearing the map alone would leak the sheets of an
        // earlier call, and some tests call this more than once.
        for (auto& [key, sheet] : tiles.sheets)
            delete sheet;
        tiles.sheets.clear();
        // Keys start at 0, while the cells of the matrix count tiles from 1.
        for (int key = 0; key < count; ++key)
            tiles.sheets[static_cast<std::uint32_t>(key)] = new SpriteSheet();
        tiles.setWidth(size);
        tiles.setHeight(size);
    }

    // Keeps the order of registration and any repeats, so comparing the whole list checks order
    // and duplicates together.
    static std::vector<std::string> pendingNames(const std::string& group)
    {
        std::vector<std::string> names;
        for (const auto& watch : CVAClient::GuiWatcher::pending())
            if (watch.group == group)
                names.push_back(watch.name);
        return names;
    }

    CVAClient::AssetImageCollection tiles;
    CVAClient::AssetImageCollection* savedSpace = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

// Each axis gets the whole tiles that fit plus one: 1024 / 256 + 1 = 5 columns and 768 / 256 + 1 =
// 4 rows, which makes 1280 x 1024 pixels. The spare tile is the room the parallax shift uses.
TEST_F(SpaceBackgroundTest, TheMatrixCoversTheWindowAndOneTileMore)
{
    giveTiles(6, 256);
    setup_bsp();
    ASSERT_TRUE(B::bspReady);
    EXPECT_FALSE(B::bspDebug);
    EXPECT_EQ(B::bspMatrixSizeX, 5u);
    EXPECT_EQ(B::bspMatrixSizeY, 4u);
    EXPECT_EQ(B::bspMatrixWidth, 1280u);
    EXPECT_EQ(B::bspMatrixHeight, 1024u);
    EXPECT_EQ(B::bspTileCount, 6u);
    ASSERT_EQ(B::bspMatrix.size(), 4u);
    for (const auto& row : B::bspMatrix) {
        ASSERT_EQ(row.size(), 5u);
        for (unsigned int cell : row) {
            // A cell is a tile number from 1 up to and including the tile count, so 0 never
            // appears here.
            EXPECT_GE(cell, 1u);
            EXPECT_LE(cell, 6u);
        }
    }
    EXPECT_EQ(B::bspTileRequest.getEngineKind(), 4);
    EXPECT_EQ(B::bspTileRequest.getMax(), 6u);
}

TEST_F(SpaceBackgroundTest, AxesByTable)
{
    struct Row {
        unsigned int screen, tile, extra, cells, pixels;
    };
    // Cells are screen / tile, rounded down, plus 1 plus the extra. A 767 pixel screen holds only
    // 2 whole tiles, so it gets 3 cells and 768 pixels. An empty screen still gets one cell, and a
    // tile size of 0 gives an empty axis instead of a division by zero.
    const Row rows[] = {{1024, 256, 0, 5, 1280}, {768, 256, 0, 4, 1024}, {767, 256, 0, 3, 768},
                        {1024, 256, 2, 7, 1792}, {0, 256, 0, 1, 256},     {1024, 0, 0, 0, 0}};
    for (const Row& row : rows) {
        const BspAxis axis = bsp_axis(row.screen, row.tile, row.extra);
        EXPECT_EQ(axis.cells, row.cells) << row.screen << " " << row.tile;
        EXPECT_EQ(axis.pixels, row.pixels) << row.screen << " " << row.tile;
    }
    // The shift grows with the player's position. At 0 there is none; at 262144 it is the whole
    // surplus of matrix over window, 1280 - 1024 = 256 pixels.
    EXPECT_EQ(bsp_offset(1280, 1024, 0.0f), 0.0f);
    EXPECT_EQ(bsp_offset(1280, 1024, 262144.0f), 256.0f);
}

TEST_F(SpaceBackgroundTest, ExtrasAreCappedAt64)
{
    giveTiles(1, 256);
    // Without the cap, 5 + 4294967295 would wrap round to 4 in 32 bits and give a matrix smaller
    // than the window. The other axis uses 64 itself, which passes unchanged.
    bspExtraX.set(4294967295u);
    bspExtraY.set(64);
    setup_bsp();
    EXPECT_EQ(B::bspMatrixSizeX, 5u + 64u);
    EXPECT_EQ(B::bspMatrixSizeY, 4u + 64u);
}

TEST_F(SpaceBackgroundTest, TheWatchesComeInTheirOrder)
{
    giveTiles(1, 256);
    setup_bsp();
    // The second setup must not register the watches again: the list below still holds each name
    // once.
    setup_bsp();
    EXPECT_EQ(pendingNames("BSP"),
              (std::vector<std::string>{"bspTileCount", "bspTileWidth", "bspTileHeight", "bspScreenWidth",
                                        "bspScreenHeight", "bspMatrixSizeX", "bspMatrixSizeY", "bspMatrixWidth",
                                        "bspMatrixHeight", "bspReady"}));
    for (const auto& watch : CVAClient::GuiWatcher::pending()) {
        if (watch.group == "BSP") {
            // The type is checked as well as the name: bspReady is the one flag, the others are
            // unsigned numbers.
            EXPECT_EQ(watch.feature->getType(),
                      watch.name == "bspReady" ? CVAClient::Watch::Bool : CVAClient::Watch::UnsignedInt);
        }
    }
}

TEST_F(SpaceBackgroundTest, NoTilesNoMatrix)
{
    gametest::LogRecorder log;
    // No sheets at all: the matrix stays unready and the log says why.
    giveTiles(0, 256);
    setup_bsp();
    EXPECT_FALSE(B::bspReady);
    const auto texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "BSP> No tiles!"), texts.end());

    // Sheets exist but have no size, so no cell count can be worked out from them.
    giveTiles(3, 0);
    setup_bsp();
    EXPECT_FALSE(B::bspReady);

    graphic_space = nullptr;
    setup_bsp();
    EXPECT_FALSE(B::bspReady);
    // Drawing while the matrix is unready must return without touching the null collection.
    show_bsp();

    graphic_space = &tiles;
    giveTiles(3, 256);
    bspEnabled.set(false);
    // Earlier setups in this test may have left watches pending, so the list is emptied first.
    // What it holds afterwards can only come from the disabled setup, which must add none.
    CVAClient::GuiWatcher::clearPendingForTesting();
    setup_bsp();
    EXPECT_FALSE(B::bspReady);
    EXPECT_TRUE(pendingNames("BSP").empty());
}

TEST_F(SpaceBackgroundTest, DrawsTheTilesThatMeetTheViewInSpace)
{
    giveTiles(4, 256);
    unsigned int next = 0;
    // The hook replaces the random choice with 1, 2, 3, 4, 1 and so on, so the layout is the same
    // on every run.
    SpaceBackgroundHooks::tileDraw = [&next] { return next++ % 4 + 1; };
    setup_bsp();
    ASSERT_TRUE(B::bspReady);
    testsupport::CanvasRecorder canvas;
    std::vector<CanvasCall>& calls = canvas.calls;

    // Off the space level nothing may be drawn, even with a ready matrix.
    ships[1].z = 1;
    show_bsp();
    EXPECT_TRUE(calls.empty());

    ships[1].z = 0;
    ships[1].px = 262144.0f; // the full surplus: 256 pixels left
    show_bsp();
    // Columns 1..4 of rows 0..2 meet the 1024 x 768 view: column 0 ends at
    // its left edge, row 3 starts at its bottom.
    ASSERT_EQ(calls.size(), 12u);
    // Column 1 starts at 256 and moves left by 256, so the first tile drawn lands exactly on the
    // corner of the window.
    EXPECT_EQ(calls[0].x, 0);
    EXPECT_EQ(calls[0].y, 0);
    EXPECT_EQ(calls[0].sheet, tiles.sheets.at(1));
    EXPECT_EQ(calls[0].frame, 1);

    calls.clear();
    SpaceBackgroundSink sink;
    CVAClient::GuiDrawSink::install(&sink);
    B::bspDebug = true;
    ships[1].px = 0.0f;
    show_bsp();
    // The sink is a local object, so it is taken out before the assertions: a failing ASSERT
    // returns at once and would leave the global sink dangling.
    CVAClient::GuiDrawSink::install(nullptr);
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts[0].first, "Tile #0 [0x0]");
    EXPECT_EQ(sink.texts[0].second, std::make_pair(32, 32));
    // The label gives the running number, then column x row. Number 1 being at 1x0 shows that the
    // debug view goes along a row before it goes down.
    EXPECT_EQ(sink.texts[1].first, "Tile #1 [1x0]");
    // all_of is true for an empty range, so this makes sure that lines were drawn before their
    // colour is judged.
    EXPECT_FALSE(sink.lineColours.empty());
    EXPECT_TRUE(std::all_of(sink.lineColours.begin(), sink.lineColours.end(),
                            [](const sf::Color& colour) { return colour == sf::Color::Magenta; }));
}

TEST_F(SpaceBackgroundTest, PostProcessingWatchesItsFourteenParameters)
{
    setupPostProcessing(0, 0);
    // Run twice for the same reason as the background: fourteen names, each once, even after a
    // repeated setup.
    setupPostProcessing(0, 0);
    EXPECT_EQ(pendingNames("PPFX"),
              (std::vector<std::string>{"BlurOffset", "FXAADebug", "FXAAEnable", "FXAAReduceMin", "FXAAReduceMul",
                                        "FXAASpanMax", "GammaValue", "GrainStrength", "GrainTime",
                                        "GrayscaleColorize", "PixelateThreshold", "VignetteEnable",
                                        "VignetteExtend", "VignetteIntensity"}));
    for (const auto& watch : CVAClient::GuiWatcher::pending()) {
        if (watch.group != "PPFX")
            continue;
        const bool flag = watch.name == "FXAADebug" || watch.name == "FXAAEnable" || watch.name == "VignetteEnable";
        EXPECT_EQ(watch.feature->getType(), flag ? CVAClient::Watch::Bool : CVAClient::Watch::Float) << watch.name;
    }
    EXPECT_FALSE(applyPostProcessing(0.0f));
}

} // namespace
