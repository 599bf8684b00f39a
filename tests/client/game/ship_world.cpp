/*
 * Gives the ship, movement and map tests a clean world and hands them what the client does. SetUp
 * installs a test clock, a queue of prepared draws and recorders for sounds, effects and door
 * openings in global hooks of the client, and TearDown takes them out again. The builders write
 * straight into the client's globals, such as the ship table, the window's layers and the tile
 * tables. What the client sends is read back from its queue of outgoing packages.
 */
#include "ship_world.h"

#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/audio/audio_hooks.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/stretch/tileset_table.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"


namespace gametest {

namespace {

// The tile set asset the door tests give their settings to.
CVAClient::AssetImageTileset& testTileset()
{
    static CVAClient::AssetImageTileset tileset;
    return tileset;
}

} // namespace

std::vector<EffectCall>& effectCalls()
{
    static std::vector<EffectCall> calls;
    return calls;
}

void ShipWorldFixture::SetUp()
{
    GameFixture::SetUp();
    resetConnection();
    // The title screen, as before a connection attempt's entry.
    splash_screen = 1;
    reset_tileset_table();
    // The tile set is static and outlives a test, so leftovers are dropped here as well as in
    // TearDown.
    testTileset().metas.clear();
    graphic_tileset = &testTileset();
    // The fixture owns the registry; widgetRegistry merely points at it and is set to null once
    // TearDown deletes it.
    registry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    widgetRegistry = registry;
    PlayerInput::forward = 0;
    PlayerInput::strafe = 0;
    PlayerInput::shiftHeld = false;
    PlayerInput::pendingClick = 0;
    // This hook and several below capture this, so TearDown has to remove them before the fixture
    // is destroyed.
    set_ship_clock_for_testing([this] { return nowMs; });
    set_game_draw15_for_testing([this] {
        if (draws.empty())
            return 1;
        const std::int32_t value = draws.front();
        draws.pop_front();
        return value;
    });
    CVAClient::AudioHooks::setObserverForTesting([this](const CVAClient::AudioHooks::Call& call) {
        if (call.entry == "play_sound")
            sounds.push_back({static_cast<std::int32_t>(call.numbers[0]), static_cast<std::int32_t>(call.numbers[1]),
                              static_cast<std::int32_t>(call.numbers[2])});
    });
    effectCalls().clear();
    // The effect recorder captures nothing and writes to a static list, which is why the list is
    // emptied first.
    set_effect_recorder_for_testing([](const EffectCall& call) { effectCalls().push_back(call); });
    set_open_door_recorder_for_testing([this](std::int32_t x, std::int32_t y) { openedDoors.emplace_back(x, y); });
}

void ShipWorldFixture::TearDown()
{
    delete registry;
    widgetRegistry = nullptr;
    reset_tileset_table();
    testTileset().metas.clear();
    graphic_tileset = nullptr;
    set_ship_clock_for_testing({});
    set_game_draw15_for_testing({});
    CVAClient::AudioHooks::setObserverForTesting({});
    set_effect_recorder_for_testing(nullptr);
    set_open_door_recorder_for_testing({});
    reset_msgsin_state_for_testing();
    reset_map_state_for_testing();
    reset_ship_table_for_testing();
    resetConnection();
    game_in_progress = 0;
    splash_screen = 1;
    GameFixture::TearDown();
}

void ShipWorldFixture::dispatch(int type, const std::string& data) { testsupport::dispatchSegment(type, data); }

std::vector<std::string> ShipWorldFixture::sent()
{
    std::vector<std::string> texts;
    // Taking the packages empties the queue, so a second call reports just what was queued since.
    // Of a package, the first length bytes count.
    for (const Package& package : take_outgoing_packages_for_testing())
        texts.push_back(testsupport::wire::hex(
            std::string(package.bytes.begin(), package.bytes.begin() + package.length)));
    return texts;
}

Ship& ShipWorldFixture::place(std::int32_t slot, std::int32_t id, std::int32_t x, std::int32_t y)
{
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    ship.gid = id;
    ship.x = x;
    ship.y = y;
    ship.px = static_cast<float>(x * 32);
    ship.py = static_cast<float>(y * 32);
    ship.target_px = ship.px;
    ship.target_py = ship.py;
    ship.heading = 1;
    ship.target_heading = 1;
    return ship;
}

void ShipWorldFixture::buildWindowAt(std::int32_t x, std::int32_t y, std::int32_t z)
{
    Ship& player = ships[playerSlot];
    // An id of 0 marks an empty slot, so a player without one gets 1; an id set earlier stays.
    if (player.gid == 0)
        player.gid = 1;
    player.x = x;
    player.y = y;
    player.z = z;
    player.px = static_cast<float>(x * 32);
    player.py = static_cast<float>(y * 32);
    // The window is built around the player's position, so that has to be set first.
    update_quadrants();
    clear_text_log();
}

void ShipWorldFixture::enlist(CVClient::GuiWidget* widget, const std::string& name)
{
    widgetRegistry->add(widget, name);
}

void ShipWorldFixture::doorTiles(std::int32_t first, std::int32_t count)
{
    CVAClient::AssetImageTilesetMeta meta("doors");
    meta.tiles.resize(static_cast<std::size_t>(count) + 2);
    for (auto& tile : meta.tiles)
        tile.doorType = 1;
    testTileset().metas["doors"] = std::make_unique<CVAClient::AssetImageTilesetMeta>(meta);
    // doorTiles(7, 2) makes 7 and 8 door codes. The range refers to the tile set by name, so its
    // tiles are entered under that name first.
    add_tile_range("doors", first, count, 32);
}

void ShipWorldFixture::paint(std::int32_t layer, std::int32_t x0, std::int32_t y0,
                             std::initializer_list<const char*> rows)
{
    std::int32_t y = y0;
    for (const char* row : rows) {
        for (std::int32_t x = x0; *row != 0; ++row, ++x) {
            // A dot writes nothing, so a code painted earlier stays; the character 7 becomes code
            // 7.
            if (*row == '#')
                set_layer_code(layer, x, y, 48);
            else if (*row >= '0' && *row <= '9')
                set_layer_code(layer, x, y, *row - '0');
        }
        ++y;
    }
}

} // namespace gametest
