/*
 * Checks the client's ship table: which slot answers for an id, what adding, releasing and
 * describing a ship changes, and how records behave when copied. Slot 0 doubles as the answer for
 * not found and slot 1 belongs to the player, so arriving ships go from slot 2 on. Two random
 * tests compare the index behind find_gid with a plain scan of the slots. Further tests cover
 * record defaults, text storage and the ship clock.
 */
#include "game_fixture.h"

#include "client/asset/hull_animation.h"
#include "client/world/starnet_items.h"
#include "platform/tick_count.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using ShipTable = gametest::GameFixture;

// Empty slots hold id 0, so asking for it yields the first free one. Slot 0 is passed over: a
// fresh table answers 1, and once slot 1 holds 900 the answer moves to 2. An id nobody holds gives
// 0.
TEST_F(ShipTable, FreshTableAndUnknownIds)
{
    EXPECT_EQ(find_gid(0), 1);
    EXPECT_STREQ(current_function, "find_gid");
    EXPECT_EQ(find_gid(12345), 0);
    ships[1].gid = 900;
    EXPECT_EQ(find_gid(900), 1);
    EXPECT_EQ(find_gid(0), 2);
}

TEST_F(ShipTable, AddShipSetsUpTheFirstFreeSlot)
{
    ships[1].gid = 1;
    // Leftovers of an earlier occupant: the slot counts as free because its gid is 0. add_ship has
    // to wipe them, so speed 17 must come back as 0 and the name as empty.
    ships[2].name = "Old";
    ships[2].speed = 17;
    ships[2].buffs = new ShipBuf;
    const std::int32_t slot = add_ship(500, 3, 4);
    ASSERT_EQ(slot, 2);
    const Ship& ship = ships[2];
    EXPECT_EQ(ship.gid, 500);
    EXPECT_EQ(ship.x, 3);
    EXPECT_EQ(ship.y, 4);
    EXPECT_EQ(ship.px, 96.0f);
    EXPECT_EQ(ship.py, 128.0f);
    EXPECT_EQ(ship.heading, 1);
    EXPECT_EQ(ship.target_heading, 1);
    EXPECT_EQ(ship.tint, sf::Color(255, 255, 255, 255));
    EXPECT_EQ(ship.hull_item, find_item(2000));
    EXPECT_EQ(ship.drive_item, find_item(3000));
    EXPECT_EQ(ship.paint_primary, 1);
    EXPECT_EQ(ship.paint_secondary, 1);
    EXPECT_EQ(ship.speed, 0);
    EXPECT_EQ(ship.detail_state, 0);
    EXPECT_EQ(ship.buffs, nullptr);
    for (const ShipText* text : {&ship.chat_text, &ship.class_name, &ship.name, &ship.detail_text, &ship.extra_text})
        EXPECT_EQ(*text, "");
    EXPECT_EQ(ship.untargetable, 0);
    EXPECT_EQ(add_ship(501, 0, 0), 3);
}

TEST_F(ShipTable, CachedDetailBeforeTheFirstMove)
{
    // num2 = 2 with num3 = 4 is a hull is_untargetable_hull accepts, so the ship that takes it
    // from the cache must end up untargetable.
    ItemStructure* hull = find_item(2100);
    hull->num2 = 2;
    hull->num3 = 4;
    ShipDetail cached;
    ShipDetail* detail = &cached;
    detail->id = 600;
    detail->level = 12;
    detail->rank = 1;
    detail->paint_primary = 5;
    detail->paint_secondary = 7;
    detail->hull_item = hull;
    detail->drive_item = find_item(3100);
    detail->name = "Raider";
    ship_details = detail;

    const std::int32_t slot = add_ship(600, 1, 1);
    const Ship& ship = ships[static_cast<std::size_t>(slot)];
    EXPECT_EQ(ship.detail_state, 1);
    EXPECT_EQ(ship.hull_item, hull);
    EXPECT_EQ(ship.drive_item, find_item(3100));
    EXPECT_EQ(ship.level, 12);
    EXPECT_EQ(ship.rank, 1);
    EXPECT_EQ(ship.paint_primary, 5);
    EXPECT_EQ(ship.paint_secondary, 7);
    // Adding copies the items, level, rank and paints from the cached detail, but name, class name
    // and effective level stay at their defaults even though the cache has a name.
    EXPECT_EQ(ship.name, "");
    EXPECT_EQ(ship.class_name, "");
    EXPECT_EQ(ship.effective_level, 0);
    EXPECT_EQ(ship.untargetable, 1);
    EXPECT_EQ(find_ship_detail(600), detail);
    EXPECT_EQ(find_ship_detail(601), nullptr);
    // The list head points at a local of this test, so it is cleared before that local goes away.
    ship_details = nullptr;
}

TEST_F(ShipTable, UntargetableHulls)
{
    ItemStructure hull;
    // A row is num2, num3 and the expected answer. num2 has to be 2, and num3 is probed around its
    // limits: 3 and 5 are inside, 2 and 6 outside.
    const std::int32_t rows[][3] = {{2, 3, 1}, {2, 5, 1}, {2, 2, 0}, {2, 6, 0}, {1, 4, 0}};
    for (const auto& row : rows) {
        hull.num2 = row[0];
        hull.num3 = row[1];
        EXPECT_EQ(is_untargetable_hull(&hull), row[2]) << row[0] << "/" << row[1];
    }
    EXPECT_EQ(is_untargetable_hull(nullptr), 0);
}

TEST_F(ShipTable, FullTableIsAFatalErrorAndChangesNothing)
{
    // Slot 1 stays free, yet add_ship fails: the player's slot is not handed out to arriving
    // ships. Ids of 10000 + slot show afterwards that nothing was overwritten, as slot 4999 must
    // still hold 14999.
    for (std::size_t slot = 2; slot < shipTableSize; ++slot)
        ships[slot].gid = static_cast<std::int32_t>(10000 + slot);
    EXPECT_EQ(add_ship(1, 5, 5), 0);
    ASSERT_EQ(fatalCalls.size(), 1u);
    EXPECT_EQ(fatalCalls[0].message, "Too many ships on client!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\starnet");
    EXPECT_EQ(find_gid(1), 0);
    EXPECT_EQ(ships[0].gid, 0);
    EXPECT_EQ(ships[4999].gid, 14999);
}

// The effective level is level + 10 * rank: 90 + 90 = 180 gives the text (infinite), 90 + 80 = 170
// is printed as a number. The text is filled because the player's slot holds the id.
TEST_F(ShipTable, PlayerLevelText)
{
    ships[1].gid = 42;
    ShipDetail detail;
    detail.id = 42;
    detail.level = 90;
    detail.rank = 9;
    apply_ship_detail(detail);
    EXPECT_EQ(player_level_text, "(infinite)");
    EXPECT_EQ(ships[1].effective_level, 180);
    detail.rank = 8;
    apply_ship_detail(detail);
    EXPECT_EQ(player_level_text, "(170)");
}

TEST_F(ShipTable, ApplyingADetailFillsTheShip)
{
    const std::int32_t slot = add_ship(77, 1, 1);
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    ship.attached_effects.push_back(nullptr);
    ShipDetail detail;
    detail.id = 77;
    detail.level = 30;
    detail.rank = 2;
    detail.con = -1;
    detail.name = "Raider";
    detail.extra_text = "Pirates";
    apply_ship_detail(detail);
    EXPECT_EQ(ship.detail_state, 1);
    EXPECT_GT(ship.detail_tick, 0u);
    EXPECT_EQ(ship.effective_level, 50);
    EXPECT_EQ(ship.con, -1);
    EXPECT_EQ(ship.name, "Raider");
    EXPECT_EQ(ship.class_name, "Unknown");
    EXPECT_EQ(ship.detail_text, "Unknown");
    EXPECT_EQ(ship.extra_text, "Pirates");
    EXPECT_TRUE(ship.attached_effects.empty());
    EXPECT_EQ(player_level_text, "");

    // No slot holds this id: nothing changes.
    detail.id = 78;
    detail.name = "Other";
    apply_ship_detail(detail);
    EXPECT_EQ(ship.name, "Raider");
    // A failed lookup gives slot 0; the detail must not be written into that record.
    EXPECT_EQ(ships[0].name, "");
}

TEST_F(ShipTable, ReleaseForgetsTheShipAsTarget)
{
    const std::int32_t slot = add_ship(88, 2, 2);
    ships[static_cast<std::size_t>(slot)].speed = 9;
    target_id = 88;
    attack_target_id = 88;
    release_ship(slot);
    EXPECT_EQ(ships[static_cast<std::size_t>(slot)].gid, 0);
    // Releasing clears the id, which is what frees the slot, and leaves other data such as speed
    // behind. add_ship cleans the record when the slot is taken again.
    EXPECT_EQ(ships[static_cast<std::size_t>(slot)].speed, 9);
    EXPECT_EQ(target_id, 0);
    EXPECT_EQ(attack_target_id, 0);

    const std::int32_t other = add_ship(89, 2, 2);
    target_id = 5;
    release_ship(other);
    EXPECT_EQ(target_id, 5);

    // The player's slot and slots outside the table are ignored: slot 1 keeps its id, and -1 and
    // 5000 change nothing.
    ships[1].gid = 5;
    release_ship(1);
    release_ship(-1);
    release_ship(5000);
    EXPECT_EQ(ships[1].gid, 5);
}

TEST_F(ShipTable, BuffDefinitionsByPsiId)
{
    ShipBuf first;
    first.psi_id = 3;
    ShipBuf second;
    second.psi_id = 9;
    first.next = &second;
    buff_definitions = &first;
    EXPECT_EQ(find_buff_definition(9), &second);
    EXPECT_EQ(find_buff_definition(3), &first);
    EXPECT_EQ(find_buff_definition(4), nullptr);
    EXPECT_EQ(first.name, "default");
    buff_definitions = nullptr;
}

// find_gid answers from an index kept by every gid write; here it and the
// walk over the slots meet random arrivals, departures, the player's id
// changing, ids written twice and whole records copied over slots.
// CORVESSA_RANDOM_SEED replays a failing run.
TEST_F(ShipTable, IdIndexAnswersAsTheScanThroughRandomChanges)
{
    const char* seedText = std::getenv("CORVESSA_RANDOM_SEED");
    const unsigned long seed =
        seedText != nullptr && *seedText != '\0' ? std::strtoul(seedText, nullptr, 10) : std::random_device{}();
    SCOPED_TRACE("CORVESSA_RANDOM_SEED=" + std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    // Plain remainders of the engine's output, which the standard fixes, keep a replayed seed on
    // the same path where a library distribution could differ.
    auto below = [&random](std::uint32_t limit) { return static_cast<std::int32_t>(random() % limit); };
    auto anySlot = [&below] { return static_cast<std::size_t>(below(static_cast<std::uint32_t>(shipTableSize))); };
    // Scan from slot 2, the answer find_other_gid must give.
    auto otherScan = [](std::int32_t id) {
        for (std::size_t slot = 2; slot < shipTableSize; ++slot)
            if (ships[slot].gid == id)
                return static_cast<std::int32_t>(slot);
        return 0;
    };
    constexpr std::int32_t idRange = 400; // small, so ids meet again
    for (int step = 0; step < 6000; ++step) {
        const std::int32_t id = 1 + below(idRange);
        const std::int32_t choice = below(100);
        if (choice < 45) {
            // find_other_gid(0) is 0 when no slot from 2 on is free; adding then would be a fatal
            // error and fail the last check. An id already present is added again one time in
            // four, so that several slots come to share it.
            if (find_other_gid(0) != 0 && (find_gid(id) == 0 || below(4) == 0))
                add_ship(id, below(50), below(50));
        } else if (choice < 75) {
            release_ship(find_gid(id) != 0 && below(2) == 0 ? find_gid(id) : static_cast<std::int32_t>(anySlot()));
        } else if (choice < 82) {
            ships[playerSlot].gid = below(3) == 0 ? 0 : id;
        } else if (choice < 88) {
            ships[anySlot()].gid = below(3) == 0 ? 0 : id;
        } else if (choice < 93) {
            ships[anySlot()] = Ship();
        } else if (choice < 97) {
            ships[anySlot()] = ships[anySlot()];
        } else {
            const std::size_t from = anySlot();
            for (std::size_t slot = from; slot < std::min(shipTableSize, from + 300); ++slot)
                release_ship(static_cast<std::int32_t>(slot));
        }
        // 0 asks for the first free slot; the rest are the id just used, a random one and one held
        // by a random slot.
        for (const std::int32_t probe : {0, id, 1 + below(idRange), static_cast<std::int32_t>(ships[anySlot()].gid)}) {
            ASSERT_EQ(find_gid(probe), find_gid_scan_for_testing(probe)) << "step " << step << " id " << probe;
            ASSERT_EQ(find_other_gid(probe), otherScan(probe))
                << "step " << step << " id " << probe;
        }
        if (step % 50 == 0) {
            // The walk over the ships in use meets every slot with an id, in order.
            std::vector<std::int32_t> walked;
            // The search includes its start slot and returns 0 at the end, so slot + 1 steps past
            // the ship just met.
            for (std::int32_t slot = next_ship_slot(1); slot != 0; slot = next_ship_slot(slot + 1))
                walked.push_back(slot);
            std::vector<std::int32_t> held;
            for (std::size_t slot = 1; slot < shipTableSize; ++slot)
                if (ships[slot].gid != 0)
                    held.push_back(static_cast<std::int32_t>(slot));
            ASSERT_EQ(walked, held) << "step " << step;
        }
    }
    for (std::int32_t probe = 0; probe <= idRange; ++probe)
        ASSERT_EQ(find_gid(probe), find_gid_scan_for_testing(probe)) << "id " << probe;
    EXPECT_TRUE(fatalCalls.empty());
}

// A ship copied out of the table is a plain record: changing its id touches
// no slot's answer.
TEST_F(ShipTable, IdOfACopyLeavesTheTableAlone)
{
    const std::int32_t slot = add_ship(321, 0, 0);
    Ship copy = ships[static_cast<std::size_t>(slot)];
    copy.gid = 654;
    EXPECT_EQ(find_gid(321), slot);
    EXPECT_EQ(find_gid(654), 0);
    // Assigning into a slot enters the id in the index, so 654 is found from here on.
    ships[4] = copy;
    EXPECT_EQ(find_gid(654), 4);
    EXPECT_EQ(find_gid(0), 1);
    ships[1].gid = 7;
    // Slot 1 now holds 7, slot 2 holds 321 and slot 4 holds 654, so 3 is the first free one.
    EXPECT_EQ(find_gid(0), 3);
}

TEST(ShipTableHullAnimation, FreshStateAndModeNames)
{
    const CVAClient::HullAnimation animation;
    EXPECT_EQ(animation.hullKey, -1);
    EXPECT_EQ(animation.frameCount, 0u);
    EXPECT_EQ(animation.frame, 0u);
    EXPECT_EQ(animation.animationMode, CVAClient::Normal);
    EXPECT_FALSE(animation.locked);
    const char* names[] = {"Normal", "CombatEnter", "CombatRunning", "CombatLeave"};
    for (std::int32_t mode = 0; mode < 4; ++mode)
        EXPECT_STREQ(CVAClient::animationModeNameForTesting(mode), names[mode]);
    // Numbers outside the four modes, on either side, give a question mark.
    EXPECT_STREQ(CVAClient::animationModeNameForTesting(4), "?");
    EXPECT_STREQ(CVAClient::animationModeNameForTesting(-1), "?");
}

// A crowded table: every slot taken by ids from a wide range, so that many
// ids share the index's probe runs, then runs of departures and arrivals
// that empty places in the middle of those runs.
TEST_F(ShipTable, IdIndexAnswersAsTheScanInACrowdedTable)
{
    const char* seedText = std::getenv("CORVESSA_RANDOM_SEED");
    const unsigned long seed =
        seedText != nullptr && *seedText != '\0' ? std::strtoul(seedText, nullptr, 10) : std::random_device{}();
    SCOPED_TRACE("CORVESSA_RANDOM_SEED=" + std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    auto anyId = [&random] { return static_cast<std::int32_t>(1 + random() % 1000000); };
    // walk runs ahead of the loop: it holds the next slot the ship walk reports, which must equal
    // the next slot with an id, and must be 0 once the table ends. Free slots are checked too, as
    // their id 0 asks for the first free slot.
    auto checkAll = [](const char* when) {
        std::int32_t walk = next_ship_slot(1);
        for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
            const std::int32_t id = ships[slot].gid;
            ASSERT_EQ(find_gid(id), find_gid_scan_for_testing(id)) << when << " slot " << slot << " id " << id;
            if (id != 0) {
                ASSERT_EQ(walk, static_cast<std::int32_t>(slot)) << when;
                walk = next_ship_slot(walk + 1);
            }
        }
        ASSERT_EQ(walk, 0) << when;
    };
    ships[playerSlot].gid = anyId();
    while (find_other_gid(0) != 0) {
        const std::int32_t id = anyId();
        if (find_gid(id) == 0)
            add_ship(id, 1, 1);
    }
    checkAll("full");
    for (int round = 0; round < 4; ++round) {
        // Slots are drawn from 2 on, so the player stays. Draws can repeat, so fewer than 2500
        // ships may leave.
        for (int leave = 0; leave < 2500; ++leave)
            release_ship(static_cast<std::int32_t>(2 + random() % (shipTableSize - 2)));
        checkAll("after departures");
        // Ids out of a million are mostly absent, which tests that a search still ends with the
        // right answer after places in its run were emptied.
        for (int probe = 0; probe < 2000; ++probe) {
            const std::int32_t id = anyId();
            ASSERT_EQ(find_gid(id), find_gid_scan_for_testing(id)) << "absent or present id " << id;
        }
        while (find_other_gid(0) != 0) {
            const std::int32_t id = anyId();
            if (find_gid(id) == 0)
                add_ship(id, 1, 1);
        }
        checkAll("refilled");
    }
    EXPECT_TRUE(fatalCalls.empty());
}

// A text of a ship record keeps the storage it made, through whole-record
// assignments and copies, as a std::string member kept its address: the
// status window watches the player's ship name by that address.
TEST_F(ShipTable, ATextKeepsItsStorageWhenTheRecordIsReplaced)
{
    // Taken before a text is set; the same address has to follow the slot's text through the copy
    // and move assignments below.
    std::string* watched = ships[3].name.storage();
    EXPECT_EQ(*watched, "");
    ships[3].name = "Raider";
    EXPECT_EQ(*watched, "Raider");
    ships[3] = Ship();
    EXPECT_EQ(ships[3].name.storage(), watched);
    EXPECT_EQ(*watched, "");
    ships[3].name = std::string("Corsair");
    Ship copy = ships[3];
    // The copy has storage of its own, so clearing it leaves the watched text.
    copy.name.clear();
    EXPECT_EQ(*watched, "Corsair");
    ships[4].name = "Hauler";
    ships[3] = std::move(ships[4]);
    EXPECT_EQ(ships[3].name.storage(), watched);
    EXPECT_EQ(*watched, "Hauler");
    EXPECT_EQ(ships[3].name + "!", "Hauler!");
    EXPECT_STREQ(ships[5].name.c_str(), "");
}

// A fresh record, all zero bytes, reads as the record always did: an opaque
// black tint, no hull animated, empty texts.
TEST(ShipTableFreshRecord, ReadsAsBefore)
{
    const Ship fresh;
    // The default sf::Color has alpha 255, so the zero bytes of a fresh tint cannot be read as a
    // plain colour: they would give alpha 0.
    EXPECT_EQ(sf::Color(fresh.tint), sf::Color());
    EXPECT_EQ(fresh.animation.hullKey, -1);
    EXPECT_TRUE(fresh.chat_text.empty());
    EXPECT_EQ(fresh.detail_text.size(), 0u);
    Ship tinted;
    tinted.tint = sf::Color(10, 20, 30, 40);
    EXPECT_EQ(sf::Color(tinted.tint), sf::Color(10, 20, 30, 40));
    // A 0 set on purpose must read back as 0, distinct from the -1 of a fresh record.
    tinted.animation.hullKey = 0;
    EXPECT_EQ(tinted.animation.hullKey, 0);
}

// Inside a hold the steady clock is read once: stamps taken as time passes
// agree; a clock a test installed is asked at every stamp.
TEST(ShipTableClockHold, StampsOfOneDrainAgree)
{
    set_ship_clock_for_testing({});
    std::uint64_t first = 0;
    {
        const ShipClockHold hold;
        first = ship_clock_ms();
        // Until the steady clock has moved on by a millisecond (bounded).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // A tick has to pass inside the hold, otherwise equal stamps would prove nothing.
        const std::uint64_t start = platform::tickCount64();
        while (platform::tickCount64() == start && std::chrono::steady_clock::now() < until) {
        }
        EXPECT_EQ(ship_clock_ms(), first);
    }
    EXPECT_GT(ship_clock_ms(), first);

    std::uint64_t calls = 0;
    // The counter gives a new value per call, so 1 and then 2 inside the hold show that the
    // installed clock was asked twice.
    set_ship_clock_for_testing([&calls] { return ++calls; });
    {
        const ShipClockHold hold;
        EXPECT_EQ(ship_clock_ms(), 1u);
        EXPECT_EQ(ship_clock_ms(), 2u);
    }
    // The installed clock refers to the local counter and has to go before it does.
    set_ship_clock_for_testing({});
}

} // namespace
