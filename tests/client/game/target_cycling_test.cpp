// The "next target" keys: which ship near the player becomes the target,
// what goes to the server, and which pick plays the ship's sound.

#include "game_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/legacyui/hud_items.h"
#include "client/stretch/stretch_ship.h"
#include "client/world/world_objects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t hostileBit = 0x400;

struct TargetCyclingSent {
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> soundVariants;
};

// Slot 1 of the ship table is the player, at (100, 100). Tests put other ships round it, call a
// key's function, then read the queued messages and the sounds heard by the observer. The target,
// the table and the connection are global and are reset on both sides.
class TargetCycling : public ::testing::Test {
protected:
    void SetUp() override
    {
        gametest::resetConnection();
        reset_ship_table_for_testing();
        target_id = 0;
        ships[1].gid = 1;
        ships[1].x = 100;
        ships[1].y = 100;
        // The observer captures this fixture, so TearDown removes it before the fixture goes. Of
        // each ship sound it keeps the third number, the variant.
        CVAClient::AudioHooks::setObserverForTesting([this](const CVAClient::AudioHooks::Call& call) {
            if (call.entry == "play_mob_sound" && call.numbers.size() >= 3)
                sounds.push_back(static_cast<std::int32_t>(call.numbers[2]));
        });
    }
    void TearDown() override
    {
        CVAClient::AudioHooks::setObserverForTesting({});
        gametest::resetConnection();
        reset_ship_table_for_testing();
        target_id = 0;
        // A test may have pointed this at a local pile.
        hovered_pile = nullptr;
        reset_hud_item_state_for_testing();
    }

    // A ship in a slot, near the player unless moved.
    Ship& place(std::size_t slot, std::int32_t state, std::int32_t dx = 5, std::int32_t dy = 5)
    {
        Ship& ship = ships[slot];
        // The id gives away the slot: 1012 in a message means the ship in slot 12.
        ship.gid = static_cast<std::int32_t>(1000 + slot);
        ship.visibility = 1;
        ship.state = state;
        // Added in 64 bits, since 100 + INT_MAX would overflow. The cast back then gives a far
        // negative position, which the reach check has to cope with.
        ship.x = static_cast<std::int32_t>(ships[1].x + static_cast<std::int64_t>(dx));
        ship.y = static_cast<std::int32_t>(ships[1].y + static_cast<std::int64_t>(dy));
        ship.hull_item = &hull;
        return ship;
    }

    // The ids of the target messages sent since the last call.
    static std::vector<std::int32_t> sentTargets()
    {
        std::vector<std::int32_t> ids;
        // Taking the packages also empties the queue, so each check sees only what was sent since
        // the one before.
        for (const Package& package : take_outgoing_packages_for_testing())
            if (package.bytes.size() == 7 && package.bytes[0] == 106)
                ids.push_back(static_cast<std::int32_t>(std::uint32_t{package.bytes[2]} << 24 |
                                                        std::uint32_t{package.bytes[3]} << 16 |
                                                        std::uint32_t{package.bytes[4]} << 8 | package.bytes[5]));
        return ids;
    }

    ItemStructure hull;
    std::vector<std::int32_t> sounds;
};

TEST_F(TargetCycling, TheNextHostileComesForwardWithASoundThenWraps)
{
    place(10, hostileBit);
    place(4, hostileBit);
    place(12, hostileBit);
    // The search starts after the target's slot, so slot 12 is taken although slot 4 is hostile
    // and near as well. The order of placing has no effect.
    target_id = ships[10].gid;
    target_next_hostile();
    EXPECT_EQ(sentTargets(), std::vector<std::int32_t>{1012});
    // The sound variant is the slot modulo 8, here 4.
    EXPECT_EQ(sounds, std::vector<std::int32_t>{12 % 8});
    EXPECT_EQ(target_id, 1010); // the server's answer changes it

    // With slot 12 empty nothing hostile follows slot 10, so the search starts again from the
    // front and finds slot 4. A pick found by wrapping is sent without a sound.
    ships[12] = Ship();
    sounds.clear();
    target_next_hostile();
    EXPECT_EQ(sentTargets(), std::vector<std::int32_t>{1004});
    EXPECT_TRUE(sounds.empty());
}

TEST_F(TargetCycling, WithoutATargetTheFirstHostileIsTakenAtOnce)
{
    place(3, 0);
    place(6, hostileBit, 80, 0);
    place(7, hostileBit);
    place(9, hostileBit);
    Pile pile;
    hovered_pile = &pile;
    hudItems.dragItem = &hull;
    target_next_hostile();
    EXPECT_EQ(sentTargets(), std::vector<std::int32_t>{1007});
    // Slot 3 isn't hostile and slot 6 is 80 away, so slot 7 is first. With no target before, the
    // id is set locally without waiting for the server, and the hovered pile and the dragged item
    // are let go.
    EXPECT_EQ(target_id, 1007);
    EXPECT_EQ(hovered_pile, nullptr);
    EXPECT_EQ(hudItems.dragItem, nullptr);
}

struct ReachRow {
    const char* label;
    std::int32_t dx, dy, state;
    bool hostilePick, shipPick;
};

// Each row places one ship and says whether each of the two keys may pick it.
class TargetCyclingReach : public TargetCycling, public ::testing::WithParamInterface<ReachRow> {};

TEST_P(TargetCyclingReach, WhoIsInReach)
{
    const ReachRow& row = GetParam();
    place(2, hostileBit); // the current target
    target_id = ships[2].gid;
    place(20, row.state, row.dx, row.dy);
    // Slot 0 stands for no pick. The current target in slot 2 is hostile and near, yet it is not
    // offered again when slot 20 fails.
    EXPECT_EQ(pick_next_hostile().slot, row.hostilePick ? 20 : 0);
    EXPECT_EQ(pick_next_ship().slot, row.shipPick ? 20 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TargetCyclingReach,
    ::testing::Values(ReachRow{"Near", 59, -59, hostileBit, true, true},
                      ReachRow{"AtSixty", 60, 0, hostileBit, false, true},
                      ReachRow{"AtMinusSixty", 0, -60, hostileBit, false, true},
                      ReachRow{"Beyond", 61, 0, hostileBit, false, false},
                      ReachRow{"NotHostile", 5, 5, 0, false, true},
                      ReachRow{"Cloaked", 5, 5, hostileBit | 0x2, false, false},
                      ReachRow{"Destroyed", 5, 5, hostileBit | 0x1, false, false},
                      ReachRow{"FarEdgeDoesNotWrap", INT_MAX, INT_MAX, hostileBit, false, false}),
    [](const ::testing::TestParamInfo<ReachRow>& info) { return std::string(info.param.label); });

TEST_F(TargetCycling, TheNextShipSkipsHeldAndUnseenShips)
{
    // Slots 5 and 6 come first but are held and unseen, so slot 8 is the first choice, with sound
    // variant 8 % 8 = 0.
    place(5, 0).holdFlag = 1;
    place(6, 0).visibility = 0;
    place(8, 0);
    place(4999, 0);
    target_next_ship();
    EXPECT_EQ(sentTargets(), std::vector<std::int32_t>{1008});
    EXPECT_EQ(sounds, std::vector<std::int32_t>{0});
    // The test sets the target by hand, in place of the server's answer, so that the next search
    // starts from there.
    target_id = 1008;
    target_next_ship();
    EXPECT_EQ(sentTargets(), std::vector<std::int32_t>{1000 + 4999});
    target_id = 1000 + 4999;
    sounds.clear();
    // Slot 4999 has no candidate after it, so the search wraps to slot 8, again in silence.
    target_next_ship();
    EXPECT_EQ(sentTargets(), std::vector<std::int32_t>{1008});
    EXPECT_TRUE(sounds.empty());
}

TEST_F(TargetCycling, NothingNearSendsNothing)
{
    target_next_hostile();
    target_next_ship();
    // An id that matches no ship must not stop the search from ending: it finds no pick and sends
    // nothing.
    target_id = 4242; // not in the table
    target_next_hostile();
    target_next_ship();
    EXPECT_TRUE(sentTargets().empty());
}

} // namespace
