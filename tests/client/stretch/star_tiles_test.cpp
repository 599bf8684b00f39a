// The star tiles of open space without a window: the four star sheets are
// empty sheets whose draws the canvas records.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_window.h"
#include "client/stretch/world_draws.h"
#include "support/star_view.h"
#include "support/canvas_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The view that placeStarView lays out already holds one star, tile 102, so a test adds tiles only
// where it needs more. Tile ids 100 to 103 are the four kinds and draw from graphic_trash1 to
// graphic_trash4, here sheets_[0] to sheets_[3]. The sheets hold no picture, so a kind is
// recognised by the address of its sheet alone.
class StarTiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slots are globals shared with other tests, so their old pointers are kept for
        // TearDown; one test also sets a slot to null.
        saved_ = {graphic_trash1, graphic_trash2, graphic_trash3, graphic_trash4};
        graphic_trash1 = &sheets_[0];
        graphic_trash2 = &sheets_[1];
        graphic_trash3 = &sheets_[2];
        graphic_trash4 = &sheets_[3];
        std::memset(local_tiles, 0, sizeof local_tiles);
        ships[playerSlot] = Ship();
        testsupport::placeStarView();
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        // A marker: a pass that turns back before naming itself leaves current_function at this
        // value.
        set_current_function("before");
        FrameTrace::call = [this](const char* name) { traced_.emplace_back(name); };
    }
    void TearDown() override
    {
        // The hook captures this, so it must be gone before the fixture is destroyed.
        FrameTrace::call = nullptr;
        std::memset(local_tiles, 0, sizeof local_tiles);
        ships[playerSlot] = Ship();
        graphic_trash1 = saved_[0];
        graphic_trash2 = saved_[1];
        graphic_trash3 = saved_[2];
        graphic_trash4 = saved_[3];
        animation_counter = 1;
        slow_animation_counter = 1;
    }

    // The tiles added to one kind's sheet.
    std::vector<CanvasCall> starsOf(const testsupport::CanvasRecorder& recorder, int kind) const
    {
        // The kind is the tile id less 100, from 0 to 3.
        return recorder.on(&sheets_[static_cast<std::size_t>(kind)]);
    }

    std::array<SpriteSheet, 4> sheets_;
    std::array<SpriteSheet*, 4> saved_{};
    std::vector<std::string> traced_;
};

TEST_F(StarTiles, OneStarLandsInItsKindsBatchAtTheViewsPosition)
{
    testsupport::CanvasRecorder recorder;
    show_surrounding_stars();
    ASSERT_EQ(recorder.calls.size(), 1u);
    const CanvasCall& star = recorder.calls[0];
    EXPECT_EQ(star.what, "tile");
    EXPECT_EQ(star.sheet, &sheets_[2]) << "tile 102 is the third kind";
    EXPECT_EQ(star.frame, 3) << "6 + 5 wraps past 8";
    EXPECT_EQ(star.colour, sf::Color::White);
    EXPECT_EQ(star.x, 484);
    EXPECT_EQ(star.y, 340);
    EXPECT_STREQ(current_function, "show_surrounding_stars");
    EXPECT_EQ(traced_, std::vector<std::string>{"show_surrounding_stars"});
}

TEST_F(StarTiles, AnEvenMapXOrAnOddMapYShiftsThePatternHalfAStep)
{
    struct Case {
        std::int32_t mapX, mapY;
        int x, y;
    };
    // The pattern repeats every 64 pixels, so half a step is 32: an even map x moves the star from
    // 484 to 516, an odd one leaves it.
    for (const Case& c : {Case{1000, 1000, 516, 340}, Case{1001, 1000, 484, 340}}) {
        ships[playerSlot].x = c.mapX;
        ships[playerSlot].y = c.mapY;
        testsupport::CanvasRecorder recorder;
        show_surrounding_stars();
        ASSERT_EQ(recorder.calls.size(), 1u) << c.mapX;
        EXPECT_EQ(recorder.calls[0].x, c.x) << c.mapX;
        EXPECT_EQ(recorder.calls[0].y, c.y) << c.mapX;
    }
    // Map x is still 1001 from the last case, so only y changes, and the odd value moves the star
    // from 340 down to 372.
    ships[playerSlot].y = 1001;
    testsupport::CanvasRecorder recorder;
    show_surrounding_stars();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].y, 372);
}

TEST_F(StarTiles, EachKindIsOneBatchDrawnInKindOrder)
{
    // Kinds placed out of order across the view.
    local_tiles[0][12][12] = 103;
    local_tiles[0][11][10] = 100;
    local_tiles[0][14][11] = 101;
    local_tiles[0][13][13] = 100;
    testsupport::CanvasRecorder recorder;
    show_surrounding_stars();
    std::vector<const SpriteSheet*> order;
    for (const CanvasCall& call : recorder.calls)
        order.push_back(call.sheet);
    // Five draws come from four tiles placed here and the 102 already in the view. The two stars
    // of kind 100 lie in different columns yet come out together, so the order follows the kind
    // and not the cell.
    EXPECT_EQ(order, (std::vector<const SpriteSheet*>{&sheets_[0], &sheets_[0], &sheets_[1], &sheets_[2],
                                                     &sheets_[3]}));
}

TEST_F(StarTiles, OpenSpaceOnlyButTheFrameStillSeesThePass)
{
    struct Case {
        std::int32_t mapX, mapY, z;
    };
    // A zero map x, a zero map y and a level other than 0 each turn the pass back on their own,
    // while the other two values would let it draw.
    for (const Case& c : {Case{0, 1000, 0}, Case{1001, 0, 0}, Case{1001, 1000, 1}}) {
        ships[playerSlot].x = c.mapX;
        ships[playerSlot].y = c.mapY;
        ships[playerSlot].z = c.z;
        traced_.clear();
        testsupport::CanvasRecorder recorder;
        show_surrounding_stars();
        EXPECT_TRUE(recorder.calls.empty()) << c.mapX << "," << c.mapY << "," << c.z;
        // The trace gets the name before the position is checked and current_function is set only
        // after it, so an early return shows in one and not in the other.
        EXPECT_STREQ(current_function, "before");
        EXPECT_EQ(traced_, std::vector<std::string>{"show_surrounding_stars"});
    }
}

TEST_F(StarTiles, AMissingSheetSkipsOnlyItsKind)
{
    local_tiles[0][11][10] = 101;
    local_tiles[0][12][10] = 103;
    graphic_trash2 = nullptr;
    testsupport::CanvasRecorder recorder;
    show_surrounding_stars();
    EXPECT_TRUE(starsOf(recorder, 1).empty());
    // This is the 102 from the placed view. It and the 103 come after the missing kind in draw
    // order, so a null sheet must not end the loop over the kinds.
    EXPECT_EQ(starsOf(recorder, 2).size(), 1u);
    EXPECT_EQ(starsOf(recorder, 3).size(), 1u);
}

TEST_F(StarTiles, OnlyStarIdsAreAdded)
{
    // 99 and 104 lie just outside the range 100 to 103 at either end, so the single draw expected
    // below is the view's own 102.
    local_tiles[0][11][10] = 99;
    local_tiles[0][12][10] = 104;
    local_tiles[0][13][10] = 1;
    testsupport::CanvasRecorder recorder;
    show_surrounding_stars();
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(StarTiles, AViewPastTheMapsEdgesAddsOnlyCellsOnScreenAndInsideTheMap)
{
    for (auto& column : local_tiles[0])
        for (std::int32_t& id : column)
            id = 101;
    // Columns -2 .. 800 start at x 468, rows -3 .. 801 at y 324: nine
    // columns and seven rows lie on screen, the first of each (cell -1)
    // outside the map.
    GameScreen::localLeft = -2;
    GameScreen::localRight = 800;
    GameScreen::localTop = -2;
    GameScreen::localBottom = 800;
    {
        testsupport::CanvasRecorder recorder;
        show_surrounding_stars();
        // The whole map is filled, so the count depends on clipping alone. Columns at 468, 532 up
        // to 980 lie left of 1024, which makes nine, and rows at 324 up to 708 lie above 768,
        // which makes seven. Dropping cell -1 from both leaves 8 by 6. The huge right and bottom
        // bounds must be cut too, or the pass would read beyond local_tiles.
        EXPECT_EQ(recorder.calls.size(), 8u * 6u);
        for (const CanvasCall& call : recorder.calls) {
            EXPECT_GE(call.x, 468 + 64 + 16);
            EXPECT_LT(call.x, 1024 + 16);
            EXPECT_GE(call.y, 324 + 64 + 16);
            EXPECT_LT(call.y, 768 + 16);
        }
    }
    // A view whose first cell lies past its last adds nothing.
    GameScreen::localLeft = 40;
    // Only the columns are reversed; the rows still span the screen, so the empty column range
    // alone has to stop the drawing.
    GameScreen::localRight = 20;
    testsupport::CanvasRecorder recorder;
    show_surrounding_stars();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(StarTiles, TheFrameFollowsBothCountersAndNeverFallsBelowOne)
{
    struct Case {
        std::int32_t animation, slow;
        int frame; // 0: nothing added
    };
    // The frame is the sum of both counters, less 8 once if it is above 8. So 4 + 4 stays 8 and 8
    // + 1 gives 1, while 9 + 9 gives 10, since 8 is taken off once and not as a remainder. A sum
    // below 1, as in -3 + 1, adds no star.
    for (const Case& c : {Case{1, 1, 2}, Case{8, 8, 8}, Case{4, 4, 8}, Case{8, 1, 1}, Case{9, 9, 10},
                          Case{0, 0, 0}, Case{-3, 1, 0}}) {
        animation_counter = c.animation;
        slow_animation_counter = c.slow;
        testsupport::CanvasRecorder recorder;
        show_surrounding_stars();
        if (c.frame == 0) {
            EXPECT_TRUE(recorder.calls.empty()) << c.animation << "+" << c.slow;
            continue;
        }
        ASSERT_EQ(recorder.calls.size(), 1u) << c.animation << "+" << c.slow;
        EXPECT_EQ(recorder.calls[0].frame, c.frame) << c.animation << "+" << c.slow;
    }
}

TEST(StarTileCounters, TheSlowCounterStepsWhenTheAnimationCounterReachesOneOrFive)
{
    // The slow counter starts at its top value, so its first step also shows the wrap from 8 to 1.
    animation_counter = 1;
    slow_animation_counter = 8;
    std::vector<std::int32_t> animation;
    std::vector<std::int32_t> slow;
    for (int step = 0; step < 8; ++step) {
        advance_animation_counters();
        animation.push_back(animation_counter);
        slow.push_back(slow_animation_counter);
    }
    EXPECT_EQ(animation, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 1}));
    // The slow counter moves on the fourth step, when the other reaches 5, and on the eighth, when
    // that wraps to 1: twice in a round of eight.
    EXPECT_EQ(slow, (std::vector<std::int32_t>{8, 8, 8, 1, 1, 1, 1, 2}));
    // A counter knocked out of its range starts again.
    animation_counter = 0;
    slow_animation_counter = 9;
    advance_animation_counters();
    EXPECT_EQ(animation_counter, 1);
    EXPECT_EQ(slow_animation_counter, 1);
    // This test has no fixture to restore the global counters, so it does so itself.
    animation_counter = 1;
    slow_animation_counter = 1;
}

} // namespace
