// The ship segments, fed as bytes through the dispatcher: status values,
// type, detail and capacity, state bits, departures, buffs, radar contacts,
// pixel targets and the tick synchronisation.

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/runtime/real_timer.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include "support/buff_panel_times.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wire = testsupport::wire;
using gametest::LogRecorder;
using gametest::SoundCall;

namespace {

// Adds nothing to the shared ship world. It gives the plain tests their suite name and is the base
// that the state, sync and table-driven fixtures below build on.
class ShipSegments : public gametest::ShipWorldFixture {};

// The name travels as a fixed field of 32 bytes: a shorter one is filled up with zero bytes, a
// longer one would be cut.
std::string name32(const std::string& name)
{
    std::string bytes = name;
    bytes.resize(32, '\0');
    return bytes;
}

// Builds segment 18. The 0 between level and rank is the portrait number, which these tests leave
// unset.
std::string detail(int id, std::uint32_t hull, std::uint32_t drive, int paint1, int paint2, const std::string& name,
                   int level, int rank)
{
    return wire::u16(id) + wire::u32(hull) + wire::u32(drive) + wire::u8(paint1) + wire::u8(paint2) + name32(name)
           + wire::u16(level) + wire::u16(0) + wire::u16(rank) + wire::u8(0);
}

// Builds segment 22, 14 bytes long: six 16-bit numbers, then one byte each for velocity and angle.
std::string moveSegment(int id, int x, int y, int z, int nx, int ny, int velocity, int angle)
{
    return wire::u16(id) + wire::u16(x) + wire::u16(y) + wire::u16(z) + wire::u16(nx) + wire::u16(ny)
           + wire::u8(velocity) + wire::u8(angle);
}

bool hasText(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// --- Status rows -----------------------------------------------------------------------------

struct StatusRow {
    const char* label;
    int type;
    std::string data;
    std::int32_t id; // the id the segment names
    // A pointer to member lets one test body read and write whichever field the row is about.
    std::int32_t Ship::*field;
    std::int32_t expected;
    const char* trace; // "" for none checked
};

class ShipStatusRows : public ShipSegments, public ::testing::WithParamInterface<StatusRow> {};

TEST_P(ShipStatusRows, StoreTheirValue)
{
    const StatusRow& row = GetParam();
    place(1, 1, 100, 100);
    Ship& ship = place(2, 5, 100, 100);
    // Segment 62 needs a maximum to work out the damage: 1000 less the 300 it brings gives the 700
    // that the DamageHullDamage row expects.
    ship.max_hull = 1000;
    // Tracing has to be on, and the recorder in place, before the segment is dispatched, or the
    // trace line would be missed.
    gametest::TraceOn trace;
    LogRecorder log;

    dispatch(row.type, row.data);

    // Id 5 was placed in slot 2. The one other id in the table, 9, belongs to no ship, and its
    // value is expected in slot 0.
    const std::int32_t slot = row.id == 5 ? 2 : 0;
    EXPECT_EQ(ships[static_cast<std::size_t>(slot)].*row.field, row.expected);
    // A value for an unknown id must not spill over into the ship that is really there.
    if (slot == 0) {
        EXPECT_EQ(ship.*row.field, 0);
    }
    if (*row.trace != 0) {
        EXPECT_TRUE(hasText(log.texts("Message"), row.trace)) << row.trace;
    }

    // The same segment one byte short changes nothing and says so.
    Ship before = ships[static_cast<std::size_t>(slot)];
    // No row expects 77, so the mark can survive only if the short segment is dropped before it
    // writes to the field.
    ships[static_cast<std::size_t>(slot)].*row.field = 77;
    dispatch(row.type, row.data.substr(0, row.data.size() - 1));
    EXPECT_EQ(ships[static_cast<std::size_t>(slot)].*row.field, 77);
    const std::vector<std::string> warnings = log.texts("Message");
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::string& text) { return text.find("segment too short!") != std::string::npos; }));
}

// The rows cover the edges as well as plain values: a negative shield is stored and traced as 0,
// while a power of 0x80000000 is kept as the lowest signed number. In segment 62 the 300 is the
// hull that is left, not the damage taken.
const StatusRow statusRows[] = {
    {"ShieldBelowZero", 61, wire::u16(5) + wire::bytes({0xFF, 0xFF, 0xFF, 0xFB}), 5, &Ship::shield, 0,
     "in_ship_shield_status() id=5 shield=0"},
    {"Shield", 61, wire::u16(5) + wire::u32(40), 5, &Ship::shield, 40, "in_ship_shield_status() id=5 shield=40"},
    {"DamageHull", 62, wire::u16(5) + wire::u32(300), 5, &Ship::hull, 300, "in_ship_damage_status() id=5 hits=300"},
    {"DamageHullDamage", 62, wire::u16(5) + wire::u32(300), 5, &Ship::hull_damage, 700, ""},
    {"CrewUnknownIdLandsInSlot0", 7, wire::u16(9) + wire::u32(12), 9, &Ship::crew, 12,
     "in_ship_crew_status() id=9 crew=12"},
    {"Crew", 7, wire::u16(5) + wire::u32(12), 5, &Ship::crew, 12, ""},
    {"PowerAboveInt32TurnsNegative", 9, wire::u16(5) + wire::u32(0x80000000u), 5, &Ship::power, INT32_MIN,
     "in_ship_power_status() id=5 pwr=-2147483648"},
    {"Psi", 60, wire::u16(5) + wire::u32(9), 5, &Ship::psi, 9, "in_ship_psi_status() id=5 psi=9"},
    {"Cloak", 63, wire::u16(5) + wire::u16(3), 5, &Ship::cloak, 3, "in_ship_cloak_status() id=5 cloak=3"},
};

// The label becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, ShipStatusRows, ::testing::ValuesIn(statusRows),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShipSegments, NewIdNamesThePlayersShip)
{
    // Slot 1 is the player's slot, and the id lands there although no ship has been placed.
    dispatch(13, wire::u16(7));
    EXPECT_EQ(ships[1].gid, 7);
}

TEST_F(ShipSegments, WeaponStatusTakesAllFour)
{
    place(2, 5, 100, 100);
    dispatch(64, wire::u16(5) + wire::u16(1) + wire::u16(2) + wire::u16(3) + wire::u16(4));
    EXPECT_EQ(ships[2].weap_status, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
}

// Here the 300 is damage, unlike in segment 62, and the hull is worked out as maximum less damage:
// 1000 - 300 = 700. While the maximum is still 0 the hull stays 0 instead of going to -300.
TEST_F(ShipSegments, SpecialSetsHullFromItsMaximumOnly)
{
    Ship& ship = place(2, 5, 100, 100);
    dispatch(14, wire::u16(5) + wire::u16(40) + wire::u16(300) + wire::u8(2));
    EXPECT_EQ(ship.shield, 40);
    EXPECT_EQ(ship.hull_damage, 300);
    EXPECT_EQ(ship.hull, 0); // no maximum yet
    ship.max_hull = 1000;
    dispatch(14, wire::u16(5) + wire::u16(40) + wire::u16(300) + wire::u8(2));
    EXPECT_EQ(ship.hull, 700);
    EXPECT_EQ(ship.weap, 2);
    // Id 6 is unknown. Unlike the crew status, this segment then leaves slot 0 alone.
    dispatch(14, wire::u16(6) + wire::u16(41) + wire::u16(1) + wire::u8(1));
    EXPECT_EQ(ships[0].shield, 0);
}

TEST_F(ShipSegments, TypeActsOnlyForACachedDetail)
{
    // With no detail cached for id 5, the segment must not create an entry of its own.
    dispatch(19, wire::u16(5) + wire::u16(0) + wire::u16(0));
    EXPECT_EQ(find_ship_detail(5), nullptr);

    dispatch(18, detail(5, 2001, 3001, 1, 1, "x", 1, 0));
    Ship& ship = place(2, 5, 100, 100);
    // The ship starts with a hull item, so the null expected below shows that the segment took it
    // away.
    ship.hull_item = find_item(2001);
    // A hull number of 0 means no hull item here, in the cache and on the ship alike. In the
    // detail segment a 0 falls back to item 2000 instead, as the next test shows.
    dispatch(19, wire::u16(5) + wire::u16(0) + wire::u16(3002));
    EXPECT_EQ(find_ship_detail(5)->hull_item, nullptr);
    EXPECT_EQ(ship.hull_item, nullptr);
    EXPECT_EQ(ship.drive_item, find_item(3002));
}

// --- Detail and capacity --------------------------------------------------------------------------

TEST_F(ShipSegments, DetailBeforeAnyMoveOnlyFillsTheCache)
{
    // The band in con is measured against this level: a ship of level 12 seen by a player of level
    // 10 gives 1.
    player_level = 10;
    dispatch(18, detail(600, 0, 3001, 33, 32, "RED raider", 12, 1));

    // The cached entry holds the cleaned values, not the raw ones: the name's capitals are evened
    // out, paint 33 becomes 1 while 32 is kept, and hull 0 becomes item 2000.
    const ShipDetail* entry = find_ship_detail(600);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->class_name, "Unknown");
    EXPECT_EQ(entry->name, "Red Raider");
    EXPECT_EQ(entry->detail_text, "Unknown");
    EXPECT_EQ(entry->paint_primary, 1);
    EXPECT_EQ(entry->paint_secondary, 32);
    EXPECT_EQ(entry->hull_item, find_item(2000));
    EXPECT_EQ(entry->drive_item, find_item(3001));
    EXPECT_EQ(entry->con, 1);
    // A detail alone creates no ship; find_gid answers 0 for an id without a slot.
    EXPECT_EQ(find_gid(600), 0);

    place(1, 1, 100, 100);
    // The first move creates the ship, in a slot above the player's, and copies items, level and
    // paint from the cache. Name and effective level are not copied, so they are still empty and 0
    // below.
    dispatch(22, moveSegment(600, 101, 100, 0, 110, 100, 5, 64));
    const std::int32_t slot = find_gid(600);
    ASSERT_GT(slot, 1);
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    EXPECT_EQ(ship.hull_item, find_item(2000));
    EXPECT_EQ(ship.drive_item, find_item(3001));
    EXPECT_EQ(ship.level, 12);
    EXPECT_EQ(ship.paint_primary, 1);
    EXPECT_EQ(ship.name, "");
    EXPECT_EQ(ship.effective_level, 0);

    // The same detail sent again, now that the ship has a slot, fills in the name and the
    // effective level.
    dispatch(18, detail(600, 0, 3001, 33, 32, "RED raider", 12, 1));
    EXPECT_EQ(ship.name, "Red Raider");
    EXPECT_EQ(ship.effective_level, 22);
}

// The player's own detail sets the player's level, even before the world is
// entered (the new-id segment alone named the ship); the details after it
// are banded against that level.
TEST_F(ShipSegments, ThePlayersDetailSetsTheLevelOthersAreBandedAgainst)
{
    struct Case {
        int level;
        const char* text;
        std::int32_t conOfLevel40;
    };
    // Against a level 40 ship the band is 2 for a player of level 0, 0 at equal level and -3 for a
    // far higher player. 65535 is the largest 16-bit value and must not turn negative.
    for (const Case& c : {Case{0, "(0)", 2}, Case{40, "(40)", 0}, Case{65535, "(65535)", -3}}) {
        game_entered = 0;
        // This names id 7 as the player's ship, which is how the next detail is known to be the
        // player's own. It has to come first.
        dispatch(13, wire::u16(7));
        dispatch(18, detail(7, 0, 0, 1, 1, "pilot", c.level, 0));
        EXPECT_EQ(player_level, c.level);
        EXPECT_EQ(player_level_text, c.text);

        dispatch(18, detail(600, 0, 0, 1, 1, "raider", 40, 0));
        EXPECT_EQ(find_ship_detail(600)->con, c.conOfLevel40) << c.level;
        EXPECT_EQ(player_level, c.level) << "another ship's detail leaves the player's level";
    }
}

TEST_F(ShipSegments, DetailNameOfAllThirtyTwoBytesKeepsThemAll)
{
    // A name that fills the field has no zero byte to end it, so reading must stop at 32 bytes and
    // still keep the last one.
    dispatch(18, detail(600, 1, 1, 1, 1, std::string(32, 'a'), 1, 0));
    EXPECT_EQ(find_ship_detail(600)->name, "A" + std::string(31, 'a'));
}

// Builds segment 28, 78 bytes long: 30 up to the weapons, four weapons of 4 bytes and eight
// systems of 4. The weapons are items 101 to 104. The systems are items 1 to 8, except that the
// first can be chosen, with 0 for an empty place.
std::string capacity(int id, int maxSpeed, std::uint32_t firstSystem)
{
    std::string data = wire::u16(id) + wire::u32(1000) + wire::u16(maxSpeed) + wire::u16(1) + wire::u16(2)
                       + wire::u32(3) + wire::u32(4) + wire::u32(5) + wire::u32(6) + wire::u16(7);
    for (std::uint32_t weapon = 1; weapon <= 4; ++weapon)
        data += wire::u32(100 + weapon);
    for (std::uint32_t system = 0; system < 8; ++system)
        data += wire::u32(system == 0 ? firstSystem : system + 1);
    return data;
}

TEST_F(ShipSegments, CapacityForAnUnknownIdWritesNoTrace)
{
    gametest::TraceOn trace;
    LogRecorder log;
    dispatch(28, capacity(77, 25, 1));
    for (const std::string& text : log.texts("Message"))
        EXPECT_EQ(text.find("in_ship_capacity"), std::string::npos) << text;
}

// The item in the slot of a collection with that key; null when empty or
// when no slot has the key.
ItemStructure* itemIn(const CVClient::GuiWidgetItemSlotCollection& row, std::int32_t key)
{
    for (const CVClient::GuiWidgetItemSlot* slot : row.slots)
        if (slot->slotKey == key)
            return slot->item;
    return nullptr;
}

TEST_F(ShipSegments, CapacityOfThePlayerFillsTheHudRows)
{
    // The four rows are given this sheet's address, so it is declared before them and outlives
    // them.
    SpriteSheet frames;
    frames.frameSize = 32;
    CVClient::GuiWidgetItemSlotCollection weap(&frames, nullptr, 0, 0, 4, 1, CVClient::SLOTS_WEAP, 8, 0);
    CVClient::GuiWidgetItemSlotCollection row1(&frames, nullptr, 0, 0, 3, 1, CVClient::SLOTS_SYS_ROW_1, 18, 0);
    CVClient::GuiWidgetItemSlotCollection row2(&frames, nullptr, 0, 0, 2, 1, CVClient::SLOTS_SYS_ROW_2, 68, 0);
    CVClient::GuiWidgetItemSlotCollection row3(&frames, nullptr, 0, 0, 3, 1, CVClient::SLOTS_SYS_ROW_3, 18, 0);
    // The handler is not given the rows by the test; they have to be enlisted under these names
    // before the segment arrives.
    enlist(&weap, "weap_slots");
    enlist(&row1, "sys_row_1");
    enlist(&row2, "sys_row_2");
    enlist(&row3, "sys_row_3");
    place(1, 1, 100, 100);
    gametest::TraceOn trace;
    LogRecorder log;

    dispatch(28, capacity(1, 25, 1));

    struct Key {
        CVClient::GuiWidgetItemSlotCollection* row;
        std::int32_t key;
    };
    // The eight systems are spread over three rows, and not in order: 1, 5 and 6 go to the first,
    // 3 and 4 to the second, 2, 7 and 8 to the third. System n carries item n here, so one number
    // serves as slot key and item id.
    for (const Key& k : {Key{&row1, 1}, Key{&row1, 5}, Key{&row1, 6}, Key{&row2, 3}, Key{&row2, 4}, Key{&row3, 2},
                         Key{&row3, 7}, Key{&row3, 8}})
        EXPECT_EQ(itemIn(*k.row, k.key), find_item(k.key)) << k.key;
    EXPECT_EQ(itemIn(row1, 2), nullptr);
    // Weapon keys run from 1 to 4 and hold items 101 to 104, so a mix-up of key and item id would
    // show.
    for (std::int32_t key = 1; key <= 4; ++key)
        EXPECT_EQ(itemIn(weap, key), find_item(100 + key));
    const std::vector<std::string> texts = log.texts("Message");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("max_speed=25") != std::string::npos; }));
    // The trace reports the speed of 25 as it was received, while the ship keeps 20.
    EXPECT_EQ(ships[1].max_speed, 20);
    EXPECT_EQ(ships[1].max_hull, 1000);

    // A 0 for the first system must empty the slot that was filled a moment ago, not leave the old
    // item in it.
    dispatch(28, capacity(1, 25, 0));
    EXPECT_EQ(itemIn(row1, 1), nullptr);
}

// --- State ---------------------------------------------------------------------------------------------

class ShipState : public ShipSegments {
protected:
    // Leaves the raider just inside both limits for cloak texts: 13 fields from the player, and
    // 2001 ms after its detail. Tests that need a silent ship move one of the two back by a single
    // step.
    void SetUp() override
    {
        ShipSegments::SetUp();
        place(1, 1, 100, 100);
        Ship& raider = place(2, 5, 113, 100);
        raider.name = "Raider";
        raider.detail_tick = nowMs;
        nowMs += 2001;
    }

    void state(int id, int bits) { dispatch(21, wire::u16(id) + wire::u16(bits)); }
};

TEST_F(ShipState, CloakTextsNearbyAfterTheDetailSettled)
{
    state(5, 0x2);
    EXPECT_EQ(gametest::logLine(), "Raider has cloaked.");
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(50, 220, 50));
    // One sound is played, at the raider's own position.
    EXPECT_EQ(sounds, (std::vector<SoundCall>{{13, 113, 100}}));
    state(5, 0);
    EXPECT_EQ(gametest::logLine(), "Raider has uncloaked.");

    ships[1].detail_tick = 0;
    // For slot 1 the text says "You have" in place of the ship's name.
    state(1, 0x2);
    EXPECT_EQ(gametest::logLine(), "You have cloaked.");
    state(1, 0);
    EXPECT_EQ(gametest::logLine(), "You have uncloaked.");
}

TEST_F(ShipState, CloakTextsNeedTheShipNearAndSettled)
{
    // At 14 fields, one more than the set-up uses, the ship is too far away for a text or a sound.
    ships[2].x = 114;
    state(5, 0x2);
    // Clears the cloak bit again. Otherwise the last segment would bring no change of state, and
    // its silence would prove nothing about the time limit.
    state(5, 0);
    ships[2].x = 113;
    // An age of exactly 2000 ms is still too young; the text needs more than that.
    ships[2].detail_tick = nowMs - 2000;
    state(5, 0x2);
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ShipState, CloakNameIsNeverAFormat)
{
    // The name comes from the wire, so its percent signs must reach the log as plain text and not
    // be read as format directives.
    ships[2].name = "%s%n%d";
    state(5, 0x2);
    EXPECT_EQ(gametest::logLine(), "%s%n%d has cloaked.");
}

TEST_F(ShipState, CombatBitDrivesTheAnimationMode)
{
    const CVAClient::AnimationMode expected[] = {CVAClient::CombatEnter, CVAClient::CombatRunning,
                                                 CVAClient::CombatLeave, CVAClient::Normal};
    // Bit 0x20 is compared with the state before: off to on enters combat, on to on runs, on to
    // off leaves, off to off is normal. Each step relies on the state stored by the one before it.
    const int bits[] = {0x20, 0x20, 0, 0};
    for (int i = 0; i < 4; ++i) {
        state(5, bits[i]);
        EXPECT_EQ(ships[2].animation.animationMode, expected[i]) << i;
    }
    // While the animation is locked the handler leaves the mode alone, so what would have been an
    // enter stays normal.
    ships[2].animation.locked = true;
    state(5, 0x20);
    EXPECT_EQ(ships[2].animation.animationMode, CVAClient::Normal);
}

TEST_F(ShipState, OnlyTheCombatBitOfBothStatesChoosesTheMode)
{
    // The state before and the state the segment brings; the other bits
    // never change the mode, and a locked animation keeps even a mode the
    // handler would never set.
    struct Row {
        int previous;
        int current;
        CVAClient::AnimationMode mode;
    };
    // 0x2a contains 0x20 and 0x8 does not, so that row leaves combat whatever the other bits do.
    // 0xffdf is each of the 16 bits except 0x20, and still counts as out of combat.
    const Row rows[] = {
        {0x20, 0x20, CVAClient::CombatRunning},
        {0x0, 0x21, CVAClient::CombatEnter},
        {0x2a, 0x8, CVAClient::CombatLeave},
        {0x1f, 0x1f, CVAClient::Normal},
        {0xffdf, 0x400, CVAClient::Normal},
    };
    for (const Row& row : rows) {
        Ship& raider = ships[2];
        // The second half of the row before left the animation locked, and a locked one would
        // ignore this segment.
        raider.animation.locked = false;
        raider.old_state = row.previous;
        raider.animation.animationMode = CVAClient::CombatLeave;
        state(5, row.current);
        EXPECT_EQ(raider.animation.animationMode, row.mode) << row.previous << " " << row.current;

        raider.animation.locked = true;
        // The dispatch above has stored the row's current state as the old one, so the previous
        // state has to be set again.
        raider.old_state = row.previous;
        raider.animation.animationMode = static_cast<CVAClient::AnimationMode>(7);
        state(5, row.current);
        EXPECT_EQ(raider.animation.animationMode, 7) << row.previous << " " << row.current;
    }
}

TEST_F(ShipState, DestroyedBitStartsTheExplosion)
{
    Ship& raider = ships[2];
    raider.crew = raider.hull = raider.power = raider.shield = raider.psi = 9;
    // The raider is made the target with the options menu open, because its destruction is
    // expected to close the menu.
    target_id = 5;
    options_menu = 1;
    state(5, 0x1);
    EXPECT_EQ(raider.crew + raider.hull + raider.power + raider.shield + raider.psi, 0);
    EXPECT_EQ(raider.dying, 1);
    EXPECT_EQ(options_menu, 0);
    // The new state is stored as the old one, ready for comparison with the next segment.
    EXPECT_EQ(raider.old_state, 0x1);
    EXPECT_EQ(raider.state_seen, 1);
}

TEST_F(ShipState, UnknownIdChangesNoSlot)
{
    // The loop below includes slot 0, so an unknown id must not mark that one as dying either.
    state(99, 0x1);
    for (const Ship& ship : ships)
        EXPECT_EQ(ship.dying, 0);
}

// --- Departure and buffs ------------------------------------------------------------------------------

TEST_F(ShipSegments, GoneForThePlayerLeavesSlot1)
{
    place(1, 1, 100, 100);
    // A departure that names the player's own ship is ignored; slot 1 keeps its id.
    dispatch(23, wire::u16(1));
    EXPECT_EQ(ships[1].gid, 1);
}

TEST_F(ShipSegments, GoneClearsTrackingAndFreesTheSlot)
{
    CVClient::GuiWindowAggro aggro;
    enlist(&aggro, "aggro_window");
    aggro.setTrackedId(5);
    aggro.setTitle("Raider");
    for (std::size_t row = 0; row < 3; ++row)
        aggro.rows[row].barVisible = true;
    place(1, 1, 100, 100);
    Ship& raider = place(2, 5, 110, 100);
    // The buff outlives the departure: it still hangs on the freed slot, with its time cut from 40
    // to 3.
    raider.buffs = new ShipBuf();
    raider.buffs->time = 40;
    // All three ids point at the raider, so the check fails if one of them keeps naming a ship
    // that is gone.
    target_id = attack_target_id = requested_target_id = 5;

    dispatch(23, wire::u16(5));

    EXPECT_EQ(raider.buffs->time, 3);
    EXPECT_EQ(target_id, 0);
    EXPECT_EQ(attack_target_id, 0);
    EXPECT_EQ(requested_target_id, 0);
    EXPECT_EQ(aggro.trackedId(), 0);
    EXPECT_EQ(aggro.rowCount(), 0);
    EXPECT_EQ(aggro.title(), "");
    EXPECT_EQ(raider.gid, 0);
}

// Id 0 names the first free slot: the player's slot and the ships stay, and
// an aggro list that tracks no ship is emptied with its title.
TEST_F(ShipSegments, GoneForIdZeroEmptiesAnAggroListOfNoTrackedShip)
{
    CVClient::GuiWindowAggro aggro;
    enlist(&aggro, "aggro_window");
    // The list is given a visible row, so that emptying it can be seen even though the tracked id
    // is 0 before and after.
    aggro.rows[0].name = "Seven";
    aggro.rows[0].slot = 3;
    aggro.rows[0].barVisible = true;
    place(1, 1, 100, 100);
    Ship& raider = place(2, 5, 110, 100);
    target_id = 5;

    dispatch(23, wire::u16(0));

    EXPECT_EQ(aggro.trackedId(), 0);
    EXPECT_EQ(aggro.rowCount(), 0);
    EXPECT_EQ(aggro.title(), "");
    EXPECT_EQ(ships[1].gid, 1);
    EXPECT_EQ(raider.gid, 5);
    EXPECT_EQ(target_id, 5);
}

// Builds segment 58, six 16-bit numbers. Ship and psi together decide which entry is meant; the
// rest describe it.
std::string buff(int ship, int psi, int img, int time, int curse, int caster)
{
    return wire::u16(ship) + wire::u16(psi) + wire::u16(img) + wire::u16(time) + wire::u16(curse) + wire::u16(caster);
}

TEST_F(ShipSegments, OneEntryPerPsionicEffect)
{
    Ship& raider = place(2, 5, 100, 100);
    dispatch(58, buff(5, 9, 1, 40, 0, 3));
    // The same effect again, from another caster and with a shorter time, updates the entry in
    // place: one entry, time 25, caster 4.
    dispatch(58, buff(5, 9, 1, 25, 0, 4));
    ASSERT_NE(raider.buffs, nullptr);
    EXPECT_EQ(raider.buffs->next, nullptr);
    EXPECT_EQ(raider.buffs->time, 25);
    EXPECT_EQ(raider.buffs->caster_gid, 4);
    EXPECT_EQ(raider.buffs->psi_id, 9);
}

TEST_F(ShipSegments, BuffsAreListedByTimeAndShownForThePlayer)
{
    CVClient::GuiWindowShipBufs stack;
    enlist(&stack, "client_buf");
    place(1, 1, 100, 100);
    // The times arrive out of order and belong to effects 1, 2 and 3, so the sorted list 10, 20,
    // 30 holds effects 2, 3 and 1.
    const int times[] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        dispatch(58, buff(1, i + 1, 7, times[i], 0, 2));
        EXPECT_EQ(testsupport::shownBuffTimes(stack).size(), static_cast<std::size_t>(i + 1));
    }
    std::vector<std::int32_t> listed;
    for (const ShipBuf* b = ships[1].buffs; b != nullptr; b = b->next)
        listed.push_back(b->time);
    EXPECT_EQ(listed, (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(testsupport::shownBuffTimes(stack).front(), 10);

    // Segment 59 names effect 3, the middle entry, and its time drops from 20 to 3. It is still
    // shown second, behind the 10, so the change does not sort the list again.
    dispatch(59, wire::u16(1) + wire::u16(3));
    EXPECT_EQ(testsupport::shownBuffTimes(stack)[1], 3);
}

TEST_F(ShipSegments, TargetsBuffsGoToTheScanWindow)
{
    CVClient::GuiWindowScan scan;
    enlist(&scan, "scan_gui");
    place(2, 5, 100, 100);
    // The ship is not the player's. Being the target is what sends its buffs to the scan window.
    target_id = 5;
    dispatch(58, buff(5, 4, 7, 12, 1, 2));
    EXPECT_EQ(testsupport::shownBuffTimes(*scan.buffs), std::vector<std::int32_t>{12});
}

// --- Contacts and pixel targets ---------------------------------------------------------------------

TEST_F(ShipSegments, ScanContactsSkipVisibleShipsAndTakeNames)
{
    Ship& visible = place(2, 5, 100, 100);
    visible.visibility = 1;
    // In this segment the position comes first and the id last. A ship that is already visible
    // gives no contact.
    dispatch(32, wire::u16(10) + wire::u16(20) + wire::u16(5));
    EXPECT_EQ(scan_contacts, nullptr);

    // With these two state bits the ship is taken as a contact although its visibility is still 1.
    // The name comes from the detail cached on the next line.
    visible.state = shipStateCloaked | shipStateSecondContact;
    dispatch(18, detail(5, 1, 1, 1, 1, "ghost", 1, 0));
    dispatch(32, wire::u16(10) + wire::u16(20) + wire::u16(5));
    ASSERT_NE(scan_contacts, nullptr);
    EXPECT_EQ(scan_contacts->id, 5);
    EXPECT_EQ(scan_contacts->x, 10);
    EXPECT_EQ(scan_contacts->y, 20);
    EXPECT_EQ(scan_contacts->name, "Ghost");
    EXPECT_EQ(scan_contacts->kind, 2);

    // Lowers the value so that the refresh can be seen: a second scan of the same id moves the
    // contact and sets it back to 31, without adding another.
    scan_contacts->fresh = 4;
    dispatch(32, wire::u16(11) + wire::u16(21) + wire::u16(5));
    EXPECT_EQ(scan_contacts->next, nullptr);
    EXPECT_EQ(scan_contacts->fresh, 31);
    EXPECT_EQ(scan_contacts->x, 11);

    // The list is global, so the contact is taken out again before the next test runs.
    remove_scan_contact(scan_contacts);
    EXPECT_EQ(scan_contacts, nullptr);
}

TEST_F(ShipSegments, PixelCoordinatesAreSignedForKnownShips)
{
    Ship& ship = place(2, 5, 100, 100);
    // 0xFFFFFFFF must read as -1. The largest signed number does not fit a float exactly, so both
    // sides of the comparison are rounded the same way.
    dispatch(80, wire::u16(5) + wire::u32(0xFFFFFFFFu) + wire::u32(0x7FFFFFFFu));
    EXPECT_EQ(ship.target_px, -1.0f);
    EXPECT_EQ(ship.target_py, 2147483647.0f);
    dispatch(80, wire::u16(6) + wire::u32(3) + wire::u32(3));
    EXPECT_EQ(ships[0].target_px, 0.0f);
}

// --- Sync -----------------------------------------------------------------------------------------------

double syncClockSeconds = 0;

// Puts the sync timer on a clock the test moves by hand. The clock is not set back between tests,
// so only differences in time may matter here.
class ShipSync : public ShipSegments {
protected:
    void SetUp() override
    {
        ShipSegments::SetUp();
        CVAClient::setRealTimerClocksForTesting([] { return syncClockSeconds; }, [] { return std::int64_t{0}; });
        // As start-up registers it, whatever an earlier test left under the name.
        CVAClient::realTimer("SyncClient") = CVAClient::RealTimer("SyncClient", 20);
        // The interval is set again for each test, because a finished run changes this global.
        tick_interval = 0.1024746276;
    }
    void TearDown() override
    {
        CVAClient::setRealTimerClocksForTesting(nullptr, nullptr);
        ShipSegments::TearDown();
    }

    // Twenty sync-0 segments, step seconds apart; the first duration is
    // whatever the clock gives.
    void syncRun(double step)
    {
        // The non-zero segment empties the timer, so the twenty that follow are counted from 0.
        dispatch(67, wire::u8(1));
        syncClockSeconds += 1.0;
        // Twenty is the size the timer was registered with, and the last of them completes the
        // run.
        for (int i = 0; i < 20; ++i) {
            dispatch(67, wire::u8(0));
            syncClockSeconds += step;
        }
    }
};

TEST_F(ShipSync, ANonZeroSyncResetsTheTimerOnce)
{
    dispatch(67, wire::u8(0));
    EXPECT_EQ(CVAClient::realTimerCount("SyncClient"), 1);
    // The first of these empties the timer and sets sync_pending; the other 999 must change
    // nothing more.
    for (int i = 0; i < 1000; ++i)
        dispatch(67, wire::u8(1));
    EXPECT_EQ(CVAClient::realTimerCount("SyncClient"), 0);
    EXPECT_EQ(sync_pending, 1);
    dispatch(67, wire::u8(0));
    // sync_pending is still set, as no run has been completed, so this segment does not empty the
    // timer and the count stays at 1.
    dispatch(67, wire::u8(1));
    EXPECT_EQ(CVAClient::realTimerCount("SyncClient"), 1);
}

struct SyncRow {
    double step;
    double interval;
};

class ShipSyncRuns : public ShipSync, public ::testing::WithParamInterface<SyncRow> {};

TEST_P(ShipSyncRuns, SetTheTickIntervalAndAnswerOnce)
{
    syncRun(GetParam().step);
    EXPECT_NEAR(tick_interval, GetParam().interval, 1e-6);
    // A full run sends exactly one answer. It also clears sync_pending and the timer, so that a
    // later non-zero segment can start a new run.
    EXPECT_EQ(sent(), (std::vector<std::string>{"7A 02 00 00"}));
    EXPECT_EQ(sync_pending, 0);
    EXPECT_EQ(CVAClient::realTimerCount("SyncClient"), 0);
}

// The new interval follows the measured step only within bounds: a slow step of 0.2 ends at 0.11,
// a fast one of 0.05 at 0.09, and 0.08 lands between them.
INSTANTIATE_TEST_SUITE_P(Rows, ShipSyncRuns,
                         ::testing::Values(SyncRow{0.08, 0.0928243}, SyncRow{0.2, 0.11}, SyncRow{0.05, 0.09}));

// --- Bad input -------------------------------------------------------------------------------------------

struct ShortRow {
    int type;
    std::size_t minimum;
};

class ShipSegmentsShort : public ShipSegments, public ::testing::WithParamInterface<ShortRow> {};

TEST_P(ShipSegmentsShort, AreRefusedOneByteShortAndReadWhenLonger)
{
    place(1, 1, 100, 100);
    const ShortRow& row = GetParam();
    // Ties the number in the row to the handler table, so a changed minimum there fails here
    // first.
    EXPECT_EQ(segment_row(row.type).minimum, static_cast<std::int32_t>(row.minimum));
    LogRecorder log;
    // With each byte set to 1, a 16-bit id reads as 257, which no placed ship has. The three extra
    // bytes make the segment longer than it needs to be.
    const std::string full(row.minimum + 3, '\x01');
    // Two lengths give the two warnings counted below. For segment 67, with a minimum of 1, both
    // are empty, and it still has to warn twice.
    for (std::size_t length : {std::size_t{0}, row.minimum - 1})
        dispatch(row.type, full.substr(0, length));
    const std::vector<std::string> texts = log.texts("Message");
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("segment too short!") != std::string::npos; }),
              2);
    // Extra bytes at the end are no error, and values that make no sense must not bring the client
    // to a fatal stop.
    dispatch(row.type, full);
    EXPECT_TRUE(fatalCalls.empty());
}

// The minimums agree with the builders above, such as 51 for detail, 14 for a move, 78 for
// capacity and 12 for a buff. If a layout changes, both places have to follow.
INSTANTIATE_TEST_SUITE_P(Rows, ShipSegmentsShort,
                         ::testing::Values(ShortRow{7, 6}, ShortRow{9, 6}, ShortRow{13, 2}, ShortRow{14, 7},
                                           ShortRow{18, 51}, ShortRow{19, 6}, ShortRow{21, 4}, ShortRow{22, 14},
                                           ShortRow{23, 2}, ShortRow{28, 78}, ShortRow{32, 6}, ShortRow{58, 12},
                                           ShortRow{59, 4}, ShortRow{60, 6}, ShortRow{61, 6}, ShortRow{62, 6},
                                           ShortRow{63, 4}, ShortRow{64, 10}, ShortRow{67, 1}, ShortRow{80, 10}));

} // namespace
