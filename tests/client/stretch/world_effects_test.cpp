// Markers, pointers and shadows of ships; the effects table, bars and
// countdown rings; the player's overlays, ship detection and warp-in; chat
// bubbles and things. Read from the draw recorder without a window.

#include "client/config/settings_schema.h"
#include "world_drawing_fixture.h"

#include "client/asset/post_effects.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/widget/gui_widget.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/stretch_ship.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/world_objects.h"
#include "support/still_gui_host.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using worldtest::expect_rgba;

// Drives the world drawing functions against hand-built game state and compares what they would
// have drawn with exact frames, positions and colours. A test fills ship slots, effects or linked
// lists, calls a show function and reads the recorded draws, narrowed by sheet with on() or by
// kind of draw with of(). Draws pile up across calls, so a test that draws several times either
// clears the record between steps or counts the running total. Arithmetic helpers such as
// tracked_marker and bar_fill_width are called directly, without a scene. The drawing code works
// on globals, so lists and sheet pointers aimed at a test's local objects are set back to null
// before that test ends.
class ShipMarkersScene : public worldtest::WorldScene {};
class EffectsDrawingScene : public worldtest::WorldScene {};

// --- Markers and pointers ---------------------------------------------------------

struct MarkerRow {
    const char* label;
    // The distances are 64 bits wide because placing a marker scales one axis by the other:
    // 2147483647 * 372 does not fit in 32 bits.
    std::int64_t dx, dy;
    bool menuOpen;
    std::int32_t frame, x, y;
};

class ShipMarkers : public worldtest::WorldScene, public ::testing::WithParamInterface<MarkerRow> {};

constexpr std::int32_t cameraX = 480;
constexpr std::int32_t cameraY = 352;

TEST_P(ShipMarkers, EdgeMarkerOfATrackedShip)
{
    const MarkerRow& row = GetParam();
    const EdgeMarker marker = tracked_marker(row.dx, row.dy, cameraX, cameraY, 1024, 768, row.menuOpen);
    EXPECT_EQ(marker.frame, row.frame);
    // Without a marker only the frame is settled, so the position is compared just for rows that
    // expect one.
    if (row.frame != 0) {
        EXPECT_EQ(marker.x, row.x);
        EXPECT_EQ(marker.y, row.y);
    }
}

// The larger overshoot picks the edge and the other axis is scaled to match. For -100, -400 the
// top edge lies 372 up, so the sideways offset is -100 * 372 / 400 = -93. With the menu open the
// top edge comes down to 282, and -100 * 282 / 400 = -70.5 is cut to -70. In FarBelowLeft both
// distances are equal and the bottom edge wins, as the lower side of a 1024 by 768 view is reached
// first.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShipMarkers,
    ::testing::Values(MarkerRow{"RightAndBelow", 600, 100, false, 7, cameraX + 531, cameraY + 32 + 83},
                      MarkerRow{"AboveAndLeft", -100, -400, false, 5, cameraX + 32 - 93, cameraY + 32 - 372},
                      MarkerRow{"AboveWithTheMenuOpen", -100, -400, true, 5, cameraX + 32 - 70, cameraY + 32 - 282},
                      MarkerRow{"Below", 0, 1000, false, 1, cameraX + 32, cameraY + 372 + 29},
                      MarkerRow{"Left", -1000, 10, false, 3, cameraX - 470, cameraY + 32 + 5},
                      MarkerRow{"NearEnough", 450, 300, false, 0, 0, 0},
                      MarkerRow{"FarBelowStraight", 0, 2147483647, false, 1, cameraX + 32, cameraY + 372 + 29},
                      MarkerRow{"FarBelowLeft", -2147483647, 2147483647, false, 1, cameraX + 32 - 372, cameraY + 372 + 29},
                      MarkerRow{"HugeLeft", -2147483647, 0, false, 3, cameraX - 470, cameraY + 32}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShipMarkersScene, TrackedMarkerDrawnInTheStateColour)
{
    placeShip(2, 20);
    // Both ships carry 0x4000 and are far enough away for a marker, so the second-contact bit
    // alone accounts for the two colours: red with it, green without it.
    ships[2].state = 0x4000 | shipStateSecondContact;
    ships[2].px = ships[playerSlot].px + 600;
    ships[2].py = ships[playerSlot].py + 100;
    placeShip(3, 21);
    ships[3].state = 0x4000;
    ships[3].px = ships[playerSlot].px - 1000;
    ships[3].py = ships[playerSlot].py;
    show_tracked_markers();
    const auto markers = on(graphic_radar);
    ASSERT_EQ(markers.size(), 2u);
    // Markers come out in slot order. Slot 2 lies mainly to the right and gets frame 7, slot 3
    // lies straight left and gets frame 3.
    EXPECT_EQ(markers[0].frame, 7);
    expect_rgba(markers[0].colour, 200, 0, 40, 75);
    EXPECT_EQ(markers[1].frame, 3);
    expect_rgba(markers[1].colour, 50, 220, 50, 75);
}

TEST(ShipMarkersPointer, FramesAndHeadings)
{
    // Eight neighbouring headings share a frame, and the range around straight up takes in both
    // ends of the circle. Heading 247 gives 247 / 8 + 2 = 32, while 248 would give 33 and goes
    // back to 1, the frame of headings 0 to 7.
    EXPECT_EQ(pointer_frame(0), 1);
    EXPECT_EQ(pointer_frame(7), 1);
    EXPECT_EQ(pointer_frame(8), 3);
    EXPECT_EQ(pointer_frame(247), 32);
    EXPECT_EQ(pointer_frame(248), 1);
    // Headings run clockwise from straight up, with y growing downwards, and fractions are
    // dropped. A quarter turn to the right is 255 / 4 = 63.75, hence 63, and right and down
    // together is 255 * 3 / 8 = 95.6, hence 95.
    EXPECT_EQ(calc_heading(10, 10, 10, 5), 0);
    EXPECT_EQ(calc_heading(10, 10, 10, 15), 127);
    EXPECT_EQ(calc_heading(10, 10, 15, 10), 63);
    EXPECT_EQ(calc_heading(10, 10, 5, 10), 191);
    EXPECT_EQ(calc_heading(10, 10, 15, 15), 95);
}

TEST_F(ShipMarkersScene, TargetPointerNeedsATargetOffThePlayersPixel)
{
    placeShip(2, 20);
    ships[2].px = ships[playerSlot].px;
    ships[2].py = ships[playerSlot].py;
    target_id = 20;
    show_target_pointer(colorGreen, 10);
    // A target on exactly the player's pixel has no direction to point in, so nothing may be drawn
    // even though target_id names a ship in the scene.
    EXPECT_TRUE(calls.empty());
    ships[2].px += 100;
    show_target_pointer(colorGreen, 10);
    const auto pointers = on(graphic_pointer);
    ASSERT_EQ(pointers.size(), 1u);
    // The target is now straight to the right, which is heading 63. The same heading picks the
    // frame and the entry of the direction tables, where the first index is the radius of 10
    // passed in.
    EXPECT_EQ(pointers[0].frame, pointer_frame(63));
    EXPECT_EQ(pointers[0].x, GameScreen::playerScreenX + 24 + dir_x[10][63]);
    EXPECT_EQ(pointers[0].y, GameScreen::playerScreenY + 24 + dir_y[10][63]);
}

TEST_F(ShipMarkersScene, NavigationPointerOnLevelZeroFromSixTiles)
{
    // Navigation points are given in tiles, not pixels. Five tiles away is still too close for a
    // pointer, twenty is well beyond the limit.
    navigation_x = ships[playerSlot].x + 5;
    navigation_y = ships[playerSlot].y;
    show_nav_pointer();
    EXPECT_TRUE(calls.empty());
    navigation_x = ships[playerSlot].x + 20;
    show_nav_pointer();
    ASSERT_EQ(on(graphic_pointer).size(), 1u);
    expect_rgba(on(graphic_pointer)[0].colour, 255, 0, 255, 40);
    // Coordinates 0, 0 stand for no navigation point. The record is not cleared here, so a count
    // still at 1 shows that this last call added nothing.
    navigation_x = navigation_y = 0;
    show_nav_pointer();
    EXPECT_EQ(on(graphic_pointer).size(), 1u);
}

// A hull's style, image, size and state, with the shadow offset expected relative to the base
// position for that combination.
struct ShadowRow {
    const char* label;
    std::int32_t style, image, size, state;
    std::int32_t dx, dy;
};

class ShipMarkersShadow : public worldtest::WorldScene, public ::testing::WithParamInterface<ShadowRow> {};

TEST_P(ShipMarkersShadow, OffsetAfterHalfTheRecoil)
{
    const ShadowRow& row = GetParam();
    ItemStructure* hull = placeShip(2, 20, row.style, row.image, row.size);
    (void)hull;
    ships[2].state = row.state;
    // The recoil differs in size and sign between the axes, so a swapped axis or a wrong sign in
    // the calculation would change the expected offsets.
    ships[2].drift_x = 1024;
    ships[2].drift_y = -512;
    show_ship_shadow(2, 300, 200);
    ASSERT_EQ(calls.size(), 1u);
    // The base: (x + 2 + 4, y - 1 + 8); a hull drawn at its centre adds 32.
    const bool centred = calls[0].what == "rotated" || calls[0].what == "scaledRotated";
    // Hulls of style 2 up to size 128 have their shadow drawn a further 8 pixels in on both axes.
    // It is added here so that the rows list only the part that varies with image and state.
    const std::int32_t inset = row.style == 2 && row.size <= 128 ? 8 : 0;
    EXPECT_EQ(calls[0].x, 306 + row.dx + (centred ? 32 : 0) + inset);
    EXPECT_EQ(calls[0].y, 207 + row.dy + (centred ? 32 : 0) + inset);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShipMarkersShadow,
                         ::testing::Values(ShadowRow{"SmallCrawlImage4", 2, 4, 64, 0, -3, -6},
                                           ShadowRow{"CrawlImage7", 2, 7, 64, 0, -2, -4},
                                           ShadowRow{"SmallSpinCloseShadow", 0, 4, 64, shipStateNoDrift, -2, -4},
                                           ShadowRow{"SmallSpinPlain", 0, 4, 64, 0, 0, 0},
                                           ShadowRow{"LargeSpin", 0, 4, 200, 0, 26, 32}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShipMarkersScene, NoShadowForCloakedOrDestroyedShips)
{
    placeShip(2, 20);
    // Slots 2 and 3 each have their own reason to cast no shadow. Both are drawn before the check,
    // so one empty record covers the two cases.
    ships[2].state = shipStateCloaked | 0x800;
    show_ship_shadow(2, 300, 200);
    placeShip(3, 21);
    ships[3].state = shipStateDestroyed;
    ships[3].destroyed_shown = 1;
    show_ship_shadow(3, 300, 200);
    EXPECT_TRUE(calls.empty());
    // The privileged player sees the shadows of destroyed ships.
    ships[playerSlot].state = 0x80;
    show_ship_shadow(3, 300, 200);
    EXPECT_EQ(calls.size(), 1u);
    // An unknown ship's shadow is the default hull in grey.
    ships[4].gid = 22;
    calls.clear();
    show_ship_shadow(4, 300, 200);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sheet, hulls.sheets[1]);
    expect_rgba(calls[0].colour, 64, 64, 64, 255);
}

// --- Bars and rings ------------------------------------------------------------------

TEST(EffectsDrawingBars, FillAndOverchargeWidths)
{
    // A full bar is 46 pixels wide and the value is held between zero and the maximum: 5 of 10
    // gives 23, 20 of 10 stays at 46 and -5 gives 0. The row of two largest integers fails if
    // value * 46 is computed in 32 bits.
    EXPECT_EQ(bar_fill_width(-5, 10), 0);
    EXPECT_EQ(bar_fill_width(20, 10), 46);
    EXPECT_EQ(bar_fill_width(5, 10), 23);
    EXPECT_EQ(bar_fill_width(2147483647, 2147483647), 46);
    // The excess is measured against the current value, not the maximum: 15 of 10 gives 46 * 5 /
    // 15 = 15.3, cut to 15. It therefore never fills the bar, and even the largest value over a
    // maximum of 1 stops at 45.
    EXPECT_EQ(overcharge_width(15, 10), 15);
    EXPECT_EQ(overcharge_width(10, 10), 0);
    EXPECT_EQ(overcharge_width(2147483647, 1), 45);
}

TEST_F(EffectsDrawingScene, OverchargeBarIsFullAndMarksItsExcess)
{
    draw_overcharge_bar(100, 100, 15, 10, colorGreen);
    const auto parts = of("stretched");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].w, 46);
    EXPECT_EQ(parts[2].w, 15);
    // The bar starts at 92 and the excess mark sits flush with its right end, so its left side is
    // the bar's end minus the mark's own width of 15.
    EXPECT_EQ(parts[2].x, 92 + 46 - 15);
    EXPECT_EQ(parts[2].colour, lightenColor(colorGreen, 20));
    calls.clear();
    // A bar this far left is off the screen and is skipped. The second call has a maximum of 0,
    // which has to be caught before the fill is divided by it.
    draw_health_bar(-37, 100, 5, 10, colorGreen);
    draw_health_bar(100, 100, 5, 0, colorGreen);
    EXPECT_TRUE(calls.empty());
}

TEST(EffectsDrawingRings, SegmentsAndLabels)
{
    // The short ring is full at 20 tenths of a second and stays full above that: 10 gives 10 * 32
    // / 20 = 16 of 32 segments, and 500 is capped at 32.
    EXPECT_EQ(short_ring_segments(20), 32);
    EXPECT_EQ(short_ring_segments(10), 16);
    EXPECT_EQ(short_ring_segments(500), 32);
    EXPECT_EQ(countdown_label(10), "1.0");
    EXPECT_EQ(countdown_label(57), "5.7");
    // The long ring is scaled by its own start value, so 5 of 10 gives 16 and 50 of 10 is capped
    // at 32. A start value of zero or less yields no segments instead of a division by zero or a
    // negative count.
    EXPECT_EQ(long_ring_segments(5, 10), 16);
    EXPECT_EQ(long_ring_segments(50, 10), 32);
    EXPECT_EQ(long_ring_segments(5, 0), 0);
    EXPECT_EQ(long_ring_segments(5, -3), 0);
}

TEST_F(EffectsDrawingScene, ShortRingColours)
{
    // Only one countdown is non-zero at a time, so the counts below belong to a single ring.
    second_countdown = 10;
    progress_countdown = 0;
    show_countdown_meters();
    const auto segments = of("shaderTinted");
    // 32 segments of five draws, 16 of them filled once more.
    ASSERT_EQ(segments.size(), 32u * 5u + 16u);
    // The first five entries make up segment 32, which is unfilled at a countdown of 10. They show
    // the colours of the bare ring: near-black in the first draw, dark red in the last.
    expect_rgba(segments[4].colour, 160, 0, 0, 90);
    expect_rgba(segments[0].colour, 10, 10, 10, 255);
    // Segments run from 32 down: the first filled one is 16.
    const auto filled = std::count_if(segments.begin(), segments.end(), [](const CanvasCall& call) {
        return call.colour == sf::Color(200, 0, 40, 90);
    });
    EXPECT_EQ(filled, 16);
    ASSERT_EQ(of("batchedText").size(), 1u);
    EXPECT_EQ(of("batchedText")[0].text, "1.0");
    second_countdown = 0;
    // A long ring without a start value: the ring, no filled segment.
    progress_countdown = 5;
    progress_total = 0;
    calls.clear();
    show_countdown_meters();
    EXPECT_EQ(of("shaderTinted").size(), 32u * 5u);
    progress_countdown = 0;
}

// --- Effects ----------------------------------------------------------------------------

class EffectsDrawing : public worldtest::WorldScene {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the view bounds follow, so these wide values are the ones
        // in force during the tests and effects placed by the player are not skipped as out of
        // view.
        WorldScene::SetUp();
        GameScreen::viewLeft = 0;
        GameScreen::viewRight = 1000;
        GameScreen::viewTop = 0;
        GameScreen::viewBottom = 1000;
    }

    // An effect on the player's pixel position.
    Effect& add(std::int32_t kind, std::int32_t life)
    {
        // Slot 0 is reset on every call, so a second add in the same test replaces the earlier
        // effect, and the returned reference stays tied to that slot even after the effect is
        // freed.
        Effect& effect = effects[0];
        effect = Effect{};
        effect.kind = kind;
        effect.life = life;
        effect.frame = 1;
        effect.x = static_cast<std::int32_t>(ships[playerSlot].px) + 40;
        effect.y = static_cast<std::int32_t>(ships[playerSlot].py) + 40;
        return effect;
    }
};

TEST_F(EffectsDrawing, ExplosionFramesAndItsSoundOnce)
{
    add(1, 8);
    showfx(0.0f);
    ASSERT_EQ(on(graphic_explosion).size(), 1u);
    // At this stage of its life the explosion may show one of several frames, so only the range 1
    // to 3 is fixed.
    EXPECT_GE(on(graphic_explosion)[0].frame, 1);
    EXPECT_LE(on(graphic_explosion)[0].frame, 3);
    EXPECT_EQ(on(graphic_explosion)[0].x, GameScreen::playerScreenX + 40);

    Effect& effect = add(1, 5);
    // Life counts down only on calls where the toggle is set. Two such calls take it from 5 to 3,
    // yet the sound is played once, at the effect's tile, which is its pixel position divided by
    // 32.
    gameTick().toggle = 1;
    showfx(0.0f);
    showfx(0.0f);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sound, 3);
    EXPECT_EQ(sounds[0].x, effect.x / 32);
    EXPECT_EQ(effect.life, 3);
    calls.clear();
    // With the toggle off the life stays at 3, so the frame checked next belongs to exactly that
    // life.
    gameTick().toggle = 0;
    showfx(0.0f);
    ASSERT_EQ(on(graphic_explosion).size(), 1u);
    EXPECT_EQ(on(graphic_explosion)[0].frame, 3);
}

TEST_F(EffectsDrawing, DebrisBurstStepsHalvesAndWraps)
{
    Effect& effect = add(6, 7);
    effect.variant = 2;
    effect.spin = 1;
    effect.frame = 6;
    effect.vx = -7;
    effect.vy = 9;
    showfx(0.0f);
    // The spin direction moves the frame by one and the speed is halved towards zero on each call:
    // -7 becomes -3, not -4, and 9 becomes 4.
    EXPECT_EQ(effect.frame, 7);
    EXPECT_EQ(effect.vx, -3);
    EXPECT_EQ(effect.vy, 4);
    ASSERT_EQ(on(graphic_trash2).size(), 1u);
    // Frames form a cycle of 1 to 8, so one step forward from 8 lands on 1. The backward case
    // below starts from that 1.
    effect.frame = 8;
    showfx(0.0f);
    EXPECT_EQ(effect.frame, 1);
    // Backward below 1 becomes 8; other variants draw nothing.
    effect.spin = 0;
    effect.variant = 5;
    calls.clear();
    showfx(0.0f);
    EXPECT_EQ(effect.frame, 8);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EffectsDrawing, KindThreeAdvancesTheDrawByTwo)
{
    std::int32_t draws = 0;
    // The random source is replaced by a counter that returns 0, which makes visible how many
    // numbers an effect uses up.
    set_game_draw15_for_testing([&draws] {
        ++draws;
        return 0;
    });
    add(3, 10);
    showfx(0.0f);
    // Kind 3 puts nothing on the screen but still takes two numbers. Leaving them out would shift
    // every later result drawn from the same source.
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EffectsDrawing, MotionLifeAndFreeing)
{
    Effect& effect = add(11, 2);
    const std::int32_t x = effect.x;
    effect.vx = 2;
    // Movement follows the elapsed time while life follows the toggle. A speed of 2 over a
    // sixtieth of a second moves 2 * 30 / 60 = 1 pixel, and life stays at 2.
    showfx(1.0f / 60.0f);
    EXPECT_EQ(effect.x, x + 1);
    EXPECT_EQ(effect.life, 2);
    EXPECT_EQ(on(graphic_target).size(), 2u);
    gameTick().toggle = 1;
    showfx(0.0f);
    EXPECT_EQ(effect.life, 1);
    EXPECT_EQ(effect.kind, 11);
    // An effect keeps its kind while at least one unit of life is left. The step that uses up the
    // last one sets the kind to 0, which marks the slot as free.
    showfx(0.0f);
    EXPECT_EQ(effect.kind, 0);
}

TEST_F(EffectsDrawing, DamageNumbersByColourKind)
{
    // Both kinds of numbers shown (the plain ones are off on a new installation).
    namespace gameplay = CVAClient::Settings::gameplay;
    // The settings are shared by the whole program, so the values found here are put back at the
    // end of the test.
    const bool plain = gameplay::normalDamage.get();
    const bool critical = gameplay::criticalDamage.get();
    gameplay::normalDamage.set(true);
    gameplay::criticalDamage.set(true);
    Effect& effect = add(7, 30);
    effect.variant = 123;
    effect.extra = 4;
    showfx(0.0f);
    // Centred on the bitmap font's width of the text.
    auto texts = of("textCenteredIn");
    // An ordinary number is written twice: first in black, then in colour one pixel up and to the
    // left. The black copy is the shadow, which is why the text's own shadow flag must be off.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "123");
    EXPECT_EQ(texts[0].colour, sf::Color(colorBlack));
    EXPECT_EQ(texts[0].w, cstring_width("123"));
    EXPECT_FALSE(texts[0].shadow);
    expect_rgba(texts[1].colour, 250, 64, 64, 176);
    EXPECT_EQ(texts[1].x + 1, texts[0].x);
    EXPECT_EQ(texts[1].y + 1, texts[0].y);
    // Colour kind 3 takes the other route, a single scaled text, and must not also leave the
    // centred pair behind.
    effect.extra = 3;
    calls.clear();
    showfx(0.0f);
    ASSERT_EQ(of("textScaled").size(), 1u);
    EXPECT_EQ(of("textScaled")[0].w, 176);
    EXPECT_TRUE(of("textCenteredIn").empty());
    gameplay::normalDamage.set(plain);
    gameplay::criticalDamage.set(critical);
}

TEST_F(EffectsDrawing, SurvivesUnknownKindsAndWildValues)
{
    for (std::size_t index = 0; index < effects.size(); ++index) {
        Effect& effect = effects[index];
        // The remainders have different periods, so kinds 1 to 17, lives -1 to 2 and variants 0 to
        // 5 meet in changing combinations along the table, together with speeds large enough to
        // throw effects far out of the world.
        effect.kind = static_cast<std::int32_t>(index % 17) + 1;
        effect.life = static_cast<std::int32_t>(index % 4) - 1;
        effect.variant = static_cast<std::int32_t>(index % 6);
        effect.vx = index % 2 == 0 ? 1000000 : -1000000;
        effect.vy = -effect.vx;
    }
    gameTick().toggle = 1;
    // A full second at these speeds moves effects by millions of pixels. Whatever the kind, a slot
    // must end up either free or with life left, so a life of -1 or 0 may not linger.
    showfx(1.0f);
    showfx(1.0f);
    for (const Effect& effect : effects)
        EXPECT_TRUE(effect.kind == 0 || effect.life >= 1);
}

TEST_F(EffectsDrawing, DebrisPiecesAsPlusMarkersOrPoints)
{
    Spark plus;
    plus.x = static_cast<std::int32_t>(ships[playerSlot].px) + 10;
    plus.y = static_cast<std::int32_t>(ships[playerSlot].py) + 10;
    plus.life = 4;
    plus.size = 2;
    plus.colour = sf::Color(100, 100, 100);
    // The pieces are copied before any links are set, so no copy carries a next pointer to another
    // piece.
    Spark dot = plus;
    dot.size = 1;
    dot.life = 20;
    Spark gone = plus;
    gone.life = 0;
    Spark outside = plus;
    outside.x -= 10000;
    plus.next = &dot;
    dot.next = &gone;
    gone.next = &outside;
    sparks = &plus;
    show_particles();
    // The finished piece and the one far outside are skipped without ending the walk. If the piece
    // with life 0 stopped it, pieces further along would be lost as well.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "dot");
    // A piece fades as its life runs out: the larger one at life 4 has an alpha of only 32, while
    // the small one at life 20 is still opaque.
    EXPECT_EQ(calls[0].colour.a, 32);
    EXPECT_EQ(calls[1].what, "point");
    EXPECT_EQ(calls[1].colour.a, 255);
    sparks = nullptr;
}

TEST_F(EffectsDrawing, ThingsAnimateAndDrawBySize)
{
    Thing big;
    big.x = ships[playerSlot].x + 2;
    big.y = ships[playerSlot].y;
    big.z = 0;
    big.size = 128;
    big.image = 4;
    big.animation_delay = 2;
    Thing odd = big;
    // A size of 100 matches no known drawing size, so this thing stays invisible. Its negative
    // delay also means that it must not animate.
    odd.size = 100;
    odd.animation_delay = -1;
    Thing far = big;
    far.size = 64;
    far.x += 1000;
    big.next = &odd;
    odd.next = &far;
    things = &big;
    show_things();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sheet, graphic_platform);
    EXPECT_EQ(calls[0].frame, 5);
    // Two tiles to the right are 2 * 32 = 64 pixels. The rest of the sum is the fixed offset for
    // things of this size.
    EXPECT_EQ(calls[0].x, GameScreen::playerScreenX + 64 + 16 + 4);
    EXPECT_EQ(calls[0].y, GameScreen::playerScreenY + 16 - 26);
    show_things();
    show_things();
    // After three calls the thing with a delay of 2 has reached frame 2, while the one with a
    // negative delay has not moved from 0.
    EXPECT_EQ(big.frame, 2);
    EXPECT_EQ(odd.frame, 0);
    things = nullptr;
}

// --- The player ----------------------------------------------------------------------

class PlayerDrawing : public worldtest::WorldScene {};

TEST_F(PlayerDrawing, ChatBubbleGoneAfterFiftyFramesOfTwoCalls)
{
    placeShip(2, 20);
    ships[2].chat_text = "hello";
    ships[2].chat_age = 100;
    ships[2].px = ships[playerSlot].px;
    ships[2].py = ships[playerSlot].py;
    for (int frame = 0; frame < 50; ++frame) {
        // The age drops by one per call, not per frame. Two calls a frame use up 100 in 50 frames,
        // so changing the number of calls would change how long a bubble stays.
        show_chat_bubbles();
        show_chat_bubbles();
    }
    EXPECT_EQ(ships[2].chat_age, 0);
    calls.clear();
    show_chat_bubbles();
    EXPECT_TRUE(calls.empty());
    // A negative age counts as expired too, and even a very long text is then not drawn.
    ships[2].chat_age = -1;
    ships[2].chat_text = std::string(10000, 'x');
    show_chat_bubbles();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerDrawing, ShipDetectionPointersByDistance)
{
    struct Row {
        std::int32_t distance;
        bool drawn;
        sf::Color colour;
    };
    // The pointer fades by 5 per tile from 255: 13 tiles give 255 - 65 = 190, 24 give 135 and 25
    // give 130. The colour changes from salmon to pale yellow between 24 and 25. At 12 and 47
    // tiles the ship is too near or too far for a pointer.
    const Row rows[] = {{12, false, {}},
                        {13, true, withAlpha(colorSalmon, 190)},
                        {24, true, withAlpha(colorSalmon, 135)},
                        {25, true, withAlpha(colorPaleYellow, 130)},
                        {47, false, {}}};
    GameScreen::playerScreenX = 200;
    GameScreen::playerScreenY = 200;
    for (const Row& row : rows) {
        placeShip(2, 20);
        ships[2].state = shipStateSecondContact;
        ships[2].x = ships[playerSlot].x + row.distance;
        // Tile and pixel positions are stored separately, so both are moved by the same distance
        // at 32 pixels a tile.
        ships[2].px = ships[playerSlot].px + 32.0f * static_cast<float>(row.distance);
        ships[2].py = ships[playerSlot].py;
        calls.clear();
        show_player();
        const auto pointers = on(graphic_pointer);
        EXPECT_EQ(pointers.size(), row.drawn ? 1u : 0u) << row.distance;
        if (row.drawn && !pointers.empty()) {
            EXPECT_EQ(pointers[0].colour, row.colour) << row.distance;
        }
    }
}

TEST_F(PlayerDrawing, HeadingDotsInShadedGreenAndBlack)
{
    placeShip(playerSlot, 1);
    show_player();
    const auto points = of("point");
    // The dots come in pairs, a green one followed by a black one a pixel to its right, so eight
    // points are four dots with their shading.
    ASSERT_EQ(points.size(), 8u);
    expect_rgba(points[0].colour, 0, 158, 0, 255);
    expect_rgba(points[1].colour, 0, 0, 0, 255);
    EXPECT_EQ(points[1].x, points[0].x + 1);
}

TEST_F(PlayerDrawing, WarpInPhasesSoundAndSelfTarget)
{
    placeShip(playerSlot, 1);
    ships[playerSlot].warpCounter = 3;
    show_player();
    // A counter of 3 is past the step that starts the warp-in. The ship is still drawn enlarged
    // and the counter drops, but there is neither sound nor target message.
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(sentTargets().empty());
    EXPECT_EQ(ships[playerSlot].warpCounter, 2);
    const auto sized = of("scaledRotated");
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0].w, 84);
    // The recorded x is the centre of the ship: a hull drawn at -10 has its middle 32 further on.
    // Growing to 84 pixels must not move that centre.
    EXPECT_EQ(sized[0].x, GameScreen::playerScreenX - 10 + 32);

    // At 4 the one-time actions run: the sound is played and the player's own ship becomes the
    // target, both locally and in the message sent.
    ships[playerSlot].warpCounter = 4;
    show_player();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sound, 8);
    ASSERT_EQ(sentTargets().size(), 1u);
    EXPECT_EQ(sentTargets()[0].id, 1);
    EXPECT_EQ(sentTargets()[0].kind, 0);
    EXPECT_EQ(target_id, 1);
}

TEST_F(PlayerDrawing, OwnChatTextCountsDown)
{
    ships[playerSlot].chat_text = "hi";
    ships[playerSlot].chat_age = 2;
    show_player();
    const auto texts = of("textCenteredIn");
    ASSERT_EQ(texts.size(), 1u);
    // The text is centred over the middle of the ship, 22 pixels right of the player's screen
    // position, whatever its width.
    EXPECT_EQ(texts[0].x + texts[0].w / 2, GameScreen::playerScreenX + 22);
    EXPECT_EQ(texts[0].y, GameScreen::playerScreenY - 20);
    EXPECT_EQ(ships[playerSlot].chat_age, 1);
}

TEST_F(PlayerDrawing, NothingForADestroyedPlayerNotYetShown)
{
    ships[playerSlot].state = shipStateDestroyed;
    ships[playerSlot].chat_age = 5;
    show_player();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerDrawing, HudMarkersFollowTargetsNavigationAndGroup)
{
    struct Row {
        const char* name;
        std::int32_t target;
        std::int32_t secondTarget;
        std::int32_t navX;
        std::int32_t navY;
        std::int32_t group;
        std::vector<std::string> markers;
    };
    const std::int32_t self = ships[playerSlot].gid;
    // A target equal to the player's own id gets no marker, and a navigation point needs both
    // coordinates to be non-zero. The last row also fixes the order in which the markers are
    // drawn.
    const Row rows[] = {
        {"none", 0, 0, 0, 0, 0, {}},
        {"self as target", self, 0, 0, 0, 0, {}},
        {"another target", self + 5, 0, 0, 0, 0, {"draw_selected_ship_arrow"}},
        {"attack target", 0, 7, 0, 0, 0, {"draw_attack_target_arrow"}},
        {"navigation point", 0, 0, 4, 9, 0, {"draw_nav_point_arrow"}},
        {"navigation x only", 0, 0, 4, 0, 0, {}},
        {"navigation y only", 0, 0, 0, 9, 0, {}},
        {"in a group", 0, 0, 0, 0, 1, {"draw_group_arrows"}},
        {"all", self + 5, 7, 1, 1, 1,
         {"draw_selected_ship_arrow", "draw_attack_target_arrow", "draw_nav_point_arrow", "draw_group_arrows"}},
    };
    std::vector<std::string> traced;
    Hud::trace = [&traced](const char* name) { traced.emplace_back(name); };
    for (const Row& row : rows) {
        target_id = row.target;
        attack_target_id = row.secondTarget;
        navigation_x = row.navX;
        navigation_y = row.navY;
        group_flag = row.group;
        traced.clear();
        show_player();
        std::vector<std::string> markers;
        // The trace reports other parts of the display too, so only names containing _arrow are
        // compared.
        for (const std::string& name : traced) {
            if (name.find("_arrow") != std::string::npos)
                markers.push_back(name);
        }
        EXPECT_EQ(markers, row.markers) << row.name;
    }
    Hud::trace = {};

    ships[playerSlot].state = shipStateDestroyed;
    target_id = self + 5;
    traced.clear();
    show_player();
    EXPECT_TRUE(traced.empty()) << "a destroyed player not yet shown draws no marker";
}

TEST_F(PlayerDrawing, CloakTurnsTheWorldGreyWithGrainAndBack)
{
    using namespace PostProcessing;
    struct Row {
        const char* name;
        bool cloaked;
        bool kept;
        float colorizeBefore;
        float grainBefore;
        float colorize;
        float grain;
    };
    // Cloaking sets the colour to 0.3 only from full colour: a value of 0.5 is kept, where taking
    // the smaller of the two would give 0.3. Grain is raised to at least 16, so 40 stays 40.
    // Uncloaking always restores full colour but clears the grain only if no world state is
    // holding it.
    const Row rows[] = {
        {"cloak from full colour", true, false, 1.0f, 0.0f, 0.3f, 16.0f},
        {"cloak keeps a grey already set", true, false, 0.5f, 0.0f, 0.5f, 16.0f},
        {"cloak keeps stronger grain", true, false, 1.0f, 40.0f, 0.3f, 40.0f},
        {"uncloaked clears grey and grain", false, false, 0.3f, 16.0f, 1.0f, 0.0f},
        {"uncloaked grain kept by a world state", false, true, 0.3f, 16.0f, 1.0f, 16.0f},
    };
    for (const Row& row : rows) {
        ships[playerSlot].state = row.cloaked ? shipStateCloaked : 0;
        grainKeptA = row.kept;
        GrayscaleColorize = row.colorizeBefore;
        GrainStrength = row.grainBefore;
        show_player();
        EXPECT_FLOAT_EQ(GrayscaleColorize, row.colorize) << row.name;
        EXPECT_FLOAT_EQ(GrainStrength, row.grain) << row.name;
    }
    grainKeptA = false;
    grainKeptB = true;
    ships[playerSlot].state = 0;
    GrainStrength = 8.0f;
    // The second flag is tried by calling the status step directly, without drawing the player.
    applyStatusEffect();
    EXPECT_FLOAT_EQ(GrainStrength, 8.0f) << "either world state keeps the grain";
    grainKeptB = false;
    GrayscaleColorize = 1.0f;
    GrainStrength = 0.0f;
}

TEST_F(PlayerDrawing, ShipBlipsByKindAndStanding)
{
    SpriteSheet cursor;
    graphic_cursor = &cursor;
    // Slots below the first usable one and far past the end must be turned away before the ship
    // table is read.
    show_ship_blip(-1, 10, 10);
    show_ship_blip(0, 10, 10);
    show_ship_blip(5000, 10, 10);
    EXPECT_TRUE(calls.empty());

    placeShip(playerSlot, 1);
    ships[playerSlot].heading = 5;
    show_ship_blip(playerSlot, 10, 10);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, 3);
    EXPECT_EQ(calls[0].colour, sf::Color(colorOffWhite));

    placeShip(2, 20);
    ships[2].state = shipStateSecondContact;
    ships[2].visibility = 3;
    calls.clear();
    show_ship_blip(2, 10, 10);
    ASSERT_EQ(calls.size(), 1u);
    expect_rgba(calls[0].colour, 250, 64, 64, 96);

    placeShip(3, 21, 6);
    calls.clear();
    show_ship_blip(3, 10, 10);
    ASSERT_EQ(calls.size(), 1u);
    // The frame depends on the hull's style here: style 6 has its own picture, unlike the ship in
    // slot 2.
    EXPECT_EQ(calls[0].frame, 27);

    // A hidden ship outside the group shows nothing.
    ships[2].state = shipStateCloaked;
    calls.clear();
    show_ship_blip(2, 10, 10);
    EXPECT_TRUE(calls.empty());
    graphic_cursor = nullptr;
}

TEST_F(PlayerDrawing, ShipBlipClickTargetsTheShipOnce)
{
    SpriteSheet cursor;
    graphic_cursor = &cursor;
    placeShip(2, 20);
    Hud::mouseState.x = 12;
    Hud::mouseState.y = 14;
    // The left-button event stays set over the next two calls, as nothing in the test clears it in
    // between.
    Hud::mouseState.leftEvent = 2;
    show_ship_blip(2, 10, 10);
    ASSERT_EQ(on(&cursor).size(), 1u);
    EXPECT_EQ(on(&cursor)[0].frame, 104);
    EXPECT_EQ(on(&cursor)[0].x, 8);
    ASSERT_EQ(sentTargets().size(), 1u);
    EXPECT_EQ(sentTargets()[0].id, 20);
    EXPECT_EQ(target_id, 20);
    // The ship is already the target, so the same click sends no second message. Without that
    // check a message would go out on every frame the event lasts.
    show_ship_blip(2, 10, 10);
    EXPECT_EQ(sentTargets().size(), 1u);
    Hud::mouseState = {};
    calls.clear();
    show_ship_blip(2, 10, 10);
    ASSERT_EQ(on(&cursor).size(), 1u);
    EXPECT_EQ(on(&cursor)[0].colour, sf::Color(colorGreen));
    graphic_cursor = nullptr;
}


TEST_F(PlayerDrawing, ChatPanelTabSlidesInAndBack)
{
    GameScreen::playerAreaHeight = 608;
    Hud::mouseState = {};
    Hud::mouseState.x = 5;
    Hud::mouseState.y = 608 - 160 + 40;
    std::vector<std::int32_t> offsets;
    for (int frame = 0; frame < 4; ++frame) {
        calls.clear();
        show_text_panel_controls();
        ASSERT_FALSE(on(graphic_panel3).empty());
        offsets.push_back(on(graphic_panel3)[0].x + 2);
    }
    Hud::mouseState.x = 500;
    for (int frame = 0; frame < 3; ++frame) {
        calls.clear();
        show_text_panel_controls();
        offsets.push_back(on(graphic_panel3)[0].x + 2);
    }
    // Steps 1 to 3 put the tab at 3 * step - 7, which gives -4, -1 and 2, and it rests at 2 while
    // the mouse stays. On the way back step 0 does not follow the formula, which would give -7,
    // but has its own hidden position of -12.
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{-4, -1, 2, 2, -1, -4, -12}));
    EXPECT_EQ(ChatPanelControls::tabStep, 0);
}

TEST_F(PlayerDrawing, ChatPanelButtonsScrollAndCycleTheHeight)
{
    GameScreen::playerAreaHeight = 608;
    const std::int32_t y0 = 608 - 160;
    // The tab starts fully open, so the buttons are in place at x 2 on the first call and respond
    // to the mouse at once.
    ChatPanelControls::tabStep = 3;
    ChatPanelControls::scrollOffset = 139;
    text_log_display_size = 2;
    Hud::mouseState = {};
    Hud::mouseState.leftHeld = 1;
    Hud::mouseState.x = 5;
    Hud::mouseState.y = y0 + 20;
    show_text_panel_controls();
    EXPECT_EQ(ChatPanelControls::scrollOffset, 140);
    auto buttons = on(graphic_frame_small);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].frame, 21);
    EXPECT_EQ(buttons[1].frame, 19);
    EXPECT_EQ(buttons[2].frame, 17);
    EXPECT_EQ(buttons[0].x, 2);

    Hud::mouseState.leftHeld = 0;
    Hud::mouseState.y = y0 + 36;
    // The height button acts on a click, not on a held button. From size 2 it wraps to 0, moves
    // the log back to its newest end at offset 0 and clears the click so that nothing else reacts
    // to it.
    Hud::leftClick = 1;
    calls.clear();
    show_text_panel_controls();
    EXPECT_EQ(on(graphic_frame_small)[1].frame, 24);
    EXPECT_EQ(text_log_display_size, 0);
    EXPECT_EQ(ChatPanelControls::scrollOffset, 0);
    EXPECT_EQ(Hud::leftClick, 0);

    Hud::mouseState.leftHeld = 1;
    Hud::mouseState.y = y0 + 54;
    show_text_panel_controls();
    // Scrolling down at offset 0 stays there and does not go negative.
    EXPECT_EQ(ChatPanelControls::scrollOffset, 0);
    Hud::mouseState = {};
    ChatPanelControls::tabStep = 0;
    text_log_display_size = 1;
}


TEST_F(PlayerDrawing, GameCursorPointerOverTheShipMoveCursorElsewhere)
{
    // The newer interface, loaded, whose cursor layer the game cursor hides
    // while it points at a tile and shows again over the ship.
    testsupport::StillGuiHost host;
    CVAClient::Gui::initialize(host);
    CVAClient::GuiWidget* cursorLayer = CVAClient::Gui::layer(4);
    ASSERT_NE(cursorLayer, nullptr);
    // The older interface's cursor, which draws what the game cursor sets.
    delete widgetRegistry;
    widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    SpriteSheet cursorSheet;
    auto* cursor = new CVClient::GuiWidgetCursor(&cursorSheet);
    widgetRegistry->cursor = cursor;
    widgetRegistry->root->addChild(cursor);

    std::vector<bool> layer;
    GameScreen::playerAreaHeight = 608;
    Hud::cursorState = 1;
    GameScreen::mouseX = GameScreen::playerScreenX + 10;
    GameScreen::mouseY = GameScreen::playerScreenY + 10;
    // The layer is hidden beforehand, so finding it visible afterwards proves that the call itself
    // showed it.
    cursorLayer->hide();
    show_game_cursor();
    layer.push_back(cursorLayer->isOwnVisible());
    EXPECT_EQ(cursor->cursorFrame, 1);
    EXPECT_EQ(cursor->iconColor, sf::Color::White);

    GameScreen::mouseX = GameScreen::playerScreenX + 200;
    gameTick().phase = 2;
    show_game_cursor();
    layer.push_back(cursorLayer->isOwnVisible());
    EXPECT_EQ(cursor->cursorFrame, 3);
    EXPECT_EQ(cursor->itemIcon, 0);
    show_game_cursor();
    EXPECT_EQ(cursor->cursorFrame, 4) << "the move cursor turns on even phases";
    EXPECT_EQ(layer, (std::vector<bool>{true, false}));

    // A dragged item shows its picture in its colour; nothing else changes.
    ItemStructure item;
    item.image_num = 12;
    item.image_color = 4;
    // A drag takes two steps to become active: picking the item up, then advancing with the button
    // held. Only then is the phase 2, in which the cursor carries the item.
    pick_up_item(&item, SlotKind::cargo, 1, 0);
    Hud::leftHeld = 1;
    advance_item_drag(GameScreen::mouseX, GameScreen::mouseY);
    Hud::leftHeld = 0;
    ASSERT_EQ(hudItems.dragPhase, 2);
    // The icon is cleared and blackened first, so the picture and colour found below can only come
    // from the next cursor update, even with the cursor state at 0.
    cursor->setItemIcon(0, sf::Color::Black);
    Hud::cursorState = 0;
    show_game_cursor();
    EXPECT_EQ(cursor->itemIcon, 12);
    EXPECT_EQ(cursor->iconColor, sf::Color(85, 170, 255));
    EXPECT_FALSE(cursorLayer->isOwnVisible()) << "a drag leaves the layer alone";
    cancel_item_drag();
    EXPECT_EQ(cursor->itemIcon, 0);

    // Without the cursor sheet there is no older cursor: the newer pointer
    // stays over the play area.
    widgetRegistry->cursor = nullptr;
    Hud::cursorState = 1;
    cursorLayer->hide();
    show_game_cursor();
    EXPECT_TRUE(cursorLayer->isOwnVisible());
    delete widgetRegistry;
    widgetRegistry = nullptr;
    // The interface was initialised with a host that lives in this test, so it is shut down before
    // that host goes out of scope.
    CVAClient::Gui::shutdown();
    Hud::cursorState = 0;
}

} // namespace
