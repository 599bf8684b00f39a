// The ship segments: any bytes cut into segments of the twenty ship types
// (type index, length, data) go through the dispatcher, and the frame update
// runs after each (after the first 16 of a long input and the last), so the
// moves, states and pixel targets the bytes set are animated too. The player
// sits in the middle of the world with a window built around it.

#include "fuzz/protocol_harness.h"
#include "fuzz/ship_slots.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int shipTypes[] = {7, 9, 13, 14, 18, 19, 21, 22, 23, 28, 32, 58, 59, 60, 61, 62, 63, 64, 67, 80};
constexpr int maxFramesPerInput = 16;

fuzzsupport::ShipSlots slots;
// The inputs run so far: the clock of the warning windows.
std::int64_t inputsRun = 0;

// Frees what an input made. It runs before the input ends, so the fuzzer
// sees no memory kept from one input to the next, which it would take for a
// possible leak and check by running the input once more.
void clear_world()
{
    slots.reset();
    free_ship_details();
    // The ship details and the ship table pointed at these; both are reset.
    free_item_list();
    free_records(buff_definitions);
    free_scan_contacts();
    take_outgoing_packages_for_testing();
    sync_pending = 0;
}

void start_world()
{
    static const bool started = [] {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        // A warning window lasts a thousand inputs rather than a second, so
        // whether an input's warnings are written or held (and kept) does not
        // depend on how fast the inputs run: an input that ends holding a
        // warning it did not hold before keeps memory, and the fuzzer would
        // check every such input for a leak.
        set_log_msg_warning_clock_for_testing([] { return inputsRun; });
        init_game_variables();
        clear_world();
        return true;
    }();
    (void)started;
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
    ++inputsRun;
    start_world();
    // The frame update walks the whole ship table, so a long input gets it
    // after its first segments and once after the last only.
    int frames = 0;
    protocolharness::forEachSegment(data, size, shipTypes, [&frames](const Segment& segment) {
        slots.note();
        dispatch_segment(segment);
        if (++frames <= maxFramesPerInput)
            update_ships(1.0f / 33);
    });
    if (frames > maxFramesPerInput)
        update_ships(1.0f / 33);
    clear_world();
    return 0;
}
