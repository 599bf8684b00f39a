// The ship segments: every handler that introduces a ship, describes it or
// keeps its status current. Each reads its fields through the checked
// reader; the dispatch table has already refused a segment shorter than the
// layout below, so a failed read here only guards against a table that says
// less than the handler reads.

#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"

#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/text_helpers.h"
#include "client/audio/play_sound.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/real_timer.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/world/list_index.h"
#include "client/world/textlog.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::int32_t defaultHullItem = 2000;
constexpr std::int32_t defaultDriveItem = 3000;
constexpr std::int32_t highestPaint = 32;
constexpr std::int32_t highestSpeed = 20;
constexpr std::int32_t cloakSound = 13;
constexpr std::int32_t cloakTextRange = 13;     // half-tiles on each axis
constexpr std::uint64_t cloakTextDelayMs = 2000; // after the ship's detail
constexpr std::int32_t leavingBuffTime = 3;
const sf::Color cloakTextColour(50, 220, 50);
const char* const syncTimerName = "SyncClient";
constexpr double syncExtraSeconds = 0.0128243;
constexpr double shortestTick = 0.09;
constexpr double longestTick = 0.11;

Ship& ship_at(std::int32_t slot) { return ships[static_cast<std::size_t>(slot)]; }

ListIndex<ScanContact> scanContactIndex("scan contacts", kMostScanContacts,
                                        [](const ScanContact& contact) { return ListKey{contact.id}; });

// A status segment: id u16, then one value (u32, or u16 when not wide).
// Unknown ids land in slot 0.
struct StatusValue {
    std::int32_t id = 0;
    std::int32_t value = 0;
};

bool read_status(SegmentReader& reader, const char* name, bool wide, StatusValue& status)
{
    const std::uint8_t* fields = reader.fields(wide ? 6 : 4);
    if (fields == nullptr) {
        reader.reportShort(name);
        return false;
    }
    status.id = net_u16(fields);
    status.value = wide ? net_u32(fields + 2) : net_u16(fields + 2);
    return true;
}

// The one-value status segments that store their value as it comes; the
// trace format takes the id and the value.
void store_status(SegmentReader& reader, const char* name, const char* trace, bool wide, std::int32_t Ship::*field,
                  bool noNegative = false)
{
    StatusValue status;
    if (!read_status(reader, name, wide, status))
        return;
    if (noNegative)
        status.value = std::max(status.value, 0);
    log_msg(trace, status.id, status.value);
    ship_at(listed_slot(status.id)).*field = status.value;
}

void show_buffs(std::int32_t slot)
{
    const Ship& ship = ship_at(slot);
    if (slot == playerSlot)
        if (auto* stack = find_widget<CVClient::GuiWindowShipBufs>("client_buf"))
            stack->setBuffs(ship.buffs);
    if (ship.gid != 0 && ship.gid == target_id)
        if (auto* scan = CVClient::scan_buff_stack())
            scan->setBuffs(ship.buffs);
}

// One entry per psi id (the last of each in list order), ordered by time,
// ascending; equal times keep their list order.
void rebuild_buffs(Ship& ship)
{
    std::vector<ShipBuf*> entries;
    for (ShipBuf* buff = ship.buffs; buff != nullptr; buff = buff->next)
        entries.push_back(buff);
    // From the back, so the first of an id met is the one kept.
    std::vector<ShipBuf*> kept;
    std::unordered_set<std::int32_t> seen;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (seen.insert((*it)->psi_id).second)
            kept.push_back(*it);
        else
            delete *it;
    }
    std::reverse(kept.begin(), kept.end());
    std::stable_sort(kept.begin(), kept.end(), [](const ShipBuf* a, const ShipBuf* b) { return a->time < b->time; });
    ship.buffs = nullptr;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        (*it)->next = ship.buffs;
        ship.buffs = *it;
    }
}

} // namespace

// --- Status values --------------------------------------------------------------

// 7: id u16, crew u32.
void in_ship_crew_status(SegmentReader& reader)
{
    store_status(reader, "in_ship_crew_status", "in_ship_crew_status() id=%d crew=%d", true, &Ship::crew);
}

// 9: id u16, power u32.
void in_ship_power_status(SegmentReader& reader)
{
    store_status(reader, "in_ship_power_status", "in_ship_power_status() id=%d pwr=%d", true, &Ship::power);
}

// 60: id u16, psi u32.
void in_ship_psi_status(SegmentReader& reader)
{
    store_status(reader, "in_ship_psi_status", "in_ship_psi_status() id=%d psi=%d", true, &Ship::psi);
}

// 61: id u16, shield s32 (below 0 kept as 0).
void in_ship_shield_status(SegmentReader& reader)
{
    store_status(reader, "in_ship_shield_status", "in_ship_shield_status() id=%d shield=%d", true, &Ship::shield,
                 true);
}

// 62: id u16, hits u32 (the hull left).
void in_ship_damage_status(SegmentReader& reader)
{
    StatusValue status;
    if (!read_status(reader, "in_ship_damage_status", true, status))
        return;
    log_msg("in_ship_damage_status() id=%d hits=%d", status.id, status.value);
    Ship& ship = ship_at(listed_slot(status.id));
    ship.hull = status.value;
    ship.hull_damage = static_cast<std::int32_t>(static_cast<std::int64_t>(ship.max_hull) - status.value);
}

// 63: id u16, cloak u16.
void in_ship_cloak_status(SegmentReader& reader)
{
    store_status(reader, "in_ship_cloak_status", "in_ship_cloak_status() id=%d cloak=%d", false, &Ship::cloak);
}

// 64: id u16, w1 u16, w2 u16, w3 u16, w4 u16.
void in_ship_weap_status(SegmentReader& reader)
{
    const std::uint8_t* fields = reader.fields(10);
    if (fields == nullptr) {
        reader.reportShort("in_ship_weap_status");
        return;
    }
    const std::int32_t id = net_u16(fields);
    const std::array<std::int32_t, 4> status{net_u16(fields + 2), net_u16(fields + 4), net_u16(fields + 6),
                                             net_u16(fields + 8)};
    log_msg("in_ship_weap_status() id=%d w1=%d w2=%d w3=%d w4=%d", id, status[0], status[1], status[2], status[3]);
    ship_at(listed_slot(id)).weap_status = status;
}

// 13: id u16, the player's own ship.
void in_newid(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    if (reader.reportShort("in_newid"))
        return;
    log_msg("in_newid() id=%d", id);
    ships[playerSlot].gid = id;
}

// 14: id u16, shields u16, hits u16, weap u8.
void in_ship_special(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::int32_t shields = reader.u16();
    const std::int32_t hits = reader.u16();
    const std::int32_t weap = reader.u8();
    if (reader.reportShort("in_ship_special"))
        return;
    log_msg("in_ship_special() id=%d shields=%d hits=%d weap=%d", id, shields, hits, weap);
    const std::int32_t slot = listed_slot(id);
    if (slot == 0)
        return;
    Ship& ship = ship_at(slot);
    ship.weap = weap;
    ship.shields_special = shields;
    ship.hull_damage = hits;
    ship.shield = shields;
    if (ship.max_hull > 0)
        ship.hull = ship.max_hull - hits;
}

// --- Type, detail and capacity --------------------------------------------------

// 19: id u16, hull item u16, drive item u16. Only for a cached detail.
void in_ship_type(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::int32_t hull = reader.u16();
    const std::int32_t drive = reader.u16();
    if (reader.reportShort("in_ship_type"))
        return;
    log_msg("in_ship_type() id=%d hull=%d drive=%d", id, hull, drive);
    ShipDetail* detail = find_ship_detail(id);
    if (detail == nullptr)
        return;
    detail->hull_item = hull >= 1 ? find_item(hull) : nullptr;
    detail->drive_item = drive >= 1 ? find_item(drive) : nullptr;
    if (const std::int32_t slot = listed_slot(id); slot != 0) {
        ship_at(slot).hull_item = detail->hull_item;
        ship_at(slot).drive_item = detail->drive_item;
    }
}

// 18: id u16, hull item u32, drive item u32, paint_primary u8,
// paint_secondary u8, name 32 bytes (zero-padded, no terminator when full),
// level u16, group_marker u16, rank u16, talk_marker u8.
void in_ship_detail(SegmentReader& reader)
{
    set_current_function("in_ship_detail");
    const std::int32_t id = reader.u16();
    const std::int32_t hull = reader.u32();
    const std::int32_t drive = reader.u32();
    const std::int32_t paint_primary = reader.u8();
    const std::int32_t paint_secondary = reader.u8();
    std::string name = reader.bytes(32);
    const std::int32_t level = reader.u16();
    const std::int32_t group_marker = reader.u16();
    const std::int32_t rank = reader.u16();
    const std::int32_t talk_marker = reader.u8();
    if (reader.reportShort("in_ship_detail"))
        return;
    name.resize(std::min(name.find('\0'), name.size()));
    const std::int32_t con = std::min(level_difference(player_level, level), 2);

    set_current_function("in_ship_detail2");
    ShipDetail* detail = find_ship_detail(id);
    if (detail == nullptr) {
        detail = new (std::nothrow) ShipDetail();
        if (detail == nullptr) {
            CVAClient::fatalError("Failed to create new ship detail!", kMsgsinSource, false);
            return;
        }
        detail->class_name.clear();
        detail->detail_text = "Unknown";
        detail->id = id;
        // A full cache drops the detail: unbounded, details of ever new ids
        // grew it until memory ran out.
        if (!add_ship_detail(detail)) {
            delete detail;
            return;
        }
    }

    set_current_function("in_ship_detail3");
    detail->id = id;
    detail->class_name = "Unknown";
    detail->name = toTitleCase(name);
    detail->con = con;
    detail->level = level;
    detail->paint_primary = paint_primary > highestPaint ? 1 : paint_primary;
    detail->paint_secondary = paint_secondary > highestPaint ? 1 : paint_secondary;
    detail->group_marker = group_marker;
    detail->rank = rank;
    detail->talk_marker = talk_marker;
    detail->hull_item = find_item(hull < 1 ? defaultHullItem : hull);
    detail->drive_item = find_item(drive < 1 ? defaultDriveItem : drive);

    set_current_function("in_ship_detail4");
    apply_ship_detail(*detail);

    log_msg("in_ship_detail() cname='%s' id=%d ...", detail->name.c_str(), detail->id);
    set_current_function("in_ship_detail_exit");
}

// 28: id u16, max_hull u32, max_speed u16, max_armor u16, max_cargo u16,
// max_power u32, max_shields u32, max_crew u32, max_psi u32, max_cloak u16,
// 4 weapon item ids u32 (slot 1 first, 0 = empty), 8 system item ids u32.
void in_ship_capacity(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::int32_t max_hull = reader.u32();
    const std::int32_t max_speed = reader.u16();
    const std::int32_t max_armor = reader.u16();
    const std::int32_t max_cargo = reader.u16();
    const std::int32_t max_power = reader.u32();
    const std::int32_t max_shields = reader.u32();
    const std::int32_t max_crew = reader.u32();
    const std::int32_t max_psi = reader.u32();
    const std::int32_t max_cloak = reader.u16();
    std::array<std::int32_t, weaponSlotCount> weapons{};
    for (std::int32_t& weapon : weapons)
        weapon = reader.u32();
    std::array<std::int32_t, systemSlotCount> systems{};
    for (std::int32_t& system : systems)
        system = reader.u32();
    if (reader.reportShort("in_ship_capacity"))
        return;
    const std::int32_t slot = listed_slot(id);
    if (slot == 0)
        return;

    Ship& ship = ship_at(slot);
    ship.max_hull = max_hull;
    ship.max_speed = max_speed;
    ship.max_armor = max_armor;
    ship.max_cargo = max_cargo;
    ship.max_power = max_power;
    ship.max_shields = max_shields;
    ship.max_crew = max_crew;
    ship.max_psi = max_psi;
    ship.max_cloak = max_cloak;
    log_msg("in_ship_capacity() id=%d max_hull=%d max_speed=%d max_armor=%d max_cargo=%d max_power=%d "
            "max_shields=%d max_crew=%d max_psi=%d max_cloak=%d",
            id, max_hull, max_speed, max_armor, max_cargo, max_power, max_shields, max_crew, max_psi, max_cloak);
    for (std::size_t i = 0; i < weapons.size(); ++i)
        ship.weapons[i] = weapons[i] >= 1 ? find_item(weapons[i]) : nullptr;
    for (std::size_t i = 0; i < systems.size(); ++i)
        ship.systems[i] = systems[i] >= 1 ? find_item(systems[i]) : nullptr;

    if (slot == playerSlot) {
        if (auto* row = find_widget<CVClient::GuiWidgetItemSlotCollection>("weap_slots"))
            for (std::size_t i = 0; i < weapons.size(); ++i)
                row->setItem(static_cast<std::int32_t>(i) + 1, ship.weapons[i]);
        // Where each system slot shows on the HUD: its row, under its own number.
        static const char* const systemRow[systemSlotCount] = {"sys_row_1", "sys_row_3", "sys_row_2", "sys_row_2",
                                                               "sys_row_1", "sys_row_1", "sys_row_3", "sys_row_3"};
        for (std::size_t i = 0; i < systems.size(); ++i)
            if (auto* row = find_widget<CVClient::GuiWidgetItemSlotCollection>(systemRow[i]))
                row->setItem(static_cast<std::int32_t>(i) + 1, ship.systems[i]);
    }
    ship.max_speed = std::min(ship.max_speed, highestSpeed);
}

// --- State and departure --------------------------------------------------------

void apply_ship_state(std::int32_t id, std::int32_t state)
{
    const std::int32_t slot = listed_slot(id);
    if (slot == 0)
        return;
    Ship& ship = ship_at(slot);
    ship.state_seen = 1;
    ship.state = state;
    const std::int32_t set = ship.state & ~ship.old_state;
    const std::int32_t cleared = ~ship.state & ship.old_state;

    const std::uint64_t now = ship_clock_ms();
    const bool settled = now > ship.detail_tick && now - ship.detail_tick > cloakTextDelayMs;
    // The position only when the cloak changed: it lies in another line of the record.
    const auto near = [&ship] {
        const Ship& player = ships[playerSlot];
        return std::llabs(static_cast<std::int64_t>(ship.x) - player.x) <= cloakTextRange
               && std::llabs(static_cast<std::int64_t>(ship.y) - player.y) <= cloakTextRange;
    };
    if (((set | cleared) & shipStateCloaked) != 0 && settled && near()) {
        const bool cloaked = (set & shipStateCloaked) != 0;
        if (slot == playerSlot)
            print_text_color(cloaked ? "You have cloaked." : "You have uncloaked.", cloakTextColour);
        else
            print_string_color(ship.name + (cloaked ? " has cloaked." : " has uncloaked."), cloakTextColour);
        play_sound(cloakSound, ship.x, ship.y);
    }

    if ((set & shipStateDestroyed) != 0 && ship.dying == 0) {
        ship.crew = 0;
        ship.hull = 0;
        ship.power = 0;
        ship.shield = 0;
        ship.psi = 0;
        if (ship.gid == target_id && options_menu != 0)
            options_menu = 0;
        ship.dying = 1;
    }

    if (!ship.animation.locked) {
        // By table: a crowd's combat bits change too irregularly to branch on.
        static constexpr CVAClient::AnimationMode modes[2][2] = {{CVAClient::Normal, CVAClient::CombatEnter},
                                                                 {CVAClient::CombatLeave, CVAClient::CombatRunning}};
        const bool inCombat = (ship.state & shipStateInCombat) != 0;
        const bool wasInCombat = (ship.old_state & shipStateInCombat) != 0;
        ship.animation.animationMode = modes[wasInCombat][inCombat];
    }
    ship.old_state = ship.state;
}

// 21: id u16, state u16.
void in_ship_state(SegmentReader& reader)
{
    const std::uint8_t* fields = reader.fields(4);
    if (fields == nullptr) {
        reader.reportShort("in_ship_state");
        return;
    }
    const std::int32_t id = net_u16(fields);
    const std::int32_t state = net_u16(fields + 2);
    log_msg("in_ship_state() id=%d state=%d", id, state);
    apply_ship_state(id, state);
}

// 23: id u16.
void in_ship_gone(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    if (reader.reportShort("in_ship_gone"))
        return;
    log_msg("in_ship_gone() id=%d", id);
    auto* aggro = find_widget<CVClient::GuiWindowAggro>("aggro_window");
    // Id 0 finds the first free slot from 2, as the id lookup answers it:
    // releasing it changes nothing, and an aggro list that tracks no ship
    // (tracked id 0) is emptied.
    const std::int32_t slot = find_other_gid(id);
    if (slot == 0)
        return;
    Ship& ship = ship_at(slot);
    for (ShipBuf* buff = ship.buffs; buff != nullptr; buff = buff->next)
        buff->time = leavingBuffTime;
    if (target_id == id)
        target_id = 0;
    if (attack_target_id == id)
        attack_target_id = 0;
    if (requested_target_id == id)
        requested_target_id = 0;
    if (aggro != nullptr && aggro->trackedId() == id) {
        aggro->setTrackedId(0);
        aggro->clear();
        aggro->setTitle("");
    }
    release_ship(slot);
}

// --- Buffs ------------------------------------------------------------------------

// 58: ship_id u16, psi_id u16, img_id u16, time u16, curse u16, caster gid u16.
void in_ship_buf(SegmentReader& reader)
{
    const std::int32_t ship_id = reader.u16();
    const std::int32_t psi_id = reader.u16();
    const std::int32_t img_id = reader.u16();
    const std::int32_t time = reader.u16();
    const std::int32_t curse = reader.u16();
    const std::int32_t caster = reader.u16();
    if (reader.reportShort("in_ship_buf"))
        return;
    log_msg("in_ship_buf() ship_id=%d psi_id=%d img_id=%d time=%d curse=%d casterGid=%d", ship_id, psi_id, img_id,
            time, curse, caster);
    const std::int32_t slot = listed_slot(ship_id);
    Ship& ship = ship_at(slot);

    // A definition or a ship's buff beyond what the client keeps is dropped
    // (logged once), the segment with it: unbounded, a server sending ever
    // new psi ids grew these lists until memory ran out.
    ShipBuf* definition = find_buff_definition(psi_id);
    if (definition == nullptr) {
        definition = new (std::nothrow) ShipBuf();
        if (definition == nullptr) {
            CVAClient::fatalError("Failed to create new ship buf data!", kMsgsinSource, false);
            return;
        }
        definition->name.clear();
        definition->psi_id = psi_id;
        if (!add_buff_definition(definition)) {
            delete definition;
            return;
        }
    }
    definition->psi_id = psi_id;
    definition->img_id = img_id;
    definition->curse = curse;
    definition->caster_gid = caster;

    ShipBuf* entry = nullptr;
    for (ShipBuf* buff = ship.buffs; buff != nullptr; buff = buff->next)
        if (buff->psi_id == psi_id)
            entry = buff;
    if (entry == nullptr) {
        if (ship_buffs_full(ship.buffs))
            return;
        entry = new (std::nothrow) ShipBuf();
        if (entry == nullptr) {
            CVAClient::fatalError("Failed to create new ship buf data!", kMsgsinSource, false);
            return;
        }
        entry->name = definition->name;
        entry->img_id = definition->img_id;
        entry->curse = definition->curse;
        entry->psi_id = definition->psi_id;
        entry->time = 0;
        entry->caster_gid = caster;
        entry->next = ship.buffs;
        ship.buffs = entry;
    }
    entry->time = time;
    entry->name = definition->name;
    entry->caster_gid = caster;

    rebuild_buffs(ship);
    show_buffs(slot);
}

// 59: ship_id u16, psi_id u16.
void in_ship_deleted_buf(SegmentReader& reader)
{
    const std::int32_t ship_id = reader.u16();
    const std::int32_t psi_id = reader.u16();
    if (reader.reportShort("in_ship_deleted_buf"))
        return;
    log_msg("in_ship_deleted_buf() ship_id=%d psi_id=%d", ship_id, psi_id);
    const std::int32_t slot = listed_slot(ship_id);
    for (ShipBuf* buff = ship_at(slot).buffs; buff != nullptr; buff = buff->next)
        if (buff->psi_id == psi_id)
            buff->time = leavingBuffTime;
    show_buffs(slot);
}

// --- Moves, contacts, pixel targets -----------------------------------------------

// 22: id u16, x u16, y u16, z u16, nx u16, ny u16, velocity u8, angle u8.
void in_move_ship(SegmentReader& reader)
{
    set_current_function("in_move_ship");
    const std::uint8_t* fields = reader.fields(14);
    if (fields == nullptr) {
        reader.reportShort("in_move_ship");
        return;
    }
    const std::int32_t id = net_u16(fields);
    const std::int32_t x = net_u16(fields + 2);
    const std::int32_t y = net_u16(fields + 4);
    const std::int32_t z = net_u16(fields + 6);
    const std::int32_t nx = net_u16(fields + 8);
    const std::int32_t ny = net_u16(fields + 10);
    const std::int32_t velocity = fields[12];
    const std::int32_t angle = fields[13];
    log_msg("in_move_ship() id=%d x=%d y=%d z=%d nx=%d ny=%d vel=%d angle=%d", id, x, y, z, nx, ny, velocity, angle);

    Ship& player = ships[playerSlot];
    if (id == player.gid) {
        steering_active = 0;
        steering_x = 0;
        steering_y = 0;
        if (CVAClient::Settings::client::debug.get())
            print_text("NavStop4");
        if (item_exchange_mode > 0) {
            out_input("/CANCEL");
            item_exchange_mode = 0;
        }
        if (player.x == 0 || player.y == 0 || (x == nx && y == ny)) {
            player.nav_x = 0;
            player.nav_y = 0;
            player.x = x;
            player.y = y;
            place_on_half_tile(player);
        } else if (std::abs(player.x - nx) > 8 || std::abs(player.y - ny) > 8) {
            player.x = (player.x + nx) >> 1;
            player.y = (player.y + ny) >> 1;
            place_on_half_tile(player);
        }
        player.wanted_x = 0;
        player.wanted_y = 0;
        player.z = z;
        set_up_view();
    }

    set_current_function("in_move_ship2");
    update_ship_move(id, x, y, z, nx, ny, velocity, angle);
    set_current_function("in_move_ship3");
}

void remove_scan_contact(ScanContact* contact)
{
    if (scanContactIndex.unlink(scan_contacts, contact))
        delete contact;
}

void free_scan_contacts()
{
    free_records(scan_contacts);
    scanContactIndex.cleared();
}

ScanContact* find_scan_contact(std::int32_t id) { return scanContactIndex.find(scan_contacts, ListKey{id}); }

// 32: x u16, y u16, id u16 (the id comes last).
void in_scan_contact(SegmentReader& reader)
{
    const std::int32_t x = reader.u16();
    const std::int32_t y = reader.u16();
    const std::int32_t id = reader.u16();
    if (reader.reportShort("in_scan_contact"))
        return;
    log_msg("in_scan_contact() id=%d x=%d y=%d", id, x, y);
    const std::int32_t slot = listed_slot(id);
    ScanContact* contact = find_scan_contact(id);
    if (contact == nullptr) {
        if (slot != 0 && ship_at(slot).visibility > 0 && (ship_at(slot).state & shipStateCloaked) == 0)
            return;
        // Unbounded, reports of ever new ids grew the list (and the radar's
        // walk of it) until memory ran out.
        if (scanContactIndex.full(scan_contacts))
            return;
        contact = new ScanContact();
        contact->id = id;
        scanContactIndex.pushFront(scan_contacts, contact);
    }
    contact->x = x;
    contact->y = y;
    contact->fresh = 31;
    if (contact->name.empty())
        if (const ShipDetail* detail = find_ship_detail(id)) {
            contact->name = detail->name;
            if (slot != 0)
                contact->kind = (ship_at(slot).state & shipStateSecondContact) != 0 ? 2 : 1;
        }
}

// 80: id u16, px u32, py u32 (read as signed).
void in_client_pixel_coords(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::int32_t px = reader.u32();
    const std::int32_t py = reader.u32();
    if (reader.reportShort("in_client_pixel_coords"))
        return;
    log_msg("in_client_pixel_coords() id=%d px=%d py=%d", id, px, py);
    const std::int32_t slot = listed_slot(id);
    if (slot == 0)
        return;
    ship_at(slot).target_px = static_cast<float>(px);
    ship_at(slot).target_py = static_cast<float>(py);
}

// --- Tick synchronisation ---------------------------------------------------------

// 67: sync u8.
void in_sync(SegmentReader& reader)
{
    const std::int32_t sync = reader.u8();
    if (reader.reportShort("in_sync"))
        return;
    log_msg("in_sync() sync=%d", sync);
    if (sync != 0) {
        if (sync_pending == 0) {
            CVAClient::resetRealTimer(syncTimerName);
            sync_pending = 1;
        }
        return;
    }
    CVAClient::stopRealTimer(syncTimerName);
    if (!CVAClient::realTimerWrapped(syncTimerName)) {
        CVAClient::startRealTimer(syncTimerName);
        return;
    }
    out_sync(0);
    const std::vector<double> times = CVAClient::realTimerTimes(syncTimerName);
    if (times.size() > 1) {
        double sum = 0;
        for (std::size_t i = 1; i < times.size(); ++i)
            sum += times[i];
        const double interval = sum / static_cast<double>(times.size() - 1) + syncExtraSeconds;
        tick_interval = std::clamp(interval, shortestTick, longestTick);
    }
    CVAClient::resetRealTimer(syncTimerName);
    sync_pending = 0;
}
