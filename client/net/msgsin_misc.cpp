// The two multiplexed segments: small numbers under a sub-code (in_misc) and
// texts under a sub-code (in_misc_string). Sub-codes nobody uses only trace.
// "When known" below: the effect is skipped for a ship the table does not
// hold (slot 0).

#include "client/net/msgsin.h"
#include "client/net/msgsin_texts.h"

#include "client/audio/audio.h"
#include "client/audio/sound_effects.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/gui/window/gui_window_action.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_group.h"
#include "client/legacyui/hud_lists.h"
#include "client/legacyui/hud_rebuild.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/map.h"
#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/runtime/real_timer.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_map.h"
#include "client/world/world_objects.h"

#include <new>

namespace {

// Applies two kinds of server segment, each carrying many small, unrelated updates told apart by a
// sub-code. A handler first reads all its fields, gives up if the segment was too short, traces
// the values and then switches on the sub-code. The cases write straight into shared client state:
// the ship table, the buff definitions, the group arrays, the current targets and the player's
// action list. Ship ids are turned into table slots with listed_slot, where 0 means not listed.
// Some updates build on earlier ones, so arrival order matters: an action must have been added by
// name before its cost or image can be set.
constexpr std::int32_t helpScreenMode = 23;
constexpr std::int32_t noticeSound = 20;
constexpr std::int32_t noticeCount = 16;
constexpr std::int32_t turnDistance = 10;
// A ship with this bit set in its state does not turn when it is picked as the target.
constexpr std::int32_t targetRuleBit = 0x4000;
// Rank 8 has no title.
constexpr const char* rankTitles[] = {"LT", "LCDR", "CDR", "CAPT", "FCAPT", "RADM", "ADM", "FADM", ""};

// The slot is not range-checked; callers pass what listed_slot returned. Slot 0 is a valid record
// that takes the writes for unlisted ids wherever a case does not test for it.
Ship& misc_ship_at(std::int32_t slot) { return ships[static_cast<std::size_t>(slot)]; }

// Finds the definition of a psi id or adds a blank one. The result is null when memory runs out or
// the list refuses the entry, and callers then drop the update. The created flag means something
// only when a pointer comes back; it lets a caller fill in defaults without overwriting a
// definition that already existed.
ShipBuf* buff_definition(std::int32_t psi_id, bool& created)
{
    created = false;
    if (ShipBuf* known = find_buff_definition(psi_id))
        return known;
    created = true;
    auto* buff = new (std::nothrow) ShipBuf();
    if (buff == nullptr) {
        CVAClient::fatalError("Failed to create new buf data!", kMsgsinSource, false);
        return nullptr;
    }
    buff->name.clear();
    buff->psi_id = psi_id;
    // The list owns the record only once it has accepted it, so a refused one has to be deleted
    // here.
    if (!add_buff_definition(buff)) {
        delete buff;
        created = false;
        return nullptr;
    }
    return buff;
}

// The oldest cache entry of an id (the last in list order).
// Group data arrived: the HUD's group panel shows.
void show_group_panel()
{
    if (auto* panel = find_widget<CVClient::GuiWindowGroup>("group_gui"))
        panel->visible = true;
}

// Does not stop at the first hit: each match replaces the one before. Null when the id is not
// cached.
ShipDetail* last_ship_detail(std::int32_t id)
{
    ShipDetail* found = nullptr;
    for (ShipDetail* detail = ship_details; detail != nullptr; detail = detail->next)
        if (detail->id == id)
            found = detail;
    return found;
}

// The first action whose upper-cased name is the upper-cased text.
PlayerAction* matching_action(const std::string& name) { return player_action_named(name); }

void sync_check()
{
    // Compares the countdown still running with the new one about to replace it. More than 3 left
    // means the client is behind: with 5 left it restarts the timer and sends 5, unless a sync is
    // already pending. Below -3 it is ahead: at -4 the countdown returns to 0 and 1 is sent.
    // Anything from -3 to 3 is tolerated. sync_pending stops repeated requests until in_sync
    // clears it.
    if (progress_countdown > 3 && sync_pending == 0) {
        CVAClient::resetRealTimer("SyncClient");
        out_sync(progress_countdown);
        sync_pending = 1;
    } else if (progress_countdown < -3) {
        progress_countdown = 0;
        if (sync_pending == 0) {
            out_sync(1);
            sync_pending = 1;
        }
    }
}

// Ships near the player turn toward it when the player picks a target.
void turn_toward_player(std::int32_t target)
{
    const Ship& player = ships[playerSlot];
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        if (ship.gid == 0 || ship.hull_item == nullptr || ship.attack_timer != 0)
            continue;
        // The limit itself is out of range: a ship at distance 9 can turn, one at 10 does not.
        if (calc_distance(ship.x, ship.y, player.x, player.y) >= turnDistance)
            continue;
        // Hulls with these two num3 values turn whatever the player picked; other ships turn only
        // when they are the target themselves, have a group marker and lack the rule bit.
        const bool watcher = ship.hull_item->num3 == 20 || ship.hull_item->num3 == 21;
        const bool targeted = ship.gid == target && ship.group_marker > 0 && (ship.state & targetRuleBit) == 0;
        if (watcher || targeted)
            ship.target_heading = heading_step(calc_angle(ship.x, ship.y, player.x, player.y));
    }
}

void group_member(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4)
{
    // Four zeros clear the whole group, so this test must come before the one for a single empty
    // member. As a result member 0 can be emptied alone only if n3 or n4 is not zero.
    if (n1 == 0 && n2 == 0 && n3 == 0 && n4 == 0) {
        clear_group();
        return;
    }
    if (n1 < 0 || n1 >= static_cast<std::int32_t>(groupSize))
        return;
    const auto member = static_cast<std::size_t>(n1);
    group_member_value[member] = 0;
    // Id 0 empties this one place and returns early, without raising group_flag or opening the
    // panel.
    if (n2 == 0) {
        group_member_id[member] = 0;
        group_hull_max[member] = 0;
        group_hull[member] = 0;
        group_detail[member] = nullptr;
        return;
    }
    group_member_id[member] = n2;
    group_hull_max[member] = n3;
    group_hull[member] = n4;
    // Points at the cached record itself, not at a copy. It stays null if the id has no cached
    // detail at this moment, and only another group update for this member looks again.
    group_detail[member] = last_ship_detail(n2);
    group_flag = 1;
    // A listed ship gets the same two hull figures, so its own record agrees with the group
    // arrays.
    if (const std::int32_t slot = listed_slot(n2); slot != 0) {
        misc_ship_at(slot).group_hull_max = n3;
        misc_ship_at(slot).group_hull = n4;
    }
    show_group_panel();
}

} // namespace

// 36, 11 bytes: sub-code u8, n1..n5 u16.
void in_misc(SegmentReader& reader)
{
    const std::int32_t code = reader.u8();
    const std::int32_t n1 = reader.u16();
    const std::int32_t n2 = reader.u16();
    const std::int32_t n3 = reader.u16();
    const std::int32_t n4 = reader.u16();
    const std::int32_t n5 = reader.u16();
    // One check covers all six reads, so a short segment changes nothing. The u16 values lie
    // between 0 and 65535 and are never negative.
    if (reader.reportShort("in_misc"))
        return;
    log_msg("in_misc() type=%d n1=%d n2=%d n3=%d n4=%d n5=%d", code, n1, n2, n3, n4, n5);

    switch (code) {
    case 1: {
        const std::int32_t slot = listed_slot(n2);
        if (slot == playerSlot) {
            // Must run before the countdown is overwritten below, because sync_check judges the
            // drift by what is left of the old one.
            if (n4 != 0)
                sync_check();
            // A new countdown also becomes the total it is measured against; with n3 set, only the
            // second countdown changes. Other ships follow the same split with sync_a and sync_b
            // against sync_c.
            if (n3 == 0)
                progress_countdown = progress_total = n1;
            else
                second_countdown = n1;
        } else if (n3 == 0) {
            misc_ship_at(slot).sync_a = n1;
            misc_ship_at(slot).sync_b = n1;
        } else {
            misc_ship_at(slot).sync_c = n1;
        }
        break;
    }
    case 2: {
        Ship& player = ships[playerSlot];
        player.crew = n1;
        player.max_crew = n2;
        player.psi = n3;
        player.max_psi = n4;
        break;
    }
    case 3:
        if (const std::int32_t slot = listed_slot(n1); slot != 0) {
            misc_ship_at(slot).power = n2;
            misc_ship_at(slot).crew = n3;
            misc_ship_at(slot).psi = n4;
        }
        break;
    case 4: {
        const std::int32_t slot = listed_slot(n1);
        // Only the player's own ship is left out; an unlisted id goes on as slot 0. Rank 3 shows
        // as CAPT, rank 8 as an empty title, and 9 or more as a question mark.
        if (slot != playerSlot)
            open_examine_window(slot, n2 >= 0 && n2 <= 8 ? rankTitles[n2] : "?");
        break;
    }
    case 5:
        if (const std::int32_t slot = listed_slot(n1); slot != 0) {
            misc_ship_at(slot).misc5_value = n2;
            misc_ship_at(slot).misc5_max = n3;
        }
        break;
    case 6: {
        bool created = false;
        ShipBuf* buff = buff_definition(n1, created);
        if (buff == nullptr)
            break;
        buff->curse = n4;
        // A time of 0 blanks the definition but leaves its record in the list, and the image in n2
        // is then ignored.
        if (n3 == 0) {
            blank_buff_definition(buff);
            break;
        }
        buff->img_id = n2;
        buff->psi_id = n1;
        buff->time = n3;
        break;
    }
    case 7: group_member(n1, n2, n3, n4); break;
    case 8:
        if (n1 >= 0 && n1 < static_cast<std::int32_t>(groupSize)) {
            const auto member = static_cast<std::size_t>(n1);
            group_member_value[member] = n2;
            group_member_x[member] = n3;
            group_member_y[member] = n4;
            group_flag = 1;
            // All-zero values are stored and flagged like any others, but do not open the panel.
            if (n2 != 0 || n3 != 0 || n4 != 0)
                show_group_panel();
        }
        break;
    case 9: add_tile_placement(n1, n2, n3, n4, n5); break;
    case 11:
        if (n1 >= 1)
            find_item(n1)->cost = n2;
        break;
    case 12:
        if (const std::int32_t slot = listed_slot(n1); slot != 0) {
            misc_ship_at(slot).particle_kind = n2;
            misc_ship_at(slot).particle_param = n3;
            misc_ship_at(slot).particle_count = n4;
        }
        break;
    case 13:
        // Upper bounds are enough here, since both indices were read as unsigned.
        if (n1 < static_cast<std::int32_t>(quadrantCount) && n2 < static_cast<std::int32_t>(quadrantCount))
            quadrant_category[n1][n2] = n3;
        break;
    case 14:
        if (const std::int32_t slot = listed_slot(n1); slot != 0)
            flash_ship(slot, n2);
        break;
    case 15: {
        bool known = false;
        for (const TileDefinition* definition = tile_definitions; definition != nullptr && !known;
             definition = definition->next)
            known = definition->id == n1;
        // Only an id that no tile definition carries is sent back to the server; a known one needs
        // no answer.
        if (!known)
            out_client_misc(2, n1, 0, 0);
        break;
    }
    case 16:
        // n2 chooses the kind of target: 1 is a ship, 2 a planet, and anything else clears both.
        // Picking a planet leaves the ship target as it was, and an unknown planet id keeps the
        // earlier selection.
        if (n2 == 1) {
            target_id = n1;
            requested_target_id = n1;
            turn_toward_player(n1);
        } else if (n2 == 2) {
            Planet* last = nullptr;
            for (Planet* planet = planets; planet != nullptr; planet = planet->next)
                if (planet->id == n1)
                    last = planet;
            if (last != nullptr)
                selected_planet = last;
        } else {
            target_id = 0;
            requested_target_id = 0;
            selected_planet = nullptr;
        }
        break;
    case 17:
        attack_target_id = n1 > 0 ? n1 : 0;
        last_attack_target = attack_target_id;
        break;
    case 18: CVAClient::Audio::keepMusicPlaying(); break;
    case 19:
        if (const std::int32_t slot = listed_slot(n1); slot != 0) {
            misc_ship_at(slot).pvp = n2;
            misc_ship_at(slot).pvp_b = n3;
            misc_ship_at(slot).pvp_c = n4;
        }
        break;
    case 20: pvp_flag = n1 != 0 ? 1 : 0; break;
    case 21: toggle_aggro_mode(1); break;
    // The full time since ping_sent_time in milliseconds, not halved: sent at 1000 and answered at
    // 1080 gives 80.
    case 29: latency = static_cast<double>(tick_clock_ms()) - ping_sent_time; break;
    case 33:
        create_tile_renderer();
        if (solid_map != nullptr)
            solid_map->rebuildDoorTiles();
        break;
    // No slot test here or in the next case: for an unlisted id the value lands in slot 0.
    case 35: misc_ship_at(listed_slot(n1)).resync_a = n2; break;
    case 36: misc_ship_at(listed_slot(n1)).resync_b = n2; break;
    default: break;
    }
}

// 38: n1 u16, n2 u16, text at 4.
void in_misc_string(SegmentReader& reader)
{
    const std::int32_t n1 = reader.u16();
    const std::int32_t n2 = reader.u16();
    const std::string text = reader.text();
    if (reader.reportShort("in_misc_string"))
        return;
    log_msg("in_misc_string() n1=%d n2=%d txt='%s'", n1, n2, text.c_str());

    // Here n1 is the sub-code and n2 its number argument, unlike in_misc, where the sub-code is a
    // separate byte.
    switch (n1) {
    case 1:
    case 2:
    case 3: setupInfoList(n2, text); break;
    case 4:
        notice_flag = 1;
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // copied as it is, and the buffer size limits the length.
        format_into(notice_buffer, sizeof notice_buffer, "%s", text.c_str());
        break;
    case 5:
        if (n2 != 0) {
            bool created = false;
            ShipBuf* buff = buff_definition(n2, created);
            if (buff == nullptr)
                break;
            if (created) {
                buff->img_id = 1;
                buff->psi_id = n2;
            }
            // Changes the definition alone. Buffs already on a ship hold their own copy of the
            // name, which in_ship_buf refreshes when it next updates that buff.
            buff->name = text;
        }
        break;
    case 6: {
        // The action list arrives as a sequence: START! empties it, each further text adds one
        // action, and DONE! adds the standard actions and updates the window. The two markers
        // match in any letter case.
        const std::string upper = toUpperCase(text);
        if (upper == "START!") {
            CVAClient::Log::write("in_misc_string LIST_ACTION START!", CVAClient::Log::ChannelDefault,
                                  CVAClient::Log::LevelDebug);
            // The slot bindings are emptied before the actions are freed, so that no slot keeps
            // pointing at a deleted action.
            actionSlotBindings.fill(nullptr);
            free_player_actions();
            refill_action_list();
        } else if (upper == "DONE!") {
            CVAClient::Log::write("in_misc_string LIST_ACTION DONE!", CVAClient::Log::ChannelDefault,
                                  CVAClient::Log::LevelDebug);
            init_standard_actions();
            refill_action_list();
            CVAClient::GuiWindowAction::updateActions();
        } else if (find_player_action(text) == nullptr) {
            auto* action = new PlayerAction();
            action->name = toTitleCase(text);
            action->type = n2;
            action->image_id = 1;
            // A refused action was not taken over by the list and is deleted here. Names already
            // in the list never get this far.
            if (!add_new_player_action(action))
                delete action;
        }
        break;
    }
    case 7:
        // An action not yet in the list is skipped without a trace of its own, and the cost is not
        // kept for later.
        if (PlayerAction* action = matching_action(text))
            action->cost = n2;
        break;
    case 8: {
        // The name is upper-cased before the lookup and stored in that form. A missing field
        // becomes empty text instead of dropping the update.
        const std::string name = toUpperCase(get_field(text, 1, '|').value_or(""));
        PsionDescription& record = psion_description(name);
        record.name = name;
        record.displayValue = 255;
        record.description = get_field(text, 2, '|').value_or("");
        record.randomValue = 0;
        break;
    }
    case 9:
        // Ships below level 5 get the help screen even with tips switched off: level 4 does, level
        // 5 needs the setting. The gid test keeps a player record that has no id yet from counting
        // as low level.
        if (CVAClient::Settings::gameplay::helpTips.get()
            || (ships[playerSlot].gid != 0 && ships[playerSlot].level < 5))
            dialogMode = helpScreenMode;
        break;
    case 10:
        if (n2 != 0) {
            // Every cached detail with this id is updated, not just the first, and then the listed
            // ship's own copy.
            for (ShipDetail* detail = ship_details; detail != nullptr; detail = detail->next)
                if (detail->id == n2)
                    detail->extra_text = text;
            if (const std::int32_t slot = listed_slot(n2); slot != 0)
                misc_ship_at(slot).extra_text = text;
        }
        break;
    case 11:
        add_captain_log(text);
        captain_log_notice = noticeCount;
        play_sound(noticeSound, 0, 0);
        break;
    case 12:
        if (auto* portrait = find_widget<CVClient::GuiWindow>("portrait"))
            portrait->open();
        break;
    case 13:
        if (PlayerAction* action = matching_action(text))
            action->image_id = n2;
        break;
    case 14:
        // Kept even when the player's id or detail is not known yet; the cached detail gets the
        // title only if it already exists.
        player_title_text = text;
        if (ShipDetail* own = ships[playerSlot].gid != 0 ? find_ship_detail(ships[playerSlot].gid) : nullptr)
            own->detail_text = text;
        break;
    default: break;
    }
}
