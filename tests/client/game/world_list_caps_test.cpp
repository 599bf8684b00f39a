// A hostile server sends a million fresh keys of each kind it fills a list
// with, through the real segment handlers (the player actions of type 44 and
// of the text segment's action list in turns). Each list stops at its cap, the
// first drop of a kind logs one warning, and a known key still finds its
// record. A frame of wide new fields scatters no more rocks than the things
// may hold.

#include "client/net/clientmsgs.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"
#include "client/net/network.h"
#include "client/config/action_slots.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using gametest::LogRecorder;

std::string u16(std::int64_t value) { return testsupport::wire::u16(static_cast<int>(value & 0xFFFF)); }

std::string u32(std::int64_t value) { return testsupport::wire::u32(static_cast<std::uint32_t>(value)); }

void dispatchBytes(int type, const std::string& data) { testsupport::dispatchSegment(type, data); }

template <typename Record>
std::size_t listLength(const Record* head)
{
    std::size_t count = 0;
    for (; head != nullptr; head = head->next)
        ++count;
    return count;
}

std::size_t linesNaming(const std::vector<std::string>& texts, const std::string& kind)
{
    return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find("More " + kind + " than the client keeps") != std::string::npos;
    }));
}

class WorldListCaps : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        gametest::resetConnection();
        free_game_lists();
        free_scan_contacts();
        reset_ship_table_for_testing();
        take_outgoing_packages_for_testing();
    }
};

// A type 44 action: six numbers, then the name.
std::string actionSegment(const std::string& name)
{
    return u16(1) + u16(2) + u16(3) + u16(4) + u16(5) + u16(6) + name + std::string(1, '\0');
}

struct Flood {
    const char* kind;                         // as the warning names it
    std::function<void(std::int64_t)> send;   // the n-th fresh key
    std::function<std::size_t()> length;      // the list's length
    std::size_t cap;
    std::function<bool()> firstStillFound;    // the first key's record
};

TEST_F(WorldListCaps, AMillionFreshKeysOfEachKindStopAtTheCap)
{
    constexpr std::int64_t fresh = 1000000;
    const Flood floods[] = {
        {"things",
         [](std::int64_t n) {
             dispatchBytes(43, u16(n % 60000) + u16(n / 60000) + u16(0) + u16(64) + std::string{'\0', '\x0b', '\x1e'});
         },
         [] { return listLength(things); }, kMostThings, [] { return things != nullptr; }},
        {"planets",
         [](std::int64_t n) { dispatchBytes(30, u32(n + 1) + u16(10) + u16(20) + u16(0)); },
         [] { return listLength(planets); }, kMostPlanets, [] { return find_planet(1) != nullptr; }},
        {"ship details",
         [](std::int64_t n) {
             dispatchBytes(18, u16(n % 65536) + u32(1) + u32(2) + std::string{'\x01', '\x02'}
                                   + std::string(32, 'a') + u16(5) + u16(0) + u16(0) + std::string(1, '\0'));
         },
         [] { return listLength(ship_details); }, kMostShipDetails, [] { return find_ship_detail(0) != nullptr; }},
        {"items",
         [](std::int64_t n) {
             dispatchBytes(27, u32(n + 10) + std::string(1, '\x01') + std::string(40, 'b') + std::string(80, '\0'));
         },
         [] { return listLength(item_list); }, kMostItems, [] { return find_item(10)->name != ""; }},
        {"item piles",
         [](std::int64_t n) { dispatchBytes(26, u16(n % 60000) + u16(n / 60000) + u16(1) + u32(3) + u16(2)); },
         [] { return listLength(piles); }, kMostPiles, [] { return piles != nullptr; }},
        {"tile placements",
         [](std::int64_t n) {
             dispatchBytes(36, std::string(1, '\x09') + u16(n % 60000) + u16(n / 60000) + u16(1) + u16(5) + u16(1));
         },
         [] { return listLength(tile_placements); }, kMostTilePlacements, [] { return tile_placements != nullptr; }},
        {"tile definitions",
         [](std::int64_t n) {
             dispatchBytes(36, std::string(1, '\x09') + u16(7) + u16(7) + u16(2) + u16(n % 65535 + 1) + u16(0));
         },
         [] { return listLength(tile_definitions); }, kMostTileDefinitions,
         [] { return find_tile_definition(1) != nullptr; }},
        {"fields",
         [](std::int64_t n) {
             dispatchBytes(41, u16(n % 60000) + u16(n / 60000) + std::string(1, '\0') + u16(3) + u16(1) + u16(9)
                                   + u16(0) + u16(0));
         },
         [] { return listLength(fields); }, kMostFields, [] { return fields != nullptr; }},
        {"buff definitions",
         [](std::int64_t n) {
             dispatchBytes(36, std::string(1, '\x06') + u16(n % 65535 + 1) + u16(4) + u16(30) + u16(0) + u16(0));
         },
         [] { return listLength(buff_definitions); }, kMostBuffDefinitions,
         [] { return find_buff_definition(1) != nullptr; }},
        {"ship buffs",
         // Ship id 77 is not in the table: the scratch slot 0 takes its buffs.
         [](std::int64_t n) { dispatchBytes(58, u16(77) + u16(n % 65535 + 1) + u16(2) + u16(n % 500) + u16(0) + u16(9)); },
         [] { return listLength(ships[0].buffs); }, kMostShipBuffs,
         [] {
             for (const ShipBuf* buff = ships[0].buffs; buff != nullptr; buff = buff->next)
                 if (buff->psi_id == 1)
                     return true;
             return false;
         }},
        {"player actions",
         [](std::int64_t n) {
             if (n % 2 == 0)
                 dispatchBytes(44, actionSegment("ACTION " + std::to_string(n)));
             else
                 dispatchBytes(38, u16(6) + u16(2) + "action " + std::to_string(n) + std::string(1, '\0'));
         },
         [] { return listLength(playerActions); }, kMostPlayerActions,
         [] {
             const PlayerAction* first = find_player_action("action 0");
             return first != nullptr && first->name == "Action 0";
         }},
        {"scan contacts",
         [](std::int64_t n) { dispatchBytes(32, u16(100) + u16(200) + u16(n % 65536)); },
         [] { return listLength(scan_contacts); }, kMostScanContacts, [] { return find_scan_contact(0) != nullptr; }},
    };
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.kind);
        LogRecorder log;
        for (std::int64_t n = 0; n < fresh; ++n)
            flood.send(n);
        EXPECT_EQ(flood.length(), flood.cap);
        EXPECT_TRUE(flood.firstStillFound());
        EXPECT_EQ(linesNaming(log.texts("Message"), flood.kind), 1u);
        take_outgoing_packages_for_testing();
    }
    // Emptying the lists lets the next flood warn again.
    free_game_lists();
    LogRecorder log;
    for (std::int64_t n = 0; n <= static_cast<std::int64_t>(kMostPlanets); ++n)
        floods[1].send(n);
    EXPECT_EQ(linesNaming(log.texts("Message"), "planets"), 1u);
}

// A million clearings of ids the client never knew leave one blank
// definition; definitions set and cleared in turns stay one record too: of
// two cleared definitions only the first is ever found again.
TEST_F(WorldListCaps, ClearedBuffDefinitionsStayOneRecord)
{
    const auto misc6 = [](std::int64_t psi, std::int64_t time) {
        dispatchBytes(36, std::string(1, '\x06') + u16(psi) + u16(4) + u16(time) + u16(1) + u16(0));
    };
    for (std::int64_t n = 0; n < 1000000; ++n)
        misc6(n % 65535 + 1, 0);
    ASSERT_EQ(listLength(buff_definitions), 1u);
    EXPECT_EQ(buff_definitions->psi_id, 0);
    EXPECT_EQ(buff_definitions->curse, 1);

    for (std::int64_t n = 0; n < 500000; ++n) {
        misc6(n % 65535 + 1, 30);
        misc6(n % 65535 + 1, 0);
    }
    EXPECT_EQ(listLength(buff_definitions), 1u);
    // A new id goes first, before the cleared definition.
    misc6(7, 30);
    EXPECT_EQ(listLength(buff_definitions), 2u);
    ASSERT_NE(find_buff_definition(7), nullptr);
    EXPECT_EQ(buff_definitions, find_buff_definition(7));
    EXPECT_EQ(find_buff_definition(7)->time, 30);
    EXPECT_EQ(find_buff_definition(7)->img_id, 4);
    EXPECT_NE(find_buff_definition(0), nullptr);
    // A known definition cleared keeps its place; set again it is found anew.
    dispatchBytes(38, u16(5) + u16(8) + "Shield Wall" + std::string(1, '\0'));
    misc6(8, 0);
    misc6(8, 30);
    EXPECT_EQ(listLength(buff_definitions), 3u);
    EXPECT_EQ(find_buff_definition(8)->name, "");
}

// A server that sends psi id 0 (the key of the cleared definitions too) with
// a picture or a time, between clearings of ids the client never knew: the
// list stays one record and never reaches its cap, and a ship's buff under
// psi id 0 shows its picture.
TEST_F(WorldListCaps, PsiIdZeroBetweenClearingsKeepsTheListShort)
{
    const auto misc6 = [](std::int64_t psi, std::int64_t picture, std::int64_t time) {
        dispatchBytes(36, std::string(1, '\x06') + u16(psi) + u16(picture) + u16(time) + u16(0) + u16(0));
    };
    struct Row {
        const char* name;
        std::function<void()> sendZero;
    };
    const Row rows[] = {
        {"misc 6 with a picture and a time", [&] { misc6(0, 4, 30); }},
        {"misc 6 with a time", [&] { misc6(0, 0, 30); }},
        // Ship id 77 is not in the table: the scratch slot 0 takes the buff.
        {"type 58 with a picture", [] { dispatchBytes(58, u16(77) + u16(0) + u16(2) + u16(0) + u16(0) + u16(9)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clear();
        LogRecorder log;
        for (std::int64_t n = 0; n < 100000; ++n) {
            row.sendZero();
            misc6(n % 65535 + 1, 0, 0);
        }
        EXPECT_LE(listLength(buff_definitions), 1u);
        EXPECT_EQ(linesNaming(log.texts("Message"), "buff definitions"), 0u);
        // A new id goes first, before the cleared record.
        misc6(9, 3, 30);
        EXPECT_LE(listLength(buff_definitions), 2u);
        ASSERT_NE(find_buff_definition(9), nullptr);
        EXPECT_EQ(buff_definitions, find_buff_definition(9));
        EXPECT_EQ(find_buff_definition(9)->img_id, 3);
    }
    // The buff under psi id 0 is on the ship with its picture.
    ASSERT_NE(ships[0].buffs, nullptr);
    EXPECT_EQ(ships[0].buffs->psi_id, 0);
    EXPECT_EQ(ships[0].buffs->img_id, 2);
    EXPECT_EQ(ships[0].buffs->caster_gid, 9);
}

// A minute of buff segments at 10,000 a second for the player's ship, each a
// psi id it holds already or a new one: its list stays capped, ordered by time.
TEST_F(WorldListCaps, AMinuteOfBuffSegmentsForThePlayer)
{
    ships[playerSlot].gid = 42;
    for (std::int64_t n = 0; n < 600000; ++n)
        dispatchBytes(58, u16(42) + u16(n % 3000 + 1) + u16(2) + u16((n * 7919) % 900) + u16(0) + u16(9));
    EXPECT_EQ(listLength(ships[playerSlot].buffs), kMostShipBuffs);
    for (const ShipBuf* buff = ships[playerSlot].buffs; buff != nullptr && buff->next != nullptr; buff = buff->next)
        EXPECT_LE(buff->time, buff->next->time);
    EXPECT_EQ(listLength(buff_definitions), 3000u);
}

// The list a key's look-up answers from is the one a walk would: the last
// pile at a position, the first planet of an id, a free field record reused
// before a new one is made.
TEST_F(WorldListCaps, LookupsAnswerAsTheWalkWould)
{
    auto* older = new Pile();
    older->x = 4, older->y = 5, older->z = 1, older->quantity = 1;
    auto* newer = new Pile();
    newer->x = 4, newer->y = 5, newer->z = 1, newer->quantity = 2;
    newer->next = older;
    piles = newer;
    update_pile(0, 4, 5, 1, 9);
    EXPECT_EQ(older->quantity, 9);
    EXPECT_EQ(newer->quantity, 2);
    remove_pile(older);
    update_pile(0, 4, 5, 1, 7);
    EXPECT_EQ(newer->quantity, 7);

    Planet* first = find_or_create_planet(12);
    remove_planet(12);
    EXPECT_EQ(find_planet(12), nullptr);
    first = find_or_create_planet(12);
    EXPECT_EQ(find_planet(12), first);

    update_field(10, 10, 0, 3, 1, 5, 0, 0);
    update_field(20, 20, 0, 3, 0, 5, 0, 0); // kind 0: a free record
    Field* freeRecord = fields;
    update_field(30, 30, 0, 3, 7, 5, 0, 0);
    EXPECT_EQ(fields, freeRecord);
    EXPECT_EQ(listLength(fields), 2u);
    EXPECT_EQ(freeRecord->x, 30);
    update_field(20, 20, 0, 3, 7, 5, 0, 0); // its old key is new again
    EXPECT_EQ(listLength(fields), 3u);
    update_field(30, 30, 0, 3, 8, 5, 0, 0);
    EXPECT_EQ(freeRecord->kind, 8);
}

// 300 new wide fields of a scattering kind in one frame: the rocks stop at
// the things' cap, each kind of cut is logged once.
TEST_F(WorldListCaps, AFrameOfWideNewFieldsStopsAtTheThingsCap)
{
    LogRecorder log;
    for (int n = 0; n < 300; ++n)
        dispatchBytes(41, u16(200 + 7 * n) + u16(300 + 3 * n) + std::string(1, '\0') + u16(400) + u16(4)
                              + u16(100) + u16(0) + u16(0));
    EXPECT_EQ(listLength(fields), 300u);
    EXPECT_EQ(listLength(things), kMostThings);
    const std::vector<std::string> texts = log.texts("Message");
    EXPECT_EQ(linesNaming(texts, "things"), 1u);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.find("larger scatters are cut") != std::string::npos; }),
              1);
    // No two rocks of one field's scatter lie within a tile of each other.
    std::vector<const Thing*> first;
    for (const Thing* thing = things; thing != nullptr; thing = thing->next)
        if (std::abs(thing->x - 200) <= 400 && std::abs(thing->y - 300) <= 400 && first.size() < 400)
            first.push_back(thing);
    for (std::size_t i = 0; i < first.size(); ++i)
        for (std::size_t j = i + 1; j < first.size(); ++j)
            EXPECT_FALSE(std::abs(first[i]->x - first[j]->x) <= 1 && std::abs(first[i]->y - first[j]->y) <= 1);
}

} // namespace
