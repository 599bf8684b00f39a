// Each root module's one reset brings its whole state block back to the
// start values, so a test needs no list of values to put back by hand.

#include "client/world/bolts.h"
#include "client/world/game_core.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/ingamewindows.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"
#include "client/net/msgsin_texts.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_requests.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Each case sets one module's globals to values away from their start, calls that module's single
// reset, and reads the same globals back, so a value the reset skips shows up as a mismatch. The
// globals outlive a case, so what a reset misses would carry over into the next one. Several start
// values are not zero, which means clearing memory would not pass. Where a table has ends, the
// cases write its last entry, to catch a loop that stops one short.
TEST(ModuleResets, ShipTableIsEmptyAndForgetsItsIdsAndBuffs)
{
    for (const std::size_t slot : {std::size_t{1}, std::size_t{2}, shipTableSize - 1}) {
        Ship& ship = ships[slot];
        // The id follows from the slot: slot 1 gets 901 and slot 2 gets 902, so the lookup of 902
        // has one right answer, 2.
        ship.gid = static_cast<std::int32_t>(900 + slot);
        ship.x = 40;
        ship.level = 12;
        auto* buff = new ShipBuf;
        buff->time = 5;
        // The new node goes in front of whatever the ship already holds. The case never deletes
        // it, so from here the ship's list is its only holder and the reset has to let go of it.
        buff->next = ship.buffs;
        ship.buffs = buff;
    }
    // Proves the lookup works before the reset. Without this, the 0 expected afterwards could come
    // from a lookup that never found the ship at all.
    ASSERT_EQ(find_gid(902), 2);

    reset_ship_table_for_testing();

    for (const std::size_t slot : {std::size_t{1}, std::size_t{2}, shipTableSize - 1}) {
        const Ship& ship = ships[slot];
        EXPECT_EQ(ship.gid, 0) << "slot " << slot;
        EXPECT_EQ(ship.x, 0) << "slot " << slot;
        EXPECT_EQ(ship.level, 0) << "slot " << slot;
        EXPECT_EQ(ship.buffs, nullptr) << "slot " << slot;
    }
    // Zero is the answer for an id that no ship has.
    EXPECT_EQ(find_gid(902), 0);
    // A cleared slot has gid 0, so asking for id 0 finds a free slot. Slot 1 held 901 before the
    // reset, and getting 1 back shows it can be used again.
    EXPECT_EQ(find_gid(0), 1) << "every slot free again";
}

TEST(ModuleResets, EffectTableIsFree)
{
    // Only the first and last entries are made busy, so the reset has to cover the table from end
    // to end.
    effects[0].kind = 3;
    effects[effectTableSize - 1].kind = 7;
    effects_present = 1;

    reset_effects_for_testing();

    // Kind 0 marks a free entry. The whole table is checked, not just the two entries written
    // above.
    EXPECT_TRUE(std::all_of(effects.begin(), effects.end(), [](const Effect& effect) { return effect.kind == 0; }));
    // This flag is kept apart from the table, so emptying the entries alone would leave it at 1.
    EXPECT_EQ(effects_present, 0);
}

TEST(ModuleResets, TextLogIsEmptyAtItsStartWidthAndColour)
{
    set_text_log_width(300);
    text_code_color = 5;
    // Puts a real line in the log, so that the reset has text to remove.
    print_text("a line");
    std::strcpy(shared_text, "left over");

    reset_text_log_for_testing();

    EXPECT_EQ(text_log_width, textLogStartWidth);
    // The start colour code is 32, so a reset that only zeroed the values would fail here.
    EXPECT_EQ(text_code_color, 32);
    EXPECT_EQ(shared_text[0], '\0');
    EXPECT_EQ(text_log.chars(textLogLines - 1)[0], 0);
}

TEST(ModuleResets, WorldValuesAreAtTheirStart)
{
    game_in_progress = 1;
    throttle_count = 4;
    request_cycle = 6;
    navigation_mode = 1;
    followed_ship_id = 33;
    // One value for three counters is enough, since each is compared on its own after the reset,
    // and their common start is 1.
    draw_counter_a = draw_counter_b = draw_counter_c = 17;
    world_countdowns[4][5] = 9;
    slide_states = {1, 2, 3};
    quick_targets[19] = 8;
    // A count of 20 goes with index 19, the last entry such a count covers.
    quick_target_count = 20;
    pending_target_action = 2;
    attack_request_delay = 12;
    selectedActionName = "Scan";
    label_toggle = 1;

    reset_world_values_for_testing();

    EXPECT_EQ(game_in_progress, 0);
    EXPECT_EQ(throttle_count, 0);
    // The cycle counts from 1, not 0; update_requests takes it from 8 back to 1.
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

TEST(ModuleResets, GameValuesAreAtTheirStart)
{
    // Start-up runs before the assignments, so that nothing it sets can undo the values this case
    // is about to change.
    init_game_variables();
    // These four objects live on the stack while the globals point at them. The reset may
    // therefore only set the pointers to null, never delete what they point at, and a pointer it
    // missed would dangle once the case returns.
    Planet planet;
    Pile pile;
    ShipDetail detail;
    ItemStructure item;
    std::strcpy(current_function, "find_gid");
    connection_state = 9;
    connect_pending = 1;
    target_id = 12;
    attack_target_id = 13;
    requested_target_id = 14;
    last_attack_target = 15;
    selected_planet = &planet;
    steering_active = 1;
    steering_x = 300;
    steering_y = 301;
    hovered_pile = &pile;
    bottom_panel_page = 4;
    options_menu = 1;
    dialogMode = 24;
    mapKeyConsumed = 1;
    markerPosition = {40, 41};
    player_level = 30;
    player_level_text = "(31)";
    money = 5000;
    money_text = "5k0";
    class_text = "Pilot";
    race_text = "Human";
    max_item_level_text = "30";
    clan_name = "Vega";
    progress_countdown = 7;
    progress_total = 9;
    second_countdown = 3;
    sync_pending = 1;
    tick_interval = 0.2;
    ping_sent_time = 1000.0;
    latency = 55.0;
    pvp_flag = 1;
    notice_flag = 1;
    std::strcpy(notice_buffer, "notice");
    group_flag = 1;
    group_member_id[19] = 5;
    group_hull_max[3] = 100;
    group_hull[3] = 50;
    group_detail[3] = &detail;
    group_member_value[3] = 4;
    group_member_x[3] = 10;
    group_member_y[3] = 11;
    quadrant_category[31][31] = 6;
    pending_action_name = "Scan";
    text_log_display_size = 2;
    cargo_used = 20;
    cargo_capacity = 100;
    item_drop_delay = 5;
    game_entered = 1;
    request_tick_counter = 9;
    fov_refresh_counter = 3;
    fov_last_x = 4;
    fov_last_y = 5;
    player_draw_countdown = 2;
    ship_animation_step = 6;
    // The same item goes into five tables: weapons, systems, cargo, locker and combine. None of
    // them owns it here.
    weapon_slots[3] = &item;
    weapon_damage_time[3] = 8;
    weapon_active[3] = 1;
    system_slots[7] = &item;
    system_damage_time[7] = 8;
    shields_active = 1;
    cloak_active = 1;
    cargo_slots[17] = &item;
    cargo_quantity[17] = 3;
    locker_slots[39] = &item;
    locker_quantity[39] = 2;
    combine_items[8] = &item;
    combine_quantities[8] = 1;
    item_exchange_mode = 22;
    skills[59] = 10;
    modified_skills[59] = 11;
    skill_potentials[59] = 12;
    option_texts[35] = "line";
    // The copy on the next line writes through this pointer, so the case stops here if there is no
    // buffer.
    ASSERT_NE(option_lines[35], nullptr);
    std::strcpy(option_lines[35], "line");
    quick_slot_names[29] = "Boost";
    quick_slot_table_a[29] = 1;
    quick_slot_table_b[29] = 2;

    reset_game_values_for_testing();

    EXPECT_EQ(current_function[0], '\0');
    EXPECT_EQ(connection_state, 0);
    EXPECT_EQ(connect_pending, 0);
    EXPECT_EQ(target_id, 0);
    EXPECT_EQ(attack_target_id, 0);
    EXPECT_EQ(requested_target_id, 0);
    EXPECT_EQ(last_attack_target, 0);
    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(steering_active, 0);
    EXPECT_EQ(steering_x, 0);
    EXPECT_EQ(steering_y, 0);
    EXPECT_EQ(hovered_pile, nullptr);
    EXPECT_EQ(bottom_panel_page, 0);
    EXPECT_EQ(options_menu, 0);
    EXPECT_EQ(dialogMode, 0);
    EXPECT_EQ(mapKeyConsumed, 0);
    // The marker starts at -1, -1, so a marker left at tile 0, 0 would count as a failure.
    EXPECT_EQ(markerPosition, (MapPoint{-1, -1}));
    EXPECT_EQ(player_level, 0);
    EXPECT_EQ(player_level_text, "");
    EXPECT_EQ(money, 0);
    EXPECT_EQ(money_text, "");
    EXPECT_EQ(class_text, "");
    EXPECT_EQ(race_text, "");
    EXPECT_EQ(max_item_level_text, "");
    EXPECT_EQ(clan_name, "");
    EXPECT_EQ(progress_countdown, 0);
    EXPECT_EQ(progress_total, 0);
    EXPECT_EQ(second_countdown, 0);
    EXPECT_EQ(sync_pending, 0);
    // The interval has a start value of its own. The check allows for the last few bits of a
    // double, where the zeros after it are compared exactly.
    EXPECT_DOUBLE_EQ(tick_interval, 0.1024746276);
    EXPECT_EQ(ping_sent_time, 0.0);
    EXPECT_EQ(latency, 0.0);
    EXPECT_EQ(pvp_flag, 0);
    EXPECT_EQ(notice_flag, 0);
    EXPECT_EQ(notice_buffer[0], '\0');
    EXPECT_EQ(group_flag, 0);
    EXPECT_EQ(group_member_id[19], 0);
    EXPECT_EQ(group_hull_max[3], 0);
    EXPECT_EQ(group_hull[3], 0);
    EXPECT_EQ(group_detail[3], nullptr);
    EXPECT_EQ(group_member_value[3], 0);
    EXPECT_EQ(group_member_x[3], 0);
    EXPECT_EQ(group_member_y[3], 0);
    EXPECT_EQ(quadrant_category[31][31], 0);
    EXPECT_EQ(pending_action_name, "");
    EXPECT_EQ(text_log_display_size, 1);
    // Used and capacity both start at -1, which no real count can be, so the start differs from an
    // empty hold with 0 used.
    EXPECT_EQ(cargo_used, -1);
    EXPECT_EQ(cargo_capacity, -1);
    EXPECT_EQ(item_drop_delay, 0);
    EXPECT_EQ(game_entered, 0);
    EXPECT_EQ(request_tick_counter, 1);
    EXPECT_EQ(fov_refresh_counter, 0);
    EXPECT_EQ(fov_last_x, 0);
    EXPECT_EQ(fov_last_y, 0);
    // periodic_requests_test.cpp asserts this same 10 before it follows the countdown, so the two
    // have to change together.
    EXPECT_EQ(player_draw_countdown, 10);
    EXPECT_EQ(ship_animation_step, 2);
    EXPECT_EQ(weapon_slots[3], nullptr);
    EXPECT_EQ(weapon_damage_time[3], 0);
    EXPECT_EQ(weapon_active[3], 0);
    EXPECT_EQ(system_slots[7], nullptr);
    EXPECT_EQ(system_damage_time[7], 0);
    EXPECT_EQ(shields_active, 0);
    EXPECT_EQ(cloak_active, 0);
    EXPECT_EQ(cargo_slots[17], nullptr);
    EXPECT_EQ(cargo_quantity[17], 0);
    EXPECT_EQ(locker_slots[39], nullptr);
    EXPECT_EQ(locker_quantity[39], 0);
    EXPECT_EQ(combine_items[8], nullptr);
    EXPECT_EQ(combine_quantities[8], 0);
    EXPECT_EQ(item_exchange_mode, 0);
    EXPECT_EQ(skills[59], 0);
    EXPECT_EQ(modified_skills[59], 0);
    EXPECT_EQ(skill_potentials[59], 0);
    EXPECT_EQ(option_texts[35], "");
    // Reading the first character needs the buffer to be there still. Unlike the item tables,
    // whose pointers go back to null, this one keeps its memory and loses only its text.
    EXPECT_EQ(option_lines[35][0], '\0') << "the buffer is kept, zeroed";
    EXPECT_EQ(quick_slot_names[29], "");
    EXPECT_EQ(quick_slot_table_a[29], 0);
    EXPECT_EQ(quick_slot_table_b[29], 0);
}

TEST(ModuleResets, MsgsinForgetsContactsAndTitle)
{
    auto* contact = new ScanContact;
    // Linked in front of any contacts already there, and never deleted by the case; the reset has
    // to empty the whole list.
    contact->next = scan_contacts;
    scan_contacts = contact;
    player_title_text = "Captain";

    reset_msgsin_state_for_testing();

    EXPECT_EQ(scan_contacts, nullptr);
    EXPECT_EQ(player_title_text, "");
}

TEST(ModuleResets, MapHasNoWindowRecordsOrDoors)
{
    loaded_quadrant_x = 4;
    loaded_quadrant_y = 5;
    loaded_z = 2;
    map_changed_countdown = 2;
    // These assignments replace the list heads outright, so they count on the lists being empty at
    // this point; earlier records would be lost.
    tile_definitions = new TileDefinition;
    tile_placements = new TilePlacement;
    // Ties a placement to its definition, so the two lists have to be taken down together: a
    // placement left behind would point at a definition that is gone.
    tile_placements->definition = tile_definitions;
    area_records = new AreaRecord;
    add_door(3, 4);
    // The last cell of layer 2, and below it the last cell of the flat explored map, whose index
    // is the side squared less one.
    local_tiles[2][localMapSize - 1][localMapSize - 1] = 9;
    explored_map[localMapSize * localMapSize - 1] = 1;

    reset_map_state_for_testing();

    EXPECT_EQ(loaded_quadrant_x, 0);
    EXPECT_EQ(loaded_quadrant_y, 0);
    // The start is -1 because 0 is a z that ships really have, so a reset to 0 would look like a
    // loaded level.
    EXPECT_EQ(loaded_z, -1);
    EXPECT_EQ(map_changed_countdown, 0);
    EXPECT_EQ(tile_placements, nullptr);
    EXPECT_EQ(tile_definitions, nullptr);
    EXPECT_EQ(area_records, nullptr);
    EXPECT_EQ(doors, nullptr);
    // Asks through the lookup as well as the list head, so the door has to be gone for callers
    // too.
    EXPECT_FALSE(has_door_at(3, 4));
    EXPECT_EQ(local_tiles[2][localMapSize - 1][localMapSize - 1], 0);
    EXPECT_EQ(explored_map[localMapSize * localMapSize - 1], 0);
}

TEST(ModuleResets, GameCoreValuesAreAtTheirStart)
{
    own_cursor = 1;
    star_streak_spread = 5;
    tick_diagnostics = 1;
    // This switch and frame_switch start at 1, so they are changed to 0 here, the other way round
    // from their neighbours.
    out_of_world = 0;
    game_running = 1;
    tick_effects_switch = 1;
    frame_switch = 0;
    group_member_count = 3;

    reset_game_core_values_for_testing();

    EXPECT_EQ(own_cursor, 0);
    EXPECT_EQ(star_streak_spread, 100);
    EXPECT_EQ(tick_diagnostics, 0);
    EXPECT_EQ(out_of_world, 1);
    EXPECT_EQ(game_running, 0);
    EXPECT_EQ(tick_effects_switch, 0);
    EXPECT_EQ(frame_switch, 1);
    EXPECT_EQ(group_member_count, 0);
}

// Does nothing, but has an address of its own, so closeGame can be seen to differ from close_game
// before the reset and to match it after.
void moduleResetsNoClose(const char*) {}

TEST(ModuleResets, InGameWindowsAreAtTheirStart)
{
    // Four letters and the terminator take exactly the last five bytes of the buffer. A longer
    // word here would write past its end.
    std::strcpy(messageDialogText + messageDialogTextSize - 5, "QUIT");
    closeGame = moduleResetsNoClose;
    infoList.cells[infoColumns * infoRows - 1] = "cell";
    infoList.title = "Title";
    infoList.headingLengths[3] = 4;
    infoList.rowCount = 11;
    captainsLog = "2026-03-05 14:07:09 Docked.\n";
    captainsLogClock = [] { return std::int64_t{1}; };
    // Called only for its side effect: looking up a name adds an entry for it, which gives the
    // reset a table to empty.
    psion_description("scan");
    iconButtonPending[2] = 1;

    reset_ingame_windows_for_testing();

    EXPECT_EQ(messageDialogText[messageDialogTextSize - 5], '\0');
    // The start is the real close function, not null, so closing still works after a reset.
    EXPECT_EQ(closeGame, &close_game);
    EXPECT_EQ(infoList.cells[infoColumns * infoRows - 1], "");
    EXPECT_EQ(infoList.title, "");
    EXPECT_EQ(infoList.headingLengths[3], 0);
    EXPECT_EQ(infoList.rowCount, 0);
    EXPECT_EQ(captainsLog, "");
    EXPECT_FALSE(captainsLogClock);
    EXPECT_TRUE(psionDescriptions.empty());
    EXPECT_EQ(iconButtonPending[2], 0);
}

TEST(ModuleResets, RequestCountersAreAtTheirStart)
{
    RequestCounters::phaseA = 2;
    RequestCounters::phaseB = 1;
    RequestCounters::counter8 = 8;
    RequestCounters::rotationB = 45.0f;
    RequestCounters::rotationC = 10.0f;
    // The two pulses start as mirror images: A at 61 rising by 5, B at 194 falling by 5. Each is
    // given the other's start here, so a reset that skipped or swapped them would fail.
    RequestCounters::pulseA = 194;
    RequestCounters::pulseAStep = -5;
    RequestCounters::pulseB = 61;
    RequestCounters::pulseBStep = 5;
    RequestCounters::tipCountdown = 3;

    reset_request_counters_for_testing();

    EXPECT_EQ(RequestCounters::phaseA, 0);
    EXPECT_EQ(RequestCounters::phaseB, 0);
    EXPECT_EQ(RequestCounters::counter8, 1);
    EXPECT_EQ(RequestCounters::rotationB, 0.0f);
    // rotationC starts at a full 360 while rotationB starts at 0.
    EXPECT_EQ(RequestCounters::rotationC, 360.0f);
    EXPECT_EQ(RequestCounters::pulseA, 61);
    EXPECT_EQ(RequestCounters::pulseAStep, 5);
    EXPECT_EQ(RequestCounters::pulseB, 194);
    EXPECT_EQ(RequestCounters::pulseBStep, -5);
    // The 900 matches the spacing of the help tips, which come one every 900 passes.
    EXPECT_EQ(RequestCounters::tipCountdown, 900);
}

} // namespace
