#include "client/world/starnet_ships.h"

#include "client/world/list_index.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "platform/tick_count.h"

#include <algorithm>
#include <bit>
#include <cstddef>

// The groups at the head of a ship record each keep to their cache line.
static_assert(alignof(Ship) == 64);
static_assert(offsetof(Ship, pvp) < 64 && offsetof(Ship, prev_x) == 64);
static_assert(offsetof(Ship, shield) < 128 && offsetof(Ship, old_state) == 128);
static_assert(offsetof(Ship, animation.locked) < 192 && offsetof(Ship, power) == 192);

namespace {

// Zero bytes in the program's zero-filled data, never destroyed.
union ShipTableStorage {
    constexpr ShipTableStorage() : table() {}
    ~ShipTableStorage() {}
    std::array<Ship, shipTableSize> table;
};

constinit ShipTableStorage shipTableStorage;

ListIndex<ShipDetail> shipDetailIndex("ship details", kMostShipDetails,
                                      [](const ShipDetail& detail) { return ListKey{detail.id}; });

ListIndex<ShipBuf> buffDefinitionIndex("buff definitions", kMostBuffDefinitions,
                                       [](const ShipBuf& definition) { return ListKey{definition.psi_id}; });

// Whether a ship's buff list was found full since the lists were last emptied.
bool shipBuffsWarned = false;

} // namespace

constinit std::array<Ship, shipTableSize>& ships = shipTableStorage.table;

namespace {

// Where each id lives in slots 1..4999, kept by every write of a gid into
// the table. An id maps to its first slot and the number of slots holding it
// (the server never gives one id twice, but the table does not forbid it);
// free slots (gid 0) are bits of a mask, so the first is a few word tests
// away. The ids sit in an open-addressing table (linear probing) sized to the
// ids it holds and kept at most an eighth full, so that a probe nearly always
// ends at its first place and the few hundred ships of a crowded area take
// a few thousand places that stay in the cache between segments.
class ShipIdIndex {
public:
    constexpr ShipIdIndex()
    {
        for (std::size_t slot = 1; slot < shipTableSize; ++slot)
            free_[slot / 64] |= std::uint64_t{1} << (slot % 64);
    }

    void change(std::int32_t slot, std::int32_t from, std::int32_t to)
    {
        if (from == to)
            return;
        remove(slot, from);
        add(slot, to);
    }

    std::int32_t first(std::int32_t id) const
    {
        if (id == 0)
            return firstFree(1);
        const Entry* entry = find(id);
        return entry == nullptr ? 0 : entry->first;
    }

    std::int32_t count(std::int32_t id) const
    {
        const Entry* entry = id == 0 ? nullptr : find(id);
        return entry == nullptr ? 0 : entry->count;
    }

    // The first free slot from `from`, else 0.
    std::int32_t firstFree(std::size_t from) const
    {
        std::size_t word = from / 64;
        std::uint64_t bits = free_[word] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++word == free_.size())
                return 0;
            bits = free_[word];
        }
        return static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }

    // The first slot from `from` (at least 1) that holds an id, else 0.
    std::int32_t firstUsed(std::size_t from) const
    {
        if (from >= shipTableSize)
            return 0;
        std::size_t word = from / 64;
        std::uint64_t bits = ~free_[word] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++word == free_.size())
                return 0;
            bits = ~free_[word];
        }
        const std::size_t slot = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        // The last word's bits past the table are never free.
        return slot < shipTableSize ? static_cast<std::int32_t>(slot) : 0;
    }

private:
    // An id's place; id 0 marks an empty place (id 0 is never stored).
    // Slots and counts are below 5,000, so both fit 16 bits.
    struct Entry {
        std::int32_t id = 0;
        std::int16_t first = 0;
        std::int16_t count = 0;
    };
    static_assert(shipTableSize <= 32767, "slots and counts fit the entries' 16 bits");
    // The table doubles when more than an eighth full, up to the most
    // places (a full table of ships then fills less than a third), and
    // halves when less than a thirty-second full.
    static constexpr std::size_t fewestPlaces = 64;
    static constexpr std::size_t mostPlaces = 16384;
    static_assert(shipTableSize < mostPlaces / 3, "a full ship table leaves the index two thirds empty");

    std::size_t home(std::int32_t id) const
    {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 0x9E3779B1u) >> shift_);
    }

    const Entry* find(std::int32_t id) const
    {
        if (entries_ == nullptr)
            return nullptr;
        for (std::size_t place = home(id);; place = (place + 1) & mask_) {
            const Entry& entry = entries_[place];
            if (entry.id == id)
                return &entry;
            if (entry.id == 0)
                return nullptr;
        }
    }

    // Moves every id into a fresh table of `places` places.
    void resize(std::size_t places)
    {
        Entry* const old = entries_;
        const std::size_t oldPlaces = entries_ == nullptr ? 0 : mask_ + 1;
        entries_ = new Entry[places]();
        mask_ = places - 1;
        shift_ = 32 - std::countr_zero(places);
        for (std::size_t place = 0; place < oldPlaces; ++place) {
            if (old[place].id == 0)
                continue;
            std::size_t to = home(old[place].id);
            while (entries_[to].id != 0)
                to = (to + 1) & mask_;
            entries_[to] = old[place];
        }
        delete[] old;
    }

    // Empties a place, moving later entries of its run back so that every
    // probe still reaches its id.
    void erase(std::size_t place)
    {
        std::size_t next = place;
        for (;;) {
            next = (next + 1) & mask_;
            if (entries_[next].id == 0)
                break;
            const std::size_t wanted = home(entries_[next].id);
            // The entry may move back to the emptied place when its home does
            // not lie cyclically in (place, next].
            const bool stays = place <= next ? (place < wanted && wanted <= next) : (place < wanted || wanted <= next);
            if (stays)
                continue;
            entries_[place] = entries_[next];
            place = next;
        }
        entries_[place] = Entry();
        --used_;
        if (mask_ + 1 > fewestPlaces && used_ * 32 < mask_ + 1)
            resize((mask_ + 1) / 2);
    }

    void remove(std::int32_t slot, std::int32_t id)
    {
        if (id == 0) {
            free_[static_cast<std::size_t>(slot) / 64] &= ~(std::uint64_t{1} << (slot % 64));
            return;
        }
        Entry* entry = const_cast<Entry*>(find(id));
        if (entry == nullptr)
            return;
        if (--entry->count == 0) {
            erase(static_cast<std::size_t>(entry - entries_));
            return;
        }
        if (entry->first != slot)
            return;
        // The first of several left: the next one holding the id (the slot
        // itself still shows the old id, so the walk starts past it).
        for (std::size_t next = static_cast<std::size_t>(slot) + 1; next < shipTableSize; ++next) {
            if (ships[next].gid == id) {
                entry->first = static_cast<std::int16_t>(next);
                return;
            }
        }
    }

    void add(std::int32_t slot, std::int32_t id)
    {
        if (id == 0) {
            free_[static_cast<std::size_t>(slot) / 64] |= std::uint64_t{1} << (slot % 64);
            return;
        }
        if (entries_ == nullptr)
            resize(fewestPlaces);
        else if ((used_ + 1) * 8 > mask_ + 1 && mask_ + 1 < mostPlaces)
            resize((mask_ + 1) * 2);
        std::size_t place = home(id);
        while (entries_[place].id != 0 && entries_[place].id != id)
            place = (place + 1) & mask_;
        Entry& entry = entries_[place];
        if (entry.id == 0) {
            entry.id = id;
            entry.first = static_cast<std::int16_t>(slot);
            entry.count = 1;
            ++used_;
            return;
        }
        if (slot < entry.first)
            entry.first = static_cast<std::int16_t>(slot);
        ++entry.count;
    }

    std::array<std::uint64_t, (shipTableSize + 63) / 64> free_{};
    // Null until the first id; never freed, as the index is never destroyed.
    Entry* entries_ = nullptr;
    std::size_t mask_ = 0; // places - 1
    int shift_ = 32;
    std::size_t used_ = 0; // ids held
};

// Set up before any code runs and never destroyed, so a gid written by any
// other object's constructor at start or destructor at exit finds it.
constinit ShipIdIndex shipIdIndexStorage;

ShipIdIndex& shipIdIndex() { return shipIdIndexStorage; }

// The table slot of a gid field, or -1 for one outside slots 1..4999.
std::int32_t tableSlotOf(const ShipGid* gid)
{
    const auto at = reinterpret_cast<std::uintptr_t>(gid);
    const auto base = reinterpret_cast<std::uintptr_t>(&ships[0].gid);
    if (at < base + sizeof(Ship) || at >= base + sizeof(Ship) * shipTableSize || (at - base) % sizeof(Ship) != 0)
        return -1;
    return static_cast<std::int32_t>((at - base) / sizeof(Ship));
}

constexpr const char* sourceName = "Client\\trunk\\starnet";
constexpr std::int32_t defaultHullItem = 2000;
constexpr std::int32_t defaultDriveItem = 3000;
constexpr std::int32_t crawlMotion = 2;

// What a ship takes from its cached detail, on allocation and on every detail.
void copy_detail(Ship& ship, const ShipDetail& detail)
{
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

namespace {

// The hold of the innermost live ShipClockHold: the time read, 0 before the
// first stamp.
bool clockHeld = false;
std::uint64_t heldClockMs = 0;

// The held time as ship_clock_ms takes it without a call: only while no test
// clock is installed.
void publishHeldStamp() { shipclock_detail::heldStampMs = clockHeld && !shipClock() ? heldClockMs : 0; }

} // namespace

std::uint64_t shipclock_detail::read()
{
    if (shipClock())
        return shipClock()();
    if (!clockHeld)
        return platform::tickCount64();
    if (heldClockMs == 0) {
        heldClockMs = platform::tickCount64();
        publishHeldStamp();
    }
    return heldClockMs;
}

ShipClockHold::ShipClockHold() : wasHeld_(clockHeld), heldMs_(heldClockMs)
{
    clockHeld = true;
    heldClockMs = 0;
    publishHeldStamp();
}

ShipClockHold::~ShipClockHold()
{
    clockHeld = wasHeld_;
    heldClockMs = heldMs_;
    publishHeldStamp();
}

void set_ship_clock_for_testing(std::function<std::uint64_t()> clock)
{
    shipClock() = std::move(clock);
    publishHeldStamp();
}

std::int32_t is_untargetable_hull(const ItemStructure* hull)
{
    return hull != nullptr && hull->num2 == crawlMotion && hull->num3 >= 3 && hull->num3 <= 5 ? 1 : 0;
}

void ShipGid::set(std::int32_t value)
{
    const std::int32_t slot = tableSlotOf(this);
    if (slot > 0)
        shipIdIndex().change(slot, value_, value);
    value_ = value;
}

std::int32_t next_ship_slot(std::int32_t from)
{
    return shipIdIndex().firstUsed(static_cast<std::size_t>(std::max(from, 1)));
}

std::int32_t find_gid(std::int32_t id)
{
    set_current_function("find_gid");
    return shipIdIndex().first(id);
}

std::int32_t find_gid_scan_for_testing(std::int32_t id)
{
    for (std::size_t slot = 1; slot < shipTableSize; ++slot)
        if (ships[slot].gid == id)
            return static_cast<std::int32_t>(slot);
    return 0;
}

std::int32_t find_other_gid(std::int32_t id)
{
    const ShipIdIndex& index = shipIdIndex();
    if (id == 0)
        return index.firstFree(2);
    const std::int32_t first = index.first(id);
    if (first != playerSlot)
        return first;
    if (index.count(id) < 2)
        return 0;
    for (std::size_t slot = 2; slot < shipTableSize; ++slot)
        if (ships[slot].gid == id)
            return static_cast<std::int32_t>(slot);
    return 0;
}

void reset_ship_table_for_testing()
{
    for (Ship& ship : ships) {
        free_records(ship.buffs);
        ship = Ship();
    }
    shipBuffsWarned = false;
}

std::int32_t listed_slot(std::int32_t id) { return id == 0 ? 0 : find_gid(id); }

std::int32_t add_ship(std::int32_t id, std::int32_t x, std::int32_t y)
{
    const std::size_t slot = static_cast<std::size_t>(find_other_gid(0));
    if (slot == 0) {
        CVAClient::fatalError("Too many ships on client!", sourceName, false);
        return 0;
    }

    // A new occupant starts with no buffs of the ship that held the slot.
    Ship& ship = ships[slot];
    free_records(ship.buffs);
    ship = Ship();
    ship.gid = id;
    ship.x = x;
    ship.y = y;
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
    ship.untargetable = is_untargetable_hull(ship.hull_item);
    return static_cast<std::int32_t>(slot);
}

void release_ship(std::int32_t slot)
{
    if (!valid_slot(slot) || slot == playerSlot)
        return;
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    if (target_id == ship.gid)
        target_id = 0;
    if (attack_target_id == ship.gid)
        attack_target_id = 0;
    ship.gid = 0;
    ship.attached_effects.clear();
}

void apply_ship_detail(const ShipDetail& detail)
{
    const std::size_t slot = static_cast<std::size_t>(shipIdIndex().first(detail.id));
    if (slot == 0)
        return;

    Ship& ship = ships[slot];
    ship.detail_tick = ship_clock_ms();
    ship.detail_state = 1;
    copy_detail(ship, detail);
    ship.effective_level = detail.level + 10 * detail.rank;
    ship.detail_text = detail.detail_text;
    ship.attached_effects.clear();
    ship.untargetable = is_untargetable_hull(ship.hull_item);

    if (slot != static_cast<std::size_t>(playerSlot))
        return;
    player_level = detail.level;
    player_level_text =
        detail.level == 90 && detail.rank == 9 ? "(infinite)" : "(" + std::to_string(ship.effective_level) + ")";
}

ShipDetail* find_ship_detail(std::int32_t id) { return shipDetailIndex.find(ship_details, ListKey{id}); }

void free_ship_details()
{
    free_records(ship_details);
    shipDetailIndex.cleared();
}

bool add_ship_detail(ShipDetail* detail)
{
    if (shipDetailIndex.full(ship_details))
        return false;
    shipDetailIndex.pushFront(ship_details, detail);
    return true;
}

ShipBuf* find_buff_definition(std::int32_t psi_id)
{
    return buffDefinitionIndex.find(buff_definitions, ListKey{psi_id});
}

bool add_buff_definition(ShipBuf* definition)
{
    if (buffDefinitionIndex.full(buff_definitions))
        return false;
    buffDefinitionIndex.pushFront(buff_definitions, definition);
    return true;
}

void blank_buff_definition(ShipBuf* definition)
{
    ShipBuf* cleared = find_buff_definition(0);
    buffDefinitionIndex.beforeRekey(buff_definitions, definition);
    definition->name.clear();
    definition->psi_id = 0;
    definition->img_id = 0;
    definition->time = 0;
    buffDefinitionIndex.afterRekey(buff_definitions, definition);
    if (cleared == nullptr || cleared == definition)
        return;
    // A look-up gives the first definition of a psi id, so of two under 0
    // the later is never found again. Kept, each clearing of a definition
    // set again left one more, until the list reached its cap and the names
    // and pictures of new psionic effects were dropped; it is freed instead.
    ShipBuf* hidden = find_buff_definition(0) == definition ? cleared : definition;
    buffDefinitionIndex.unlink(buff_definitions, hidden);
    delete hidden;
}

void free_buff_definitions()
{
    free_records(buff_definitions);
    buffDefinitionIndex.cleared();
}

bool ship_buffs_full(const ShipBuf* list)
{
    std::size_t count = 0;
    for (; list != nullptr && count < kMostShipBuffs; list = list->next)
        ++count;
    if (count < kMostShipBuffs)
        return false;
    if (!shipBuffsWarned) {
        shipBuffsWarned = true;
        CVAClient::Log::write("More ship buffs than the client keeps (" + std::to_string(kMostShipBuffs)
                                  + " a ship) arrived; further ones are dropped.",
                              CVAClient::Log::ChannelMessage, CVAClient::Log::LevelWarning);
    }
    return true;
}
