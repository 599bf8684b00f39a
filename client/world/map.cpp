/*
 * Keeps the three layers of local_tiles around the player in step with the placement, definition
 * and area records. A placement and its definition may arrive in either order: a placement whose
 * codes are still missing is recorded but not written, and receive_tile_definition later writes
 * the placements that point at it. When the player's quadrant or area differs from the loaded_*
 * values, update_quadrants drops the doors and replays the placement list through
 * apply_tile_placement, the routine that live arrivals use too. Separately, shape_block_edges
 * rewrites layer 0 of one block in passes that depend on their order. The shared state is global
 * and unlocked.
 */
#include "client/world/map.h"

#include "client/asset/post_effects.h"
#include "client/net/clientmsgs.h"
#include "client/folders/working_directories.h"
#include "client/world/game_entry.h"
#include "client/world/list_index.h"
#include "client/runtime/fatal_error.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/tileset_table.h"
#include "client/world/textlog.h"
#include "trellum/format.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

constexpr std::int32_t mossA = 86; // two looks of one tile, chosen at random on arrival
constexpr std::int32_t mossB = 94;
constexpr std::size_t longestAreaFileName = 255;

ListIndex<TileDefinition> definitionIndex("tile definitions", kMostTileDefinitions,
                                          [](const TileDefinition& definition) { return ListKey{definition.id}; });
ListIndex<TilePlacement> placementIndex("tile placements", kMostTilePlacements, [](const TilePlacement& placement) {
    return ListKey{placement.x, placement.y, placement.z, placement.layer};
});

// Arithmetic shift of a half-tile position to its quadrant.
std::int32_t quadrant_of(std::int32_t position) { return position >> 8; }
// The tile inside the quadrant, with the sign of the dividend.
std::int32_t tile_in_quadrant(std::int32_t position) { return (position >> 1) % quadrantTiles; }

// A name the server gave for an area file: a bare file name ("\" counts as
// a separator), not empty, not "." or "..".
bool bare_file_name(std::string name)
{
    // The name is taken by value, so the caller's string keeps its backslashes.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // A zero byte inside the name would end the c_str() path early, so the name checked here and
    // the file opened would differ.
    return !name.empty() && name.size() <= longestAreaFileName && name != "." && name != ".."
           && name.find('/') == std::string::npos && name.find(':') == std::string::npos
           && name.find('\0') == std::string::npos;
}

// Whether the area file opens in the program folder. Nothing is read,
// created or written, so it is opened for reading only: opened for reading
// and writing, every area file of a read-only installation (a program folder
// under /usr or /opt, files the player may not write) would fail and be
// reported as a failed area load, though the file is there.
bool area_file_opens(const std::string& name)
{
    if (!bare_file_name(name))
        return false;
    const std::string path = getProgramWorkingDirectory() + "/" + name;
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link, and
    // O_NONBLOCK keeps it from waiting on something like a named pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Zeroes one 128 x 128 block in all three layers. It indexes local_tiles without a bounds check,
// so ox and oy must each be a cell from 0 to 256.
void clear_block(std::int32_t ox, std::int32_t oy)
{
    for (std::int32_t layer = 0; layer < 3; ++layer)
        for (std::int32_t lx = ox; lx < ox + quadrantTiles; ++lx)
            for (std::int32_t ly = oy; ly < oy + quadrantTiles; ++ly)
                local_tiles[layer][lx][ly] = 0;
}

// The walk does not stop at a match: if several records shared a quadrant and area, the last in
// list order would be returned. Null means the quadrant has no area file.
const AreaRecord* area_record_of(std::int32_t qx, std::int32_t qy, std::int32_t z)
{
    const AreaRecord* found = nullptr;
    for (const AreaRecord* record = area_records; record != nullptr; record = record->next)
        if (record->quadrant_x == qx && record->quadrant_y == qy && record->z == z)
            found = record;
    return found;
}

// Codes that count as a connected neighbour when a wall picks its shape. 48 to 63 are the wall
// codes wall_shape itself hands out; the other two ranges connect to walls but are not reshaped.
bool joins(std::int32_t code) { return (code >= 48 && code <= 63) || (code >= 96 && code <= 99) || (code >= 145 && code <= 160); }

} // namespace

// --- Cells -------------------------------------------------------------------------------

std::int32_t local_origin_x() { return (loaded_quadrant_x - 1) * quadrantHalfTiles; }
// The corner can be negative: loaded quadrant 0 gives (0 - 1) * 256 = -256.
std::int32_t local_origin_y() { return (loaded_quadrant_y - 1) * quadrantHalfTiles; }

// The second cell differs from the first only on an odd half-tile. An offset of 5 from the window
// corner gives cells 2 and 3, while an offset of 4 gives 2 and 2.
TouchedCells touched_cells(std::int64_t hx, std::int64_t hy)
{
    const std::int64_t lx = hx - local_origin_x();
    const std::int64_t ly = hy - local_origin_y();
    const auto cell = [](std::int64_t value) {
        // Clamping to one cell beyond either edge keeps the narrowing to 32 bits in range and
        // still leaves an outside position failing inside_window.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -1, localMapSize));
    };
    return {cell(lx >> 1), cell(ly >> 1), cell((lx + 1) >> 1), cell((ly + 1) >> 1)};
}

// Returning 0 outside the window lets neighbour tests run at its edge, where the missing cells
// read as empty.
std::int32_t layer_code(std::int32_t layer, std::int32_t lx, std::int32_t ly)
{
    if (layer < 0 || layer > 2 || !inside_window(lx, ly))
        return 0;
    return local_tiles[layer][lx][ly];
}

// A write outside the layers or the window is dropped silently, so callers need no bounds check of
// their own.
void set_layer_code(std::int32_t layer, std::int32_t lx, std::int32_t ly, std::int32_t code)
{
    if (layer >= 0 && layer <= 2 && inside_window(lx, ly))
        local_tiles[layer][lx][ly] = code;
}

// --- Operations --------------------------------------------------------------------------

void update_quadrants()
{
    set_current_function("update_quadrants");
    // Created before the early return below, so solid_map exists after the first call whether or
    // not the window is rebuilt.
    if (solid_map == nullptr)
        solid_map = new SolidMap();
    const Ship& player = ships[playerSlot];
    const std::int32_t qx = quadrant_of(player.x);
    const std::int32_t qy = quadrant_of(player.y);
    const std::int32_t z = player.z;
    // loaded_z starts at -1, so a player who begins in quadrant (0, 0) of area 0 does not match
    // and still gets a first build.
    if (qx == loaded_quadrant_x && qy == loaded_quadrant_y && z == loaded_z) {
        note_area_entered();
        return;
    }
    if (z == 0)
        print_text(Trellum::format("Now in quadrant [%d,%d].", qx, qy).c_str());
    // Explored marks belong to the old window, so they are replaced as a whole: bytes of 1 when z
    // is 0 or below, bytes of 0 when it is above 0.
    std::memset(explored_map, z <= 0 ? 1 : 0, sizeof explored_map);
    // From here local_origin_x and local_origin_y, and with them the conversion from world to
    // local cells, refer to the new window.
    loaded_quadrant_x = qx;
    loaded_quadrant_y = qy;
    loaded_z = z;
    // Reset on each rebuild, so effect values set in the area just left do not carry over into the
    // new one.
    PostProcessing::BlurOffset = 0.0f;
    PostProcessing::GrainStrength = 0.0f;
    PostProcessing::GrayscaleColorize = 1.0f;
    PostProcessing::PixelateThreshold = 0.0f;

    // Door records name local cells, which move with the window: the
    // rebuild registers every door of the new window again. Kept, the old
    // records named cells that now hold other tiles, so after a quadrant
    // crossing doors opened and animated where the new window has none, and
    // the list grew with every crossing.
    clear_doors();
    for (std::int32_t by = qy - 1; by <= qy + 1; ++by)
        for (std::int32_t bx = qx - 1; bx <= qx + 1; ++bx) {
            // Maps the quadrant to its block in the window: qx - 1 starts at cell 0, qx at 128 and
            // qx + 1 at 256.
            const std::int32_t ox = (bx - qx + 1) * quadrantTiles;
            const std::int32_t oy = (by - qy + 1) * quadrantTiles;
            if (ox < 0 || ox > 2 * quadrantTiles || oy < 0 || oy > 2 * quadrantTiles) {
                CVAClient::fatalError("Exceeded nebula limits!", kMapSource, true);
                return;
            }
            if (const AreaRecord* record = area_record_of(bx, by, z)) {
                // A file that does not open costs only a message; the rebuild goes on and the
                // placements of this quadrant are still written.
                if (!area_file_opens(record->file_name))
                    print_text((Trellum::format("Failed area load %d,%d : ", bx, by) + record->file_name).c_str());
            } else {
                clear_block(ox, oy);
            }
            // Filtering by quadrant applies each matching placement once, in the pass of the block
            // its first cell lies in. The whole list is walked for each of the nine blocks.
            for (const TilePlacement* placement = tile_placements; placement != nullptr; placement = placement->next)
                if (placement->z == z && quadrant_of(placement->x) == bx && quadrant_of(placement->y) == by)
                    apply_tile_placement(placement, false);
        }
    note_area_entered();
}

// False from the moment the player crosses into another quadrant or area until update_quadrants
// has run again.
bool area_loaded_for_player()
{
    const Ship& player = ships[playerSlot];
    return quadrant_of(player.x) == loaded_quadrant_x && quadrant_of(player.y) == loaded_quadrant_y
           && player.z == loaded_z;
}

// Turns a world position into window cells relative to the player's present quadrant, which equals
// the loaded one during a rebuild. With the player in quadrant 3, a placement at x = 1034 lies in
// quadrant 4, so dqx is 1, the tile inside the quadrant is 517 % 128 = 5, and lx = 2 * 128 + 5 =
// 261.
void apply_tile_placement(const TilePlacement* placement, bool deferred)
{
    // A placement has no definition when its id was 0 or below, or when no new definition could be
    // added. It returns here without starting the countdown.
    if (placement == nullptr || placement->definition == nullptr)
        return;
    const Ship& player = ships[playerSlot];
    if (placement->z != player.z)
        return;
    const std::int32_t qx = quadrant_of(player.x);
    const std::int32_t qy = quadrant_of(player.y);
    const std::int64_t dqx = static_cast<std::int64_t>(quadrant_of(placement->x)) - qx;
    const std::int64_t dqy = static_cast<std::int64_t>(quadrant_of(placement->y)) - qy;
    // A placement beyond the 3 x 3 window is skipped; its record stays listed and is written by a
    // rebuild that brings its quadrant into the window.
    if (dqx < -1 || dqx > 1 || dqy < -1 || dqy > 1)
        return;
    if (!deferred) {
        const auto lx = static_cast<std::int32_t>((dqx + 1) * quadrantTiles + tile_in_quadrant(placement->x));
        const auto ly = static_cast<std::int32_t>((dqy + 1) * quadrantTiles + tile_in_quadrant(placement->y));
        const std::int32_t layer = placement->layer == 1 || placement->layer == 2 ? placement->layer : 0;
        for (std::int32_t dy = 0; dy < blockSize; ++dy)
            for (std::int32_t dx = 0; dx < blockSize; ++dx) {
                const std::int32_t code = placement->definition->codes[dx][dy];
                const std::int32_t cx = lx + dx;
                const std::int32_t cy = ly + dy;
                // A code of 0 or below leaves the tile already there, so blocks can have holes.
                // Cells past the window edge are clipped one by one, because a block may start up
                // to five cells before it.
                if (code <= 0 || !inside_window(cx, cy))
                    continue;
                // The door test that follows reads layer 0 whichever layer was just written, since
                // only layer 0 decides whether a cell is a door.
                local_tiles[layer][cx][cy] = code;
                // One record per door cell. A record for every write (each
                // layer's placement over the cell, each placement applied
                // again when its definition or a replacing placement comes)
                // grew the door list, walked every tick, for as long as the
                // server sent them, and put a closed record in front of a
                // door that was opening: the door snapped shut on the screen
                // and in the collision map while the hidden record went on.
                if (tile_door_type(local_tiles[0][cx][cy]) != 0 && !has_door_at(cx, cy))
                    add_door(cx, cy);
            }
    }
    // Set even when deferred. It is assigned, not added to, so a burst of placements restarts one
    // countdown instead of queuing several.
    map_changed_countdown = 2;
}

// A look-up with side effects: an unknown id gets an empty entry and a request to the server.
// Later calls find that entry, so they do not send the request again. Callers must handle null.
TileDefinition* find_tile_definition(std::int32_t id)
{
    if (id <= 0)
        return nullptr;
    if (TileDefinition* known = definitionIndex.find(tile_definitions, ListKey{id}))
        return known;
    // Checked before anything is allocated or sent, so at the cap an unknown id is not requested
    // either.
    if (definitionIndex.full(tile_definitions))
        return nullptr;
    auto* definition = new (std::nothrow) TileDefinition();
    if (definition == nullptr) {
        CVAClient::fatalError("Failed to create new tile definition!", kMapSource, false);
        return nullptr;
    }
    definition->id = id;
    // Any state other than 0 makes add_tile_placement defer its write, so the zeroed codes are not
    // taken for a received block.
    definition->state = 2;
    // The list owns the record from here on; free_map_records releases it.
    definitionIndex.pushFront(tile_definitions, definition);
    out_client_misc(2, id, 0, 0);
    return definition;
}

void add_tile_placement(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t definition_id,
                        std::int32_t layer)
{
    // Looked up before the placement, so a new definition is requested even if the placement list
    // turns out to be full.
    TileDefinition* definition = find_tile_definition(definition_id);
    // The key holds the layer as sent, not as written: layers 0 and 5 are two records, though both
    // write to layer 0.
    TilePlacement* placement = placementIndex.find(tile_placements, ListKey{x, y, z, layer});
    if (placement == nullptr) {
        if (placementIndex.full(tile_placements))
            return;
        placement = new (std::nothrow) TilePlacement();
        if (placement == nullptr) {
            CVAClient::fatalError("Failed to create new tile!", kMapSource, false);
            return;
        }
        placement->x = x;
        placement->y = y;
        placement->z = z;
        placement->layer = layer;
        placementIndex.pushFront(tile_placements, placement);
    }
    placement->definition = definition;
    apply_tile_placement(placement, definition == nullptr || definition->state != 0);
}

// An id not yet listed is created by the look-up, so codes that arrive before any placement are
// kept for later ones.
void receive_tile_definition(std::int32_t id, const std::array<std::int32_t, 36>& codes)
{
    TileDefinition* definition = find_tile_definition(id);
    if (definition == nullptr)
        return;
    for (std::size_t n = 0; n < codes.size(); ++n) {
        std::int32_t code = codes[n];
        // The look is drawn once per cell and stored in the definition, so its placements share
        // the same pattern and a rebuild does not change it. A remainder of 0 out of 0, 1 and 2
        // picks mossA.
        if (code == mossA || code == mossB)
            code = game_draw15() % 3 == 0 ? mossA : mossB;
        // The index n = 8 lands in codes[2][1]: third column, second row.
        definition->codes[n % blockSize][n / blockSize] = code;
    }
    definition->state = 0;
    // Placements in another area or outside the window fall out inside apply_tile_placement.
    for (const TilePlacement* placement = tile_placements; placement != nullptr; placement = placement->next)
        if (placement->definition == definition)
            apply_tile_placement(placement, false);
}

// Placements point at definitions without owning them, so they go first. The indexes are cleared
// afterwards so that they do not keep describing freed records. Doors and window tiles are left as
// they are.
void free_map_records()
{
    free_records(tile_placements);
    free_records(tile_definitions);
    free_records(area_records);
    placementIndex.cleared();
    definitionIndex.cleared();
}

void reset_map_state_for_testing()
{
    loaded_quadrant_x = 0;
    loaded_quadrant_y = 0;
    loaded_z = -1;
    map_changed_countdown = 0;
    free_map_records();
    clear_doors();
    std::memset(local_tiles, 0, sizeof local_tiles);
    std::memset(explored_map, 0, sizeof explored_map);
}

// --- Block edges ----------------------------------------------------------------------------

namespace {

// The interior of a block, row by row.
template <typename Visit>
void each_interior_cell(std::int32_t x0, std::int32_t y0, Visit visit)
{
    // Covers offsets 1 to 126 of the block, so the outer ring is read as neighbours but not
    // visited. Visitors write in place: the cells above and to the left have already been handled
    // when a cell is reached.
    for (std::int32_t y = y0 + 1; y <= y0 + quadrantTiles - 2; ++y)
        for (std::int32_t x = x0 + 1; x <= x0 + quadrantTiles - 2; ++x)
            visit(x, y);
}

std::int32_t at(std::int32_t x, std::int32_t y) { return layer_code(0, x, y); }
void put(std::int32_t x, std::int32_t y, std::int32_t code) { set_layer_code(0, x, y, code); }

// Packs the four joined sides into a table index. North and east give 8 + 1 = 9, which selects 53;
// no joined side gives 48, the plain wall.
std::int32_t wall_shape(bool n, bool s, bool w, bool e)
{
    const int key = (n ? 8 : 0) | (s ? 4 : 0) | (w ? 2 : 0) | (e ? 1 : 0);
    //                          -   E   W   WE  S   SE  SW  SWE N   NE  NW  NWE NS  NSE NSW NSWE
    static constexpr std::int32_t shapes[16] = {48, 61, 60, 49, 63, 51, 52, 58, 62, 53, 54, 56, 50, 55, 57, 59};
    return shapes[key];
}

// The shape of the 16 family by which of N, E, S, W are set.
std::int32_t low_shape(bool n, bool e, bool s, bool w)
{
    if (n && e && s && w)
        return 16;
    if (e && s && !n && !w)
        return 17;
    if (s && w && !n && !e)
        return 18;
    if (n && e && !s && !w)
        return 19;
    if (n && w && !e && !s)
        return 20;
    if (e && s && w && !n)
        return 21;
    if (n && e && s && !w)
        return 22;
    if (n && e && w && !s)
        return 23;
    if (n && s && w && !e)
        return 24;
    // Reached with fewer than two sides set or with just two opposite ones; these share code 16
    // with the fully surrounded cell.
    return 16;
}

// The shape of the 32 family; each argument is 1 high, 0 low, -1 neither.
std::int32_t high_shape(int n, int e, int s, int w)
{
    // Each case tests all four sides, so a single -1 matches none of them and the result is 32.
    if (n == 1 && e == 1 && s == 1 && w == 1)
        return 32;
    if (n == 0 && w == 0 && e == 1 && s == 1)
        return 33;
    if (n == 0 && e == 0 && s == 1 && w == 1)
        return 34;
    if (s == 0 && w == 0 && n == 1 && e == 1)
        return 35;
    if (e == 0 && s == 0 && n == 1 && w == 1)
        return 36;
    if (n == 0 && e == 1 && s == 1 && w == 1)
        return 37;
    if (w == 0 && n == 1 && e == 1 && s == 1)
        return 38;
    if (s == 0 && n == 1 && e == 1 && w == 1)
        return 39;
    if (e == 0 && n == 1 && s == 1 && w == 1)
        return 40;
    return 32;
}

int mark(std::int32_t code, std::int32_t one1, std::int32_t one2, std::int32_t two1, std::int32_t two2)
{
    if (code == one1 || code == one2)
        return 1;
    if (code == two1 || code == two2)
        return 2;
    return 0;
}

// The corner rules of the 16 family (high: the 32 family, whose shape codes
// lie 16 above).
std::int32_t corner(std::int32_t x, std::int32_t y, std::int32_t code, bool high)
{
    // Example for the low family: code 24 above gives n = 1 and code 21 to the right gives e = 2,
    // so the result is 25. For the high family the same layout is 40 and 37, giving 41. When
    // several rules match, the later assignment wins.
    const std::int32_t o = high ? 16 : 0;
    const int n = mark(at(x, y - 1), 24 + o, 18 + o, 22 + o, 17 + o);
    const int e = mark(at(x + 1, y), 23 + o, 20 + o, 21 + o, 18 + o);
    const int s = mark(at(x, y + 1), 22 + o, 19 + o, 24 + o, 20 + o);
    const int w = mark(at(x - 1, y), 21 + o, 17 + o, 23 + o, 19 + o);
    std::int32_t result = code;
    if (n == 1 && e == 2)
        result = 25 + o;
    if (w == 1 && n == 2)
        result = 26 + o;
    else if (w == 2 && s == 1)
        result = 27 + o;
    if (e == 1 && s == 2)
        result = 28 + o;
    return result;
}

} // namespace

// Each pass finishes the whole interior before the next starts, because it relies on the codes the
// previous one left. Layer 0 changes without map_changed_countdown being set.
void shape_block_edges(std::int32_t x0, std::int32_t y0)
{
    // Shaped walls go back to the plain code first, so a block that was shaped before gets its
    // shapes worked out anew from its present neighbours.
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        if (at(x, y) >= 49 && at(x, y) <= 63)
            put(x, y, 48);
    });
    // Shaping in place does not disturb later cells, since joins accepts 48 to 63 and a wall
    // already shaped still counts.
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        if (at(x, y) == 48)
            put(x, y, wall_shape(joins(at(x, y - 1)), joins(at(x, y + 1)), joins(at(x - 1, y)), joins(at(x + 1, y))));
    });
    // The same reduction for the other two families, down to their base codes 16 and 32, which the
    // following passes compare against exactly.
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        const std::int32_t code = at(x, y);
        if (code >= 17 && code <= 31)
            put(x, y, 16);
        else if (code >= 33 && code <= 47)
            put(x, y, 32);
    });
    // Thickens thin parts. A cell of 16 with empty cells above and below and 16 on both sides
    // fills that vertical pair, turning one row into three. Cells filled to the right or below are
    // visited later in this same pass, so the growth can spread.
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        if (at(x, y) != 16)
            return;
        const std::int32_t pairs[4][4] = {{x, y - 1, x, y + 1},
                                          {x + 1, y - 1, x - 1, y + 1},
                                          {x + 1, y, x - 1, y},
                                          {x + 1, y + 1, x - 1, y - 1}};
        const auto count = [x, y](auto test) {
            return (test(at(x, y - 1)) ? 1 : 0) + (test(at(x + 1, y)) ? 1 : 0) + (test(at(x, y + 1)) ? 1 : 0)
                   + (test(at(x - 1, y)) ? 1 : 0);
        };
        if (count([](std::int32_t c) { return c != 0; }) >= 2)
            for (const auto& p : pairs)
                if (at(p[0], p[1]) == 0 && at(p[2], p[3]) == 0) {
                    put(p[0], p[1], 16);
                    put(p[2], p[3], 16);
                    break;
                }
        // The same widening for the high family: with two direct neighbours of 32, the first
        // opposite pair that is still 16 on both ends is raised to 32.
        if (count([](std::int32_t c) { return c == 32; }) >= 2)
            for (const auto& p : pairs)
                if (at(p[0], p[1]) == 16 && at(p[2], p[3]) == 16) {
                    put(p[0], p[1], 32);
                    put(p[2], p[3], 32);
                    break;
                }
    });
    // Removes what is still too thin. A cleared cell no longer counts for its right and lower
    // neighbours, so removal can run on within the pass. A 32 lowered to 16 is not tested again as
    // a 16 here.
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        const std::int32_t code = at(x, y);
        if (code != 16 && code != 32)
            return;
        int set = 0;
        int high = 0;
        for (const std::int32_t c : {at(x, y - 1), at(x + 1, y), at(x, y + 1), at(x - 1, y)}) {
            set += c != 0 ? 1 : 0;
            high += c == 32 ? 1 : 0;
        }
        if (code == 16 && set < 2)
            put(x, y, 0);
        else if (code == 32 && high < 2)
            put(x, y, 16);
    });
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        const std::int32_t code = at(x, y);
        const std::int32_t n = at(x, y - 1), e = at(x + 1, y), s = at(x, y + 1), w = at(x - 1, y);
        if (code == 16) {
            put(x, y, low_shape(n != 0, e != 0, s != 0, w != 0));
        } else if (code == 32) {
            // Tests above 31, not equal to 32, because the upper and left neighbours may already
            // hold 33 to 40 from this pass. Only an exact 16 counts as low.
            const auto level = [](std::int32_t c) { return c > 31 ? 1 : c == 16 ? 0 : -1; };
            put(x, y, high_shape(level(n), level(e), level(s), level(w)));
        }
    });
    // Runs last because corner recognises neighbours by the shape codes of the pass before. Cells
    // above and to the left may already have become corners, which mark reads as 0.
    each_interior_cell(x0, y0, [](std::int32_t x, std::int32_t y) {
        const std::int32_t code = at(x, y);
        if (code >= 16 && code <= 31)
            put(x, y, corner(x, y, code, false));
        else if (code >= 32 && code <= 47)
            put(x, y, corner(x, y, code, true));
    });
}
