/*
 * Keeps the item records that the rest of the client asks for by id, and turns item numbers into
 * words. A request enters through find_item, which asks an index over item_list; on a miss
 * create_new_item makes a record, fills in its id and pushes it at the list's head through that
 * same index. List and index therefore have to change together, when records are added as well as
 * when the list is freed. With a full list or no memory left, a shared scratch record is handed
 * out instead. The word functions do not touch the list and read constant tables, and the dumps
 * write to a stream that the caller supplies.
 */
#include "client/world/starnet_items.h"

#include "client/config/settings_schema.h"
#include "client/world/list_index.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "trellum/logger.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <new>
#include <ostream>

namespace {

constexpr const char* itemsSourceName = "Client\\trunk\\starnet";

// One row of the type table. Code and name are independent, so each pointer needs its own null
// test before it becomes a string: type 2 has a code but no name, type 26 a name but no code.
struct ItemType {
    std::int32_t type;
    const char* code; // null: no code of its own
    const char* name; // null: no name of its own
};

// The type numbers have gaps (4, 6 to 9 and others), so rows are found by searching for the
// number, not by position. A new row needs a type and a code that no other row uses, since the
// searches stop at the first match.
constexpr ItemType itemTypes[] = {
    {1, "WEAP", "Ship Weapon"},
    {2, "ARMOR", nullptr},
    {3, "SHIELD", nullptr},
    {5, "DRIVE", "Ship Drive System"},
    {10, "CLOAK", nullptr},
    {13, "TRADE", "Trade Goods"},
    {14, "HULL", "Ship Hull Type"},
    {16, "FUEL", "Ship Fuel"},
    {17, "CARGO", nullptr},
    {18, "ORE", "Ore"},
    {19, "AMMO", "Missile"},
    {20, "SYSTEM", "Ship System"},
    {21, "QUEST", "Quest Item"},
    {22, "FIGHTER", "Fighter"},
    {23, "ACTIVATE", "Activatable Item"},
    {24, "ENCHANT", "Alien Enchantment"},
    {25, "UPGRADE", "Upgrade Kit"},
    {26, nullptr, "Undiscovered Item"},
    {27, "ARTIFACT", "Alien Artifact"},
    {29, "CONDUIT", "Conduit"},
    {30, "MOLD", "Item Mold"},
    {31, "STAT", "System Attribute"},
    {32, "CAST", "Weapon Cast"},
    {33, "DAMAGE", "Weapon Core"},
    {34, "SKILL", "Class Attribute"},
    {35, "SALVAGE", "Salvage Tool"},
    {36, "QUANTUM", "Quantum Stone"},
    {37, "SALVBOOST", "Salvage Rate Booster"},
    {38, "BIOEX", "Bio-Ex"},
    {41, "GIMMICK", "Gimmick"},
};

// Returns a pointer into the constant table, or null for a number without a row, such as 4.
const ItemType* item_type(std::int32_t type)
{
    for (const ItemType& row : itemTypes)
        if (row.type == type)
            return &row;
    return nullptr;
}

// A name table of consecutive values from 0.
template <std::size_t N>
std::string name_of(const char* const (&names)[N], std::int32_t value, const char* fallback)
{
    // The negative test comes first, so the cast to an unsigned size sees no negative value. With
    // a table of 3 names, 0 to 2 are answered from it and 3 gives the fallback.
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return fallback;
    return names[value];
}

// The position in the array is the value: 5 is "Psionics". An entry inserted in the middle would
// rename every value after it, so new names belong at the end.
constexpr const char* attributeNames[] = {
    "None",     "Shields",       "Cloak",      "Ship armor",          "Sensors",
    "Psionics", "Power",         "Power regeneration", "Thrust",      "Hull",
    "Defense",  "Offense",       "Hull regeneration",  "Crew regeneration", "Resilience",
    "Psi regeneration", "Haste", "Cast Speed", "Regen Speed",         "Regen Perc",
};
constexpr const char* slotLocationNames[] = {
    "None",     "Fore plate", "Aft plate", "Port plate", "Starboard plate", "Computer", "Sensors",
    "Shield",   "Electronic warfare", "Beam weapon", "Bolt weapon", "Disruptor weapon",
    "Missile launcher", "Fighter bay",
};
// Numbered differently from the slot locations: a beam weapon is class 1 here but location 9
// there.
constexpr const char* weaponClassNames[] = {
    "Unknown", "Beam weapon", "Bolt weapon", "Disruptor weapon", "Missile launcher", "Fighter bay",
};
constexpr const char* hullMotionNames[] = {
    "Spin", "Tilt", "Crawl", "Spin (128)", "Tilt (128)", "Crawl (128)", "Mineral",
};
constexpr const char* gimmickTypeNames[] = {"Unknown", "Tetris", "Count"};
constexpr const char* containerNames[] = {
    "Weapon", "SystemRow1", "SystemRow2", "SystemRow3", "Supply", "Cargo", "Locker",
    "Combine", "Salvage", "Enchant", "Upgrade", "WeaponConduit", "SystemConduit",
    "TradePlayer", "TradeTrade", "Biograft", "Bioex", "BioexCombine",
};

// The item look-ups' traces; the setting is read anew at every line.
bool tracing()
{
    return CVAClient::Settings::client::debug.get();
}

void traceItems(const std::string& text)
{
    // Without a message logger the line is dropped. Callers test tracing() first, so the text is
    // not even built while debugging is off.
    if (Trellum::Logger* logger = CVAClient::Log::messageLogger())
        logger->debug(text);
}

std::string address(const void* pointer)
{
    // Room for the 16 zero-padded hex digits and the terminator. The "0x" is left to the callers.
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIxPTR, reinterpret_cast<std::uintptr_t>(pointer));
    return text;
}

// " ptr=0x... id=... type=v:CODE name='...' detail=..."
void write_summary(const ItemStructure& record, std::ostream& out)
{
    out << " ptr=0x" << address(&record) << " id=" << record.id << " type=" << record.type << ':'
        << itemTypeCode(record.type) << " name='" << record.name << "' detail=" << record.detail;
}

// The id alone is the key, which is why create_new_item sets it before the record is pushed.
ListIndex<ItemStructure> itemIndex("items", kMostItems, [](const ItemStructure& item) { return ListKey{item.id}; });

// The record handed out when the list is full (or memory ran out): no list
// holds it, and every record that could not be kept shares it.
ItemStructure* scratch_item(std::int32_t id)
{
    // Being static, it outlives the call, but each call overwrites it: a pointer kept from an
    // earlier call then shows the newer id.
    static ItemStructure scratch{ItemStructure::ListRecord{}};
    // Clears what an earlier user wrote into the shared record, so its name or numbers do not
    // appear under the new id.
    scratch = ItemStructure(ItemStructure::ListRecord{});
    scratch.id = id;
    return &scratch;
}

} // namespace

// Differs from the default constructor in the picture and colour only; the other members keep
// their initial values, among them detail 1, a request that is due.
ItemStructure::ItemStructure(ListRecord)
    : image_num(1), image_color(1)
{
}

ItemStructure* create_new_item() { return create_new_item(0); }

// Does not check whether the id is already listed: a second call with the same id would add a
// second record. find_item calls it only after a miss.
ItemStructure* create_new_item(std::int32_t id)
{
    // Tested before the allocation, so a full list costs no further memory.
    if (itemIndex.full(item_list))
        return scratch_item(id);
    if (tracing())
        traceItems("CREATE_NEW_ITEM Start Struct[" + std::to_string(sizeof(ItemStructure)) + "]");
    // The nothrow form reports exhausted memory as null, which the next test handles, instead of
    // throwing.
    auto* record = new (std::nothrow) ItemStructure(ItemStructure::ListRecord{});
    if (record == nullptr) {
        CVAClient::fatalError("Failed to create new item!", itemsSourceName, true);
        // Only a recording handler returns: hand out a record that no list holds.
        return scratch_item(id);
    }
    if (tracing())
        traceItems("CREATE_NEW_ITEM AfterNewCheck");
    *record = ItemStructure(ItemStructure::ListRecord{});
    record->id = id;
    if (tracing())
        traceItems("CREATE_NEW_ITEM End");
    // From here on the list holds the record, and free_item_list is what frees it.
    itemIndex.pushFront(item_list, record);
    return record;
}

void free_item_list()
{
    free_records(item_list);
    // Without this the index could still answer with records that were just freed.
    itemIndex.cleared();
}

std::int32_t hull_cargo_capacity(const ItemStructure& hull)
{
    // Summed in 64 bits so that large values reach the clamp instead of overflowing. With num4
    // 100, a num5 of 40 gives 102 and a num5 of -1 gives 99, because the shift rounds down.
    const std::int64_t capacity = std::int64_t{hull.num4} + (hull.num5 >> 4);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(capacity, INT32_MIN, INT32_MAX));
}

bool is_station_hull(const ItemStructure& hull)
{
    return hull.num2 == hullStyleCrawling && hull.num3 >= 3 && hull.num3 <= 5;
}

// A look-up can grow the list. Once the list is full, an unknown id is not remembered: asking for
// it again misses again and resets the shared record.
ItemStructure* find_item(std::int32_t id)
{
    // The trace prefix is made only for a line that is written: the look-up
    // runs for many incoming segments.
    auto prefix = [id] { return "FIND_ITEM [" + std::to_string(id) + "] "; };
    if (tracing())
        traceItems(prefix() + "Start");
    ItemStructure* record = itemIndex.find(item_list, ListKey{id});
    // Written before the record is made, so "NewItem" also stands for a look-up that ends with the
    // shared record.
    if (tracing())
        traceItems(prefix() + (record != nullptr ? "[" + record->name + "]" : std::string("NewItem")));
    if (record == nullptr)
        record = create_new_item(id);
    if (tracing())
        traceItems(prefix() + "Exit");
    return record;
}

void ItemStructure::debugView(const ItemStructure* record, std::ostream& out)
{
    if (record == nullptr)
        return;
    const ItemStructure& r = *record;
    out << "--- ItemStructure::debugView BEGIN\n";
    write_summary(r, out);
    if (r.next != nullptr)
        out << " next=0x" << address(r.next);
    else
        out << " next=[empty]";
    out << " complexity=" << r.complexity << " cost=" << r.cost << " plus=" << r.plus << " stackdrop=" << r.stackdrop
        << " image_num=" << r.image_num << " image_color=" << r.image_color << " num1=" << r.num1
        << " num2=" << r.num2 << " num3=" << r.num3 << " num4=" << r.num4 << " num5=" << r.num5
        << " num6=" << r.num6 << " num7=" << r.num7 << " num8=" << r.num8 << " num9=" << r.num9
        << " num10=" << r.num10 << " num11=" << r.num11 << " bioex=" << r.bioex << '\n';
    out << "--- ItemStructure::debugView END\n";
}

void ItemStructure::debugList(const ItemStructure* head, std::ostream& out)
{
    // A caller with an empty list of its own passes null too and gets the client's item list
    // instead.
    if (head == nullptr)
        head = item_list;
    if (head == nullptr)
        return;
    out << "--- ItemStructure::debugList BEGIN\n";
    std::int32_t position = 0;
    for (const ItemStructure* record = head; record != nullptr; record = record->next) {
        out << '#' << ++position;
        write_summary(*record, out);
        out << '\n';
    }
    out << "--- ItemStructure::debugList END (" << position << ")\n";
}

// The array must hold at least count entries. Empty slots keep their number: a record, a null and
// a record print as #1, #2 [empty] and #3, and the end line says 2/3.
void ItemStructure::debugList(const ItemStructure* const* records, std::int32_t count, std::ostream& out)
{
    if (records == nullptr)
        return;
    out << "--- ItemStructure::debugList[] BEGIN\n";
    std::int32_t filled = 0;
    for (std::int32_t slot = 0; slot < count; ++slot) {
        out << '#' << slot + 1;
        if (records[slot] != nullptr) {
            ++filled;
            write_summary(*records[slot], out);
        } else {
            out << " [empty]";
        }
        out << '\n';
    }
    out << "--- ItemStructure::debugList[] END (" << filled << '/' << count << ")\n";
}

std::string itemTypeCode(std::int32_t type)
{
    const ItemType* row = item_type(type);
    return row != nullptr && row->code != nullptr ? row->code : "UNDEFINED";
}

std::string itemTypeName(std::int32_t type)
{
    const ItemType* row = item_type(type);
    return row != nullptr && row->name != nullptr ? row->name : "Undefined";
}

// No row has type 0, so 0 can stand for "no match". Rows without a code are skipped before the
// comparison, as a string must not be compared with a null pointer.
std::int32_t parseItemTypeCode(const std::string& code)
{
    for (const ItemType& row : itemTypes)
        if (row.code != nullptr && code == row.code)
            return row.type;
    return 0;
}

std::string attributeName(std::int32_t value) { return name_of(attributeNames, value, "Unknown"); }
std::string slotLocationName(std::int32_t value) { return name_of(slotLocationNames, value, "Unknown"); }
// Value 0 reads "Unknown" from the table, while a value outside it reads "Invalid".
std::string weaponClassName(std::int32_t value) { return name_of(weaponClassNames, value, "Invalid"); }
std::string hullMotionName(std::int32_t value) { return name_of(hullMotionNames, value, "Unknown"); }
std::string gimmickTypeName(std::int32_t value) { return name_of(gimmickTypeNames, value, "Unknown"); }

std::string ammoTypeName(std::int32_t value)
{
    // A switch rather than a name table, because the values are not consecutive.
    switch (value) {
    case 0: return "None";
    case 16: return "Missiles";
    case 17: return "Fighters";
    default: return "Unknown";
    }
}

std::string containerName(std::int32_t value)
{
    // Handled ahead of the table, whose last entry is 17; there 98 would come out as "Unknown".
    if (value == 98)
        return "Any";
    return name_of(containerNames, value, "Unknown");
}

