#pragma once
// The area map: the local window of 3 x 3 quadrants (384 x 384 tiles) around
// the player's quadrant, and the records the server builds it from: tile
// definitions (6 x 6 blocks of tile codes, by id), tile placements (a
// definition at a position, layer and area) and area records (quadrants that
// have an area file). The window is rebuilt whenever the player enters
// another quadrant or area; placements and definitions that arrive in between
// are written into it directly.
//
// Units: world positions are half-tiles; a quadrant is 256 x 256 half-tiles
// (128 x 128 tiles). A cell (lx, ly) of the window lies in the local layers
// of client/world/local_map.h at local_tiles[layer][lx][ly]. Main thread only.

#include "client/world/local_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The fatal-error source name of this module.
inline constexpr const char* kMapSource = "Client\\trunk\\map";

inline constexpr std::int32_t quadrantHalfTiles = 256;
inline constexpr std::int32_t quadrantTiles = 128;
inline constexpr std::int32_t blockSize = 6;

class SolidMap; // client/world/solid_map.h

// One 6 x 6 block of tile codes, newest first in tile_definitions.
struct TileDefinition {
    std::int32_t id = 0;
    // 0 received; above 0 not yet received (the re-request countdown, 2 at creation).
    std::int32_t state = 0;
    std::int32_t codes[blockSize][blockSize] = {}; // [dx][dy]; 0 writes nothing
    TileDefinition* next = nullptr;
};

// One definition placed at a world position, newest first in tile_placements.
struct TilePlacement {
    std::int32_t x = 0; // half-tiles, the block's first cell
    std::int32_t y = 0;
    std::int32_t z = 0;     // the area
    std::int32_t layer = 0; // 1 and 2 write those layers, any other value layer 0
    TileDefinition* definition = nullptr;
    TilePlacement* next = nullptr;
};

// A quadrant that has an area file, newest first in area_records; one record
// per quadrant (a later file name for it is dropped).
struct AreaRecord {
    std::int32_t quadrant_x = 0; // 1..31
    std::int32_t quadrant_y = 0;
    std::int32_t z = 0;
    std::string file_name; // as the server sent it
    std::string title;
    AreaRecord* next = nullptr;
};

// One door of the window, newest first in the door list (doors, declared with
// the game state in client/world/starnet.h). The window's rebuild registers a door
// for every door tile of layer 0 (tile_door_type, client/stretch/tileset_table.h).
struct Door {
    std::int32_t x = 0; // local cell
    std::int32_t y = 0;
    std::int32_t state = 0; // 0 idle, 1 opening, 2 closing
    std::int32_t frame = 0; // 0 closed .. 5 open
    std::int32_t counter = 0;
    bool locked = false; // stops the opening at this cell
    Door* next = nullptr;
};

// --- Module state (main thread only) -----------------------------------------

// The quadrant and area the window was last built for; z -1 until the first
// build. The game-state start-up leaves them alone.
inline std::int32_t loaded_quadrant_x = 0;
inline std::int32_t loaded_quadrant_y = 0;
inline std::int32_t loaded_z = -1;
// Set to 2 by every placement; the request tick counts it down and
// repopulates the solid map when it reaches 0.
inline std::int32_t map_changed_countdown = 0;
// Created by the first update_quadrants or tile layer drawing.
inline SolidMap* solid_map = nullptr;

// --- Cells ------------------------------------------------------------------------

// The half-tile corner of the window: (loaded quadrant - 1) * 256 per axis.
std::int32_t local_origin_x();
std::int32_t local_origin_y();
// Whether a local cell lies inside the window.
inline bool inside_window(std::int32_t lx, std::int32_t ly)
{
    return lx >= 0 && lx < localMapSize && ly >= 0 && ly < localMapSize;
}
// The local cells a half-tile position touches: its own (x0, y0) and the
// next one on each axis (x1, y1), each kept within -1..localMapSize.
struct TouchedCells {
    std::int32_t x0, y0, x1, y1;
};
TouchedCells touched_cells(std::int64_t hx, std::int64_t hy);
// The code of a cell of a layer 0..2; 0 outside the window.
std::int32_t layer_code(std::int32_t layer, std::int32_t lx, std::int32_t ly);
void set_layer_code(std::int32_t layer, std::int32_t lx, std::int32_t ly, std::int32_t code);

// --- Operations --------------------------------------------------------------------

// Rebuilds the window when the player's quadrant or area changed. Once the
// window holds the player's area, a game already entered shows the world
// (note_area_entered).
void update_quadrants();
// Whether the window was built for the player's present quadrant and area.
bool area_loaded_for_player();
// Writes one placement into the layers (nothing but the countdown when
// deferred).
void apply_tile_placement(const TilePlacement* placement, bool deferred);
// The most tile definitions and placements the lists keep; a record past
// its cap is dropped (the first time logs a Warning). A placement covers a
// block of 6 x 6 tiles: 65,536 placements fill more than five 3 x 3 quadrant
// windows in all three layers (4,096 blocks a layer each), and 16,384
// definitions are four for each block of a window layer, where a real area
// uses a few hundred of each.
inline constexpr std::size_t kMostTilePlacements = 65536;
inline constexpr std::size_t kMostTileDefinitions = 16384;

// The definition of an id (the first in list order); an unknown id is created
// and asked for at once. None for an id of 0 or below, and for an unknown id
// once the list holds its cap.
TileDefinition* find_tile_definition(std::int32_t id);
// The placement message: the record with the same (x, y, z, layer) takes the
// definition, else a new record goes first. The placement is then written,
// deferred while its definition has not arrived.
void add_tile_placement(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t definition_id,
                        std::int32_t layer);
// A definition's codes arrived (36 values, the n-th at dx = n mod 6,
// dy = n div 6): stored, marked received, and its placements written.
void receive_tile_definition(std::int32_t id, const std::array<std::int32_t, 36>& codes);
// Reshapes three code families of layer 0 inside a 128 x 128 block into
// edges and corners.
void shape_block_edges(std::int32_t x0, std::int32_t y0);
// Frees the definition, placement and area lists (start-up, exit, tests).
void free_map_records();
// The map at its start: no window built (quadrant (0, 0), z -1), no
// countdown, its records and doors freed, the window's three layers and
// explored cells (client/world/local_map.h) zero. The solid map is kept.
void reset_map_state_for_testing();

// --- Doors (client/world/map_doors.cpp) ----------------------------------------------------

// Puts a closed door at the local cell first in the list.
void add_door(std::int32_t x, std::int32_t y);
// The frame (0 closed .. 5 open) of the first door at exactly that cell; 0
// when there is none.
std::int32_t door_state_at(std::int32_t x, std::int32_t y);
// Whether the list holds a door at that cell.
bool has_door_at(std::int32_t x, std::int32_t y);
// Empties the door list.
void clear_doors();
// The first door at exactly that cell (the newest added), or null.
Door* find_door(std::int32_t x, std::int32_t y);
// Starts opening the door at the local cell with sound 14, and with it every
// door joined to it through its right, lower, left and upper neighbours, in
// that order (depth first). A locked door, a door already opening and a cell
// without a door stop the spread there. The recorder sees every outside call.
void open_door(std::int32_t x, std::int32_t y);
void set_open_door_recorder_for_testing(std::function<void(std::int32_t x, std::int32_t y)> recorder);
// One request tick of every door: an opening door shows one frame more (at
// frame 2 it stops blocking sight: the solid map is refreshed around it) up
// to 5, and after 25 ticks plays sound 15 and starts closing; a closing door
// shows one frame less and, closed, blocks sight again.
void update_doors();
