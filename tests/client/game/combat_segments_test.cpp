// The combat and effect segments through the dispatcher: which shots an
// attack fires, what a hit shows, the effects on ships, the combat report,
// the aggro list and the two tile tables, and what too short a segment does.

#include "client/world/bolts.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace wire = testsupport::wire;

// One recorded call of the createBolt hook, with the members in the hook's argument order so that
// the lambda in SetUp can fill it from braces. When an attack fires several shots, damage is the
// share of that one shot, not the total in the segment.
struct ShotCall {
    std::int32_t weapon, source, target, damage, delay, type;
    // Comparing every member lets a test check a whole list of calls in one expectation, as the
    // mining case does.
    bool operator==(const ShotCall&) const = default;
};

// Builds a complete attack body of 2 + 4 + 4 + 2 + 1 + 1 = 14 bytes, the minimum named in the
// short-segment table. Cutting it to 13 therefore loses just the type byte. The order of the
// fields is the wire order and must match what the dispatcher reads.
std::string attackSegment(int source, std::uint32_t target, std::uint32_t weapon, int damage, int slot, int type)
{
    return wire::u16(source) + wire::u32(target) + wire::u32(weapon) + wire::u16(damage) + wire::u8(slot) +
           wire::u8(type);
}

// Builds a complete effect body of 2 + 2 + 2 + 1 + 2 + 2 = 11 bytes. The position is in map tiles
// of 32 pixels: tile (11, 12) comes back from the effect table as (352, 384).
std::string fxSegment(int x, int y, int z, int type, int source, int target)
{
    return wire::u16(x) + wire::u16(y) + wire::u16(z) + wire::u8(type) + wire::u16(source) + wire::u16(target);
}

// Replaces the two projectile hooks with recorders, so a test sees what an attack asks for without
// real bolts. The ships, effects, sparks, hooks and text log are globals shared by all tests,
// which is why both SetUp and TearDown reset them.
class CombatSegmentsTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the leftovers are cleared after it. The tests count
        // effects, sparks and log lines from zero, so anything left by an earlier test would break
        // those counts.
        ShipWorldFixture::SetUp();
        reset_effects_for_testing();
        free_sparks();
        clear_text_log();
        // The lambda holds a pointer to this fixture, so the hook must be removed again before the
        // fixture is destroyed.
        ProjectileHooks::createBolt = [this](std::int32_t weapon, std::int32_t source, std::int32_t target,
                                             std::int32_t damage, std::int32_t delay, std::int32_t type) {
            shots.push_back({weapon, source, target, damage, delay, type});
        };
        // Keeps the slot alone, because the tests ask who was pushed and how often, not how far.
        ProjectileHooks::knockBack = [this](std::int32_t slot, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t) { knockBacks.push_back(slot); };
        // The slot comes first, then the ship's id. Segments name ships by id (100 and 200), while
        // the checks read ships[1] and ships[2] by slot.
        place(1, 100, 10, 10);       // the player at pixel (320, 320)
        place(2, 200, 20, 10).angle = 64; // ten half-tiles east
    }
    void TearDown() override
    {
        // Both hooks still point at this fixture, so they go before anything else. The base
        // tear-down runs last, once the state added here is gone.
        ProjectileHooks::createBolt = nullptr;
        ProjectileHooks::knockBack = nullptr;
        CVAClient::Settings::gameplay::damageText.set(false);
        game_entered = 0;
        free_projectiles();
        free_sparks();
        reset_effects_for_testing();
        clear_text_log();
        ShipWorldFixture::TearDown();
    }

    // Rewrites the item record in place and hands back its id, so the call can stand directly
    // inside attackSegment. The class is read from num1. Calling it again with the same id
    // replaces the earlier name and class, which the table test uses for each of its rows.
    static std::int32_t weapon(std::int32_t id, std::int32_t weaponClass, const std::string& name)
    {
        ItemStructure* item = find_item(id);
        item->num1 = weaponClass;
        item->name = name;
        return id;
    }
    // The pointers lead into the shared effects table. Read them before the next reset or
    // dispatch, since either can change the entries behind them.
    static std::vector<const Effect*> effectsOfKind(std::int32_t kind)
    {
        std::vector<const Effect*> found;
        for (const Effect& effect : effects)
            if (effect.kind == kind)
                found.push_back(&effect);
        return found;
    }
    // Walks the linked list from its head; an empty list has a null head and gives 0.
    static int sparkCount()
    {
        int count = 0;
        for (const Spark* spark = sparks; spark != nullptr; spark = spark->next)
            ++count;
        return count;
    }
    // Keeps the firing order, so one comparison checks both the number of shots and their timing.
    static std::vector<std::int32_t> delays(const std::vector<ShotCall>& calls)
    {
        std::vector<std::int32_t> list;
        for (const ShotCall& call : calls)
            list.push_back(call.delay);
        return list;
    }
    static std::vector<std::int32_t> parts(const std::vector<ShotCall>& calls)
    {
        std::vector<std::int32_t> list;
        for (const ShotCall& call : calls)
            list.push_back(call.damage);
        return list;
    }
    // Compares whole lines, leading and doubled spaces included, so a change in the report's
    // padding fails the test.
    static bool has(const std::vector<std::string>& lines, const std::string& text)
    {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // Grows across dispatches within a test; clear it between attacks when the next check is about
    // one attack.
    std::vector<ShotCall> shots;
    std::vector<std::int32_t> knockBacks;
};

TEST_F(CombatSegmentsTest, AHitWithoutAWeaponShowsItsNumberAtTheSource)
{
    // 65535 stands for -1: no text, but a number of -1 over the player.
    dispatch(5, attackSegment(100, 200, 0, 65535, 1, 0));
    EXPECT_TRUE(gametest::logLines().empty());
    const std::vector<const Effect*> numbers = effectsOfKind(7);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->variant, -1);
    // The fixture's draws are 1: one pixel in, plus the number's own 16.
    EXPECT_EQ(numbers[0]->x, 320 + 1 + 16);
    EXPECT_EQ(numbers[0]->y, 320 + 1 + 16);
    // Without a weapon it is the source that is marked as hit: id 100 stands in slot 1.
    EXPECT_EQ(ships[1].hit_timer, 32);
    EXPECT_TRUE(shots.empty());

    // Drops the first number, so that the count of one below belongs to the second attack alone.
    reset_effects_for_testing();
    CVAClient::Settings::gameplay::damageText.set(true);
    dispatch(5, attackSegment(100, 200, 0, 7, 1, 0));
    EXPECT_EQ(gametest::logLine(), "You take 7 points of damage.");
    EXPECT_EQ(gametest::logColor(0, 0), paletteColor(4));
    EXPECT_EQ(effectsOfKind(7).size(), 1u);

    // Nothing for damage 0 or an unknown source.
    reset_effects_for_testing();
    dispatch(5, attackSegment(200, 100, 0, 0, 1, 0));
    // No ship with id 999 was placed, so there is no position at which a number could appear.
    dispatch(5, attackSegment(999, 100, 0, 9, 1, 0));
    EXPECT_TRUE(effectsOfKind(7).empty());
}

TEST_F(CombatSegmentsTest, ALauncherFiresFourShotsAndDrawsFourTimesForThem)
{
    const std::int32_t launcher = weapon(7101, 4, "Launcher");
    // Eight draws are queued and four must be left afterwards. This pins how many random values an
    // attack takes even where they change nothing visible, because later draws would otherwise
    // shift.
    draws = {1, 2, 3, 4, 5, 6, 7, 8};
    // An unknown target: the shots themselves draw nothing.
    dispatch(5, attackSegment(200, 999, launcher, 0, 1, 0));
    EXPECT_EQ(parts(shots), (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(delays(shots), (std::vector<std::int32_t>{0, 3, 6, 9}));
    EXPECT_EQ(draws.size(), 4u);

    // With damage each part has its own draw: 40 / 4 + 1 + draw mod 2.
    shots.clear();
    // The first four draws are used up before the parts are rolled, as in the attack without
    // damage. The last four decide the parts: 40 / 4 + 1 + 1 = 12 for a draw of 1 and 10 + 1 + 0 =
    // 11 for a draw of 0, in firing order.
    draws = {0, 0, 0, 0, 1, 0, 1, 0};
    dispatch(5, attackSegment(200, 999, launcher, 40, 1, 0));
    EXPECT_EQ(parts(shots), (std::vector<std::int32_t>{12, 11, 12, 11}));
    EXPECT_EQ(ships[2].attack_timer, 100);
    EXPECT_EQ(ships[2].animation.flashState, 2);
    EXPECT_EQ(ships[2].animation.flashSteps, 15);
}

TEST_F(CombatSegmentsTest, TheWeaponsNameAndClassChooseTheShots)
{
    struct Row {
        const char* name;
        std::int32_t weaponClass;
        std::vector<std::int32_t> delays;
    };
    // The names probe where "Pulse" may stand. The rows fit a rule in which the first "Pulse" must
    // end the name: "XPulse" passes, "PulseX" has it too early, and in "PulsePulse" the first
    // match is at the start, so one shot is fired. A class-50 weapon without a name fires an
    // ordinary shot, and class 1 fires two.
    const std::vector<Row> rows = {
        {"XPulse", 2, {0, 2, 4}},    {"Pulse", 2, {0, 2, 4}}, {"PulseX", 2, {0}}, {"PulsePulse", 2, {0}},
        {"", 50, {0}},               {"Beam", 1, {0, 4}},     {"Gun", 2, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Shots and sparks pile up across dispatches, so both are emptied before each row.
        shots.clear();
        free_sparks();
        dispatch(5, attackSegment(200, 100, weapon(7102, row.weaponClass, row.name), 30, 1, 0));
        EXPECT_EQ(delays(shots), row.delays);
        EXPECT_EQ(sparks, nullptr) << "only a named class-50 weapon hits at once";
    }
    // The parts: three of 30 / 3 + 1 + 1, two of 30 / 2 + 1 + 1.
    shots.clear();
    dispatch(5, attackSegment(200, 100, weapon(7102, 2, "XPulse"), 30, 1, 0));
    // The shares add up to 36, not to the 30 that was sent: each part is rounded and raised by
    // itself, and the split does not preserve the total.
    EXPECT_EQ(parts(shots), (std::vector<std::int32_t>{12, 12, 12}));
    shots.clear();
    dispatch(5, attackSegment(200, 100, weapon(7102, 1, "Beam"), 30, 1, 0));
    EXPECT_EQ(parts(shots), (std::vector<std::int32_t>{17, 17}));
}

TEST_F(CombatSegmentsTest, AnInstantHitThrowsSparksAndKnocksTheTargetBackTwice)
{
    // Class 50 together with a name gives the instant hit; with an empty name the same class fires
    // a shot, as the table test shows.
    const std::int32_t gun = weapon(7103, 50, "Rail");
    dispatch(5, attackSegment(200, 100, gun, 0, 1, 0));
    EXPECT_TRUE(effectsOfKind(7).empty()) << "no number for damage 0";
    EXPECT_EQ(sparkCount(), 11);
    ASSERT_NE(sparks, nullptr);
    // The sparks start from the shooter's place: ship 200 stands at tile (20, 10), which is pixel
    // (640, 320), and 32 is added on each axis.
    EXPECT_EQ(sparks->x, 640 + 32);
    EXPECT_EQ(sparks->y, 320 + 32);
    // Slot 1 is the target, ship 100, and it is pushed twice by a single attack.
    EXPECT_EQ(knockBacks, (std::vector<std::int32_t>{1, 1}));
    EXPECT_TRUE(shots.empty());

    // Both records are emptied so that the second attack is counted by itself.
    free_sparks();
    knockBacks.clear();
    dispatch(5, attackSegment(200, 100, gun, 25, 1, 0));
    const std::vector<const Effect*> numbers = effectsOfKind(7);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->variant, 25);
    EXPECT_EQ(ships[1].hit_timer, 32);
    // The two pushes do not depend on damage; 25 points add the number and the hit timer, nothing
    // more here.
    EXPECT_EQ(knockBacks.size(), 2u);
}

TEST_F(CombatSegmentsTest, AFittedWeaponCoolsDownAndASlotBeyondTheFourIsSkipped)
{
    const std::int32_t gun = weapon(7104, 2, "Gun");
    Ship& shooter = ships[2];
    // The slot in the segment counts from 1, so the slot 2 sent below refers to weapons[1]. The
    // weapon has to be fitted before the dispatch for its cooldown to be set.
    shooter.weapons[1] = find_item(gun);
    shooter.weap_status[1] = 3;
    dispatch(5, attackSegment(200, 100, gun, 10, 2, 0));
    EXPECT_FLOAT_EQ(shooter.weapon_cooldown[1], 48.0f);
    shots.clear();
    // Both values lie past the four weapon slots. The shot is still fired, and what is left out is
    // the cooldown, which has no entry for such a slot.
    for (const int slot : {5, 255}) {
        dispatch(5, attackSegment(200, 100, gun, 10, slot, 1));
        EXPECT_EQ(shots.size(), 1u) << slot;
        shots.clear();
    }
    // Mining: one beam and nothing else.
    dispatch(5, attackSegment(200, 77, gun, 10, 1, 8));
    // Target 77 is no placed ship, yet its number is passed on as it came, with the full damage
    // and no delay. Comparing the whole list also rules out a second shot.
    EXPECT_EQ(shots, (std::vector<ShotCall>{{gun, 200, 77, 10, 0, 8}}));
}

TEST_F(CombatSegmentsTest, EffectSegmentsActOnShipsOnlyAfterEntry)
{
    // Tracing is on from the start, so the empty log before entry shows that the segment is turned
    // away before its trace line, not that tracing was off.
    gametest::TraceOn trace;
    gametest::LogRecorder log;
    dispatch(6, fxSegment(10, 10, 0, 12, 200, 100));
    EXPECT_EQ(sparks, nullptr);
    EXPECT_TRUE(log.texts("Message").empty()) << "not even the trace before entry";

    // The same segment is sent again after this switch, which makes entry the one difference
    // between the two results. TearDown sets it back to 0.
    game_entered = 1;
    dispatch(6, fxSegment(10, 10, 0, 12, 200, 100));
    EXPECT_EQ(sparkCount(), 32);
    EXPECT_EQ(sparks->colour, paletteColor(14));
    // The sound is placed at tile (20, 10), where source ship 200 stands, and not at the (10, 10)
    // carried by the segment.
    EXPECT_EQ(sounds, (std::vector<gametest::SoundCall>{{19, 20, 10}}));
    EXPECT_TRUE(gametest::hasText(log.texts("Message"), "in_fx type=12 sourceID=200 targetID=100 x=10 y=10 z=0"));

    dispatch(6, fxSegment(0, 0, 0, 9, 200, 0));
    EXPECT_EQ((std::vector<int>{ships[2].particle_kind, ships[2].particle_param, ships[2].particle_count}),
              (std::vector<int>{3, 8, 24}));
    sounds.clear();
    dispatch(6, fxSegment(0, 0, 0, 13, 999, 0)); // unknown ship: nothing
    EXPECT_TRUE(sounds.empty());

    // A beam of puffs: the effect table on the player's layer, then the recipe.
    gametest::effectCalls().clear();
    dispatch(6, fxSegment(11, 12, 0, 15, 200, 100));
    ASSERT_EQ(gametest::effectCalls().size(), 2u);
    const EffectCall fx = gametest::effectCalls()[0];
    EXPECT_EQ((std::vector<int>{fx.what, fx.a, fx.b, fx.kind}), (std::vector<int>{0, 352, 384, 15}));
    const EffectCall beam = gametest::effectCalls()[1];
    // The last value is the slot of source ship 200. The vectors are compared whole, so a failure
    // prints all the fields together.
    EXPECT_EQ((std::vector<int>{beam.what, beam.a, beam.b, beam.kind, beam.count, beam.colour, beam.slot}),
              (std::vector<int>{1, -1, 1, 14, 10, 8, 2}));
    gametest::effectCalls().clear();
    dispatch(6, fxSegment(11, 12, 3, 4, 200, 100)); // another layer
    EXPECT_TRUE(gametest::effectCalls().empty());
}

TEST_F(CombatSegmentsTest, TheCombatReportReadsTheFittedWeaponsOfBothShips)
{
    Ship& attacker = ships[2];
    // The fitted weapons decide how many ratings the segment must hold: two on the attacker and
    // one on the target make three. They must be in place before the dispatch, because the minimum
    // length is worked out from them.
    attacker.weapons[0] = find_item(7105);
    attacker.weapons[3] = find_item(7106);
    ships[1].weapons[2] = find_item(7107);
    // Five categories of two, five of one, two ratings and one.
    std::vector<int> values = {2510, 1, 50, 2, 60, 3, 70, 4, 80, 5, // ours by category
                               9, 9, 9, 9, 9,                        // theirs
                               11, 22, 33};                          // ratings
    std::string data = wire::u16(200) + wire::u16(100) + wire::u32(0);
    for (const int value : values)
        data += wire::u16(value);
    // Ids and the 32-bit field take 8 bytes, and the 18 values take 36.
    ASSERT_EQ(data.size(), 44u);

    gametest::LogRecorder log;
    // One byte less than needed still covers the 8 header bytes, so this reaches the second length
    // check, the one that depends on the fitted weapons.
    dispatch(72, data.substr(0, 43));
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_TRUE(gametest::hasText(log.texts("Message"), "in_combat_results() segment too short! length=43 minimum=44"));

    dispatch(72, data);
    const std::vector<std::string> lines = gametest::logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Player's results if the attack actually hit");
    // The averages fit a whole-number division by 25: 2510 / 25 gives 100, not 100.40, and 50 / 25
    // gives 2.
    EXPECT_TRUE(has(lines, "   2510 total damage done to hull. An average of 100.00."));
    EXPECT_TRUE(has(lines, "   50 total damage done to shields. An average of  2.00."));
    // The percentages follow the same 25: 5 of 25 is 20%, and the 9 in the enemy's list is 36%.
    EXPECT_TRUE(has(lines, "  20.00%  chance your attack misses or is dodged."));
    // The report numbers the fitted weapons in turn, not their places on the ship: entries 0 and 3
    // become slots 1 and 2, and the target's weapon in entry 2 becomes its slot 1.
    EXPECT_TRUE(has(lines, "  Weapon slot 1 combat rating (11)"));
    EXPECT_TRUE(has(lines, "  Weapon slot 2 combat rating (22)"));
    EXPECT_TRUE(has(lines, "Enemy's results if the attack actually hit"));
    EXPECT_TRUE(has(lines, " 36.00%  chance their attack misses or is dodged."));
    EXPECT_TRUE(has(lines, "  Weapon slot 1 combat rating (33)"));
    EXPECT_TRUE(has(lines, "A lot effects your combat rating, and that of your target"));

    // An unknown ship: nothing after the trace.
    clear_text_log();
    // The 8 header bytes are enough when the attacker is unknown, as there are no weapons to
    // count.
    dispatch(72, wire::u16(999) + wire::u16(100) + wire::u32(0));
    EXPECT_TRUE(gametest::logLines().empty());
}

TEST_F(CombatSegmentsTest, TheAggroListFillsARowPerShipAgainstTheStrongest)
{
    CVClient::GuiWindowAggro window;
    // The dispatcher finds the window by this name.
    enlist(&window, "aggro_window");
    place(3, 7, 12, 12).name = "Seven";
    Ship& nine = place(4, 9, 13, 13);
    nine.name = "Nine";
    nine.hull = 50;
    nine.max_hull = 100;
    // A leftover beyond the rows to be filled shows whether a new list also empties the rows it
    // does not use.
    window.rows[5].name = "stale";
    window.rows[5].barVisible = true;
    gametest::TraceOn trace;
    gametest::LogRecorder log;

    // After the tracked id and a count byte come entries of 6 bytes, an id and a value. The entry
    // with id 0 is traced but takes no row, so three entries give two rows without a gap.
    dispatch(66, wire::u16(0) + wire::u8(3) + wire::u16(7) + wire::u32(500) + wire::u16(0) + wire::u32(9) +
                     wire::u16(9) + wire::u32(250));

    EXPECT_TRUE(gametest::hasText(log.texts("Message"), "in_aggro() target=0 size=3 data=[7:500,0:9,9:250]"));
    EXPECT_EQ(window.rowCount(), 2);
    EXPECT_EQ(window.rows[0].name, "Seven");
    EXPECT_EQ(window.rows[0].slot, 3);
    EXPECT_EQ(window.rows[1].name, "Nine");
    EXPECT_EQ(window.rows[1].value, 250);
    // Each bar is measured against the highest value in the list, so 250 against 500 is half and
    // turns yellow.
    EXPECT_EQ(window.rows[0].barMaximum, 500);
    EXPECT_EQ(window.rows[1].barMaximum, 500);
    EXPECT_EQ(window.rows[1].barColour, sf::Color(255, 255, 0));
    EXPECT_EQ(window.rows[0].barColour, sf::Color(200, 0, 40)) << "no gap to the strongest: crimson";
    EXPECT_EQ(window.rows[1].colour, sf::Color(255, 255, 0)) << "half its hull";
    EXPECT_TRUE(window.rows[5].name.empty());
    EXPECT_EQ(window.title(), "");

    // A tracked ship titles the window with its hull.
    dispatch(66, wire::u16(9) + wire::u8(0));
    // A count of 0 is a valid list: it empties the rows while the tracked ship and title are still
    // updated.
    EXPECT_EQ(window.trackedId(), 9);
    EXPECT_EQ(window.title(), "Nine [50.0%]");
    EXPECT_EQ(window.rowCount(), 0);

    // 255 entries: twenty rows, the rest dropped.
    std::string many = wire::u16(9) + wire::u8(255);
    // The values fall by one per entry, so the row index can be checked from the value: row 19
    // holds 1000 - 19 = 981. All entries name ship 7, and repeated ids still get a row each.
    for (int i = 0; i < 255; ++i)
        many += wire::u16(7) + wire::u32(1000 - i);
    dispatch(66, many);
    EXPECT_EQ(window.rowCount(), 20);
    EXPECT_EQ(window.rows[19].value, 981);
}

TEST_F(CombatSegmentsTest, TileTablesLearnCollidingAndAnimatedIds)
{
    gametest::TraceOn trace;
    gametest::LogRecorder log;
    dispatch(73, wire::u16(3) + wire::u16(5) + wire::u16(4096) + wire::u16(70));
    EXPECT_TRUE(tile_collision_flag(5));
    EXPECT_TRUE(tile_collision_flag(70));
    EXPECT_FALSE(tile_collision_flag(6));
    // A listed id beyond the fixed wall ranges blocks movement from then on.
    EXPECT_TRUE(is_wall_tile(5));
    EXPECT_FALSE(is_wall_tile(6));
    EXPECT_TRUE(gametest::hasText(log.texts("Message"), "in_collision() count=3 data=[5,4096,70]"));

    // The count is in values, not pairs: 6 means three pairs of tile id and frame count. Tile 41
    // has a count of 0 and is still listed as animated, so the advancing below runs with that
    // entry present. Tile 40 comes twice.
    dispatch(74, wire::u16(6) + wire::u16(40) + wire::u16(4) + wire::u16(41) + wire::u16(0) + wire::u16(40) +
                     wire::u16(9));
    EXPECT_TRUE(is_animated_tile(40));
    EXPECT_TRUE(is_animated_tile(41));
    EXPECT_TRUE(gametest::hasText(log.texts("Message"), "in_animation() count=6 data=[40:4,41:0,40:9]"));
    // Four steps take a tile of four frames back to frame 0; with 9 frames it would stand
    // elsewhere.
    for (int i = 0; i < 4; ++i)
        advance_tile_animations();
    EXPECT_EQ(tile_animation_frame(40), 0) << "the first count, 4, stays";
}

TEST_F(CombatSegmentsTest, AnOddAnimationCountOnlyWarns)
{
    gametest::LogRecorder log;
    // All three announced values are there, so the length check passes and the odd count alone is
    // the reason for dropping it. Even the complete pair 50:4 is not taken over.
    dispatch(74, wire::u16(3) + wire::u16(50) + wire::u16(4) + wire::u16(51));
    EXPECT_FALSE(is_animated_tile(50));
    bool warned = false;
    // Level and text must match on the same line; a matching text at another level does not count.
    for (const gametest::LogLine& line : log.lines())
        warned |= line.level == "Warning" &&
                  line.text.find("in_animation() We got an animation that isn't even number, shit's dead yo!") !=
                      std::string::npos;
    EXPECT_TRUE(warned);
}

// The data is a std::string because the segments contain zero bytes, which would end a C string
// early.
struct ShortRow {
    const char* label;
    int type;
    std::string data;
    const char* warning;
};

class CombatSegmentsShort : public CombatSegmentsTest, public ::testing::WithParamInterface<ShortRow> {};

TEST_P(CombatSegmentsShort, AreDroppedWithAWarning)
{
    const ShortRow& row = GetParam();
    CVClient::GuiWindowAggro window;
    enlist(&window, "aggro_window");
    // This row is filled beforehand so that a short list that cleared the window before checking
    // its length would be noticed.
    window.rows[0].name = "kept";
    window.rows[0].barVisible = true;
    // Effect segments are ignored before entry, so without this the effect row could stay quiet
    // for the wrong reason.
    game_entered = 1;
    gametest::LogRecorder log;
    dispatch(row.type, row.data);
    EXPECT_TRUE(gametest::hasText(log.texts("Message"), row.warning));
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(sparks, nullptr);
    EXPECT_TRUE(gametest::effectCalls().empty());
    EXPECT_EQ(window.rows[0].name, "kept");
    // Tile 5 is the id carried by both the collision and the animation row.
    EXPECT_FALSE(tile_collision_flag(5));
    EXPECT_FALSE(is_animated_tile(5));
    EXPECT_TRUE(gametest::logLines().empty());
}

// The minimum includes the entries a count announces: two aggro entries need 3 + 2 * 6 = 15 bytes,
// and 65535 tile ids need 2 + 65535 * 2 = 131072, which does not fit in 16 bits. The animation
// count 65534 is even, so its row meets the length check and not the odd-count warning.
const ShortRow shortRows[] = {
    {"Attack", 5, attackSegment(200, 100, 1, 5, 1, 0).substr(0, 13),
     "in_ship_attack() segment too short! length=13 minimum=14"},
    {"Fx", 6, fxSegment(10, 10, 0, 12, 200, 100).substr(0, 10), "in_fx() segment too short! length=10 minimum=11"},
    {"Aggro", 66, wire::u16(0) + wire::u8(2) + wire::u16(7) + wire::u32(5) + wire::u16(7) + wire::u16(0),
     "in_aggro() segment too short! length=13 minimum=15"},
    {"AggroHeader", 66, wire::u16(0), "in_aggro() segment too short! length=2 minimum=3"},
    {"Results", 72, wire::u16(200) + wire::u16(100) + wire::u16(0), "in_combat_results() segment too short! length=6 minimum=8"},
    {"Collision", 73, wire::u16(65535) + wire::u16(5), "in_collision() segment too short! length=4 minimum=131072"},
    {"CollisionHeader", 73, wire::u8(0), "in_collision() segment too short! length=1 minimum=2"},
    {"Animation", 74, wire::u16(65534) + wire::u16(5) + wire::u16(2), "in_animation() segment too short! length=6 minimum=131070"},
    {"AnimationEmpty", 74, "", "in_animation() segment too short! length=0 minimum=2"},
};

// The label becomes part of the test's name, so labels must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CombatSegmentsShort, ::testing::ValuesIn(shortRows),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
