#pragma once
// Items: one ItemStructure per item id the client has met, in the item list
// (client/world/starnet.h, item_list), and the tables that turn item values into
// words.
//
// The list only grows: new records go to its head, ids are unique, and no
// record is ever removed while the client runs, so pointers to records stay
// valid. The world-list release frees them at exit. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// One item definition as the server last described it.
struct ItemStructure {
    // Selects the list defaults: picture 1 in colour 1 until the details arrive.
    struct ListRecord {};

    ItemStructure() = default;
    explicit ItemStructure(ListRecord);
    ItemStructure(const ItemStructure&) = default;
    ItemStructure& operator=(const ItemStructure&) = default;

    std::int32_t id = 0;   // real items have ids of 1 and above
    std::int32_t type = 0; // the item type (0 undefined)
    std::string name;      // 1 to 39 characters; "-Corrupt-" for a name that failed its check
    std::int32_t image_num = 0;   // picture in the object image sheet
    std::int32_t image_color = 0; // palette colour of the picture (0 no tint)
    std::int32_t stackdrop = 0;   // non-zero: stackable
    // Values whose meaning depends on the type.
    std::int32_t num1 = 0;
    std::int32_t num2 = 0;
    std::int32_t num3 = 0;
    std::int32_t num4 = 0;
    std::int32_t num5 = 0;
    std::int32_t num6 = 0;
    std::int32_t num7 = 0;
    std::int32_t num8 = 0;
    std::int32_t num9 = 0;
    std::int32_t num10 = 0;
    std::int32_t num11 = 0;
    std::int32_t bioex = 0;      // 0 no socket, 1 an empty one, above 1 the item in it
    std::int32_t plus = 0;       // enhancement grade
    std::int32_t complexity = 0; // item level as the server states it; 0 not stated
    std::int32_t cost = 0;
    // 0 details known; 1 a request is due; n above 1 due after n - 1 more request ticks.
    std::int32_t detail = 1;
    ItemStructure* next = nullptr;

    // Dumps for diagnostics. A null record or array, or an empty list, writes
    // nothing. The list form dumps the item list when no head is given.
    static void debugView(const ItemStructure* record, std::ostream& out);
    static void debugList(const ItemStructure* head, std::ostream& out);
    static void debugList(const ItemStructure* const* records, std::int32_t count, std::ostream& out);
};

// --- Item list -------------------------------------------------------------------

// The record of this id; a new empty record (details due) when the list has
// none. Never null.
ItemStructure* find_item(std::int32_t id);

// --- Hull values -------------------------------------------------------------------

// A hull's values are its item numbers: num2 its style (0 spinning, 2
// crawling, 6 a fixed picture: a mine), num3 its picture number, num4 the
// kilotons of its hold and num5 what it adds to them in sixteenths.
inline constexpr std::int32_t hullStyleCrawling = 2;
inline constexpr std::int32_t hullStyleFixed = 6;
// The cargo capacity in kilotons: num4 + (num5 >> 4), the shift arithmetic
// (a negative num5 takes away), kept within int32.
std::int32_t hull_cargo_capacity(const ItemStructure& hull);
// A crawling hull with picture 3 to 5 is a station's: the tick raises the
// station flag of a ship with such a hull.
bool is_station_hull(const ItemStructure& hull);
// A new record with the list defaults at the head of the item list (id 0,
// or the given id). When the list holds kMostItems already, the record is a
// shared one that no list holds (the first time logs a Warning).
ItemStructure* create_new_item();
ItemStructure* create_new_item(std::int32_t id);
// Frees every record of the item list and forgets them; the list is empty.
// Whatever still points at an item must be reset after it.
void free_item_list();

// The most items the list keeps: 65,536, twice the hull and drive items of
// 16,384 ship details, where a real session meets a few thousand items.
// Every id a segment names makes a record, and none is ever removed: without
// the cap a server naming new ids grew the list, and every look-up's walk of
// it, until the client ran out of memory.
inline constexpr std::size_t kMostItems = 65536;

// --- Type and name tables ------------------------------------------------------------

// The short code ("WEAP"); "UNDEFINED" for a type without one.
std::string itemTypeCode(std::int32_t type);
// What the interface shows ("Ship Weapon"); "Undefined" for a type without one.
std::string itemTypeName(std::int32_t type);
// The type of an exact, case-sensitive code; 0 for anything else.
std::int32_t parseItemTypeCode(const std::string& code);

// Fallback "Unknown".
std::string attributeName(std::int32_t value);
// Fallback "Unknown".
std::string slotLocationName(std::int32_t value);
// Fallback "Invalid".
std::string weaponClassName(std::int32_t value);
// Fallback "Unknown".
std::string ammoTypeName(std::int32_t value);
// Fallback "Unknown".
std::string hullMotionName(std::int32_t value);
// Fallback "Unknown".
std::string gimmickTypeName(std::int32_t value);
// Fallback "Unknown"; 98 is "Any".
std::string containerName(std::int32_t value);
