// The world, text and bookkeeping segments: any bytes cut into segments of
// their types (type index, length, data) go through the dispatcher, and the
// request tick runs after them, so the piles, planets, fields, actions and
// psions the bytes create are aged and asked for too. The player sits in the
// middle of the world with a window built around it, in game.

#include "fuzz/protocol_harness.h"
#include "fuzz/ship_slots.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_texts.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_requests.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world_objects.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int worldTypes[] = {2, 3, 20, 24, 25, 26, 29, 30, 31, 33, 35, 36, 38, 41, 42, 43, 44, 69, 70, 71, 75, 76, 81};

fuzzsupport::ShipSlots slots;

// Frees what an input made. It runs before the input ends, so the fuzzer
// sees no memory kept from one input to the next, which it would take for a
// possible leak and check by running the input once more.
void clear_world()
{
    free_world_objects();
    free_map_records();
    reset_tileset_table();
    psionDescriptions.clear();
    slots.reset();
    take_outgoing_packages_for_testing();
    // Chat commands a server text ran (the welcome's "#UP" runs one on a
    // worker) are freed as at exit, so no input leaves one behind.
    CVAClient::ChatFactory::destroy(50, 10);
}

void start_world()
{
    static const bool started = [] {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        MsgsinHooks::exitClient = [] {};
        init_game_variables();
        clear_world();
        return true;
    }();
    (void)started;
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.x = player.y = 4096;
    player.px = player.py = 4096.0f * 32;
    update_quadrants();
    connection_state = 9;
    game_entered = 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    start_world();
    protocolharness::forEachSegment(data, size, worldTypes, [](const Segment& segment) {
        slots.note();
        dispatch_segment(segment);
        connection_state = 9;
    });
    slots.note();
    // The request tick after the segments, and once more when they changed
    // the map, which the second tick rebuilds. (A tick after every segment
    // walked the whole ship table and rebuilt the map for each, hundreds of
    // times an input.)
    update_requests();
    if (map_changed_countdown != 0)
        update_requests();
    clear_world();
    return 0;
}
