// The item segments: one item's definition, the player's equipment and
// cargo, the locker, the group's loot list and the end of a module's damage
// time. Each handler reads all its fields, checks the length once, then
// updates the item records, the equipment tables and the windows that show
// them.

#include "client/net/msgsin.h"

#include "client/net/clientmsgs.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_menu.h"
#include "client/world/textlog.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t attributeShields = 1;
constexpr std::int32_t attributeCloak = 2;
constexpr std::size_t itemNameBytes = 40;
constexpr std::size_t longestItemName = 39;

// The panels of the fabrication screens that show one item each.
constexpr std::array<const char*, 8> itemPanels = {"combine_panel",  "upgrade_panel",  "weap_cond_panel",
                                                   "sys_cond_panel", "salvage_slot_1", "salvage_slot_2",
                                                   "salvage_slot_3", "salvage_slot_4"};

// An (item id, quantity) pair of a slot list.
struct SlotEntry {
    std::int32_t id = 0;
    std::int32_t quantity = 0;
};

// The missiles and fighters the ship carries for its launchers and bays:
// the first of each kind in the supply slots (cargo slots 16 to 18), null
// when none. Run when the slots change and when an item's details tell its
// kind.
void note_loaded_ammunition()
{
    constexpr std::int32_t missileType = 19;
    constexpr std::int32_t fighterType = 22;
    constexpr std::size_t firstSupplySlot = 15;
    missile_item = nullptr;
    fighter_item = nullptr;
    for (std::size_t n = firstSupplySlot; n < cargo_slots.size(); ++n) {
        ItemStructure* item = cargo_slots[n];
        if (item == nullptr || cargo_quantity[n] <= 0)
            continue;
        if (item->type == missileType && missile_item == nullptr)
            missile_item = item;
        else if (item->type == fighterType && fighter_item == nullptr)
            fighter_item = item;
    }
}

SlotEntry readEntry(SegmentReader& reader)
{
    SlotEntry entry;
    entry.id = reader.u32();
    entry.quantity = reader.u16();
    return entry;
}

// "[a,b,c]" from the elements, each written with its trailing ",", which the
// close removes.
std::string closedList(std::string elements) { return "[" + Trellum::trimRight(elements, ", \t\r\n") + "]"; }

std::string entryList(const SlotEntry* entries, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += Trellum::format("%d:%d,", entries[i].id, entries[i].quantity);
    return closedList(text);
}

ItemStructure* itemRecordOf(std::int32_t id) { return id > 0 ? find_item(id) : nullptr; }

void fillItemSlot(const char* collection, int key, ItemStructure* item, std::int32_t quantity)
{
    if (auto* slots = find_widget<CVClient::GuiWidgetItemSlotCollection>(collection)) {
        slots->setItem(key, item);
        slots->setQuantity(key, quantity);
    }
}

// The name as the server sent it: up to the first NUL of the 40 bytes.
// Empty or without a NUL within them is corrupt.
std::string itemName(const std::string& bytes, std::int32_t id)
{
    char buffer[itemNameBytes + 1] = {};
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), itemNameBytes));
    const std::size_t length = std::strlen(buffer);
    if (length == 0 || length > longestItemName) {
        print_text(Trellum::format("Error: ItemName Corrupt [%d] reporting", id).c_str());
        return "-Corrupt-";
    }
    return std::string(buffer, length);
}

} // namespace

// 27, 81 bytes: id u32, type u8, name 40 bytes (NUL-padded), image u8,
// colour u8, stackable u8, num1 .. num11 u16, cost u32, complexity u16,
// plus u8, Bio-Ex socket u32.
void in_item_detail(SegmentReader& reader)
{
    const std::int32_t id = reader.u32();
    const std::int32_t type = reader.u8();
    const std::string nameBytes = reader.bytes(itemNameBytes);
    const std::int32_t image = reader.u8();
    const std::int32_t colour = reader.u8();
    const std::int32_t stack = reader.u8();
    std::array<std::int32_t, 11> values{};
    for (std::int32_t& value : values)
        value = reader.u16();
    const std::int32_t cost = reader.u32();
    const std::int32_t complexity = reader.u16();
    const std::int32_t plus = reader.u8();
    const std::int32_t bioex = reader.u32();
    if (reader.reportShort("in_item_detail"))
        return;
    if (id < 1)
        return;

    ItemStructure* item = find_item(id);
    // Details not known until now: a module fitted at the entry counts only
    // once they come.
    const bool firstDetails = item->detail != 0;
    item->type = type;
    item->name = itemName(nameBytes, id);
    item->image_num = image;
    item->image_color = colour > 32 ? (colour & 31) : colour;
    item->stackdrop = stack;
    std::int32_t* const nums[] = {&item->num1, &item->num2, &item->num3, &item->num4,  &item->num5, &item->num6,
                                  &item->num7, &item->num8, &item->num9, &item->num10, &item->num11};
    for (std::size_t i = 0; i < values.size(); ++i)
        *nums[i] = values[i];
    item->cost = cost;
    item->complexity = complexity;
    item->plus = plus;
    item->bioex = bioex;
    item->detail = 0;

    if (type == 1 && item->num7 >= 27)
        item->num7 = 28;
    if (type == 20 && item->num10 >= 27)
        item->num10 = 28;
    if (type == 34 && item->num1 >= 27)
        item->num1 = 28;
    if (type == 24 && item->num1 < 3 && values[1] > 65000)
        item->num2 = values[1] - 65536;

    for (const char* name : itemPanels)
        if (auto* panel = find_widget<CVClient::GuiWindowFabricate>(name); panel != nullptr && panel->itemId == id)
            panel->builtItemId = 0;
    if (auto* scan = find_widget<CVClient::GuiWindowScan>("scan_gui"); scan != nullptr && scan->lastItemId == id)
        scan->lastItemId = 0;
    // The enchant panel shows an item and a stone by id as the panels above
    // show theirs: without the rebuild it would keep the text it built
    // before their details came (an item without name or values) until
    // it is filled again.
    if (auto* enchant = find_widget<CVClient::GuiWindowEnchant>("enchant_panel");
        enchant != nullptr && (enchant->itemId == id || enchant->stoneId == id))
        enchant->builtItemId = 0;
    if (firstDetails)
        note_module_details(item);

    if (item->bioex > 1)
        find_item(item->bioex);
    if (std::find(cargo_slots.begin() + 15, cargo_slots.end(), item) != cargo_slots.end())
        note_loaded_ammunition();

    log_msg("in_item_detail() item_id=%d type=%d name='%s' image_num=%d image_color=%d num1=%d num2=%d num3=%d "
            "num4=%d num5=%d num6=%d num7=%d num8=%d num9=%d num10=%d num11=%d socketID=%d cost=%d complexity=%d "
            "plus=%d",
            item->id, item->type, item->name.c_str(), item->image_num, item->image_color, item->num1, item->num2,
            item->num3, item->num4, item->num5, item->num6, item->num7, item->num8, item->num9, item->num10,
            item->num11, item->bioex, item->cost, item->complexity, item->plus);
}

// 17, 156 bytes: 4 weapon ids u32, 8 system ids u32, 18 cargo slots of
// (id u32, quantity u16); slots 16 to 18 are the supply.
void in_cargo(SegmentReader& reader)
{
    std::array<std::int32_t, weaponSlotCount> weapons{};
    std::array<std::int32_t, systemSlotCount> systems{};
    std::array<SlotEntry, cargoSlotCount> cargo{};
    for (std::int32_t& id : weapons)
        id = reader.u32();
    for (std::int32_t& id : systems)
        id = reader.u32();
    for (SlotEntry& entry : cargo)
        entry = readEntry(reader);
    if (reader.reportShort("in_cargo"))
        return;

    std::string weaponText;
    for (std::size_t p = 0; p < weapons.size(); ++p) {
        weapon_slots[p] = itemRecordOf(weapons[p]);
        if (weapons[p] == 0)
            weapon_active[p] = 0;
        weaponText += Trellum::format("%d,", weapons[p]);
    }
    bool shields = false;
    bool cloak = false;
    std::string systemText;
    for (std::size_t k = 0; k < systems.size(); ++k) {
        system_slots[k] = itemRecordOf(systems[k]);
        shields = shields || item_has_pair(system_slots[k], attributeShields);
        cloak = cloak || item_has_pair(system_slots[k], attributeCloak);
        systemText += Trellum::format("%d,", systems[k]);
    }
    if (!shields)
        shields_active = 0;
    if (!cloak)
        cloak_active = 0;
    for (std::size_t n = 0; n < cargo.size(); ++n) {
        cargo_slots[n] = itemRecordOf(cargo[n].id);
        cargo_quantity[n] = cargo[n].quantity;
        const int key = static_cast<int>(n) + 1;
        fillItemSlot(key <= 15 ? "cargo" : "supply", key, cargo_slots[n], cargo[n].quantity);
    }
    note_loaded_ammunition();
    log_msg("in_cargo() %s",
            (" weapons=" + closedList(weaponText) + " misc=" + closedList(systemText)
             + " cargo=" + entryList(cargo.data(), cargo.size()))
                .c_str());
}

// 37, 240 bytes: 40 locker slots of (id u32, quantity u16).
void in_locker(SegmentReader& reader)
{
    std::array<SlotEntry, lockerSlotCount> slots{};
    for (SlotEntry& entry : slots)
        entry = readEntry(reader);
    if (reader.reportShort("in_locker"))
        return;

    auto* window = find_widget<CVClient::GuiWindowLocker>("locker_window");
    if (window != nullptr && (window->manager == nullptr || !window->manager->isOpen(window->windowId)))
        window->open();
    for (std::size_t n = 0; n < slots.size(); ++n) {
        ItemStructure* item = itemRecordOf(slots[n].id);
        locker_slots[n] = item;
        locker_quantity[n] = slots[n].quantity;
        if (window != nullptr) {
            window->items[n] = item;
            window->quantities[n] = slots[n].quantity;
        }
        fillItemSlot("locker_slot", static_cast<int>(n) + 1, item, slots[n].quantity);
    }
    item_exchange_mode = 1;
    log_msg("in_locker()%s", (" data=" + entryList(slots.data(), slots.size())).c_str());
}

// 79, 3 + 6 x count bytes: page flag u8 (0 the whole list, 1 its first
// page, 2 .. 254 middle pages, 255 the last), count u16, count entries of
// (id u32, quantity u16).
void in_group_loot(SegmentReader& reader)
{
    const std::int32_t flag = reader.u8();
    const std::int32_t count = reader.u16();
    // The count must fit the data before the list is touched.
    SegmentReader probe = reader;
    probe.skip(static_cast<std::size_t>(count) * 6);
    if (reader.reportShort("in_group_loot") || probe.reportShort("in_group_loot"))
        return;
    std::vector<SlotEntry> entries(static_cast<std::size_t>(count));
    for (SlotEntry& entry : entries)
        entry = readEntry(reader);

    CVAClient::GuiWindowGroupLoot* window = CVAClient::Gui::GroupLoot;
    if (window != nullptr && (flag == 0 || flag == 1))
        window->clearEntries();
    for (const SlotEntry& entry : entries) {
        itemRecordOf(entry.id);
        if (window != nullptr)
            window->addEntry(entry.id, entry.quantity);
    }
    if (window != nullptr && (flag == 0 || flag == 255))
        window->refresh();
    std::string list = entryList(entries.data(), entries.size());
    log_msg("in_group_loot() pageFlag=%d count=%d data=%s", flag, count, list.c_str());
}

// 65, 2 bytes: equipment position u8 (0 .. 3 weapons, 20 .. 27 systems),
// remaining damage time u8.
void in_item_damage(SegmentReader& reader)
{
    const std::int32_t position = reader.u8();
    const std::int32_t time = reader.u8();
    if (reader.reportShort("in_item_damage"))
        return;
    log_msg("in_item_damage() position=%d time=%d", position, time);
    if (position >= 0 && position < static_cast<std::int32_t>(weaponSlotCount)) {
        const auto p = static_cast<std::size_t>(position);
        const std::int32_t previous = weapon_damage_time[p];
        weapon_damage_time[p] = time;
        if (previous > 0 && time == 0) {
            out_inputf("#MPTW%d", position + 1);
            weapon_active[p] = 1;
        }
        return;
    }
    if (position >= 20 && position < 20 + static_cast<std::int32_t>(systemSlotCount)) {
        const auto k = static_cast<std::size_t>(position - 20);
        const std::int32_t previous = system_damage_time[k];
        system_damage_time[k] = time;
        if (previous > 0 && time == 0) {
            if (item_has_pair(system_slots[k], attributeShields))
                out_input("#MPTS");
            else if (item_has_pair(system_slots[k], attributeCloak))
                out_input("#MPTC");
        }
    }
}
