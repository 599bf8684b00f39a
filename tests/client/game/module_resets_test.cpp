// Each root module's one reset brings its whole state block back to the
// start values, so a test needs no list of values to put back by hand.

#include "client/bolts.h"
#include "client/starnet.h"
#include "client/starnet_ships.h"
#include "client/textlog.h"
#include "client/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

TEST(ModuleResets, ShipTableIsEmptyAndForgetsItsIdsAndBuffs)
{
    for (const std::size_t slot : {std::size_t{1}, std::size_t{2}, shipTableSize - 1}) {
        Ship& ship = ships[slot];
        ship.gid = static_cast<std::int32_t>(900 + slot);
        ship.x = 40;
        ship.level = 12;
        auto* buff = new ShipBuf;
        buff->time = 5;
        buff->next = ship.buffs;
        ship.buffs = buff;
    }
    ASSERT_EQ(find_gid(902), 2);

    reset_ship_table();

    for (const std::size_t slot : {std::size_t{1}, std::size_t{2}, shipTableSize - 1}) {
        const Ship& ship = ships[slot];
        EXPECT_EQ(ship.gid, 0) << "slot " << slot;
        EXPECT_EQ(ship.x, 0) << "slot " << slot;
        EXPECT_EQ(ship.level, 0) << "slot " << slot;
        EXPECT_EQ(ship.buffs, nullptr) << "slot " << slot;
    }
    EXPECT_EQ(find_gid(902), 0);
    EXPECT_EQ(find_gid(0), 1) << "every slot free again";
}

TEST(ModuleResets, EffectTableIsFree)
{
    effects[0].kind = 3;
    effects[effectTableSize - 1].kind = 7;
    effects_present = 1;

    reset_effects();

    EXPECT_TRUE(std::all_of(effects.begin(), effects.end(), [](const Effect& effect) { return effect.kind == 0; }));
    EXPECT_EQ(effects_present, 0);
}

TEST(ModuleResets, TextLogIsEmptyAtItsStartWidthAndColour)
{
    set_text_log_width(300);
    text_code_color = 5;
    print_text("a line");
    std::strcpy(shared_text, "left over");

    reset_text_log();

    EXPECT_EQ(text_log_width, textLogStartWidth);
    EXPECT_EQ(text_code_color, 32);
    EXPECT_EQ(shared_text[0], '\0');
    EXPECT_EQ(text_log.chars[textLogLines - 1][0], 0);
}

TEST(ModuleResets, WorldValuesAreAtTheirStart)
{
    game_in_progress = 1;
    throttle_count = 4;
    request_cycle = 6;
    navigation_mode = 1;
    followed_ship_id = 33;
    draw_counter_a = draw_counter_b = draw_counter_c = 17;
    world_countdowns[4][5] = 9;
    slide_states = {1, 2, 3};
    quick_targets[19] = 8;
    quick_target_count = 20;
    pending_target_action = 2;
    attack_request_delay = 12;
    selectedActionName = "Scan";
    label_toggle = 1;

    reset_world_values();

    EXPECT_EQ(game_in_progress, 0);
    EXPECT_EQ(throttle_count, 0);
    EXPECT_EQ(request_cycle, 1);
    EXPECT_EQ(navigation_mode, 0);
    EXPECT_EQ(followed_ship_id, 0);
    EXPECT_EQ(draw_counter_a, 1);
    EXPECT_EQ(draw_counter_b, 1);
    EXPECT_EQ(draw_counter_c, 1);
    EXPECT_EQ(world_countdowns[4][5], 0);
    EXPECT_EQ(slide_states, (std::array<std::int32_t, 3>{}));
    EXPECT_EQ(quick_targets[19], 0);
    EXPECT_EQ(quick_target_count, 0);
    EXPECT_EQ(pending_target_action, 0);
    EXPECT_EQ(attack_request_delay, 0);
    EXPECT_EQ(selectedActionName, "");
    EXPECT_EQ(label_toggle, 0);
}

} // namespace
