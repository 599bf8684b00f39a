// The combat and effect segments: any bytes cut into segments of the six
// types (type index, length, data) go through the dispatcher over a small
// scripted fight (the player and three ships close by, with weapons of every
// class, a big hull, the aggro window and a particle engine), then 300
// frames of the bolts and missiles the attacks fired. The windows and the
// particle engine are made once; each input gets the scene's items and ships
// afresh, and everything it made is freed before it ends.

#include "fuzz/protocol_harness.h"
#include "client/world/bolts.h"
#include "client/chat/chat_factory.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/tileset_table.h"
#include "client/world/world.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int combatTypes[] = {5, 6, 66, 72, 73, 74};
constexpr int framesPerInput = 300;
// The ships of the scene: slot 1 the player, slots 2..4 others.
constexpr std::int32_t sceneShips = 5;

// The weapons the scene's ships carry: beam, bolt weapon, launcher, fighter
// bay, instant hit, a pulse weapon and one without a name.
struct WeaponDef {
    std::int32_t id, weaponClass;
    const char* name;
};
constexpr WeaponDef weaponDefs[] = {{1, 1, "Beam"}, {2, 2, "Gun"},       {3, 4, "Launcher"}, {4, 5, "Bay"},
                                    {5, 50, "Rail"}, {6, 2, "XPulse"}, {7, 2, ""}};

CVClient::GuiWindowAggro* aggroWindow = nullptr;
// The inputs run so far; the warning windows' clock runs a window's length
// (a second) per input.
std::int64_t inputsRun = 0;

// The scene's weapons and hulls, made for each input (a handful of records:
// cheaper than keeping them apart from those an input makes).
void makeItems()
{
    for (const WeaponDef& def : weaponDefs) {
        ItemStructure* item = find_item(def.id);
        item->num1 = def.weaponClass;
        item->name = def.name;
    }
    for (std::int32_t slot = 1; slot < sceneShips; ++slot) {
        ItemStructure* hull = find_item(10 + slot);
        hull->num2 = slot == 3 ? 2 : 0;   // a crawling hull
        hull->num3 = slot == 4 ? 128 : 1; // a big hull without pictures
        hull->num4 = 100;
    }
}

void placeShips()
{
    for (std::int32_t slot = 1; slot < sceneShips; ++slot) {
        Ship& ship = ships[static_cast<std::size_t>(slot)];
        ship.gid = slot;
        ship.x = 100 + 4 * slot;
        ship.y = 100 + (slot % 2) * 3;
        ship.px = static_cast<float>(ship.x * 32);
        ship.py = static_cast<float>(ship.y * 32);
        ship.target_px = ship.px;
        ship.target_py = ship.py;
        ship.name = "Ship";
        ship.hull = 50;
        ship.max_hull = 100;
        ship.shield = slot % 2;
        ship.hull_item = find_item(10 + slot);
        for (std::size_t w = 0; w < 4; ++w)
            ship.weapons[w] = find_item(weaponDefs[(static_cast<std::size_t>(slot) + w) % 7].id);
        ship.weap_status = {1, 2, 3, 4};
    }
}

void startScene()
{
    static const bool started = [] {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        // Each input is a warning window of its own, closed at its end as the
        // segment drain closes one after a batch: whether a warning is
        // written or held does not depend on how fast the inputs run, and no
        // held line outlives its input (an input that ends holding memory it
        // did not hold before is run again under the leak check, which scans
        // the whole heap).
        set_log_msg_warning_clock_for_testing([] { return inputsRun * 1000; });
        init_game_variables();
        widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
        aggroWindow = new CVClient::GuiWindowAggro();
        widgetRegistry->add(aggroWindow, "aggro_window");
        particleEngine = std::make_unique<CVClient::ParticleEngine>();
        return true;
    }();
    (void)started;
    makeItems();
    placeShips();
    game_entered = 1;
    welcome_shown = 1;
}

// Frees what an input made. It runs before the input ends, so the fuzzer
// sees no memory kept from one input to the next, which it would take for a
// possible leak and check by running the input once more.
void clearScene()
{
    free_projectiles();
    free_sparks();
    reset_effects_for_testing();
    gameTick().shieldAnimations.clear();
    reset_tileset_table();
    // Slot sceneShips too: the first free slot, which a ship id of 0 finds.
    for (std::int32_t slot = 0; slot <= sceneShips; ++slot)
        ships[static_cast<std::size_t>(slot)] = Ship();
    for (std::int32_t key = 0; key < CVClient::particleContainerCount; ++key)
        particleEngine->container(key).systems.clear();
    // The ship table no longer points at them.
    free_item_list();
    aggroWindow->setTrackedId(0);
    aggroWindow->clear();
    CVAClient::ChatFactory::destroy(50, 10);
    // The window's end: the lines it held are summed up and let go.
    ++inputsRun;
    log_msg_warning_flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    startScene();
    protocolharness::forEachSegment(data, size, combatTypes,
                                    [](const Segment& segment) { dispatch_segment(segment); });
    for (int frame = 0; frame < framesPerInput && (bolts != nullptr || missiles != nullptr); ++frame) {
        update_bolts(1.0f / 33);
        update_missiles(1.0f / 33);
    }
    clearScene();
    return 0;
}
