// The ship drawing's pictures and overlays, read from the draw recorder and
// the caller's batches: culling, placeholders, cloaks, weapon arcs, labels
// and quick-target keys, shown values, exhausts and the fatal crawl paths.

#include "world_drawing_fixture.h"

#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/player_input.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/world_draws.h"
#include "client/asset/asset_loader.h"
#include "client/stretch/stretch_ship.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/bolts.h"
#include "client/world/starnet_requests.h"
#include "client/stretch/game_tick.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include "client/asset/post_effects.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_label.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace {

using worldtest::expect_rgba;

// Gives the shared scene the suite name used here. Tests further down still reach it after the
// unnamed namespace has closed, because its names stay visible in the rest of the file.
class ShipDrawing : public worldtest::WorldScene {};

TEST_F(ShipDrawing, PlaceholderForShipsWhoseDetailsAreOnlyRequested)
{
    placeShip(2, 20);
    // In this state the ship is still shown, but as the first frame of hull sheet 1 in a fixed
    // tint.
    ships[2].detail_state = 2;
    EXPECT_TRUE(show(2, 300, 200));
    const auto drawn = of("tinted");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].sheet, hulls.sheets[1]);
    EXPECT_EQ(drawn[0].frame, 1);
    EXPECT_EQ(drawn[0].x, 300);
    EXPECT_EQ(drawn[0].y, 200);
    expect_rgba(drawn[0].colour, 85, 255, 255, 255);
}

TEST_F(ShipDrawing, HeadingClassOutsideTheRangeIsStoredAsOne)
{
    // The repaired class is written back to the ship, so the field itself is checked and not only
    // the picture. The ship is placed anew for each value.
    for (std::int32_t headingClass : {17, 0, 255, -1}) {
        placeShip(2, 20);
        ships[2].heading = headingClass;
        show(2, 300, 200);
        EXPECT_EQ(ships[2].heading, 1) << headingClass;
    }
    // The hull painting of a ship without a hull item stores 15.
    ships[3].heading = 0;
    // The last two arguments are the position; only the stored heading matters here, which is 15
    // on this path and not 1.
    paint_ship(3, 1, 100, 100);
    EXPECT_EQ(ships[3].heading, 15);
}

TEST_F(ShipDrawing, NotDrawnWithoutHullOrWhileTheDestroyedStateIsNotApplied)
{
    placeShip(2, 20);
    ships[2].hull_item = nullptr;
    EXPECT_FALSE(show(2, 300, 200));
    placeShip(3, 21);
    ships[3].state = shipStateDestroyed;
    EXPECT_FALSE(show(3, 300, 200));
    placeShip(4, 22);
    // These two state bits together keep a ship off the screen as well, without shipStateDestroyed
    // being named.
    ships[4].state = 0x80 | 0x800;
    EXPECT_FALSE(show(4, 300, 200));
    // Checked once for all three ships: not even an overlay may be drawn for them.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShipDrawing, CulledBeyondTheScreenExtent)
{
    placeShip(2, 20);
    // The limits are inclusive and lie 128 pixels outside the extent: 1152 + 128 and -128 are
    // still drawn, one pixel further is not.
    EXPECT_TRUE(show(2, 1152 + 128, -128));
    EXPECT_FALSE(show(2, 1152 + 129, 0));
    EXPECT_FALSE(show(2, 0, -129));
    // The recoil moves the ship before the test: 256 1/256 pixels are one.
    ships[2].drift_x = -256;
    // The position that was culled above is drawn now, because the drift takes 1281 back to 1280.
    EXPECT_TRUE(show(2, 1152 + 129, 0));
}

TEST_F(ShipDrawing, LargeSpinningHullDrawnUntilItsEdgeReachesTheExtent)
{
    placeShip(2, 20, 0, 4, 300);
    calls.clear();
    paint_spin_ship(999, 300, 2, 1);
    ASSERT_EQ(of("scaledRotated").size(), 1u);
    // A hull size is scaled by 100 / 64 for this drawing call, so 300 becomes 468 in whole
    // numbers.
    EXPECT_EQ(of("scaledRotated")[0].w, 300 * 100 / 64);
    calls.clear();
    paint_spin_ship(1000, 300, 2, 1);
    EXPECT_TRUE(of("scaledRotated").empty());
}

// One cloaked ship: its distance from the player, whether it is revealed and the picture this must
// give.
struct CloakRow {
    const char* label;
    std::int32_t distance;
    bool revealed;
    // What is drawn: "star" at an offset, "ship" translucent, or nothing.
    const char* drawn;
    std::int32_t offset;
};

class ShipDrawingCloak : public worldtest::WorldScene, public ::testing::WithParamInterface<CloakRow> {};

TEST_P(ShipDrawingCloak, ShimmerOrTranslucentByDistance)
{
    const CloakRow& row = GetParam();
    placeShip(2, 20);
    // The bit 0x800 is what the revealed rows add to the cloak.
    ships[2].state = shipStateCloaked | (row.revealed ? 0x800 : 0);
    ships[2].x = ships[playerSlot].x + row.distance;
    show(2, 300, 200);
    const auto stars = on(graphic_star);
    const std::string drawn = row.drawn;
    if (drawn == "star") {
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(stars[0].x, 300 + row.offset);
        EXPECT_EQ(stars[0].y, 200 + row.offset);
        // The star's frame is checked as a range only, so the test does not depend on which of the
        // 16 pictures was taken.
        EXPECT_GE(stars[0].frame, 1);
        EXPECT_LE(stars[0].frame, 16);
        // The star must be the only thing drawn; a hull or a label under it would give the ship
        // away.
        EXPECT_EQ(calls.size(), 1u);
    } else if (drawn == "ship") {
        EXPECT_TRUE(stars.empty());
        const auto hull = of("rotated");
        ASSERT_FALSE(hull.empty());
        EXPECT_EQ(hull[0].colour.a, 127);
    } else {
        EXPECT_TRUE(calls.empty());
    }
}

// Unrevealed ships shimmer up to 10 tiles and vanish at 11. Revealed ones show their translucent
// hull at 9 tiles and only the star at 11. The star's offset applies to x and y alike, so +16 puts
// it at 316, 216 and -8 at 292, 192.
INSTANTIATE_TEST_SUITE_P(Rows, ShipDrawingCloak,
                         ::testing::Values(CloakRow{"TenTilesShimmer", 10, false, "star", 16},
                                           CloakRow{"ElevenTilesNothing", 11, false, "none", 0},
                                           CloakRow{"RevealedFarShimmer", 11, true, "star", -8},
                                           CloakRow{"RevealedNearTranslucent", 9, true, "ship", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShipDrawing, WeaponArcLinesGoIntoTheCallersArray)
{
    sf::VertexArray arc(sf::Lines);
    draw_weapon_arc(500, 400, 0, 0, 16, 30, arc, sf::Color(0, 255, 255));
    // Eight vertices are four lines, two for each side of the arc. The outer pair is fainter, with
    // alpha 185 instead of 220.
    ASSERT_EQ(arc.getVertexCount(), 8u);
    EXPECT_EQ(arc[0].color.a, 220);
    EXPECT_EQ(arc[2].color.a, 220);
    EXPECT_EQ(arc[4].color.a, 185);
    EXPECT_EQ(arc[6].color.a, 185);
    // The second pair ends at the angular offset 96 on both sides.
    EXPECT_EQ(arc[5].position.x, static_cast<float>(500 + dir_x[30][256 - 96]));
    EXPECT_EQ(arc[5].position.y, static_cast<float>(400 + dir_y[30][256 - 96]));
    EXPECT_EQ(arc[7].position.x, static_cast<float>(500 + dir_x[30][96]));
    // While lines are drawn, the single points of the other case must stay away.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShipDrawing, WeaponArcBeyondItsSpreadIsAShadedPointWithNeighbours)
{
    sf::VertexArray arc(sf::Lines);
    const sf::Color colour(0, 255, 255);
    // The value 20 now exceeds the spread of 16, so the arc becomes points drawn directly through
    // the canvas and the array stays empty.
    draw_weapon_arc(500, 400, 0, 20, 16, 30, arc, colour);
    EXPECT_EQ(arc.getVertexCount(), 0u);
    const auto points = of("point");
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].x, 500 + dir_x[30][0]);
    EXPECT_EQ(points[0].y, 400 + dir_y[30][0]);
    // The middle point is shaded with 28, its four neighbours with 18.
    EXPECT_EQ(points[0].colour, shadeColor(colour, 28));
    for (std::size_t index = 1; index < 5; ++index)
        EXPECT_EQ(points[index].colour, shadeColor(colour, 18));
}

TEST_F(ShipDrawing, WeaponArcsOnlyWithTheSwitchAndWithinTheCircleTable)
{
    ItemStructure* hull = placeShip(2, 20);
    // One weapon with a running delay is enough; the other three have neither delay nor status.
    ships[2].weapon_cooldown = {1.0f, 0.0f, 0.0f, 0.0f};
    ships[2].weap_status = {1, 0, 0, 0};
    show(2, 300, 200);
    EXPECT_EQ(lines.getVertexCount(), 0u);
    drawShipWeaponDelay = true;
    show(2, 300, 200);
    EXPECT_GT(lines.getVertexCount(), 0u);
    // A 300-pixel hull's arc radius lies beyond the table: nothing of it.
    hull->num3 = 101;
    hull->num4 = 300;
    calls.clear();
    show(2, 300, 200);
    // The count was above zero after the previous draw, so this also shows that an earlier frame's
    // lines do not linger.
    EXPECT_EQ(lines.getVertexCount(), 0u);
    EXPECT_TRUE(of("point").empty());
}

TEST_F(ShipDrawing, WeaponArcSurvivesBadDelaysAndValues)
{
    placeShip(2, 20);
    drawShipWeaponDelay = true;
    ships[2].angle = 100000;
    // Not a number, a negative delay, a huge one and an ordinary one share the same draw, together
    // with angles off both ends of the 256 steps. Only the result of show is checked: whatever the
    // arc makes of them, the ship is still drawn.
    ships[2].weapon_cooldown = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1.0e9f, 0.5f};
    ships[2].weap_status = {1, 1, -1, 0x10000000};
    EXPECT_TRUE(show(2, 300, 200));
    ships[2].angle = -1;
    EXPECT_TRUE(show(2, 300, 200));
}

// A shot starts its weapon's delay; the alternate tick runs it down by 1.33
// a step, and the ship drawing's arc follows: right after the shot the delay
// fills the whole spread and nothing shows; as it falls the arc reaches
// further; once it has run out nothing shows again.
TEST_F(ShipDrawing, AWeaponsArcRunsDownAfterAShot)
{
    namespace wire = testsupport::wire;
    placeShip(2, 20);
    drawShipWeaponDelay = true;
    // The segment is assembled field by field in wire order; the final 77 of this part is the item
    // the shot below names.
    std::string capacity = wire::u16(20) + wire::u32(100) + wire::u16(10) + wire::u16(0) + wire::u16(0) +
                           wire::u32(0) + wire::u32(0) + wire::u32(0) + wire::u32(0) + wire::u16(0) + wire::u32(77);
    for (int i = 0; i < 11; ++i)
        capacity += wire::u32(0);
    testsupport::dispatchSegment(28, capacity);
    testsupport::dispatchSegment(64, wire::u16(20) + wire::u16(3) + wire::u16(0) + wire::u16(0) + wire::u16(0));
    // Ship 20 fires weapon slot 1 (item 77) at the player.
    testsupport::dispatchSegment(5, wire::u16(20) + wire::u32(1) + wire::u32(77) + wire::u16(5) + wire::u8(1) +
                                        wire::u8(0));
    // The full delay is pinned first, because the step count expected at the end is worked out
    // from it.
    ASSERT_FLOAT_EQ(ships[2].weapon_cooldown[0], 48.0f);

    std::vector<std::size_t> vertices;
    // Each pass draws before it ticks, so entry n of the vector shows the arc after n ticks and
    // entry 0 the moment of the shot.
    for (int step = 0; step <= 40; ++step) {
        calls.clear();
        show(2, 300, 200);
        vertices.push_back(lines.getVertexCount());
        update_alternate_tick();
    }
    EXPECT_EQ(vertices.front(), 0u);
    EXPECT_EQ(vertices.back(), 0u);
    EXPECT_TRUE(of("point").empty());
    // Finds where the arc first appears and then where it is first gone again; the stretch between
    // them has to be without gaps.
    const auto first = std::find_if(vertices.begin(), vertices.end(), [](std::size_t n) { return n > 0; });
    ASSERT_NE(first, vertices.end());
    const auto last = std::find_if(first, vertices.end(), [](std::size_t n) { return n == 0; });
    // The arc grows while the delay falls and stays until it runs out
    // (48 / 1.33: 37 steps).
    EXPECT_TRUE(std::is_sorted(first, last));
    // After 36 ticks 48 - 47.88 = 0.12 is left and the arc still shows. The 37th tick takes the
    // delay below zero, so entry 37 is the first empty one.
    EXPECT_EQ(last - vertices.begin(), 37);
    EXPECT_LE(ships[2].weapon_cooldown[0], 0.0f);
    // Clears the projectile list, so nothing the shot put there can reach a later test.
    free_projectiles();
}

struct KeyRow {
    std::int32_t index;
    const char* key;
    // Hold and action default to zero, so the short rows describe a free ship that also shows its
    // name.
    std::int32_t hold = 0;
    std::int32_t action = 0;
};

class ShipDrawingKeys : public worldtest::WorldScene, public ::testing::WithParamInterface<KeyRow> {};

// A held ship, or any ship during an action, shows no name label; its key
// still shows.
TEST_P(ShipDrawingKeys, QuickTargetKeyCentredUnderTheShip)
{
    const KeyRow& row = GetParam();
    placeShip(2, 77);
    ships[2].name = "Vessel";
    ships[2].holdFlag = row.hold;
    ShipView::actionInProgress = row.action;
    // All entries get the gid 5 first, which leaves the ship's 77 in just one place and makes the
    // key depend on that index.
    quick_targets.fill(5);
    quick_targets[static_cast<std::size_t>(row.index)] = 77;
    quick_target_count = 20;
    label_toggle = 1;
    show(2, 300, 200);
    // Reset before the first ASSERT, because a failing one returns at once and would leave the
    // static flag set for later tests.
    ShipView::actionInProgress = 0;
    const auto texts = of("batchedText");
    const bool labelled = row.hold == 0 && row.action == 0;
    // The key comes after the name in the batch, so the last text is the key whether or not a name
    // precedes it.
    ASSERT_EQ(texts.size(), labelled ? 2u : 1u);
    EXPECT_EQ(texts.back().text, row.key);
    // The middle is 332, half of the 64-pixel ship cell to the right of x = 300.
    EXPECT_EQ(texts.back().x, centeredTextStart(332, row.key));
    EXPECT_EQ(texts.back().y, 249);
    EXPECT_EQ(texts.back().colour, sf::Color::White);
    EXPECT_EQ(on(graphic_target).size(), 1u) << "the relation marker";
}

// Indices 0 to 9 map to F2 up to F11, and 10 to 19 repeat these with Shift, so index 12 is
// Shift+F4. The last two rows hold the ship or run an action.
INSTANTIATE_TEST_SUITE_P(Rows, ShipDrawingKeys,
                         ::testing::Values(KeyRow{0, "F2"}, KeyRow{9, "F11"}, KeyRow{10, "Shift+F2"},
                                           KeyRow{19, "Shift+F11"}, KeyRow{3, "F5", 1, 0},
                                           KeyRow{12, "Shift+F4", 0, 1}));

TEST_F(ShipDrawing, NoKeyOrMarkerUnlessTheToggleIsExactlyOne)
{
    placeShip(2, 77);
    quick_targets[0] = 77;
    quick_target_count = 1;
    // With the toggle at 2 one text remains, the name; the key and the relation marker are gone.
    label_toggle = 2;
    show(2, 300, 200);
    EXPECT_EQ(of("batchedText").size(), 1u);
    EXPECT_TRUE(on(graphic_target).empty());
    // A gid of 10000 has no key.
    ships[2].gid = 10000;
    // The list entry matches the gid and the toggle is 1 again, so only the limit on the gid can
    // suppress the key.
    quick_targets[0] = 10000;
    label_toggle = 1;
    calls.clear();
    show(2, 300, 200);
    EXPECT_EQ(of("batchedText").size(), 1u);
    // A count above 20 reads only the 20 entries.
    quick_target_count = 500;
    EXPECT_TRUE(show(2, 300, 200));
}

TEST_F(ShipDrawing, RelationMarkerColours)
{
    struct Row {
        std::int32_t relation;
        sf::Color colour;
    };
    // The relation runs from -3 to 2, and each value has its own marker colour.
    const Row rows[] = {{-3, {50, 220, 50}},   {-2, {170, 255, 170}}, {-1, {40, 40, 255}},
                        {0, {255, 255, 255}}, {1, {220, 220, 110}},  {2, {200, 0, 40}}};
    label_toggle = 1;
    for (const Row& row : rows) {
        placeShip(2, 20);
        ships[2].con = row.relation;
        calls.clear();
        show(2, 300, 200);
        const auto markers = on(graphic_target);
        ASSERT_EQ(markers.size(), 1u) << row.relation;
        EXPECT_EQ(markers[0].frame, 15);
        EXPECT_EQ(markers[0].x, 300);
        EXPECT_EQ(markers[0].y, 200);
        EXPECT_EQ(markers[0].colour, row.colour) << row.relation;
    }
    // Never on the player's own ship.
    placeShip(playerSlot, 1);
    calls.clear();
    show(playerSlot, 300, 200);
    EXPECT_TRUE(on(graphic_target).empty());
}

TEST_F(ShipDrawing, LongNameShowsItsFirst31CharactersOverOneBackdrop)
{
    placeShip(2, 20);
    ships[2].name = std::string(40, 'a');
    label_toggle = 3;
    show(2, 300, 200);
    const auto texts = of("batchedText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, std::string(31, 'a'));
    // Measured on the shortened text, because the label is centred by what is shown and not by the
    // full name.
    const int width = text_width(std::string(31, 'a'));
    EXPECT_EQ(texts[0].x, 332 - width / 2);
    EXPECT_EQ(texts[0].y, 190);
    ASSERT_EQ(quads.getVertexCount(), 4u);
    // The backdrop starts 2 pixels left of the text and 4 above it: the text begins at 332 - width
    // / 2 and 190. Its right edge, 330 - width / 2 + width + 2, is where the text ends, and it is
    // 201 - 186 = 15 pixels high.
    EXPECT_EQ(quads[0].position, sf::Vector2f(static_cast<float>(330 - width / 2), 186.0f));
    EXPECT_EQ(quads[2].position, sf::Vector2f(static_cast<float>(330 - width / 2 + width + 2), 201.0f));
    expect_rgba(quads[0].color, 16, 16, 16, 150);
}

TEST_F(ShipDrawing, LabelShownByTheMouseOrAsPrimaryTargetAndColouredByState)
{
    placeShip(2, 20);
    ships[2].name = "Ship";
    show(2, 300, 200);
    EXPECT_TRUE(of("batchedText").empty());
    // The last point that still counts as over the ship: 63 right of and 68 below its position.
    GameScreen::mouseX = 363;
    GameScreen::mouseY = 268;
    show(2, 300, 200);
    EXPECT_EQ(of("batchedText").size(), 1u);
    // One pixel further right the mouse is off the ship, so the label found next can only come
    // from the target.
    GameScreen::mouseX = 364;
    calls.clear();
    target_id = 20;
    // This state colours the label red.
    ships[2].state = shipStateSecondContact;
    show(2, 300, 200);
    ASSERT_EQ(of("batchedText").size(), 1u);
    EXPECT_EQ(of("batchedText")[0].colour, sf::Color(255, 50, 50));
    // Held ships show no label.
    ships[2].holdFlag = 1;
    calls.clear();
    show(2, 300, 200);
    EXPECT_TRUE(of("batchedText").empty());
}

TEST_F(ShipDrawing, NamesOfAnyBytesAndLengthsAreDrawn)
{
    // An empty name, lengths on both sides of the 31-character limit, a very long name and bytes
    // outside printable text. Bytes such as 0x90 and 0xff are negative where char is signed, which
    // is what makes them worth trying in a glyph lookup.
    for (const std::string& name : {std::string(), std::string(31, 'x'), std::string(32, 'y'),
                                    std::string(10000, '\x90'), std::string("\x01\x02\xff\x7f")}) {
        placeShip(2, 20);
        ships[2].name = name;
        label_toggle = 1;
        EXPECT_TRUE(show(2, 300, 200));
    }
}

TEST_F(ShipDrawing, ShownValueIsSentOnceThenCleared)
{
    placeShip(2, 20);
    // The value counts tenths: 15 is shown as 1.5, while the sync carries the plain 15.
    ships[2].resync_a = 15;
    show(2, 300, 200);
    EXPECT_EQ(sentSyncs(), std::vector<std::int32_t>{15});
    EXPECT_EQ(sync_pending, 1);
    // Drawing clears the field, so the next frame does not show and send the same value again.
    EXPECT_EQ(ships[2].resync_a, 0);
    const auto texts = of("batchedText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "1.5");
    EXPECT_EQ(texts[0].colour, sf::Color(210, 40, 150));
    // With its state bit the value stays; a second one waits for the sync.
    ships[2].resync_a = 12;
    // This bit holds the value back: the draw must leave 12 in place until the bit is gone.
    ships[2].state = 0x100;
    show(2, 300, 200);
    EXPECT_EQ(ships[2].resync_a, 12);
    ships[2].state = 0;
    show(2, 300, 200);
    EXPECT_EQ(sentSyncs().size(), 1u);
    EXPECT_EQ(ships[2].resync_a, 0);
}

TEST_F(ShipDrawing, SparkStatesDrawALoopAndSpawnParticles)
{
    placeShip(2, 20);
    ships[2].state = 0x200;
    // Sixty frames, because a particle is not demanded of every single one; it is enough that some
    // appear. The lines, in contrast, must number exactly eight in each frame.
    for (int frame = 0; frame < 60; ++frame)
        show(2, 300, 200);
    const auto sparkLines = of("line");
    ASSERT_EQ(sparkLines.size(), 60u * 8u);
    EXPECT_EQ(sparkLines[0].colour, sf::Color(231, 231, 231));
    ASSERT_FALSE(spawned().empty());
    for (const EffectCall& call : spawned()) {
        EXPECT_EQ(call.kind, 31);
        EXPECT_EQ(call.count, 1);
        EXPECT_EQ(call.colour, 30);
        EXPECT_EQ(call.slot, 2);
    }
}

TEST_F(ShipDrawing, MarkCountShowsAndFalls)
{
    placeShip(2, 20);
    // The picture follows the count: 2 shows frame 10 and 1 shows frame 9. Each draw shows the
    // count it finds and then lowers it by one, so two draws use up the mark.
    ships[2].markCount = 2;
    show(2, 300, 200);
    auto marks = on(graphic_target);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].frame, 10);
    EXPECT_EQ(marks[0].y, 205);
    EXPECT_EQ(marks[0].colour.a, 127);
    EXPECT_EQ(ships[2].markCount, 1);
    calls.clear();
    show(2, 300, 200);
    ASSERT_EQ(on(graphic_target).size(), 1u);
    EXPECT_EQ(on(graphic_target)[0].frame, 9);
    EXPECT_EQ(ships[2].markCount, 0);
}

TEST_F(ShipDrawing, StatusBarsOnlyForDamagedOrLabelledShips)
{
    placeShip(2, 20);
    // At full hull and without a label there is nothing to report, so no bar appears.
    ships[2].max_hull = ships[2].hull = 100;
    show(2, 300, 200);
    EXPECT_TRUE(of("stretched").empty());
    ships[2].hull = 40;
    show(2, 300, 200);
    const auto bars = of("stretched");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].x, 317 - 8);
    EXPECT_EQ(bars[0].y, 259);
    // The second bar is the filling, scaled from 46 pixels at full hull: 46 * 40 / 100 = 18.
    EXPECT_EQ(bars[1].w, 46 * 40 / 100);
    EXPECT_EQ(bars[1].colour, gauge_color(40, 100)) << "the hull bar shows how damaged the ship is";
}

// A hit reported by the attack segment keeps the bars of a ship shown for
// 32 periodic steps, even with every value at its maximum (here only the
// two small gauges have something to show).
class ShipDrawingAfterAHit : public worldtest::WorldScene {
protected:
    // The base class goes first, because the ship is placed into the scene it sets up. The hull is
    // at its maximum, so without a hit no bar would be shown.
    void SetUp() override
    {
        WorldScene::SetUp();
        connection_state = 9;
        placeShip(2, 20);
        Ship& ship = ships[2];
        ship.max_hull = ship.hull = 100;
        ship.state = 0x200; // no position polls, no gauge-hiding bits
        ship.sync_a = 3;
        ship.sync_b = 10;
        ship.sync_c = 4;
    }
    void TearDown() override
    {
        // The connection state is global; it goes back to 0 before the base class takes the scene
        // down.
        connection_state = 0;
        WorldScene::TearDown();
    }
    // The attack segment of a hit without a weapon: it marks its source.
    static void hit()
    {
        namespace wire = testsupport::wire;
        testsupport::dispatchSegment(5, wire::u16(20) + wire::u32(1) + wire::u32(0) + wire::u16(3) + wire::u8(0) +
                                            wire::u8(4));
    }
    // Counts upright and rotated bars of one fresh draw; the recorder is emptied first, so that
    // earlier draws are not counted again.
    std::size_t barsShown()
    {
        calls.clear();
        show(2, 300, 200);
        return of("stretched").size() + of("stretchedRotated").size();
    }
};

TEST_F(ShipDrawingAfterAHit, BarsStayForThirtyTwoStepsAfterTheHit)
{
    EXPECT_EQ(barsShown(), 0u);
    hit();
    calls.clear();
    show(2, 300, 200);
    const auto gauges = of("stretchedRotated");
    // Two gauges with two pictures each. The first starts at 302 and the second 64 pixels further
    // right at 366.
    ASSERT_EQ(gauges.size(), 4u);
    EXPECT_EQ(gauges[0].x, 310 - 8);
    EXPECT_EQ(gauges[2].x, 374 - 8);
    // Runs 31 updates, after which the bars must still be there; the single update that follows is
    // the 32nd and ends them.
    for (int step = 1; step < 32; ++step)
        update_requests();
    EXPECT_EQ(barsShown(), 4u);
    update_requests();
    EXPECT_EQ(barsShown(), 0u);
}

// A hit every step for a minute of steps: the bars never go out, and they
// go out 32 steps after the last one.
TEST_F(ShipDrawingAfterAHit, AHitEveryStepForAMinute)
{
    // A minute at 25 steps a second, 1500 hits in all. The timer is set anew by each hit and never
    // adds up, hence the upper limit of 32 in the loop.
    for (int step = 0; step < 60 * 25; ++step) {
        hit();
        update_requests();
        ASSERT_EQ(barsShown(), 4u) << step;
        ASSERT_LE(ships[2].hit_timer, 32);
    }
    // The last pass of the loop above already used one step after its hit, so 31 more complete the
    // 32.
    for (int step = 1; step < 32; ++step)
        update_requests();
    EXPECT_EQ(barsShown(), 0u);
}

// Speed and hold of a ship with the exhaust pictures expected from its first draw.
struct OverlayExhaustRow {
    std::int32_t speed;
    std::int32_t hold;
    std::vector<std::int32_t> frames;
};

class ShipDrawingExhaustFrames : public worldtest::WorldScene, public ::testing::WithParamInterface<OverlayExhaustRow> {};

TEST_P(ShipDrawingExhaustFrames, FirstExhaustOfAFreshShip)
{
    const OverlayExhaustRow& row = GetParam();
    placeShip(2, 20);
    ships[2].speed = row.speed;
    ships[2].holdFlag = row.hold;
    // Called directly and not through show, so the phase advances just once from its start and the
    // recorder holds only the exhaust.
    draw_exhaust(300, 200, 2);
    const auto frames = of("exhaust");
    std::vector<std::int32_t> drawn;
    for (const CanvasCall& call : frames) {
        drawn.push_back(call.frame);
        EXPECT_EQ(call.colour.a, 50);
        // All flames share the middle of the ship, 300 + 32, and their offset is the same in each
        // call.
        EXPECT_EQ(call.x, 332);
        EXPECT_EQ(call.ox, 0);
        EXPECT_EQ(call.oy, -16);
    }
    EXPECT_EQ(drawn, row.frames);
    if (!frames.empty())
        expect_rgba(frames[0].colour, 255, 0, 0, 50);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShipDrawingExhaustFrames,
                         ::testing::Values(OverlayExhaustRow{0, 0, {}}, OverlayExhaustRow{3, 0, {6}}, OverlayExhaustRow{5, 0, {7, 5}},
                                           OverlayExhaustRow{7, 0, {8, 6, 5}}, OverlayExhaustRow{9, 0, {8, 7, 6}},
                                           OverlayExhaustRow{9, 1, {6}}));

TEST_F(ShipDrawing, ExhaustInTheDriveColourAndFaintWhileCloaked)
{
    placeShip(2, 20);
    ships[2].speed = 9;
    ships[2].paint_secondary = 4;
    ships[2].state = shipStateCloaked;
    // The flames now take the drive's paint, 85, 170, 255, with the first two darker by 40 and 20.
    // The cloak lowers their alpha from 50 to 10.
    drawExhaustInDriveColor = true;
    draw_exhaust(300, 200, 2);
    const auto frames = of("exhaust");
    ASSERT_EQ(frames.size(), 3u);
    expect_rgba(frames[0].colour, 45, 130, 215, 10);
    expect_rgba(frames[1].colour, 65, 150, 235, 10);
    expect_rgba(frames[2].colour, 85, 170, 255, 10);
}

TEST_F(ShipDrawing, CrawlHullsBeyondTheirCollectionAreFatal)
{
    // Style 2 with picture 10, a number beyond what the scene's small crawl collection holds.
    ItemStructure* hull = placeShip(2, 20, 2, 10);
    paint_crawl_ship(300, 200, 2, 1);
    // The scene's handler records the error and returns, so several fatal paths can be walked
    // through in one test and are counted as they come.
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_EQ(fatals[0].message, "Crawl ship exceeded image number!");
    EXPECT_EQ(fatals[0].source, "stretch/stretch_ship");
    // 129 is the first big crawl picture.
    hull->num3 = 129;
    calls.clear();
    paint_crawl_ship(300, 200, 2, 3);
    ASSERT_EQ(calls.size(), 1u);
    // Big pictures are counted from 129, so this number is entry 0 of the big collection and
    // raises no new error.
    EXPECT_EQ(calls[0].sheet, bigCrawls.sheets[0]);
    EXPECT_EQ(fatals.size(), 1u);

    paint_crawl_ship_scaled(300, 200, 2);
    // The scaled path has no big pictures: 129 stops at a limit of its own, and 10 further down
    // stops at the end of the collection, each with a different message.
    ASSERT_EQ(fatals.size(), 2u);
    EXPECT_EQ(fatals[1].message, "Scaled crawl ship exceeded image size!");
    hull->num3 = 10;
    paint_crawl_ship_scaled(300, 200, 2);
    ASSERT_EQ(fatals.size(), 3u);
    EXPECT_EQ(fatals[2].message, "Scaled crawl ship exceeded image number!");
    EXPECT_EQ(fatals[2].source, "stretch/stretch_ship");
    // Pictures the collection holds draw their crawl frame in the paint.
    hull->num3 = 3;
    // Class 5 folds onto direction 3, and animation phase 1 adds 8, which gives frame 11.
    ships[2].heading = 5;
    ships[2].animation.phase = 1;
    ships[2].paint_primary = 4;
    calls.clear();
    paint_crawl_ship_scaled(300, 200, 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, 3 + 8);
    expect_rgba(calls[0].colour, 85, 170, 255, 255);
}

TEST_F(ShipDrawing, OnlyBigCrawlPicturesAreCulledAsLargeHulls)
{
    // A size of 300 reaches the extent from x = 1000 on (1000 + 22 + 130 =
    // 1152): a big crawl picture is left out there, a picture of the small
    // collection of the same size is still drawn scaled.
    ItemStructure* hull = placeShip(2, 20, 2, 129, 300);
    calls.clear();
    paint_crawl_ship(1000, 300, 2, 1);
    EXPECT_TRUE(calls.empty());
    // One pixel further left the extent is not reached any more, and the same picture is drawn
    // scaled.
    paint_crawl_ship(999, 300, 2, 1);
    ASSERT_EQ(of("scaled").size(), 1u);
    EXPECT_EQ(of("scaled")[0].sheet, bigCrawls.sheets[0]);

    // Only the picture number changes; the size stays 300, so the difference comes from the
    // collection alone.
    hull->num3 = 3;
    calls.clear();
    paint_crawl_ship(1000, 300, 2, 1);
    ASSERT_EQ(of("scaled").size(), 1u);
    EXPECT_EQ(of("scaled")[0].sheet, crawls.sheets[3]);
    EXPECT_EQ(of("scaled")[0].w, 300 * 100 / 64);
}

TEST_F(ShipDrawing, ACrawlingHullStepsThroughItsFramesAsTheFrameUpdateCyclesItsAnimation)
{
    // Heading class 4 is direction picture 3; each frame update moves the
    // hull one of its four steps on, 8 pictures apart, and back to the first.
    placeShip(2, 20, 2, 3);
    ships[2].heading = 4;
    std::vector<std::int32_t> frames;
    // Each pass paints before it updates, so the first frame is that of phase 0. Five passes show
    // all four steps and the return to the first.
    for (int frame = 0; frame < 5; ++frame) {
        calls.clear();
        paint_crawl_ship(300, 200, 2, 1);
        ASSERT_EQ(calls.size(), 1u);
        frames.push_back(calls[0].frame);
        // Besides fading flashes this is what advances the animation phase; painting alone does
        // not.
        fade_hull_flashes();
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{3, 11, 19, 27, 3}));
}

TEST_F(ShipDrawing, BadHullNumbersSkipOrDrawDefaults)
{
    // Walks through 60 combinations of style, picture and size, most of them out of range. What
    // show returns is not checked, because some of them are skipped and others drawn with
    // defaults.
    for (std::int32_t style : {0, 2, 1, 3, 255}) {
        for (std::int32_t image : {-1, 0, 128, 4096}) {
            for (std::int32_t size : {0, -5, 100000}) {
                placeShip(2, 20, style, image, size);
                show(2, 300, 200);
            }
        }
    }
    // Big crawl numbers beyond the collection stop at the fatal hook.
    EXPECT_FALSE(fatals.empty());
    // Of all the bad numbers only one kind may reach the fatal hook, so a different message means
    // another path has broken.
    for (const worldtest::Fatal& fatal : fatals)
        EXPECT_EQ(fatal.message, "Crawl ship exceeded image number!");
}

TEST_F(ShipDrawing, FlashStartsAtStageTwoWithFifteenSteps)
{
    flash_ship(3, 2);
    EXPECT_EQ(ships[3].animation.flashState, 2);
    EXPECT_EQ(ships[3].animation.flashColour, 2);
    EXPECT_EQ(ships[3].animation.flashSteps, 15);
    // Slots off either end carry no expectation; the calls only have to return.
    flash_ship(-1, 2);
    flash_ship(5000, 2);
}

// The newer interface on a headless host, with the watcher on.
class WatcherHost final : public CVAClient::GuiHost {
public:
    // The smallest host the interface needs: a fixed window size and a mouse resting at the
    // origin.
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

TEST_F(ShipDrawing, PlayerNearASunSetsThePostProcessingAndTheWatcher)
{
    using CVAClient::GuiWatcher;
    // Declared before the interface is initialised with it, so it is still alive when the
    // interface is shut down at the end of the test.
    WatcherHost host;
    CVAClient::Gui::initialize(host);
    GuiWatcher::setEnabled(true);
    GuiWatcher::setRefresh(true);
    if (!GuiWatcher::isVisible())
        GuiWatcher::show();
    placeShip(playerSlot, 1);
    ships[playerSlot].dock_x = 99;
    ships[playerSlot].dock_y = 99;
    std::vector<std::string> watched;
    // Mode 2 must report a near sun and mode 3 must take that back, so the entry is read after
    // each painting. A missing entry is noted as "(none)" and fails the comparison instead of
    // dereferencing null.
    for (const std::int32_t mode : {2, 3}) {
        paint_spin_ship(300, 200, playerSlot, mode);
        CVAClient::GuiWidgetLabel* entry = GuiWatcher::findEntry("SHIP_NEARSUN", "PPFX");
        watched.push_back(entry != nullptr ? entry->getValue() : "(none)");
    }
    EXPECT_EQ(watched, (std::vector<std::string>{"true", "false"}));
    // Distance 0 from the sun: strength 15.
    EXPECT_FLOAT_EQ(PostProcessing::GrainStrength, 60.0f);
    // The watcher is switched off before the interface goes, and no ASSERT stands in between that
    // could skip the shutdown.
    GuiWatcher::setEnabled(false);
    GuiWatcher::setRefresh(false);
    CVAClient::Gui::shutdown();
}

} // namespace

// The real fatal routine ends the program and leaves the message on standard
// error.
TEST(ShipDrawingDeathTest, ScaledCrawlBeyondItsSizeEndsTheProgram)
{
    // In this style the child process runs the test binary again from its start instead of
    // continuing from a fork, which matters once threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process. The handler is cleared only there, and the
    // addresses of its local collection and hull never enter this process's globals.
    EXPECT_DEATH(
        {
            CVAClient::setFatalErrorHandler({});
            CVAClient::AssetImageCollection crawls;
            graphic_crawl = &crawls;
            ItemStructure hull;
            hull.num2 = 2;
            hull.num3 = 129;
            ships[2].hull_item = &hull;
            paint_crawl_ship_scaled(0, 0, 2);
        },
        "Scaled crawl ship exceeded image size!");
}

// The ships' batches (label backdrops, status bars, label glyphs) are drawn
// through the canvas, so its recorder sees them.
TEST_F(ShipDrawing, TheShipsBatchesReachTheCanvas)
{
    placePlayer(20, 20);
    placeShip(2, 20);
    // Puts the ship 40 to the right of the player, so the two do not lie on top of each other.
    ships[2].px = ships[playerSlot].px + 40.0f;
    ships[2].py = ships[playerSlot].py;
    ships[2].name = "Vex";
    label_toggle = 3;
    // The view limits are static, so they are saved here and put back before the first
    // expectation.
    const int saved[] = {GameScreen::viewLeft, GameScreen::viewRight, GameScreen::viewTop, GameScreen::viewBottom};
    GameScreen::viewLeft = GameScreen::viewTop = 0;
    GameScreen::viewRight = GameScreen::viewBottom = 100;
    show_mobs();
    GameScreen::viewLeft = saved[0];
    GameScreen::viewRight = saved[1];
    GameScreen::viewTop = saved[2];
    GameScreen::viewBottom = saved[3];

    const auto batches = of("batch");
    // Several batches pass through the canvas in a frame; this one is known by being a single quad
    // in the colour of the label backdrop.
    const auto backdrop = std::find_if(batches.begin(), batches.end(), [](const CanvasCall& call) {
        return call.vertices.getPrimitiveType() == sf::Quads && call.vertices.getVertexCount() == 4 &&
               call.vertices[0].color == sf::Color(16, 16, 16, 150);
    });
    EXPECT_NE(backdrop, batches.end()) << "the name label's backdrop";
}

// A ship under the mouse holds the left-button steering for the next
// frame; the flag follows the mouse and the ship each frame.
TEST_F(ShipDrawing, TheMouseOverAnotherShipIsKnownToTheSteering)
{
    placePlayer(20, 20);
    placeShip(2, 20);
    ships[2].px = ships[playerSlot].px + 200.0f;
    ships[2].py = ships[playerSlot].py;
    const int saved[] = {GameScreen::viewLeft, GameScreen::viewRight, GameScreen::viewTop, GameScreen::viewBottom};
    GameScreen::viewLeft = GameScreen::viewTop = 0;
    GameScreen::viewRight = GameScreen::viewBottom = 100;
    // Where the other ship must appear on screen: the player's own position plus the 200 by which
    // it was moved.
    const std::int32_t shipX = GameScreen::playerScreenX + 200;
    const std::int32_t shipY = GameScreen::playerScreenY;
    struct Row {
        std::int32_t mouseX, mouseY, hover;
    };
    // The area under test ends 63 right of and 68 below the ship; 64 to the right is outside, and
    // so is 4 pixels below its top. The last row points at the player's own ship, which must not
    // count.
    const Row rows[] = {{shipX + 10, shipY + 30, 1},
                        {shipX + 63, shipY + 68, 1},
                        {shipX + 64, shipY + 30, 0},
                        {shipX + 10, shipY + 4, 0},
                        {GameScreen::playerScreenX + 10, GameScreen::playerScreenY + 30, 0}};
    for (const Row& row : rows) {
        GameScreen::mouseX = row.mouseX;
        GameScreen::mouseY = row.mouseY;
        show_mobs();
        EXPECT_EQ(PlayerInput::shipHover, row.hover) << row.mouseX << "," << row.mouseY;
    }
    // Back to the place of the first row, where the flag is 1, so the 0 below can only come from
    // the ship's slot being emptied.
    GameScreen::mouseX = shipX + 10;
    GameScreen::mouseY = shipY + 30;
    show_mobs();
    ships[2] = Ship();
    show_mobs();
    EXPECT_EQ(PlayerInput::shipHover, 0) << "the ship left";
    GameScreen::viewLeft = saved[0];
    GameScreen::viewRight = saved[1];
    GameScreen::viewTop = saved[2];
    GameScreen::viewBottom = saved[3];
}

namespace {

// The wrecks: the state segment through the dispatcher marks a ship
// destroyed; the frames' ship pass asks the server once for where the wreck
// lies, lets go of it as a target and draws it from the next frame on.
class Wrecks : public worldtest::WorldScene {
protected:
    // The view limits are saved after the base class has set up the scene, and TearDown restores
    // them before the base class takes it down.
    void SetUp() override
    {
        WorldScene::SetUp();
        saved = {GameScreen::viewLeft, GameScreen::viewRight, GameScreen::viewTop, GameScreen::viewBottom};
        GameScreen::viewLeft = GameScreen::viewTop = 0;
        GameScreen::viewRight = GameScreen::viewBottom = 200;
    }
    void TearDown() override
    {
        GameScreen::viewLeft = saved[0];
        GameScreen::viewRight = saved[1];
        GameScreen::viewTop = saved[2];
        GameScreen::viewBottom = saved[3];
        WorldScene::TearDown();
    }

    static void stateSegment(std::int32_t id, std::int32_t state)
    {
        // Id and state travel as two bytes each, high byte first. The data holds a fifth zero byte
        // that the length of 4 does not count.
        Segment segment;
        segment.type = 21;
        segment.data = {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id),
                        static_cast<std::uint8_t>(state >> 8), static_cast<std::uint8_t>(state), 0};
        segment.length = 4;
        dispatch_segment(segment);
    }

    // The ids of the position requests sent since the last call.
    static std::vector<std::int32_t> positionRequests()
    {
        std::vector<std::int32_t> ids;
        // Taking the packages empties the queue, which is what limits the result to the time since
        // the last call. The first byte tells the kind, and bytes 2 and 3 hold the id with the
        // high byte first.
        for (const Package& package : take_outgoing_packages_for_testing())
            if (package.length == 4 && package.bytes[0] == kOutRequestShipPos)
                ids.push_back(package.bytes[2] << 8 | package.bytes[3]);
        return ids;
    }

    // Left, right, top and bottom, in the order in which TearDown writes them back.
    std::array<int, 4> saved{};
};

TEST_F(Wrecks, OneRequestPerWreckThenDrawnForAsLongAsItStays)
{
    const ItemStructure* hull = placeShip(2, 20);
    ships[2].px = ships[playerSlot].px + 40.0f;
    ships[2].py = ships[playerSlot].py;
    // Both targets point at the ship, so the test can see that each of them is let go.
    target_id = attack_target_id = 20;
    stateSegment(20, shipStateDestroyed);
    ASSERT_EQ(ships[2].state & shipStateDestroyed, shipStateDestroyed);

    std::vector<bool> drawn;
    for (int frame = 0; frame < 60; ++frame) {
        calls.clear();
        show_mobs();
        // The ship counts as drawn if its own hull sheet was used in this frame; other ships or
        // overlays do not matter.
        drawn.push_back(!on(hulls.sheets[static_cast<std::size_t>(hull->num3)]).empty());
    }
    EXPECT_EQ(positionRequests(), std::vector<std::int32_t>{20});
    EXPECT_EQ(target_id, 0);
    EXPECT_EQ(attack_target_id, 0);
    std::vector<bool> expected(60, true);
    // The first frame applies the destruction and sends the request; from the second on the wreck
    // is drawn in each frame.
    expected[0] = false;
    EXPECT_EQ(drawn, expected);

    // Restored, then destroyed again: a new wreck, a new request.
    stateSegment(20, 0);
    show_mobs();
    // Restoring the ship has to clear this mark, because a mark left standing would suppress the
    // request for the next wreck.
    EXPECT_EQ(ships[2].destroyed_shown, 0);
    stateSegment(20, shipStateDestroyed);
    show_mobs();
    show_mobs();
    EXPECT_EQ(positionRequests(), std::vector<std::int32_t>{20});
}

TEST_F(Wrecks, AQuickTargetsWreckWaitsForItsRequestUntilItLeavesTheList)
{
    placeShip(2, 20);
    quick_targets[0] = 20;
    quick_target_count = 1;
    stateSegment(20, shipStateDestroyed);
    show_mobs();
    show_mobs();
    // Two frames pass without a request while the ship is on the quick-target list.
    EXPECT_TRUE(positionRequests().empty());
    // Shrinking the count is enough to take the ship off the list; the entry itself still holds
    // 20. Two more frames then give one request, not two.
    quick_target_count = 0;
    show_mobs();
    show_mobs();
    EXPECT_EQ(positionRequests(), std::vector<std::int32_t>{20});
}

TEST_F(Wrecks, ThePlayersOwnWreckIsDrawnOnceApplied)
{
    placeShip(playerSlot, 1);
    stateSegment(1, shipStateDestroyed);
    calls.clear();
    show_player();
    // The own ship is drawn by show_player, but it is show_mobs that applies the destroyed state.
    // Until that has run the wreck stays invisible.
    EXPECT_TRUE(calls.empty());
    show_mobs();
    EXPECT_EQ(positionRequests(), std::vector<std::int32_t>{1});
    calls.clear();
    show_player();
    EXPECT_FALSE(of("rotated").empty());
}

TEST_F(Wrecks, FiveThousandWrecksInViewAskOnceEach)
{
    // Fills all slots from 2 up, with the gid equal to the slot, so the expected ids are known and
    // need no list of their own. Ids above 255 also exercise the high byte of the segment.
    for (std::int32_t slot = 2; slot < static_cast<std::int32_t>(shipTableSize); ++slot) {
        placeShip(slot, slot);
        stateSegment(slot, shipStateDestroyed);
    }
    // Three frames, so that a request repeated in a later frame would be seen.
    for (int frame = 0; frame < 3; ++frame)
        show_mobs();
    const std::vector<std::int32_t> ids = positionRequests();
    ASSERT_EQ(ids.size(), shipTableSize - 2);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // In a sorted list equal ids stand side by side, so finding no equal neighbours proves that no
    // ship was asked for twice.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

} // namespace

namespace {

// While the player deals with the server (here the locker the locker
// segment opens) no ship shows its name; the own ship's move, which cancels
// the interaction, brings the names back.
TEST_F(ShipDrawing, NamesHideWhileTheLockerIsOpenUntilTheOwnShipMoves)
{
    placeShip(2, 20);
    ships[2].name = "Vex";
    label_toggle = 1;
    // Empties the recorder and draws the ship once, so each call answers for the present moment
    // only.
    const auto labelled = [this] {
        calls.clear();
        show(2, 300, 200);
        return !of("batchedText").empty();
    };
    // The starting point: without a visible name here, its absence later would prove nothing.
    ASSERT_TRUE(labelled());

    Segment locker;
    locker.type = 37;
    locker.data.assign(240, 0);
    // The length covers the 240 zero bytes; the one appended after it lies outside the counted
    // data.
    locker.length = 240;
    locker.data.push_back(0);
    dispatch_segment(locker);
    EXPECT_FALSE(labelled());

    const Ship& player = ships[playerSlot];
    const auto u16 = [](std::int32_t value) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    };
    Segment move;
    move.type = 22;
    // Six values of two bytes each: the own gid, the present position, a zero and the position
    // once more. Two zero bytes follow, which makes a length of 14, taken before the last
    // uncounted byte is appended.
    for (const std::int32_t value : std::vector<std::int32_t>{player.gid, player.x, player.y, 0, player.x, player.y})
        for (const std::uint8_t byte : u16(value))
            move.data.push_back(byte);
    move.data.push_back(0);
    move.data.push_back(0);
    move.length = static_cast<std::int32_t>(move.data.size());
    move.data.push_back(0);
    // Empties the queue of whatever was sent so far, so a cancel found below must come from the
    // move.
    take_outgoing_packages_for_testing();
    dispatch_segment(move);
    EXPECT_TRUE(labelled());
    bool cancelled = false;
    // The text of a package starts behind its first two bytes and must match to the end.
    for (const Package& package : take_outgoing_packages_for_testing())
        cancelled = cancelled || std::string(package.bytes.begin() + 2, package.bytes.end()) == "/CANCEL";
    EXPECT_TRUE(cancelled);
}

} // namespace

namespace {

// The reticle over the combat target turns: the alternate tick steps its
// frame 2 to 6 and round again.
TEST_F(ShipDrawing, TheCombatTargetsReticleTurnsWithTheAlternateTick)
{
    placeShip(2, 20);
    // The drawing and the tick look at two variables for the target, so both are set, and both are
    // cleared again at the end because they are global.
    last_attack_target = attack_target_id = 20;
    std::vector<std::int32_t> frames;
    for (int tick = 0; tick < 7; ++tick) {
        // The tick runs before the draw, so the first frame seen is 3 and not the 2 the reticle
        // starts from. Seven ticks are enough to pass 6, fall back to 2 and go on.
        update_alternate_tick();
        calls.clear();
        show(2, 300, 200);
        const auto reticles = on(graphic_target);
        // The relation marker shares this sheet, but it needs the label toggle, which the test
        // leaves alone.
        ASSERT_EQ(reticles.size(), 1u);
        frames.push_back(reticles[0].frame);
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{3, 4, 5, 6, 2, 3, 4}));
    last_attack_target = attack_target_id = 0;
}

} // namespace

namespace {

// The shared status text is the loading screen's status line: what the
// loader shows there, the status text drawing shows too.
TEST_F(ShipDrawing, TheStatusTextIsTheLoadingScreensStatusLine)
{
    // The status line is global and is put back at the end of the test.
    const std::string saved = loadingStatusText;
    loadingScreen = true;
    CVAClient::AssetLoader::showStatus("Loading hulls...");
    calls.clear();
    // Only a position and a colour are passed; the text has to come from the line the loader has
    // just set.
    draw_status_text(100, 50, sf::Color::White);
    const auto texts = of("textCenteredIn");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Loading hulls...");
    loadingStatusText = saved;
}

} // namespace
