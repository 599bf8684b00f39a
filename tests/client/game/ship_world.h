#pragma once
// What the ship, movement and area-map tests share: a clean world around
// each test (ship table, caches, contacts, map records and layers, doors),
// the injected millisecond clock and 15-bit draw, recorders for sounds,
// effects and door openings, the HUD windows the handlers reach by name, and
// small builders for segments and map pictures.

#include "client/world/bolts.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"
#include "client/net/network.h"
#include "client/world/starnet_movement.h"
#include "client/stretch/player_input.h"
#include "client/world/world.h"
#include "game_test_support.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

struct SoundCall {
    std::int32_t id, x, y;
    bool operator==(const SoundCall&) const = default;
};

// Every effect call since the fixture began.
std::vector<EffectCall>& effectCalls();

class ShipWorldFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A segment of that type through the dispatcher.
    static void dispatch(int type, const std::string& data);
    // The queued outgoing packages as hex texts ("6E 09 ..."), taken out.
    static std::vector<std::string> sent();
    // A ship in a slot at a half-tile position, its pixel position matching.
    static Ship& place(std::int32_t slot, std::int32_t id, std::int32_t x, std::int32_t y);
    // The window built around the player at (x, y, z) with empty layers.
    static void buildWindowAt(std::int32_t x, std::int32_t y, std::int32_t z = 0);
    // Registers a widget under a name for the handlers to find.
    static void enlist(CVClient::GuiWidget* widget, const std::string& name);
    // Makes the tile codes first .. first + count - 1 door tiles.
    static void doorTiles(std::int32_t first, std::int32_t count);
    // Writes a picture into a layer from local cell (x0, y0): each character a
    // cell, '#' code 48, '.' nothing, a digit d the code d.
    static void paint(std::int32_t layer, std::int32_t x0, std::int32_t y0, std::initializer_list<const char*> rows);

    std::uint64_t nowMs = 100000;
    std::deque<std::int32_t> draws; // the next draws; 1 when empty
    std::vector<SoundCall> sounds;
    std::vector<std::pair<std::int32_t, std::int32_t>> openedDoors;
    GuiWidgetRegistry* registry = nullptr;
};

} // namespace gametest
