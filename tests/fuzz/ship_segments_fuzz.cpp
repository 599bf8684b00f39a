// The ship segments: any bytes cut into segments of the twenty ship types
// (type index, length, data) go through the dispatcher, and the frame update
// runs after each, so the moves, states and pixel targets the bytes set are
// animated too. The player sits in the middle of the world with a window
// built around it.

#include "fuzz/protocol_harness.h"
#include "client/msgsin.h"
#include "client/msgsin_ships.h"
#include "client/network.h"
#include "client/runtime/fatal_error.h"
#include "client/starnet.h"
#include "client/starnet_movement.h"
#include "client/starnet_ships.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int shipTypes[] = {7, 9, 13, 14, 18, 19, 21, 22, 23, 28, 32, 58, 59, 60, 61, 62, 63, 64, 67, 80};

void reset_world()
{
    static bool started = false;
    if (!started) {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        init_game_variables();
        started = true;
    }
    for (Ship& ship : ships) {
        free_records(ship.buffs);
        ship = Ship();
    }
    free_scan_contacts();
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.x = player.y = 4096;
    player.px = player.py = 4096.0f * 32;
    player.target_px = player.px;
    player.target_py = player.py;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    reset_world();
    protocolharness::forEachSegment(data, size, shipTypes, [](const Segment& segment) {
        dispatch_segment(segment);
        update_ships(1.0f / 33);
    });
    take_outgoing_packages();
    return 0;
}
