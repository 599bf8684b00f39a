/*
 * Keeps the table of ships the client knows and the searches over it. A gid of 0 marks a free
 * slot: add_ship fills the first free one from slot 2 on, apply_ship_detail updates the slot that
 * carries the detail's id, and release_ship frees a slot by clearing its gid. Both add_ship and
 * apply_ship_detail take values from a ShipDetail through copy_detail, so a returning ship has its
 * cached equipment and level before a new detail arrives.
 */
#include "client/starnet_ships.h"

#include "client/runtime/fatal_error.h"
#include "client/starnet.h"
#include "client/starnet_items.h"
#include "platform/tick_count.h"

std::array<Ship, shipTableSize> ships;

namespace {

constexpr const char* sourceName = "Client\\trunk\\starnet";
constexpr std::int32_t defaultHullItem = 2000;
constexpr std::int32_t defaultDriveItem = 3000;
constexpr std::int32_t crawlMotion = 2;

// The table owns every ship's buffs: freed at exit, before the table itself.
struct ShipBuffRelease {
    // Objects of one source file are destroyed in reverse order of definition, so this one has to
    // stay below ships.
    ~ShipBuffRelease()
    {
        for (Ship& ship : ships)
            free_records(ship.buffs);
    }
} shipBuffRelease;

// What a ship takes from its cached detail, on allocation and on every detail.
void copy_detail(Ship& ship, const ShipDetail& detail)
{
    // detail_text is not copied here: add_ship leaves it empty and apply_ship_detail sets it
    // itself.
    ship.hull_item = detail.hull_item;
    ship.drive_item = detail.drive_item;
    ship.con = detail.con;
    ship.level = detail.level;
    ship.paint_primary = detail.paint_primary;
    ship.paint_secondary = detail.paint_secondary;
    ship.group_marker = detail.group_marker;
    ship.rank = detail.rank;
    ship.talk_marker = detail.talk_marker;
    ship.class_name = detail.class_name;
    ship.name = detail.name;
    ship.extra_text = detail.extra_text;
}

bool valid_slot(std::int32_t slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < shipTableSize;
}

std::function<std::uint64_t()>& shipClock()
{
    static std::function<std::uint64_t()> clock;
    return clock;
}

} // namespace

std::uint64_t ship_clock_ms() { return shipClock() ? shipClock()() : platform::tickCount64(); }

void set_ship_clock(std::function<std::uint64_t()> clock) { shipClock() = std::move(clock); }

std::int32_t is_untargetable_hull(const ItemStructure* hull)
{
    // The answer is 1 for num2 == 2 with num3 at 3, 4 or 5; a null hull gives 0.
    return hull != nullptr && hull->num2 == crawlMotion && hull->num3 >= 3 && hull->num3 <= 5 ? 1 : 0;
}

std::int32_t find_gid(std::int32_t id)
{
    set_current_function("find_gid");
    for (std::size_t slot = 1; slot < shipTableSize; ++slot)
        if (ships[slot].gid == id)
            return static_cast<std::int32_t>(slot);
    return 0;
}

// Free slots carry gid 0, so find_gid(0) would return one of them; id 0 is answered before the
// search.
std::int32_t listed_slot(std::int32_t id) { return id == 0 ? 0 : find_gid(id); }

std::int32_t add_ship(std::int32_t id, std::int32_t x, std::int32_t y)
{
    std::size_t slot = 2;
    while (slot < shipTableSize && ships[slot].gid != 0)
        ++slot;
    if (slot == shipTableSize) {
        CVAClient::fatalError("Too many ships on client!", sourceName, false);
        return 0;
    }

    // A new occupant starts with no buffs of the ship that held the slot.
    Ship& ship = ships[slot];
    // This comes before the assignment, which overwrites the head of the list and would leave the
    // old records unreachable.
    free_records(ship.buffs);
    ship = Ship();
    ship.gid = id;
    ship.x = x;
    ship.y = y;
    // The product is taken in 64 bits: x = 100000000 gives 3200000000, too large for 32.
    ship.px = static_cast<float>(static_cast<std::int64_t>(x) * 32);
    ship.py = static_cast<float>(static_cast<std::int64_t>(y) * 32);
    ship.tint = sf::Color::White;
    ship.heading = 1;
    ship.target_heading = 1;
    ship.paint_primary = 1;
    ship.paint_secondary = 1;
    ship.hull_item = find_item(defaultHullItem);
    ship.drive_item = find_item(defaultDriveItem);
    ship.class_name = "UNKNOWN";
    ship.name = "UNKNOWN";

    // A cached detail replaces the default hull, drive and paint; the texts it brings are cleared
    // again below.
    if (const ShipDetail* detail = find_ship_detail(id)) {
        ship.detail_state = 1;
        copy_detail(ship, *detail);
    }

    // The ship shows no name until its next detail.
    ship.chat_text.clear();
    ship.class_name.clear();
    ship.name.clear();
    ship.detail_text.clear();
    ship.extra_text.clear();
    // This needs the final hull, so it follows the cached detail, which may have replaced the
    // default one.
    ship.untargetable = is_untargetable_hull(ship.hull_item);
    return static_cast<std::int32_t>(slot);
}

void release_ship(std::int32_t slot)
{
    if (!valid_slot(slot) || slot == playerSlot)
        return;
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    // Both targets are compared before the gid is cleared. The buffs stay in the slot, where
    // buff_pass still ages them, until add_ship reuses it.
    if (target_id == ship.gid)
        target_id = 0;
    if (attack_target_id == ship.gid)
        attack_target_id = 0;
    ship.gid = 0;
    ship.attached_effects.clear();
}

void apply_ship_detail(const ShipDetail& detail)
{
    // The search starts at 1, so the player's ship gets details too; an id that no slot carries is
    // ignored.
    std::size_t slot = 1;
    while (slot < shipTableSize && ships[slot].gid != detail.id)
        ++slot;
    if (slot == shipTableSize)
        return;

    Ship& ship = ships[slot];
    ship.detail_tick = ship_clock_ms();
    ship.detail_state = 1;
    copy_detail(ship, detail);
    // Level 50 with rank 2 gives 70. For the player, level 90 with rank 9 gives 180 but is shown
    // as "(infinite)".
    ship.effective_level = detail.level + 10 * detail.rank;
    ship.detail_text = detail.detail_text;
    ship.attached_effects.clear();
    ship.untargetable = is_untargetable_hull(ship.hull_item);

    if (slot == static_cast<std::size_t>(playerSlot))
        player_level_text = detail.level == 90 && detail.rank == 9
                                ? "(infinite)"
                                : "(" + std::to_string(ship.effective_level) + ")";
}

ShipDetail* find_ship_detail(std::int32_t id)
{
    for (ShipDetail* detail = ship_details; detail != nullptr; detail = detail->next)
        if (detail->id == id)
            return detail;
    return nullptr;
}

ShipBuf* find_buff_definition(std::int32_t psi_id)
{
    for (ShipBuf* definition = buff_definitions; definition != nullptr; definition = definition->next)
        if (definition->psi_id == psi_id)
            return definition;
    return nullptr;
}
