// The world objects outside the ship table (planets, piles, things, fields,
// the player's actions) and the segments that describe them, fed as bytes
// through the dispatcher.

#include "client/gui/gui.h"
#include "client/gui/window/gui_window_map.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_input.h"
#include "client/net/network.h"
#include "client/world/starnet_requests.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_window.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/canvas_recorder.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wire = testsupport::wire;
using gametest::LogRecorder;
using gametest::SoundCall;

using gametest::hasText;

namespace {

// Shared ground for these tests: the object lists and flags are globals, so they are emptied both
// before and after each test. One test's planets, piles or fields would otherwise turn up in the
// next one's list heads and counts.
class WorldObjects : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        free_world_objects();
        // The flag is a global too, and is cleared by hand so that a pet action made in an earlier
        // test cannot show here.
        pet_actions_flag = 0;
        savedSpeed = GameScreen::systemSpeed;
        // This is static state that outlives the fixture, so the old value is saved one line above
        // and put back in TearDown.
        GameScreen::systemSpeed = 0;
    }
    void TearDown() override
    {
        GameScreen::systemSpeed = savedSpeed;
        // The lists are emptied before the base fixture takes down its own world, the reverse of
        // the order in SetUp.
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    // Collects the names from the head of the list, so a comparison with the result checks the
    // order of the records as well as their spelling.
    static std::vector<std::string> actionNames()
    {
        std::vector<std::string> names;
        for (const PlayerAction* action = playerActions; action != nullptr; action = action->next)
            names.push_back(action->name);
        return names;
    }

    // Walks the list by its next pointers; a null head is an empty list and gives 0.
    static std::size_t count(const Thing* thing)
    {
        std::size_t n = 0;
        for (; thing != nullptr; thing = thing->next)
            ++n;
        return n;
    }

    int savedSpeed = 1;
};

// Builds a fixed 16-byte name field: longer names are cut, shorter ones filled with zero bytes. A
// name of exactly 16 characters therefore carries no terminator.
std::string name16(const std::string& name)
{
    std::string bytes = name.substr(0, 16);
    bytes.resize(16, '\0');
    return bytes;
}

// Lays out a planet detail segment: id 4 bytes, name 16, kind 1, level 1, colour 2, life
// population 2, life name 16, then eight sale items of 4 bytes. That is 42 + 32 = 74 bytes, the
// minimum in the PlanetDetail row of shortRows.
std::string planetDetail(std::uint32_t id, const std::string& name, int kind, int level, int colour, int lifePop,
                         const std::string& lifeName, std::initializer_list<std::uint32_t> sale)
{
    std::string bytes = wire::u32(id) + name16(name) + wire::u8(kind) + wire::u8(level) + wire::u16(colour)
                        + wire::u16(lifePop) + name16(lifeName);
    std::size_t n = 0;
    for (std::uint32_t item : sale) {
        bytes += wire::u32(item);
        ++n;
    }
    // Unused sale slots are sent as zero, so a short list still fills all eight. The caller must
    // not pass more than eight, since nothing here cuts the list.
    for (; n < 8; ++n)
        bytes += wire::u32(0);
    return bytes;
}

// --- Lists ---------------------------------------------------------------------------------

TEST_F(WorldObjects, AnEmptiedPileIsKeptOnlyWhereOneLies)
{
    // The last argument is the quantity. Zero at a spot without a pile has nothing to empty, so no
    // record is made.
    update_pile(5, 10, 20, 0, 0);
    EXPECT_EQ(piles, nullptr);

    update_pile(5, 10, 20, 0, 3);
    ASSERT_NE(piles, nullptr);
    EXPECT_EQ(piles->age, 0);
    EXPECT_EQ(piles->item, find_item(5));
    update_pile(5, 10, 20, 0, 0);
    ASSERT_NE(piles, nullptr);
    EXPECT_EQ(piles->quantity, 0);
    // Emptying keeps the record in the list but moves its age from 0 to 301.
    EXPECT_EQ(piles->age, 301);
    EXPECT_EQ(piles->next, nullptr);
}

TEST_F(WorldObjects, OfTwoPilesAtOneSpotTheOldestIsUpdated)
{
    update_pile(5, 10, 20, 0, 3);
    Pile* oldest = piles;
    // The second pile is linked in by hand, because update_pile would change the one already at
    // the spot instead of adding another. The list owns the copy from here on, and TearDown frees
    // it with the rest.
    Pile* newest = new Pile(*oldest);
    newest->next = piles;
    piles = newest;

    // The item differs from the one lying there, yet the pile is still found by its position. The
    // search must go past the match at the head to reach the older record behind it.
    update_pile(6, 10, 20, 0, 9);
    EXPECT_EQ(oldest->quantity, 9);
    EXPECT_EQ(newest->quantity, 3);
}

TEST_F(WorldObjects, ANewAsteroidFieldScattersRocksThatKeepTheirDistance)
{
    // With every draw zero, each round picks the same spot. The first round places a rock and the
    // later ones find it too near, so they stop after their two position draws.
    draws.assign(40, 0);
    update_field(100, 100, 0, 12, 4, 1, 0, 0);

    ASSERT_EQ(count(things), 1u);
    // A zero draw gives the low edge of the field: centre 100 minus radius 12 is 88, on both axes.
    EXPECT_EQ(things->x, 88);
    EXPECT_EQ(things->y, 88);
    EXPECT_EQ(things->size, 64);
    EXPECT_EQ(things->image, 8);
    EXPECT_EQ(things->animation_delay, 130);
    // Six draws for the rock, two for each of the twelve skipped rounds.
    EXPECT_EQ(draws.size(), 40u - 6u - 24u);
    ASSERT_NE(fields, nullptr);
    // The sixth argument times 16 becomes the age: 1 gives 16 here, and the 2 in the field segment
    // test gives 32.
    EXPECT_EQ(fields->age, 16);

    // The same field again, or a free record taken over, scatters nothing.
    update_field(100, 100, 0, 12, 4, 2, 0, 0);
    // Kind zero marks the record as free. The update at 500,500 then reuses it instead of adding a
    // second one, which is why next is still null below.
    fields->kind = 0;
    update_field(500, 500, 0, 12, 4, 2, 0, 0);
    EXPECT_EQ(count(things), 1u);
    EXPECT_EQ(fields->next, nullptr);
}

TEST_F(WorldObjects, ScatterSizesStayBounded)
{
    // A field of radius zero has no room to scatter in and places nothing, though its kind does
    // scatter rocks.
    update_field(100, 100, 0, 0, 4, 1, 0, 0);
    EXPECT_EQ(things, nullptr);

    // Every round draws a new spot far from the others.
    std::int32_t next = 0;
    // Steps of 7 share no factor with 32768, so the sequence runs through all values from 0 to
    // 32767 before it repeats.
    set_game_draw15_for_testing([&next] { return (next += 7) % 32768; });
    update_field(30000, 30000, 0, 65535, 20, 1, 0, 0);
    // The radius comes off the wire as 16 bits and can be 65535. The number of rounds must stop at
    // the cap instead of growing with it, and a round adds at most one rock.
    EXPECT_LE(count(things), static_cast<std::size_t>(kMostScatterRounds));
    EXPECT_GT(count(things), 0u);
}

TEST_F(WorldObjects, PlanetDetailNamesAndSaleSlots)
{
    // The name arrives in capitals and is kept in title case as display_name. The empty slots
    // between items 12 and 13 check that an item stays in its own slot and is not moved up.
    dispatch(29, planetDetail(3, "ALPHA CENTAURI", 1, 4, 2, 0, "", {0, 12, 0, 0, 0, 0, 0, 13}));
    Planet* planet = find_planet(3);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->display_name, "Alpha Centauri");
    EXPECT_EQ(planet->sale_items[0], nullptr);
    EXPECT_EQ(planet->sale_items[1], find_item(12));
    EXPECT_EQ(planet->sale_items[7], find_item(13));

    // Both names fill their 16 bytes without a terminator, so the reader has to stop at the field
    // width or it would run into the bytes that follow. The same id updates the record in place,
    // and the empty sale list clears slot 1.
    dispatch(29, planetDetail(3, "ABCDEFGHIJKLMNOP", 1, 4, 2, 1, "QRSTUVWXYZABCDEF", {}));
    EXPECT_EQ(planet->name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(planet->life_name, "QRSTUVWXYZABCDEF");
    EXPECT_EQ(planet->sale_items[1], nullptr);
    EXPECT_EQ(planet->next, nullptr);
}

TEST_F(WorldObjects, RemovingTheSelectedPlanetClearsTheSelectionFirst)
{
    Planet* other = create_new_planet();
    other->id = 4;
    Planet* planet = create_new_planet();
    planet->id = 9;
    planet->x = 10;
    planet->y = 20;
    // New planets go in at the head, so the list now runs 11, 9, 4 and the planet to be removed
    // has a neighbour on both sides.
    Planet* last = create_new_planet();
    last->id = 11;
    selected_planet = planet;

    // No planet has this id, so nothing is removed; the single effect and sound checked below
    // belong to planet 9.
    remove_planet(77);
    remove_planet(9);

    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(find_planet(9), nullptr);
    // The gap is closed by linking 11 straight to 4.
    EXPECT_EQ(last->next, other);
    ASSERT_EQ(gametest::effectCalls().size(), 1u);
    EXPECT_EQ(gametest::effectCalls()[0].what, 0);
    // The effect is placed in pixels, 32 to a tile plus 12: 10 * 32 + 12 = 332, and 20 * 32 + 12 =
    // 652. The sound below takes the plain tile position.
    EXPECT_EQ(gametest::effectCalls()[0].a, 332);
    EXPECT_EQ(gametest::effectCalls()[0].b, 652);
    EXPECT_EQ(gametest::effectCalls()[0].kind, 2);
    EXPECT_EQ(sounds, (std::vector<SoundCall>{{16, 10, 20}}));
}

TEST_F(WorldObjects, TheHudRadarNamesAPlanetByTheNameTheServerGaveIt)
{
    // The player stands on layer 0, the layer the planet is sent with, which update_requests needs
    // to mark the planet visible.
    place(playerSlot, 7, 1000, 1000).z = 0;
    dispatch(30, wire::u32(5) + wire::u16(1010) + wire::u16(1010) + wire::u16(0));
    dispatch(29, planetDetail(5, "ALPHA CENTAURI", 2, 1, 1, 0, "", {}));
    // The state is raised only for this one call and then lowered again; the packages the call may
    // have queued are taken out so that they do not stay behind.
    connection_state = 9;
    update_requests(); // sees the planet on the player's layer
    connection_state = 0;
    take_outgoing_packages_for_testing();
    ASSERT_EQ(find_planet(5)->visible, 1);

    CVClient::GuiWindowRadar radar;
    radar.planets = &planets;
    const CVClient::GuiMouseState savedMouse = Hud::mouseState;
    // The planet lies 10 tiles right of and below the player, and the mouse 5 pixels past 64 on
    // each axis is over it, so its name is drawn.
    Hud::mouseState.x = 64 + 5;
    Hud::mouseState.y = 64 + 5;
    testsupport::CanvasRecorder canvas;
    radar.draw(0.0f, 0, 0);
    Hud::mouseState = savedMouse;
    const std::vector<CanvasCall> texts = canvas.of("textCentered");
    ASSERT_EQ(texts.size(), 1u);
    // The text is the name as sent, not the title-case display_name "Alpha Centauri".
    EXPECT_EQ(texts[0].text, "ALPHA CENTAURI");
}

TEST_F(WorldObjects, ARemovedSystemLeavesTheGalaxyMap)
{
    CVAClient::GuiWindowMap map("map");
    // The global points at a local map, so it must be set back to null before the test returns.
    CVAClient::Gui::Map = &map;
    dispatch(30, wire::u32(5) + wire::u16(600) + wire::u16(300) + wire::u16(0));
    dispatch(29, planetDetail(5, "SOL", 2, 1, 1, 0, "", {}));
    // Position 600,300 falls in cell [2][1]; the first index follows x.
    EXPECT_EQ(CVAClient::GuiWindowMap::galaxySystems[2][1], find_planet(5));

    // The removal segment carries the id in 16 bits, while the position and detail segments use
    // 32.
    dispatch(69, wire::u16(5));
    EXPECT_EQ(CVAClient::GuiWindowMap::galaxySystems[2][1], nullptr);
    CVAClient::Gui::Map = nullptr;
}

TEST_F(WorldObjects, OnlyACapitalPrefixMakesAPetAction)
{
    add_player_action("Decoy Drone", 2, 1, 0, 1, 0, 0, 0);
    EXPECT_EQ(pet_actions_flag, 0);
    add_player_action("DECOY DRONE", 2, 1, 0, 1, 0, 0, 0);
    EXPECT_EQ(pet_actions_flag, 0); // found, not created
    // A new record whose name arrives with the capital prefix sets the flag. "DECOY DRONE" above
    // did not, because it matched the existing title-case record.
    add_player_action("SUMMON WISP", 2, 1, 0, 2, 0, 0, 0);
    EXPECT_EQ(pet_actions_flag, 1);
}

// The look-up goes straight to the record: only the one found is renamed
// (every action the client makes has its name in title case already).
TEST_F(WorldObjects, FindingAnActionRenamesTheRecordFound)
{
    add_player_action("alpha", 1, 1, 0, 1, 0, 0, 0);
    PlayerAction* beta = add_player_action("beta", 1, 1, 0, 2, 0, 0, 0);
    // Adding puts names in title case, so both are set back to lower case by hand to show which
    // record a look-up touches. Alpha was added first and stands behind beta.
    beta->name = "beta";
    playerActions->next->name = "alpha";
    beta->hotkey = 4;
    playerActions->next->cooldown = 9;

    // After the name the arguments are type, image, cost, id, skill, level and delay. All of them
    // overwrite the found record, and its cooldown of 9 goes back to 0.
    PlayerAction* found = add_player_action("ALPHA", 2, 7, 30, 8, 21, 3, 5);

    EXPECT_EQ(actionNames(), (std::vector<std::string>{"beta", "Alpha"}));
    ASSERT_EQ(found, beta->next);
    EXPECT_EQ(found->type, 2);
    EXPECT_EQ(found->image_id, 7);
    EXPECT_EQ(found->cost, 30);
    EXPECT_EQ(found->id, 8);
    EXPECT_EQ(found->skill, 21);
    EXPECT_EQ(found->level, 3);
    EXPECT_EQ(found->delay, 5);
    EXPECT_EQ(found->cooldown, 0);
    EXPECT_EQ(beta->hotkey, 4);
    EXPECT_EQ(action_description("HEAL ME"), "?Heal Me?");
}

TEST_F(WorldObjects, FieldParticlesComeFromNearbyFieldsOfTheirKind)
{
    place(1, 1, 100, 100);
    update_field(105, 100, 0, 3, 13, 1, 0, 4);
    update_field(100, 140, 0, 3, 2, 1, 0, 0); // too far
    update_field(100, 100, 0, 5, 9, 1, 0, 0); // no particles
    // Drops effects recorded during the set-up, so that only those of emit_field_particles are
    // counted.
    gametest::effectCalls().clear();
    draws = {10, 20};

    emit_field_particles();

    ASSERT_EQ(gametest::effectCalls().size(), 1u);
    const EffectCall call = gametest::effectCalls()[0];
    EXPECT_EQ(call.what, 1);
    // The corner is the field's centre minus its radius in tiles, turned into pixels, and the draw
    // is added: 102 * 32 + 10 = 3274. For y it is 97 * 32 + 20 = 3124.
    EXPECT_EQ(call.a, (105 - 3) * 32 + 10);
    EXPECT_EQ(call.b, (100 - 3) * 32 + 20);
    // The particle kind is the field's last argument, not its field kind of 13.
    EXPECT_EQ(call.kind, 4);
    EXPECT_EQ(call.count, 8);
    EXPECT_EQ(call.colour, 29);
    EXPECT_EQ(call.slot, 0);
}

// --- Segments ------------------------------------------------------------------------------

TEST_F(WorldObjects, AreaFilesNeedAQuadrantInsideTheGalaxy)
{
    // Quadrant 0 and quadrant 32 lie just outside the accepted range, and 31 is the highest that
    // still makes a record.
    dispatch(24, wire::u16(0) + wire::u16(5) + "a.map");
    dispatch(24, wire::u16(32) + wire::u16(5) + "a.map");
    EXPECT_EQ(area_records, nullptr);
    dispatch(24, wire::u16(31) + wire::u16(31) + "b.map");
    ASSERT_NE(area_records, nullptr);
    EXPECT_EQ(area_records->file_name, "b.map");
    EXPECT_EQ(area_records->z, 0);

    // A second file name for the quadrant leaves the held record, the one
    // the area load reads, as it was.
    dispatch(25, wire::u16(31) + wire::u16(31) + "Old Space");
    dispatch(24, wire::u16(31) + wire::u16(31) + "c.map");
    EXPECT_EQ(area_records->file_name, "b.map");
    EXPECT_EQ(area_records->title, "Old Space");
    EXPECT_EQ(area_records->next, nullptr);
    // A title, unlike a file name, does replace the one held.
    dispatch(25, wire::u16(31) + wire::u16(31) + "Deep Space");
    EXPECT_EQ(area_records->title, "Deep Space");

    // A title never makes a record: without a file name for the quadrant first, it is only logged
    // as an error.
    dispatch(25, wire::u16(4) + wire::u16(5) + "Nowhere");
    EXPECT_EQ(gametest::logLine(), "Error, Couldn't update area's title. Quad [4,5].");
}

TEST_F(WorldObjects, AnUnknownPlanetsDetailCreatesItAtTheOrigin)
{
    gametest::TraceOn trace;
    LogRecorder log;
    dispatch(29, planetDetail(7, "X", 2, 5, 3, 0, "", {0, 12}));
    Planet* planet = find_planet(7);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->x, 0);
    EXPECT_EQ(planet->y, 0);
    EXPECT_EQ(planet->z, 0);
    EXPECT_TRUE(hasText(log.texts("Message"),
                        "in_planet_detail() id=7 type=2 level=5 color=3 life_pop=0 life_name='' "
                        "sell=[0,12,0,0,0,0,0,0]"));

    // The position segment finds the record the detail made and fills in its place, so the two may
    // arrive in either order.
    dispatch(30, wire::u32(7) + wire::u16(390) + wire::u16(391) + wire::u16(2));
    EXPECT_EQ(planet->x, 390);
    EXPECT_EQ(planet->y, 391);
    EXPECT_EQ(planet->z, 2);
    dispatch(35, wire::u32(7) + wire::u16(44));
    EXPECT_EQ(planet->commerce_item, find_item(44));
    // Item zero means no commerce item and clears the one held.
    dispatch(35, wire::u32(7) + wire::u16(0));
    EXPECT_EQ(planet->commerce_item, nullptr);
}

TEST_F(WorldObjects, TileSetsLoseTheirStripSuffix)
{
    gametest::TraceOn trace;
    LogRecorder log;
    // The name takes the rest of the segment after first id, count and width. Only the whole
    // "_strip.png" ending is cut, so "rocks.png" keeps its extension.
    dispatch(70, wire::u16(1) + wire::u16(200) + wire::u16(20) + "stars_strip.png");
    dispatch(70, wire::u16(201) + wire::u16(10) + wire::u16(5) + "rocks.png");
    const std::vector<TileRange> ranges = tile_ranges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].name, "stars");
    EXPECT_EQ(ranges[0].first, 1);
    EXPECT_EQ(ranges[0].count, 200);
    EXPECT_EQ(ranges[0].width, 20);
    EXPECT_EQ(ranges[1].name, "rocks.png");
    EXPECT_TRUE(hasText(log.texts("Message"), "in_tileset() start_id=1 count=200 width=20 filename='stars'"));
}

TEST_F(WorldObjects, ATileSetSentAgainWithAnotherCountKeepsItsFirstRangeFirst)
{
    // The first range covers tiles 100 to 109 and the second 100 to 149. The third segment repeats
    // the first exactly and adds nothing.
    dispatch(70, wire::u16(100) + wire::u16(10) + wire::u16(32) + "rocks.png");
    dispatch(70, wire::u16(100) + wire::u16(50) + wire::u16(16) + "rocks.png");
    dispatch(70, wire::u16(100) + wire::u16(10) + wire::u16(32) + "rocks.png");
    // Tiles of the first range are still that range's; the later one, held
    // behind it, answers for the tiles only it covers.
    ASSERT_EQ(tile_ranges().size(), 2u);
    EXPECT_EQ(find_tile_range(105).count, 10);
    EXPECT_EQ(find_tile_range(105).width, 32);
    EXPECT_EQ(find_tile_range(120).count, 50);
    EXPECT_EQ(find_tile_range(120).width, 16);
}

TEST_F(WorldObjects, DoorListsAreOnlyTraced)
{
    LogRecorder log;
    // The count is of values, not of pairs, so an odd one cannot be split into pairs. This warning
    // is logged even with tracing off.
    dispatch(76, wire::u16(3) + wire::u16(1) + wire::u16(2));
    EXPECT_EQ(log.texts("Message"), (std::vector<std::string>{"in_door() We got a non-even data in_door!"}));

    gametest::TraceOn trace;
    log.clear();
    dispatch(76, wire::u16(0));
    dispatch(76, wire::u16(4) + wire::u16(3) + wire::u16(4) + wire::u16(5) + wire::u16(6));
    EXPECT_EQ(log.texts("Message"),
              (std::vector<std::string>{"in_door() count=0 data=[]", "in_door() count=4 data=[3:4,5:6]"}));

    log.clear();
    // 65534 is even and passes the pair check, but it calls for 131068 bytes where only 4 follow,
    // so the length check has to refuse it.
    dispatch(76, wire::u16(65534) + wire::u16(1) + wire::u16(2));
    const std::vector<std::string> texts = log.texts("Message");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("segment too short!"), std::string::npos);
}

TEST_F(WorldObjects, TileDefinitionsArriveWithTheirLook)
{
    buildWindowAt(300, 300);
    sent();
    gametest::TraceOn trace;
    LogRecorder log;
    // Id zero is traced but makes no definition.
    dispatch(42, wire::u16(0) + std::string(72, '\0'));
    EXPECT_EQ(tile_definitions, nullptr);
    EXPECT_TRUE(hasText(log.texts("Message"), "in_tile_definition() id=0"));

    // The tile is placed before its definition is known, so the definition's arrival must also
    // fill the layer cells already waiting for it.
    add_tile_placement(300, 300, 0, 9, 0);
    sent();
    std::string codes = wire::u16(86) + wire::u16(86);
    codes += std::string(68, '\0');
    // One draw is used for each of the two codes: 0 leaves 86 as it is, and 1 turns it into 94.
    draws = {0, 1};
    dispatch(42, wire::u16(9) + codes);
    TileDefinition* definition = find_tile_definition(9);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->state, 0);
    EXPECT_EQ(definition->codes[0][0], 86);
    EXPECT_EQ(definition->codes[1][0], 94);
    // With the window built around 300, world tile 300 sits at 150 in the layer. The first index
    // of codes runs along x, so codes[1][0] lands at 151,150.
    EXPECT_EQ(layer_code(0, 150, 150), 86);
    EXPECT_EQ(layer_code(0, 151, 150), 94);
}

TEST_F(WorldObjects, ThingsPilesAndFieldsFromTheirSegments)
{
    dispatch(43, wire::u16(5) + wire::u16(6) + wire::u16(1) + wire::u16(128) + wire::u8(1) + wire::u8(9)
                     + wire::u8(3));
    // The identical segment is sent twice on purpose: things are not matched by position, so each
    // one adds a record.
    dispatch(43, wire::u16(5) + wire::u16(6) + wire::u16(1) + wire::u16(128) + wire::u8(1) + wire::u8(9)
                     + wire::u8(3));
    ASSERT_EQ(count(things), 2u);
    EXPECT_EQ(things->size, 128);
    EXPECT_EQ(things->barrier, 1);
    EXPECT_EQ(things->image, 9);
    EXPECT_EQ(things->animation_delay, 3);

    // Item 70000 does not fit in 16 bits and would come out as another item if the id were read
    // too narrow.
    dispatch(26, wire::u16(5) + wire::u16(6) + wire::u16(0) + wire::u32(70000) + wire::u16(4));
    ASSERT_NE(piles, nullptr);
    EXPECT_EQ(piles->item, find_item(70000));
    EXPECT_EQ(piles->quantity, 4);
    // The name left in current_function shows that the handler ran to its end.
    EXPECT_STREQ(current_function, "in_pile_exit");

    dispatch(41, wire::u16(5) + wire::u16(6) + wire::u8(2) + wire::u16(3) + wire::u16(9) + wire::u16(2)
                     + wire::u16(7) + wire::u16(8));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->z, 2);
    EXPECT_EQ(fields->radius, 3);
    EXPECT_EQ(fields->kind, 9);
    EXPECT_EQ(fields->age, 32);
    EXPECT_EQ(fields->value1, 7);
    EXPECT_EQ(fields->value2, 8);
}

// Each layout one byte short changes nothing and says so.
struct WorldShortRow {
    const char* label;
    int type;
    // The shortest length in bytes that the handler accepts. It must be at least 1, since the test
    // sends one byte less.
    std::size_t minimum;
};

class WorldSegmentsShort : public WorldObjects, public ::testing::WithParamInterface<WorldShortRow> {};

TEST_P(WorldSegmentsShort, AreRefusedWithAWarning)
{
    const WorldShortRow& row = GetParam();
    LogRecorder log;
    // The bytes are ones, not zeros, because a zero id or quadrant can be ignored for its own sake
    // and would hide a missing length check.
    dispatch(row.type, std::string(row.minimum - 1, '\x01'));
    EXPECT_EQ(planets, nullptr);
    EXPECT_EQ(piles, nullptr);
    EXPECT_EQ(things, nullptr);
    EXPECT_EQ(fields, nullptr);
    EXPECT_EQ(area_records, nullptr);
    EXPECT_EQ(tile_definitions, nullptr);
    EXPECT_TRUE(tile_ranges().empty());
    const std::vector<std::string> texts = log.texts("Message");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("segment too short!"), std::string::npos) << texts[0];
}

// For segments that end in free text the minimum counts only the fixed part: two 16-bit values for
// the area segments, three for the tile set. An empty text is therefore long enough.
const WorldShortRow shortRows[] = {
    {"AreaFilename", 24, 4}, {"AreaTitle", 25, 4}, {"Pile", 26, 12},  {"PlanetDetail", 29, 74},
    {"Planet", 30, 10},      {"Commerce", 35, 6},  {"Field", 41, 15}, {"TileDefinition", 42, 74},
    {"Thing", 43, 11},       {"PlanetGone", 69, 2}, {"Tileset", 70, 6}, {"Door", 76, 2},
};

// The label becomes part of the test's name, so labels must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, WorldSegmentsShort, ::testing::ValuesIn(shortRows),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
