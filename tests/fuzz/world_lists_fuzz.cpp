// A mixed stream of the world segments that fill the server-fed lists:
// things, planets with their details, commerce and removal, ship details and
// types, item details, piles, fields, tile definitions and the misc
// segment's tile placements and item costs, scan contacts, actions, buff
// definitions and ship buffs. Any bytes cut into segments of those types
// (type index, length, data) go through the dispatcher; then every record of
// each list must be the one its key's look-up gives, as a walk of the list
// would (the first of its key, the last for piles), and a ship's buffs stay
// within their cap. The lists are freed before the input ends.

#include "fuzz/protocol_harness.h"
#include "client/net/clientmsgs.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"
#include "client/config/action_slots.h"
#include "client/legacyui/text_helpers.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// New types go at the end, so the seeds' type indices keep their types.
constexpr int listTypes[] = {18, 19, 26, 27, 29, 30, 35, 36, 41, 42, 43, 69, 32, 38, 44, 58};
// The inputs run so far: the clock of the warning windows.
std::int64_t inputsRun = 0;

void start_lists()
{
    static const bool started = [] {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        MsgsinHooks::exitClient = [] {};
        // A warning window lasts a thousand inputs rather than a second, so
        // that whether an input's warnings are held (and kept) does not
        // depend on how fast the inputs run (as the ship target does).
        set_log_msg_warning_clock_for_testing([] { return inputsRun; });
        init_game_variables();
        return true;
    }();
    (void)started;
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.x = player.y = 4096;
    connection_state = 9;
    game_entered = 1;
}

void clear_lists()
{
    free_game_lists();
    free_scan_contacts();
    free_records(ships[0].buffs);
    free_records(ships[playerSlot].buffs);
    reset_tileset_table();
    take_outgoing_packages_for_testing();
    CVAClient::ChatFactory::destroy(50, 10);
}

// Every record is what a walk from the head finds first for its key.
void check_lists()
{
    for (const Planet* planet = planets; planet != nullptr; planet = planet->next) {
        const Planet* first = planets;
        while (first->id != planet->id)
            first = first->next;
        if (find_planet(planet->id) != first)
            __builtin_trap();
    }
    for (const ShipDetail* detail = ship_details; detail != nullptr; detail = detail->next) {
        const ShipDetail* first = ship_details;
        while (first->id != detail->id)
            first = first->next;
        if (find_ship_detail(detail->id) != first)
            __builtin_trap();
    }
    for (ItemStructure* item = item_list; item != nullptr; item = item->next) {
        const ItemStructure* first = item_list;
        while (first->id != item->id)
            first = first->next;
        if (find_item(item->id) != first)
            __builtin_trap();
    }
    for (const ShipBuf* definition = buff_definitions; definition != nullptr; definition = definition->next) {
        const ShipBuf* first = buff_definitions;
        while (first->psi_id != definition->psi_id)
            first = first->next;
        if (find_buff_definition(definition->psi_id) != first)
            __builtin_trap();
    }
    for (const ScanContact* contact = scan_contacts; contact != nullptr; contact = contact->next) {
        const ScanContact* first = scan_contacts;
        while (first->id != contact->id)
            first = first->next;
        if (find_scan_contact(contact->id) != first)
            __builtin_trap();
    }
    for (const PlayerAction* action = playerActions; action != nullptr; action = action->next) {
        const std::string key = toUpperCase(action->name);
        const PlayerAction* first = playerActions;
        while (toUpperCase(first->name) != key)
            first = first->next;
        if (player_action_named(action->name) != first)
            __builtin_trap();
    }
    for (const std::size_t slot : {std::size_t{0}, static_cast<std::size_t>(playerSlot)}) {
        std::size_t count = 0;
        for (const ShipBuf* buff = ships[slot].buffs; buff != nullptr; buff = buff->next)
            ++count;
        if (count > kMostShipBuffs)
            __builtin_trap();
    }
    for (const TileDefinition* definition = tile_definitions; definition != nullptr; definition = definition->next) {
        const TileDefinition* first = tile_definitions;
        while (first->id != definition->id)
            first = first->next;
        if (definition->id > 0 && find_tile_definition(definition->id) != first)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ++inputsRun;
    start_lists();
    protocolharness::forEachSegment(data, size, listTypes, [](const Segment& segment) {
        dispatch_segment(segment);
        connection_state = 9;
    });
    check_lists();
    // A pile or a field sent again for each one kept lands on that record.
    for (const Pile* pile = piles; pile != nullptr; pile = pile->next) {
        const Pile* last = nullptr;
        for (const Pile* walk = piles; walk != nullptr; walk = walk->next)
            if (walk->x == pile->x && walk->y == pile->y && walk->z == pile->z)
                last = walk;
        const std::int32_t quantity = last->quantity;
        update_pile(0, pile->x, pile->y, pile->z, quantity + 1);
        if (last->quantity != quantity + 1)
            __builtin_trap();
    }
    for (Field* field = fields; field != nullptr; field = field->next) {
        const Field* first = fields;
        while (!(first->x == field->x && first->y == field->y && first->radius == field->radius))
            first = first->next;
        const std::int32_t age = first->age;
        update_field(field->x, field->y, field->z, field->radius, field->kind, age / 16 + 1, field->value1,
                     field->value2);
        if (first->age != (age / 16 + 1) * 16)
            __builtin_trap();
    }
    clear_lists();
    return 0;
}
