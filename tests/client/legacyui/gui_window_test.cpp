// The older interface's window: its frame tiles, construction and ids,
// centring, INI keys, title-strip dragging and auto-sizing.

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/runtime/log.h"
#include "support/client_log_capture.h"
#include "trellum/ini.h"
#include "widget_probes.h"
#include "window_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using CVClient::FrameTile;
using CVClient::GuiMouseState;
using CVClient::GuiWindow;
using CVClient::GuiWindowManager;
using CVClient::windowFrameTiles;

// --- Frame tiles -----------------------------------------------------------------------------------

struct FrameCase {
    // Styles 1 to 3 have a frame; 0, 4 and values outside that range give an empty list.
    int style;
    int w;
    int h;
    // The whole count, with the fill and the four corners included.
    std::size_t tiles;
    // Tiles of frame 12 (the style-1 fill).
    std::size_t fill;
};

class LegacyWindowFrameTiles : public ::testing::TestWithParam<FrameCase> {};

TEST_P(LegacyWindowFrameTiles, CountPerStyleAndSize)
{
    // The window sits at the origin and no area is passed, so no tile is left out.
    const FrameCase& row = GetParam();
    const std::vector<FrameTile> tiles = windowFrameTiles(row.style, 0, 0, row.w, row.h);
    EXPECT_EQ(tiles.size(), row.tiles);
    EXPECT_EQ(static_cast<std::size_t>(
                  std::count_if(tiles.begin(), tiles.end(), [](const FrameTile& t) { return t.frame == 12; })),
              row.fill);
}

// At 64 by 64 the 11 tiles are 1 fill, 4 corners and 6 along the sides and edges. At 256 by 192
// the fill is 7 by 5 tiles, or 35, which with the corners leaves 26 for the border. Styles 2 and 3
// do not use frame 12 at all.
INSTANTIATE_TEST_SUITE_P(Styles, LegacyWindowFrameTiles,
                         ::testing::Values(FrameCase{1, 64, 64, 11, 1}, FrameCase{1, 256, 192, 65, 35},
                                           FrameCase{2, 256, 192, 78, 0}, FrameCase{3, 256, 192, 76, 0},
                                           FrameCase{0, 256, 192, 0, 0}, FrameCase{4, 256, 192, 0, 0},
                                           FrameCase{-1, 256, 192, 0, 0}, FrameCase{7, 256, 192, 0, 0}));

// Tiles are 32 pixels wide, so the right and bottom corners sit at 64 - 32 = 32. The corners come
// last in the list because edge tiles can land on the same spots.
TEST(LegacyWindowFrame, SmallWindowEndsWithItsFourCorners)
{
    const std::vector<FrameTile> tiles = windowFrameTiles(1, 0, 0, 64, 64);
    ASSERT_EQ(tiles.size(), 11u);
    const std::vector<FrameTile> corners(tiles.end() - 4, tiles.end());
    EXPECT_EQ(corners, (std::vector<FrameTile>{{0, 0, 4}, {32, 0, 5}, {0, 32, 6}, {32, 32, 7}}));
}

TEST(LegacyWindowFrame, OrderAndPositionsOfStyleTwo)
{
    // 128 x 160 at (10, 20): L 10, T 20, R 106, B 148.
    const std::vector<FrameTile> expected{
        // sides from T + 32
        {10, 52, 10}, {106, 52, 11}, {10, 84, 10}, {106, 84, 11}, {10, 116, 10}, {106, 116, 11},
        {10, 148, 10}, {106, 148, 11},
        // top and bottom, then the corners
        {42, 20, 8}, {42, 148, 9}, {74, 20, 8}, {74, 148, 9}, {106, 20, 8}, {106, 148, 9},
        {10, 20, 4}, {106, 20, 5}, {10, 148, 6}, {106, 148, 7},
        // panel fill: rows 68 to 98, columns 42 to 102
        {42, 68, 25}, {74, 68, 25},
        // panel sides: rows 58 below 94
        {14, 58, 23}, {102, 58, 24}, {14, 90, 23}, {102, 90, 24},
        // panel top and bottom at 36 and 94, columns 42 to 100, and corners
        {42, 36, 21}, {42, 94, 22}, {74, 36, 21}, {74, 94, 22},
        {14, 36, 17}, {102, 36, 18}, {14, 94, 19}, {102, 94, 20},
        // the bottom bar at 126 and 128, and its corners
        {42, 126, 21}, {42, 128, 22}, {74, 126, 21}, {74, 128, 22},
        {14, 126, 17}, {102, 126, 18}, {14, 128, 19}, {102, 128, 20},
    };
    // R is 10 + 128 - 32 = 106 and B is 20 + 160 - 32 = 148. The side and edge runs go up to and
    // including these, so a side tile shares 10, 148 with the corner that follows it. Comparing
    // whole lists also fixes the order, which decides what ends up on top.
    EXPECT_EQ(windowFrameTiles(2, 10, 20, 128, 160), expected);
}

TEST(LegacyWindowFrame, AreaKeepsExactlyTheTilesThatTouchIt)
{
    for (int style : {1, 2, 3}) {
        SCOPED_TRACE(style);
        // The window runs from -517 to 1533 and from -301 to 1199, past the screen on all four
        // sides. The uneven origin keeps the tiles from lining up with the screen edges.
        const std::vector<FrameTile> all = windowFrameTiles(style, -517, -301, 2050, 1500);
        std::vector<FrameTile> touching;
        std::copy_if(all.begin(), all.end(), std::back_inserter(touching), [](const FrameTile& t) {
            // A 32-pixel tile at -32 ends just before pixel 0 and one at 1024 starts just past the
            // last column, so both limits are strict.
            return t.x > -32 && t.x < 1024 && t.y > -32 && t.y < 768;
        });
        // Besides the selection, the order has to match that of the full list.
        EXPECT_EQ(windowFrameTiles(style, -517, -301, 2050, 1500, 1024, 768), touching);
    }
}

TEST(LegacyWindowFrame, HugeAndDegenerateSizesStayBounded)
{
    // A 100000-pixel square would be about ten million tiles.
    EXPECT_LT(windowFrameTiles(1, 0, 0, 100000, 100000, 1024, 768).size(), 1000u);
    // This window ends at 1000, so only its far end is on the screen. A full screen holds 32 by
    // 24, or 768, tiles, so 1000 leaves some room for the border and for partly visible rows.
    EXPECT_LT(windowFrameTiles(2, -99000, -99000, 100000, 100000, 1024, 768).size(), 1000u);
    // Each size is smaller than one tile, and one is negative. The loops for fill and sides must
    // not run, while the corners are added without a size check.
    for (int size : {0, 31, -50}) {
        SCOPED_TRACE(size);
        // No fill, sides or edges: only the four corners.
        EXPECT_EQ(windowFrameTiles(1, 0, 0, size, size).size(), 4u);
    }
}

// --- Construction --------------------------------------------------------------------------------

class LegacyWindow : public probes::WidgetFixture {
protected:
    void SetUp() override
    {
        probes::WidgetFixture::SetUp();
        // Drag tests need the global flag free, or the first press would be refused.
        CVClient::windowDragFree = true;
    }
    void TearDown() override
    {
        // Some tests end with a drag still going, so the flag is freed again for whatever runs
        // next in this process.
        CVClient::windowDragFree = true;
        probes::WidgetFixture::TearDown();
    }
};

TEST_F(LegacyWindow, FormsTakeIdsPositionsAndStyles)
{
    GuiWindowManager manager(nullptr);
    // Odd sizes make the rounding visible when the position is halved.
    root->w = 1023;
    root->h = 767;
    // The four forms are: rectangle with style, centred with style, rectangle without style, and
    // size only. The manager deletes the windows when it goes out of scope.
    GuiWindow* placed = new GuiWindow(nullptr, 5, 6, 70, 80, 3, true, &manager, root);
    GuiWindow* centred = new GuiWindow(nullptr, 400, 300, 2, false, &manager, root);
    GuiWindow* plain = new GuiWindow(nullptr, 7, 8, 90, 100, false, &manager, root);
    GuiWindow* small = new GuiWindow(nullptr, 400, 300, true, &manager, root);
    EXPECT_EQ((std::vector<int>{placed->windowId, centred->windowId, plain->windowId, small->windowId}),
              (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(placed->type, CVClient::T_WINDOW);
    EXPECT_EQ((std::vector<int>{placed->x, placed->y, placed->w, placed->h, placed->frameStyle}),
              (std::vector<int>{5, 6, 70, 80, 3}));
    EXPECT_TRUE(placed->draggable);
    // Each half taken separately: 1023 / 2 - 400 / 2 = 311, 767 / 2 - 300 / 2 = 233.
    EXPECT_EQ((std::vector<int>{centred->x, centred->y, centred->frameStyle}), (std::vector<int>{311, 233, 2}));
    // The forms without a style argument fall back to style 1.
    EXPECT_EQ(plain->frameStyle, 1);
    EXPECT_EQ((std::vector<int>{small->x, small->y, small->frameStyle}), (std::vector<int>{311, 233, 1}));
    for (GuiWindow* window : {placed, centred, plain, small}) {
        // Even the forms with a position start with center set, so opening them would move them
        // unless it is cleared.
        EXPECT_TRUE(window->center);
        EXPECT_FALSE(window->dragging);
        EXPECT_EQ(window->parent, root);
        EXPECT_EQ(window->manager, &manager);
        // Construction registers the window and takes an id, but does not show it.
        EXPECT_FALSE(manager.isOpen(window->windowId));
    }
}

TEST_F(LegacyWindow, OnlyTheSmallFormWarnsWithoutAManager)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::guiLogger);
    // These three forms accept a missing manager silently; only the form with neither position nor
    // style logs it.
    auto quiet = std::make_unique<GuiWindow>(nullptr, 1, 2, 30, 40, 1, false, nullptr, nullptr);
    auto quietCentred = std::make_unique<GuiWindow>(nullptr, 30, 40, 1, false, nullptr, nullptr);
    auto quietPlain = std::make_unique<GuiWindow>(nullptr, 1, 2, 30, 40, false, nullptr, nullptr);
    EXPECT_TRUE(log.lines().empty());
    auto loud = std::make_unique<GuiWindow>(nullptr, 30, 40, false, nullptr, nullptr);
    EXPECT_EQ(log.lines(), (std::vector<testsupport::CapturedLine>{
                               {CVAClient::Log::LevelWarning, "No WINDOW_MANAGER given to me."}}));
    EXPECT_EQ(loud->windowId, -1);
    EXPECT_EQ(quiet->windowId, -1);
    // There is no parent to centre in either, so the position stays at 0, 0.
    EXPECT_EQ((std::vector<int>{loud->x, loud->y}), (std::vector<int>{0, 0}));
}

TEST_F(LegacyWindow, OpenAndCloseWithoutAManagerOnlyWarn)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::guiLogger);
    GuiWindow window(nullptr, 1, 2, 30, 40, 1, false, nullptr, nullptr);
    window.open();
    window.close();
    // One warning for each call, and no crash on the null manager.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(LegacyWindow, OpenCentresOnTheGameScreenAndOpensInTheManager)
{
    GuiWindowManager manager(nullptr);
    root->w = 1023;
    root->h = 767;
    GuiWindow* window = new GuiWindow(nullptr, 400, 300, 1, false, &manager, root);
    window->open();
    // The constructor centred on the root and gave 311, 233. Opening centres again on a screen of
    // 1024 by 768: 512 - 200 = 312 and 384 - 150 = 234.
    EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{312, 234}));
    EXPECT_TRUE(manager.isOpen(window->windowId));
    EXPECT_EQ(manager.focusedId, window->windowId);

    GuiWindow* kept = new GuiWindow(nullptr, 10, 20, 400, 300, 1, false, &manager, root);
    // With center cleared, open leaves the given position alone.
    kept->center = false;
    kept->open();
    EXPECT_EQ((std::vector<int>{kept->x, kept->y}), (std::vector<int>{10, 20}));
    kept->close();
    // The update drains the close queue, and it accepts a null mouse.
    manager.update(0.0f, nullptr, 0, 0);
    EXPECT_FALSE(manager.isOpen(kept->windowId));
}

TEST_F(LegacyWindow, IniKeysComeAfterTheWidgetKeys)
{
    GuiWindow window(nullptr, 1, 2, 30, 40, 1, true, nullptr, nullptr);
    // x and w are read by the widget part, center and draggable by the window part; one call has
    // to apply both.
    Trellum::IniFile ini(Trellum::IniFile::NarrowSections{
        {"win", {{"center", "false"}, {"draggable", "false"}, {"x", "50"}, {"w", "60"}}}});
    window.loadProperties(ini, "win");
    EXPECT_FALSE(window.center);
    EXPECT_FALSE(window.draggable);
    EXPECT_EQ((std::vector<int>{window.x, window.w}), (std::vector<int>{50, 60}));

    GuiWindow other(nullptr, 1, 2, 30, 40, 1, true, nullptr, nullptr);
    // A section without keys must leave the values from the constructor.
    Trellum::IniFile empty(Trellum::IniFile::NarrowSections{{"win", {}}});
    other.loadProperties(empty, "win");
    EXPECT_TRUE(other.center);
    EXPECT_TRUE(other.draggable);
}

// --- Drawing without a sheet ---------------------------------------------------------------------

TEST_F(LegacyWindow, WithoutASheetNothingDrawsButUpdatesRun)
{
    GuiWindow window(nullptr, 10, 20, 100, 100, 1, false, nullptr, nullptr);
    probes::Counts& counts = tally();
    window.addChild(new probes::Probe(3, 4, &counts));
    window.draw(0.0f, 0, 0);
    // Without a sheet the draw stops before the children, so the probe is not reached.
    EXPECT_EQ(counts.draws, 0);
    GuiMouseState mouse;
    window.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(counts.updates, 1);
    // The child is handed the window's origin, without its own offset of 3, 4 added.
    EXPECT_EQ((std::vector<int>{counts.updateX, counts.updateY}), (std::vector<int>{10, 20}));
}

TEST_F(LegacyWindow, FramelessStylesStillDrawTheirChildren)
{
    // An empty sheet is enough here, since these styles have no frame tiles and only a null sheet
    // stops the draw.
    SpriteSheet sheet;
    for (int style : {0, 4}) {
        SCOPED_TRACE(style);
        GuiWindow window(&sheet, 10, 20, 100, 100, style, false, nullptr, nullptr);
        probes::Counts& counts = tally();
        window.addChild(new probes::Probe(3, 4, &counts));
        window.draw(0.0f, 5, 6);
        EXPECT_EQ(counts.draws, 1);
        // The child gets the window's position plus the offset passed to draw: 10 + 5 and 20 + 6.
        EXPECT_EQ((std::vector<int>{counts.drawX, counts.drawY}), (std::vector<int>{15, 26}));
        // Hiding the window stops its children too, so the count stays at 1.
        window.visible = false;
        window.draw(0.0f, 5, 6);
        EXPECT_EQ(counts.draws, 1);
    }
}

// --- Dragging ------------------------------------------------------------------------------------

using probes::pressAt;

GuiMouseState held(int x, int y)
{
    GuiMouseState mouse = pressAt(x, y);
    // Code 3 is the button being held after the press; 1 is the press itself and 2 the release.
    mouse.leftEvent = 3;
    return mouse;
}

struct PressCase {
    int x;
    int y;
    bool drags;
};

// The fixture already derives from the test base, so the parameter comes through the interface
// class; TestWithParam would add a second base.
class LegacyWindowDragStart : public LegacyWindow, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LegacyWindowDragStart, OnlyStrictlyInsideTheTitleStrip)
{
    const PressCase& row = GetParam();
    // The window covers x 100 to 300, and its title strip covers y 100 to 116.
    GuiWindow window(nullptr, 100, 100, 200, 150, 1, true, nullptr, nullptr);
    GuiMouseState mouse = pressAt(row.x, row.y);
    window.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(window.dragging, row.drags);
    // Starting a drag takes the global flag; a press that misses the strip must leave it free.
    EXPECT_EQ(CVClient::windowDragFree, !row.drags);
    if (row.drags) {
        // The offset is the grabbed point relative to the window's corner, for example 1, 1 for a
        // press at 101, 101.
        EXPECT_EQ((std::vector<int>{window.dragOffsetX, window.dragOffsetY}),
                  (std::vector<int>{row.x - 100, row.y - 100}));
    }
    // The press only records the offset. Movement starts with a later update.
    EXPECT_EQ((std::vector<int>{window.x, window.y}), (std::vector<int>{100, 100}));
}

// The rows probe each border from both sides: x 100 and 300 miss while 101 and 299 hit, and y 100
// and 116 miss while 101 and 115 hit.
INSTANTIATE_TEST_SUITE_P(Presses, LegacyWindowDragStart,
                         ::testing::Values(PressCase{101, 101, true}, PressCase{100, 105, false},
                                           PressCase{300, 105, false}, PressCase{150, 100, false},
                                           PressCase{150, 116, false}, PressCase{150, 115, true},
                                           PressCase{299, 115, true}, PressCase{150, 200, false}));

TEST_F(LegacyWindow, NotDraggableOrHiddenNeverDrags)
{
    GuiWindow fixed(nullptr, 100, 100, 200, 150, 1, true, nullptr, nullptr);
    fixed.disableDragging();
    // The point is inside the title strip of both windows, so only the missing drag permission or
    // the hidden state can stop the drag.
    GuiMouseState mouse = pressAt(150, 105);
    fixed.update(0.0f, &mouse, 0, 0);
    EXPECT_FALSE(fixed.dragging);
    GuiWindow hidden(nullptr, 100, 100, 200, 150, 1, true, nullptr, nullptr);
    hidden.visible = false;
    hidden.update(0.0f, &mouse, 0, 0);
    EXPECT_FALSE(hidden.dragging);
    EXPECT_TRUE(CVClient::windowDragFree);
}

TEST_F(LegacyWindow, OnlyOneWindowDragsAtATime)
{
    GuiWindow first(nullptr, 100, 100, 200, 150, 1, true, nullptr, nullptr);
    GuiWindow second(nullptr, 100, 400, 200, 150, 1, true, nullptr, nullptr);
    GuiMouseState mouse = pressAt(150, 105);
    first.update(0.0f, &mouse, 0, 0);
    // This press would hit the second window's strip, but the first one still holds the global
    // flag.
    mouse = pressAt(150, 405);
    second.update(0.0f, &mouse, 0, 0);
    EXPECT_TRUE(first.dragging);
    EXPECT_FALSE(second.dragging);
}

struct MoveCase {
    int w;
    int mouseX;
    int mouseY;
    // The expected position of the window after the move.
    int x;
    int y;
};

class LegacyWindowDragMove : public LegacyWindow, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LegacyWindowDragMove, StaysOnTheScreenUnlessLargerThanIt)
{
    const MoveCase& row = GetParam();
    GuiWindow window(nullptr, 100, 100, row.w, 150, 1, true, nullptr, nullptr);
    // Grabbing at 101, 101 gives an offset of 1, 1, so the window aims for one pixel up and left
    // of the mouse.
    GuiMouseState mouse = pressAt(101, 101);
    window.update(0.0f, &mouse, 0, 0);
    mouse = held(row.mouseX, row.mouseY);
    window.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ((std::vector<int>{window.x, window.y}), (std::vector<int>{row.x, row.y}));
}

// A mouse at 301, 201 gives 300, 200. The far limits are 1024 - 200 = 824 and 768 - 150 = 618. At
// width 1100 the limit is 1024 - 1100 = -76, and it wins even at mouse x -50, so the right limit
// is applied after the one at 0.
INSTANTIATE_TEST_SUITE_P(Moves, LegacyWindowDragMove,
                         ::testing::Values(MoveCase{200, -50, -50, 0, 0}, MoveCase{200, 2000, 2000, 824, 618},
                                           MoveCase{200, 301, 201, 300, 200}, MoveCase{1100, 2000, 2000, -76, 618},
                                           MoveCase{1100, -50, 300, -76, 299}));

TEST_F(LegacyWindow, ReleaseOrNoHeldButtonEndsTheDrag)
{
    GuiWindow window(nullptr, 100, 100, 200, 150, 1, true, nullptr, nullptr);
    // The two endings are a release event and a plain state with no button held, which covers a
    // release that was never reported.
    for (const GuiMouseState ending : {[] {
                                           GuiMouseState m = held(10, 10);
                                           m.leftEvent = 2;
                                           return m;
                                       }(),
                                       GuiMouseState{}}) {
        GuiMouseState start = pressAt(150, 105);
        window.update(0.0f, &start, 0, 0);
        ASSERT_TRUE(window.dragging);
        // update takes a pointer it may write through, so it gets a copy of the constant loop
        // value.
        GuiMouseState end = ending;
        window.update(0.0f, &end, 0, 0);
        EXPECT_FALSE(window.dragging);
        EXPECT_TRUE(CVClient::windowDragFree);
        // The offset is cleared with the drag, so nothing is carried into the next one.
        EXPECT_EQ((std::vector<int>{window.dragOffsetX, window.dragOffsetY}), (std::vector<int>{0, 0}));
        // The ending update may have moved the window. Putting it back makes the next press at
        // 150, 105 hit the title strip again.
        window.x = 100;
        window.y = 100;
    }
}

TEST_F(LegacyWindow, AutoSizeAddsTheFrameMarginOnEveryUpdate)
{
    // The starting size is far larger than the content, so the test also shows that auto-sizing
    // shrinks a window.
    GuiWindow window(nullptr, 0, 0, 500, 500, 1, false, nullptr, nullptr);
    probes::Counts& counts = tally();
    auto* child = new probes::Probe(10, 20, &counts);
    child->w = 30;
    child->h = 5;
    window.addChild(child);
    window.setAutoSize(true);
    GuiMouseState mouse;
    // The child reaches 10 + 30 = 40 across and 20 + 5 = 25 down; margins of 16 and 4 give 56 by
    // 29. The second pass must give the same result, so the size is worked out from the children
    // and not added to the last one.
    for (int pass = 0; pass < 2; ++pass) {
        window.update(0.0f, &mouse, 0, 0);
        EXPECT_EQ((std::vector<int>{window.w, window.h}), (std::vector<int>{56, 29}));
    }
}

} // namespace
